// Developer scene of a turn: "turn" builds the largest level (5 persons, 12
// pieces per person, 4 envy relations) with a stock of every kind, and the
// Build button plays out the whole turn: pieces jumping in front of each
// person, sliding to the needs they match, match lights, "+ 1" texts, needs
// flying into faces, envy penalties, new needs and new prices.
//
// The persons are given needs a player can read at a glance, so a script can
// put pieces 0, 1 and 2 into the invention and build a turn with matches for
// the first three persons: the first needs a 0, a 4 and a 1 (the 1 slides
// to its need, the 2 fills the gap), the second only a 1 and the third a 2
// and a hidden 0 (both run out of needs and get new ones); the last two need
// none of the three.
#include <memory>
#include <vector>

#include "app/scenes.h"
#include "core/random.h"
#include "game/invention.h"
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

void NecesidadesDeMuestra(const PersonaPtr& p, const std::vector<int>& kinds) {
  for (const PiezaPtr& n : p->Array_Necesidad) n->DeleteMe();
  p->Array_Necesidad.clear();
  for (size_t i = 0; i < kinds.size(); ++i) {
    const bool hidden = kinds[i] >= 10;
    PiezaPtr n = T_Pieza::CreateMePieza(p->X + 40.0f * static_cast<float>(i + 1) + 20, p->y,
                                        hidden ? kPiezaOculta : kinds[i], kUbicacionNecesidad);
    n->CaracteristicaId = kinds[i] % 10;
    n->SlotNumber = static_cast<int>(i);
    p->Array_SlotsXCoords[i] = static_cast<int>(n->X);
    p->Array_Necesidad.push_back(n);
  }
}

}  // namespace

void RegisterTurnScenes() {
  RegisterScene("turn", "a level whose Build plays out the whole turn", [] {
    if (TLocale::Keys().empty() && platform::EmbeddedFile("example_01.xml")) LoadLocaleFile();
    TLocale::SetCurrentLocale(SceneLanguage("en"));
    BeginScene();
    SeedRnd(20261215);
    if (!CurrentProfile) T_profile::createme();
    CurrentProfile->Player_Money = 250;
    CurrentProfile->Player_Score = 1340;
    for (int k = 0; k < 7; ++k) CurrentProfile->Arr_Inventario[static_cast<size_t>(k)] = 3;
    T_Fondo_Grafico::createme();
    if (!T_mousePointer::Me()) T_mousePointer::CreateMousePointer();
    CrearNivel(12, 5, 4);
    const std::vector<std::vector<int>> needs = {{0, 4, 1}, {1}, {2, 10}, {4, 6, 5}, {3, 13, 6}};
    for (size_t i = 0; i < ListaPersonas.size() && i < needs.size(); ++i) {
      NecesidadesDeMuestra(ListaPersonas[i], needs[i]);
    }
    if (MercadoActual) MercadoActual->Calculate_Demanda();
    return std::make_shared<T_GameState_Scene>([] {
      if (NivelActual) NivelActual->Update_Me();
    });
  });
}
