#include "frontend/game_reset.h"

#include "app/script.h"
#include "app/state_manager.h"
#include "audio/sound.h"
#include "core/hook.h"
#include "game/achievements.h"
#include "game/end_level.h"
#include "game/events.h"
#include "game/gameplay.h"
#include "game/invento.h"
#include "game/level.h"
#include "game/level_select.h"
#include "guide/good_person_test.h"
#include "guide/tutorial.h"
#include "highscores/highscore_game.h"
#include "highscores/highscores_window.h"
#include "locale/locale.h"
#include "profile/active_profile.h"
#include "render/effects.h"
#include "render/mouse_pointer.h"
#include "text/text_style.h"
#include "ui/list_buttons.h"
#include "ui/name_input.h"
#include "ui/window.h"

void ResetGame() {
  // The level first: its objects sit in the lists the frame reset empties.
  ResetLevelGlobals();
  ResetHooks();
  T_EnlacesFinNivel::Reset();
  T_InventoConjunto::BuildAction = nullptr;
  T_EnlacesGamePlay::Reset();
  T_EnlacesPantallaFin::Reset();
  SendLevelTotal = nullptr;
  SetScriptSettle(nullptr);
  ForgetHighscores();
  ResetHighscoresWindow();
  ResetAchievements();
  OpenKeyMessage.reset();
  ResetGoodPersonTest();
  ResetTutorial();
  T_EnlacesSeleccion::Reset();
  CurrentNameInput.reset();
  ResetListButtons();
  SetGamePlayStateFactory(nullptr);
  SetGamePlayExitFactory(nullptr);
  ResetFrameGlobals();
  T_mousePointer::ForgetCurrent();
  ClearEffectPictures();
  ResetTextStyles();
  TLocale::Reset();
  ResetProfileState();
  ResetAudioGlobals();
}
