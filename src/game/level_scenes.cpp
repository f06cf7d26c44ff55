// Developer scene of the level model: "level" builds the largest level (5
// persons, 12 pieces per person, 4 envy relations) with CrearNivel on a plain
// scene state, with the paper background and the mouse pointer, so the
// market, the faces with their needs and envy icons, the HUD texts and the
// Build area can be seen and clicked. It is not the gameplay screen: Build
// does nothing here. "level-long-rows" is the same level with the longest
// rows of needs a level can show: twelve needs, and twelve behind a hidden
// one left from an earlier set.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/scenes.h"
#include "core/random.h"
#include "game/level.h"
#include "game/mercado.h"
#include "game/persona.h"
#include "game/pieza.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "profile/profile.h"
#include "render/effects.h"
#include "render/mouse_pointer.h"

namespace {

// The person's needs replaced by a set of twelve (behind a hidden need when
// asked): start values are tried until the set is not reduced.
void TwelveNeeds(const PersonaPtr& p, bool behindHidden) {
  for (std::uint64_t start = 1; start < 500; ++start) {
    for (const PiezaPtr& n : p->Array_Necesidad) n->DeleteMe();
    p->Array_Necesidad.clear();
    if (behindHidden) {
      PiezaPtr old = T_Pieza::CreateMePieza(p->X + 60, p->y, kPiezaOculta, kUbicacionNecesidad);
      old->SlotNumber = 0;
      p->Array_Necesidad.push_back(old);
    }
    SeedRnd(start);
    p->NuevaNecesidad(12, p->X, p->y);
    if (p->Array_Necesidad.size() == (behindHidden ? 13u : 12u)) return;
  }
}

// The largest level (5 persons, 12 pieces, 4 envy relations) over the paper,
// with a fixed start value and a bought stock; `arrange` changes it before
// the pointer is added.
GameStatePtr LargestLevelScene(const std::function<void()>& arrange) {
  // The scene can start before the game's own start-up has read the texts.
  if (TLocale::Keys().empty() && platform::EmbeddedFile("example_01.xml")) LoadLocaleFile();
  TLocale::SetCurrentLocale(SceneLanguage("en"));
  BeginScene();
  SeedRnd(20260512);
  if (!CurrentProfile) T_profile::createme();
  CurrentProfile->Player_Money = 250;
  CurrentProfile->Player_Score = 1340;
  for (int k = 0; k < 7; ++k) CurrentProfile->Arr_Inventario[static_cast<size_t>(k)] = 2 + k;
  T_Fondo_Grafico::createme();
  CrearNivel(12, 5, 4);
  if (arrange) arrange();
  if (!T_mousePointer::Me()) T_mousePointer::CreateMousePointer();
  return std::make_shared<T_GameState_Scene>([] {
    if (NivelActual) NivelActual->Update_Me();
  });
}

}  // namespace

void RegisterLevelScenes() {
  RegisterScene("level-long-rows", "the largest level with rows of twelve needs", [] {
    return LargestLevelScene([] {
      TwelveNeeds(ListaPersonas[1], false);
      TwelveNeeds(ListaPersonas[3], true);
    });
  });
  RegisterScene("level", "a level of 5 persons, 12 pieces and 4 envy relations",
                [] { return LargestLevelScene({}); });
  RegisterScene("level-large-stocks",
                "the largest level for a player with huge stocks and no money (a damaged "
                "profile): every stock number stays on the screen",
                [] {
                  CurrentProfile = std::make_shared<T_profile>();
                  return LargestLevelScene([] {
                    CurrentProfile->Player_Money = 0;
                    CurrentProfile->Arr_Inventario = {18191, 347, 6016, 2147483647, 0, 0, 0, 0, 0};
                    for (int k = 0; k < 7; ++k) MercadoActual->RefreshStockText(k);
                    MercadoActual->RefreshMoneyTexts();
                  });
                });
}
