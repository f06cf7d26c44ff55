// Developer scenes "good-person-test" (English) and "good-person-test-es"
// (Spanish): the level selection of a new player, where the good person
// test is offered; Yes opens its first screen.
#include <memory>
#include <string>

#include "app/scenes.h"
#include "core/timer.h"
#include "game/level_select.h"
#include "guide/good_person_test.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"

void RegisterGoodPersonTestScenes();

namespace {

GameStatePtr CreateOfferScene(const std::string& language) {
  // The scene can start before the game's own start-up has read the texts.
  if (TLocale::Keys().empty() && platform::EmbeddedFile("example_01.xml")) LoadLocaleFile();
  TLocale::SetCurrentLocale(language);
  InstallGoodPersonTest();
  if (!CurrentProfile) T_profile::createme();
  if (CurrentProfile->MyFile_name.empty()) CurrentProfile->Set_Profile("1", "Ada");
  if (CurrentProfile->Str_AchBack.empty() || !platform::FileExists(CurrentProfile->Str_AchBack)) {
    CurrentProfile->CreateAchievementBackground();
  }
  CurrentProfile->byte_GoodPersonQuestions = 1;
  ObjectList.Clear();
  TimerList.Clear();
  auto pointer = T_mousePointer::CreateMousePointer();
  if (auto shared = T_Global_Objects::Me()) shared->Store_MousePointer(pointer);
  PrepareGoodPersonTest();
  return GameStatePtr(T_GameState_GamePlayCnfg::createme());
}

}  // namespace

void RegisterGoodPersonTestScenes() {
  RegisterScene("good-person-test",
                "a new player's level selection offering the good person test, in English "
                "(or the language of --language)",
                [] { return CreateOfferScene(SceneLanguage("en")); });
  RegisterScene("good-person-test-es", "the same in Spanish",
                [] { return CreateOfferScene("es"); });
}
