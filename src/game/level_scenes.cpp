// Developer scene of the level model: "level" builds the largest level (5
// persons, 12 pieces per person, 4 envy relations) with CrearNivel on a plain
// scene state, with the paper background and the mouse pointer, so the
// market, the faces with their needs and envy icons, the HUD texts and the
// Build area can be seen and clicked. It is not the gameplay screen: Build
// does nothing here.
#include <memory>

#include "app/random.h"
#include "app/scenes.h"
#include "game/level.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "profile/profile.h"
#include "render/effects.h"
#include "render/mouse_pointer.h"

void RegisterLevelScenes() {
  RegisterScene("level", "a level of 5 persons, 12 pieces and 4 envy relations", [] {
    // The scene can start before the game's own start-up has read the texts.
    if (TLocale::Keys().empty() && platform::EmbeddedFile("example_01.xml")) LoadLocaleFile();
    TLocale::SetCurrentLocale("en");
    BeginScene();
    SeedRnd(20260512);
    if (!CurrentProfile) T_profile::createme();
    CurrentProfile->Player_Money = 250;
    CurrentProfile->Player_Score = 1340;
    for (int k = 0; k < 7; ++k) CurrentProfile->Arr_Inventario[static_cast<size_t>(k)] = 2 + k;
    T_Fondo_Grafico::createme();
    CrearNivel(12, 5, 4);
    if (!T_mousePointer::Me()) T_mousePointer::CreateMousePointer();
    return std::make_shared<T_GameState_Scene>([] {
      if (NivelActual) NivelActual->Update_Me();
    });
  });
}
