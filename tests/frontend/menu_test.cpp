// The main menu: its start-up work on a first run, its buttons, returning to
// it from the level selection, and Quit.
#include <string>

#include "audio/sound.h"
#include "frontend/language_window.h"
#include "frontend/options_window.h"
#include "frontend_fixture.h"
#include "profile/settings.h"
#include "render/mouse_pointer.h"

namespace {

using MainMenu = FrontendTest;

TEST_F(MainMenu, FirstRunCreatesNewPlayerAndNamesItActive) {
  NoLanguageChosen();
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(CurrentProfile->Player_Name, "New Player");
  ASSERT_TRUE(CurrentIni);
  EXPECT_EQ(CurrentIni->ActivePlayerName, "New Player");
  EXPECT_TRUE(platform::FileExists(CurrentProfile->FilePath()));
  EXPECT_TRUE(platform::FileExists(DataFolder + "start.ini"));
  EXPECT_TRUE(menu->LanguageMissing);
  // OpenLanguageWindow is a weak pointer, so it is unexpired only while the language window still
  // exists.
  EXPECT_FALSE(OpenLanguageWindow.expired()) << "the first start asks for the language";
  EXPECT_EQ(menu->TextBox_Welcome->MyTexto, "Welcome, New Player");
  // The pointer is fresh, shared, and drawn over everything.
  ASSERT_TRUE(T_Global_Objects::Me());
  // The global objects and the pointer singleton must hold the same pointer instance; a second
  // pointer would be drawn and updated separately.
  EXPECT_EQ(T_Global_Objects::Me()->MousePointer, T_mousePointer::Me());
  EXPECT_EQ(ObjectList.Last(), T_mousePointer::Me());
  // The log is searched by substring, so each expected text must match the logged text character
  // for character, spelling included.
  const std::string& log = T_DebugLog::Text();
  EXPECT_NE(log.find("Menu State Start:"), std::string::npos);
  EXPECT_NE(log.find("state INIT() Succsesfull!"), std::string::npos);
}

TEST_F(MainMenu, WindowButtonsOpenTheirWindowsOverTheMenu) {
  // Each case gives the log line the click must write, an accessor for the button, and a predicate
  // that reports whether that button's window is open; the lambdas capture nothing, so they
  // convert to these function pointers.
  struct Case {
    const char* log;
    T_Boton* (*button)(T_GameState_Menu&);
    bool (*open)(T_GameState_Menu&);
  };
  for (const Case& c : {
           Case{"Menu: Options",
                [](T_GameState_Menu& m) -> T_Boton* { return m.TBoton_Options.get(); },
                [](T_GameState_Menu&) { return !OpenOptionsWindow.expired(); }},
           Case{"Menu: Statistics",
                [](T_GameState_Menu& m) -> T_Boton* { return m.TBoton_Statistics.get(); },
                [](T_GameState_Menu& m) { return !m.TBoton_Statistics->MyWindow.expired(); }},
           Case{"Menu: New Player",
                [](T_GameState_Menu& m) -> T_Boton* { return m.TBoton_UserNew.get(); },
                [](T_GameState_Menu& m) { return !m.TBoton_UserNew->MyWindow.expired(); }},
           Case{"Menu: Change Player",
                [](T_GameState_Menu& m) -> T_Boton* { return m.TBoton_UserChange.get(); },
                [](T_GameState_Menu& m) { return !m.TBoton_UserChange->MyWindow.expired(); }},
       }) {
    // SCOPED_TRACE tags every failure in this iteration with the case's log text.
    SCOPED_TRACE(c.log);
    auto menu = OpenMenu();
    ASSERT_TRUE(menu);
    // The window must be closed before the click; otherwise the check after the click would prove
    // nothing.
    ASSERT_FALSE(c.open(*menu));
    Click(*c.button(*menu));
    // Opening a window keeps the menu as the current state rather than replacing it.
    EXPECT_EQ(Menu(), menu);
    EXPECT_TRUE(c.open(*menu));
    EXPECT_NE(T_DebugLog::Text().find(c.log), std::string::npos);
  }
}

TEST_F(MainMenu, OnlyAButtonThatCanBeClickedLightsUnderThePointer) {
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  T_Boton& options = *menu->TBoton_Options;
  T_Boton& quit = *menu->TBoton_Quit;
  // A button counts as lit when its red channel is 255; only C_red is read.
  auto lit = [](const T_Boton& b) { return b.C_red == 255; };
  platform::input::OnMouseMoveLogical(options.X, options.y);
  // Each pointer move needs a Step before the hover highlight is updated.
  Step();
  EXPECT_TRUE(lit(options));
  EXPECT_FALSE(lit(quit));
  // A modal window keeps the pointer to its own buttons (here: Quit stands
  // in for them): the menu button under the pointer stays dim.
  T_mousePointer::Me()->Restrict({menu->TBoton_Quit});
  Step();
  EXPECT_FALSE(lit(options));
  platform::input::OnMouseMoveLogical(quit.X, quit.y);
  Step();
  EXPECT_TRUE(lit(quit));
  // Once the restriction is lifted, the options button must light again under the pointer.
  T_mousePointer::Me()->Unrestrict();
  platform::input::OnMouseMoveLogical(options.X, options.y);
  Step();
  EXPECT_TRUE(lit(options));
}

TEST_F(MainMenu, StartOpensTheLevelSelectionAndBackReturnsWithTheSameMusic) {
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  // The player pointers are copied so that the round trip can be checked for the same objects, not
  // just for equal settings.
  auto music = MusicPlayer;
  ASSERT_TRUE(music);
  auto sounds = SoundPlayer;
  Click(*menu->TBoton_Start);
  auto select = LevelSelect();
  ASSERT_TRUE(select);
  // The menu's buttons must leave the object list when the level selection takes over.
  EXPECT_FALSE(ObjectList.Contains(menu->TBoton_Start.get()));
  EXPECT_EQ(ObjectList.Last(), T_mousePointer::Me());  // the pointer came along, on top

  auto back = T_Boton_StateAnterior::Me();
  ASSERT_TRUE(back);
  Click(*back);
  auto again = Menu();
  ASSERT_TRUE(again);
  // Back builds a new menu state instead of resuming the old one.
  EXPECT_NE(again, menu);
  EXPECT_EQ(MusicPlayer, music);  // one music stream, restarted
  EXPECT_EQ(MusicPlayer->SongIndex, 0);
  EXPECT_EQ(SoundPlayer, sounds);
  EXPECT_TRUE(ObjectList.Contains(again->TBoton_Start.get()));
  EXPECT_EQ(ObjectList.Last(), T_mousePointer::Me());
  // Everything still answers the mouse: Start works a second time.
  Click(*again->TBoton_Start);
  EXPECT_TRUE(LevelSelect());
}

TEST_F(MainMenu, RestartRebuildsTheMenuInPlace) {
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  // The first start also lists the sound effects the sound player made; a
  // rebuilt menu holds only its own objects.
  menu->Restart_State();
  Step();
  const int objects = ObjectList.Count();
  auto music = MusicPlayer;
  // Holding the old button keeps it alive, so the new button cannot reuse its address and the
  // Contains check below stays meaningful.
  auto old_start = menu->TBoton_Start;
  menu->Restart_State();
  Step();
  EXPECT_EQ(Menu(), menu);
  EXPECT_EQ(ObjectList.Count(), objects);  // nothing doubled, nothing left behind
  EXPECT_FALSE(ObjectList.Contains(old_start.get()));
  EXPECT_EQ(MusicPlayer, music);
  Click(*menu->TBoton_Start);
  EXPECT_TRUE(LevelSelect());
}

TEST_F(MainMenu, TheLanguageWindowOpensOnlyWhileNoLanguageIsChosen) {
  NoLanguageChosen();
  ASSERT_TRUE(OpenMenu());
  auto window = OpenLanguageWindow.lock();
  ASSERT_TRUE(window) << "a first start asks for the language over the menu";
  // Chosen and stored, the question is answered: Close, Start, then Back to
  // a menu that opens without asking again.
  Click(*window->Entry("en"));
  Click(*window->MyButtons.front());
  EXPECT_TRUE(OpenLanguageWindow.expired());
  // A fresh T_INI reads the settings back from disk, which proves the language was stored.
  T_INI stored;
  ASSERT_TRUE(stored.Read_ini());
  EXPECT_EQ(stored.Language, "en");
  Click(*Menu()->TBoton_Start);
  ASSERT_TRUE(LevelSelect());
  Click(*T_Boton_StateAnterior::Me());
  ASSERT_TRUE(Menu());
  EXPECT_FALSE(Menu()->LanguageMissing);
  EXPECT_TRUE(OpenLanguageWindow.expired());
}

TEST_F(MainMenu, QuitSavesTheProfileAndEndsTheMainLoop) {
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  CurrentProfile->Player_Score = 4321;
  CurrentProfile->Player_Money = 77;
  Click(*menu->TBoton_Quit);
  // A zero from IsRunning means the main loop will stop.
  EXPECT_EQ(StateManager->IsRunning(), 0);
  // The profile is loaded into a separate object, so the check sees the file, not the in-memory
  // profile.
  T_profile on_disk;
  on_disk.MyFile_name = CurrentProfile->MyFile_name;
  ASSERT_TRUE(on_disk.LoadMe());
  EXPECT_EQ(on_disk.Player_Score, 4321);
  EXPECT_EQ(on_disk.Player_Money, 77);
}

TEST_F(MainMenu, ASecondStartFindsTheSavedPlayer) {
  ASSERT_TRUE(OpenMenu());
  CurrentProfile->Player_Score = 99;
  Click(*Menu()->TBoton_Quit);
  const std::string file = CurrentProfile->MyFile_name;
  // ResetGame is followed by rebuilding the clock before the state manager, which takes FixedStep,
  // and re-adding the welcome text.
  ResetGame();
  T_FixedStepAndTween::CreateMe();
  T_StateManager::CreateMe(FixedStep);
  TLocale::addText("MenuWelcome", "Welcome", "en", "");
  auto menu = OpenMenu();
  ASSERT_TRUE(menu);
  // The same file name shows that the saved player was loaded and no new one was made.
  EXPECT_EQ(CurrentProfile->MyFile_name, file);
  EXPECT_EQ(CurrentProfile->Player_Score, 99);
}

}  // namespace
