// Developer scene "tutorial-keys": the level selection of a player who has
// won cups and holds two keys, so the key buttons stand beside the persons,
// pieces and envy scrollers. The build photographs it for the tutorial's
// picture of the keys.
#include <memory>

#include "app/scenes.h"
#include "core/timer.h"
#include "game/level_select.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"

void RegisterTutorialScenes();

namespace {

GameStatePtr CreateKeysScene() {
  // The scene can start before the game's own start-up has read the texts.
  if (TLocale::Keys().empty() && platform::EmbeddedFile("example_01.xml")) LoadLocaleFile();
  TLocale::SetCurrentLocale("en");
  if (!CurrentProfile) T_profile::createme();
  T_profile& p = *CurrentProfile;
  if (p.MyFile_name.empty()) p.Set_Profile("1", "Ada");
  if (p.Str_AchBack.empty() || !platform::FileExists(p.Str_AchBack)) {
    p.CreateAchievementBackground();
  }
  p.byte_GoodPersonQuestions = 0;
  p.byte_Tutorial = 0;
  p.NivelesJugados = 6;
  p.Player_Score = 2480;
  p.Arr_Cups_Won = {2, 1, 1};
  p.PLayer_Keys = 2;
  p.byte_Max_Personas = 4;
  p.byte_Max_Piezas = 5;
  p.byte_Max_Envidia = 1;
  p.int_Last_Personas = 4;
  p.int_Last_Piezas = 5;
  p.int_Last_Envidia = 1;
  ObjectList.Clear();
  TimerList.Clear();
  auto pointer = T_mousePointer::CreateMousePointer();
  if (auto shared = T_Global_Objects::Me()) shared->Store_MousePointer(pointer);
  return GameStatePtr(T_GameState_GamePlayCnfg::createme());
}

}  // namespace

void RegisterTutorialScenes() {
  RegisterScene("tutorial-keys",
                "the level selection of a player with cups and two keys: the key buttons beside "
                "the scrollers",
                [] { return CreateKeysScene(); });
}
