/*
 * Returns every module to its start-up state by calling each reset in one fixed order. Replay
 * recording, hooks, highscores, achievements, guides, open inputs, list buttons, frame globals,
 * the pointer, effects, text styles, the locale, the profile and audio are all cleared. Tests rely
 * on this so that no case inherits state from the previous one.
 */
#include "frontend/game_reset.h"

#include "app/state_manager.h"
#include "audio/sound.h"
#include "core/hook.h"
#include "game/achievements.h"
#include "game/level.h"
#include "game/replay_recorder.h"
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
  StopReplayRecording();
  ResetHooks();
  ForgetHighscores();
  ResetHighscoresWindow();
  ResetAchievements();
  OpenKeyMessage.reset();
  ResetGoodPersonTest();
  ResetTutorial();
  CurrentNameInput.reset();
  ResetListButtons();
  ResetFrameGlobals();
  T_mousePointer::ForgetCurrent();
  ClearEffectPictures();
  ResetTextStyles();
  TLocale::Reset();
  ResetProfileState();
  ResetAudioGlobals();
}
