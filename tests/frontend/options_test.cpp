// The options window, the language window and the credits, driven through
// the mouse from the main menu: what each control changes, when the profile
// and the settings are read and written, full screen with its bars, and the
// first start's language question.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound.h"
#include "core/projection.h"
#include "frontend/credits_window.h"
#include "frontend/language_window.h"
#include "frontend/options_window.h"
#include "guide/gpt_window.h"
#include "frontend_fixture.h"
#include "locale/languages.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "profile/save_failed_window.h"
#include "profile/settings.h"
#include "render/mouse_pointer.h"
#include "support/headless.h"
#include "ui/list_buttons.h"

namespace {

namespace gfx = platform::gfx;
namespace input = platform::input;

class OptionsTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    // No desktop language unless a test gives one.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      if (const char* v = std::getenv(name)) saved_env_.emplace_back(name, v);
      unsetenv(name);
    }
    platform::RegisterBuiltInFiles();
    LoadLanguageTable();  // languages named in their own words
    // Each test stores a language or asks the first start's question itself.
    NoLanguageChosen();
    for (const auto& [key, en, es] : std::initializer_list<std::array<const char*, 3>>{
             {"Start", "Start", "Empezar"},
             {"OptionsMenu", "Options", "Opciones"},
             {"Selectlanguage", "Choose your language", "Elige tu idioma"},
             {"Close", "Close", "Cerrar"}}) {
      TLocale::addText(key, en, "en", "");
      TLocale::addText(key, es, "es", "");
    }
    TLocale::addText("OptionsNotSaved", "Your options could not be saved.", "en", "");
    TLocale::addText("Error", "Error", "en", "");
  }
  void TearDown() override {
    unsetenv("LANG");
    for (const auto& [name, value] : saved_env_) setenv(name.c_str(), value.c_str(), 1);
    if (gfx::IsOpen()) {
      ProjectionMatrix::Reset();
      gfx::Close();
    }
    gfx::SimulateDesktop(0, 0);
    FrontendTest::TearDown();
  }

  // Settings of a player who already chose a language: no question at start.
  void StoreLanguage(const std::string& code) {
    T_INI ini;
    ini.ActivePlayerName = "New Player";
    ini.Language = code;
    ASSERT_TRUE(ini.Save_ini());
  }
  std::string StoredLanguage() const {
    T_INI ini;
    ini.Read_ini();
    return ini.Language;
  }
  T_profile Stored() const {
    T_profile p;
    p.MyFile_name = CurrentProfile->MyFile_name;
    EXPECT_TRUE(p.LoadMe());
    return p;
  }

  std::shared_ptr<T_Ventana_Menu> OpenOptions() {
    Click(*Menu()->TBoton_Options);
    return OpenOptionsWindow.lock();
  }
  void CloseWindow(const T_ventanaSimple& w) { Click(*w.MyButtons.front()); }

  std::vector<std::pair<std::string, std::string>> saved_env_;

  // Presses on the knob, drags it to x and releases.
  void Drag(const T_Objeto& knob, float x) {
    input::OnMouseMoveLogical(knob.X, knob.y);
    Step();
    input::OnMouseButton(1, true);
    Step(3);
    input::OnMouseMoveLogical(x, knob.y);
    Step(2);
    input::OnMouseButton(1, false);
    Step();
  }
};

// ---- options ---------------------------------------------------------------------

TEST_F(OptionsTest, OpeningReloadsTheProfileAndShowsSevenRowsOfControls) {
  StoreLanguage("en");
  ASSERT_TRUE(OpenMenu());
  EXPECT_TRUE(OpenLanguageWindow.expired());  // a language is stored: no question
  const int money = CurrentProfile->Player_Money;
  CurrentProfile->Player_Money = money + 500;  // changed, not saved
  auto options = OpenOptions();
  ASSERT_TRUE(options);
  EXPECT_EQ(CurrentProfile->Player_Money, money);  // the file wins
  const std::vector<ObjetoPtr> controls = options->Controls();
  EXPECT_EQ(controls.size(), 8u);  // two sliders, two boxes, four buttons
  for (const ObjetoPtr& control : controls) EXPECT_TRUE(ObjectList.Contains(control.get()));
  // Rows 50 apart, the Close button below the last one, all inside the window.
  EXPECT_FLOAT_EQ(options->SliderSonidos->y - options->SliderMusica->y, 50);
  EXPECT_FLOAT_EQ(options->ActivateCredits->y - options->SliderMusica->y, 300);
  const float bottom = options->TopEdge() + options->MyHeight;
  EXPECT_GT(options->MyButtons.front()->y, options->ActivateCredits->y + 25);
  EXPECT_LT(options->MyButtons.front()->y, bottom);
  EXPECT_GE(options->TopEdge(), 0);
  EXPECT_LE(bottom, 600);
  // The menu behind is shut out: Start does nothing while the window is open.
  Click(*Menu()->TBoton_Start);
  EXPECT_TRUE(Menu());
  // A second Options click cannot open a second window (and is not allowed).
  EXPECT_EQ(OpenOptions(), options);
}

TEST_F(OptionsTest, VolumesAreHeardAtOnceAndSavedOnClose) {
  StoreLanguage("en");
  ASSERT_TRUE(OpenMenu());
  auto options = OpenOptions();
  ASSERT_TRUE(options && MusicPlayer && MusicPlayer->Channel);
  const auto stored_before = Stored();
  Drag(*options->SliderMusica, options->SliderMusica->X_Start + 40);
  EXPECT_EQ(CurrentProfile->byte_Volume_Music, 40);
  EXPECT_FLOAT_EQ(platform::audio::Info(MusicPlayer->Channel).volume, 40 / 255.0f)
      << "heard before the window closes";
  Drag(*options->SliderSonidos, options->SliderSonidos->X_End + 50);
  EXPECT_EQ(CurrentProfile->byte_Volume_sound, 255);
  EXPECT_EQ(Stored().byte_Volume_Music, stored_before.byte_Volume_Music) << "not saved yet";

  CloseWindow(*options);
  EXPECT_TRUE(OpenOptionsWindow.expired());
  EXPECT_EQ(Stored().byte_Volume_Music, 40);
  EXPECT_EQ(Stored().byte_Volume_sound, 255);
  // The pointer is free again: the menu answers.
  Click(*Menu()->TBoton_Start);
  EXPECT_TRUE(LevelSelect());
}

TEST_F(OptionsTest, CheckBoxesWriteTheProfileAndActivateStartsTheGoodPersonTest) {
  StoreLanguage("en");
  ASSERT_TRUE(OpenMenu());
  auto options = OpenOptions();
  ASSERT_TRUE(options);
  const unsigned char tutorial = CurrentProfile->byte_Tutorial;
  const unsigned char speedup = CurrentProfile->byte_SpeedupAble;
  Click(*options->TutCheckBox);
  Click(*options->SpeedUpCheckBox);
  EXPECT_NE(CurrentProfile->byte_Tutorial, tutorial);
  EXPECT_NE(CurrentProfile->byte_SpeedupAble, speedup);
  CloseWindow(*options);
  EXPECT_NE(Stored().byte_Tutorial, tutorial);
  EXPECT_NE(Stored().byte_SpeedupAble, speedup);

  // Activate is an ordinary button: the good person test opens over the
  // window, which stays open, and the profile is untouched.
  options = OpenOptions();
  ASSERT_TRUE(options);
  EXPECT_EQ(options->ActivateGPT->Usable, 1);
  EXPECT_FLOAT_EQ(options->ActivateGPT->AlphaTransp, 1.0f);
  ASSERT_FALSE(T_Ventana_GTP::Open());
  Click(*options->ActivateGPT);
  EXPECT_TRUE(T_Ventana_GTP::Open()) << "the good person test opens";
  EXPECT_EQ(OpenOptionsWindow.lock(), options);
  EXPECT_EQ(CurrentProfile->byte_Tutorial, Stored().byte_Tutorial);
}

TEST_F(OptionsTest, CreditsOpenOverTheOptionsAndCloseBackToThem) {
  StoreLanguage("en");
  ASSERT_TRUE(OpenMenu());
  auto options = OpenOptions();
  ASSERT_TRUE(options);
  Click(*options->ActivateCredits);
  std::shared_ptr<T_Ventana_Creditos> credits;
  ObjectList.ForEach([&credits](const ObjetoPtr& o) {
    if (auto c = std::dynamic_pointer_cast<T_Ventana_Creditos>(o)) credits = c;
  });
  ASSERT_TRUE(credits);
  ASSERT_EQ(credits->Textos.size(), T_Ventana_Creditos::Lines().size());
  // Top to bottom, inside the window, above its Close button.
  for (size_t i = 1; i < credits->Textos.size(); ++i) {
    EXPECT_GT(credits->Textos[i]->y, credits->Textos[i - 1]->y);
  }
  EXPECT_GT(credits->Textos.front()->y, credits->TopEdge());
  EXPECT_LT(credits->Textos.back()->y, credits->MyButtons.front()->y - 15);
  // The options under it wait.
  const unsigned char tutorial = CurrentProfile->byte_Tutorial;
  CloseWindow(*credits);
  for (const auto& box : credits->Textos) EXPECT_FALSE(ObjectList.Contains(box.get()));
  EXPECT_EQ(OpenOptionsWindow.lock(), options);
  Click(*options->TutCheckBox);  // the options answer again
  EXPECT_NE(CurrentProfile->byte_Tutorial, tutorial);
}

// ---- full screen -------------------------------------------------------------------

// Full screen on a 1920 × 1080 desktop: the logical screen scaled by 1.8 and
// centred, bars of 133 logical units (240 pixels) left and right.
constexpr float kScale = 1080.0f / 600.0f;
constexpr float kBar = 133;

TEST_F(OptionsTest, FullScreenToggledTwiceKeepsBarsAndClicksRightAndIsSavedOnClose) {
  gfx::SimulateDesktop(1920, 1080);
  ASSERT_TRUE(OpenHeadlessGraphics(800, 600));
  EnumerateMonitors();
  StoreLanguage("en");
  ASSERT_TRUE(OpenMenu());
  auto options = OpenOptions();
  ASSERT_TRUE(options);

  Click(*options->ChangeResolucion);
  ASSERT_TRUE(gfx::IsFullscreen());
  EXPECT_EQ(gfx::Width(), 1920);
  EXPECT_EQ(gfx::Height(), 1080);
  EXPECT_EQ(CurrentProfile->Byte_Fullscreen, 1);
  // A drawn frame: black bars left and right, the game in between.
  gfx::SetClsColor(255, 0, 255);
  gfx::Cls();
  StateManager->DrawMe();
  ProjectionMatrix::DrawLetterbox();
  const platform::Pixmap frame = gfx::GrabPixels(0, 0, 1920, 1080);
  for (int x : {10, 230, 1700, 1910}) EXPECT_TRUE(Near(frame.Get(x, 540), {0, 0, 0})) << x;
  EXPECT_FALSE(Near(frame.Get(960, 540), {0, 0, 0}));
  EXPECT_FALSE(Near(frame.Get(960, 540), {255, 0, 255}));

  // A click at the real pixel where the button is drawn lands on it.
  const float bx = (kBar + options->ChangeResolucion->X) * kScale;
  const float by = options->ChangeResolucion->y * kScale;
  input::OnMouseMoveWindow(bx, by);
  Step();
  input::OnMouseButton(1, true);
  Step(4);
  input::OnMouseButton(1, false);
  Step();
  EXPECT_FALSE(gfx::IsFullscreen());
  EXPECT_EQ(gfx::Width(), 800);
  EXPECT_EQ(CurrentProfile->Byte_Fullscreen, 0);
  EXPECT_FLOAT_EQ(gfx::Settings().origin_x, 0);
  // The window again: a logical click is a window click.
  Click(*options->ChangeResolucion);
  ASSERT_TRUE(gfx::IsFullscreen());
  CloseWindow(*options);
  EXPECT_EQ(Stored().Byte_Fullscreen, 1);

  // The next start of the menu applies the stored mode.
  SetScreenMode(0);
  ASSERT_FALSE(gfx::IsFullscreen());
  Click(*Menu()->TBoton_Start);
  ASSERT_TRUE(LevelSelect());
  Click(*T_Boton_StateAnterior::Me());
  ASSERT_TRUE(Menu());
  EXPECT_TRUE(gfx::IsFullscreen());
  EXPECT_EQ(ProjectionMatrix::CanvasWidth(), 1066);
}

// ---- language ----------------------------------------------------------------------

TEST_F(OptionsTest, FirstStartAsksForTheLanguageOverTheMenu) {
  ASSERT_TRUE(OpenMenu());
  auto window = OpenLanguageWindow.lock();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->Entries().size(), 2u);  // every language of the catalogue
  EXPECT_EQ(window->Entries()[0]->MyLanguage, "en");
  EXPECT_EQ(window->Entries()[1]->MyLanguage, "es");
  EXPECT_EQ(window->Entry("es")->MyContentText->MyTexto, "Español");
  // Only the window answers.
  Click(*Menu()->TBoton_Start);
  EXPECT_TRUE(Menu());
  EXPECT_EQ(OpenLanguageWindow.lock(), window);
}

TEST_F(OptionsTest, ClosingWithoutAChoiceTakesEnglishForThisRunOnly) {
  auto menu = OpenMenu();
  auto window = OpenLanguageWindow.lock();
  ASSERT_TRUE(window);
  const auto old_start = menu->TBoton_Start;
  CloseWindow(*window);
  EXPECT_EQ(CurrentIni->Language, "en");
  EXPECT_EQ(TLocale::GetCurrentLocale(), "en");
  EXPECT_EQ(StoredLanguage(), "");             // nothing written
  EXPECT_NE(Menu()->TBoton_Start, old_start);  // the menu was rebuilt
  EXPECT_TRUE(OpenLanguageWindow.expired());   // and does not ask again
  // Back from the level selection, the menu still does not ask.
  Click(*Menu()->TBoton_Start);
  Click(*T_Boton_StateAnterior::Me());
  ASSERT_TRUE(Menu());
  EXPECT_TRUE(OpenLanguageWindow.expired());

  // The next run asks again.
  ResetGame();
  T_FixedStepAndTween::CreateMe();
  T_StateManager::CreateMe(FixedStep);
  TLocale::addText("Start", "Start", "en", "");
  TLocale::addText("Start", "Empezar", "es", "");
  ASSERT_TRUE(OpenMenu());
  EXPECT_FALSE(OpenLanguageWindow.expired());
}

// A desktop in Spanish (Spain): the first start asks in Spanish with Español
// chosen, and closing without another choice keeps Spanish.
TEST_F(OptionsTest, TheFirstStartAsksInTheSystemsLanguage) {
  setenv("LANG", "es_ES.UTF-8", 1);
  auto menu = OpenMenu();
  auto window = OpenLanguageWindow.lock();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->MyText_Title->MyTexto, "Elige tu idioma");
  ASSERT_EQ(SelectedLanguageButtons.size(), 1u);
  EXPECT_EQ(SelectedLanguageButtons[0].lock(), window->Entry("es"));
  CloseWindow(*window);
  EXPECT_EQ(CurrentIni->Language, "es");
  EXPECT_EQ(Menu()->TBoton_Start->MyContentText->MyTexto, "Empezar");
  EXPECT_EQ(StoredLanguage(), "");  // the question comes back at the next start
}

// Options whose file cannot be written when the window closes: they stay in
// use, the file keeps the last ones saved, and a window says so.
TEST_F(OptionsTest, OptionsThatCannotBeSavedAreKeptAndThePlayerIsTold) {
  StoreLanguage("en");
  ASSERT_TRUE(OpenMenu());
  auto options = OpenOptions();
  ASSERT_TRUE(options);
  const auto stored_before = Stored();
  Drag(*options->SliderMusica, options->SliderMusica->X_Start + 40);
  {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit full = before;
    full.rlim_cur = 0;
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    CloseWindow(*options);
    setrlimit(RLIMIT_FSIZE, &before);
  }
  EXPECT_TRUE(OpenOptionsWindow.expired());
  auto failure = OpenSaveFailed();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->MyText->MyTexto, "Your options could not be saved.");
  EXPECT_EQ(CurrentProfile->byte_Volume_Music, 40);
  EXPECT_EQ(Stored().byte_Volume_Music, stored_before.byte_Volume_Music);
  // Only the message answers; after it the menu does.
  Click(*Menu()->TBoton_Start);
  EXPECT_TRUE(Menu());
  Click(*failure->MyButtons[0]);
  EXPECT_FALSE(failure->InObjectList());
  Click(*Menu()->TBoton_Start);
  EXPECT_TRUE(LevelSelect());
}

TEST_F(OptionsTest, ChoosingSpanishSavesItAndRebuildsTheMenuInSpanish) {
  auto menu = OpenMenu();
  auto window = OpenLanguageWindow.lock();
  ASSERT_TRUE(window);
  EXPECT_EQ(menu->TBoton_Start->MyContentText->MyTexto, "Start");
  Click(*window->Entry("es"));
  EXPECT_EQ(StoredLanguage(), "es");  // saved at once
  EXPECT_EQ(TLocale::GetCurrentLocale(), "es");
  EXPECT_EQ(OpenLanguageWindow.lock(), window);                    // still open
  EXPECT_EQ(menu->TBoton_Start->MyContentText->MyTexto, "Start");  // until rebuilt
  CloseWindow(*window);
  ASSERT_TRUE(Menu());
  EXPECT_EQ(Menu()->TBoton_Start->MyContentText->MyTexto, "Empezar");
  EXPECT_TRUE(OpenLanguageWindow.expired());
  Click(*Menu()->TBoton_Start);
  EXPECT_TRUE(LevelSelect());
}

TEST_F(OptionsTest, TheOptionsComeBackInTheNewLanguageAndStillAnswer) {
  StoreLanguage("en");
  ASSERT_TRUE(OpenMenu());
  auto options = OpenOptions();
  ASSERT_TRUE(options);
  EXPECT_EQ(options->MyText_Title->MyTexto, "Options");
  Drag(*options->SliderMusica, options->SliderMusica->X_Start + 60);  // not saved yet
  Click(*options->ChangeIdioma);
  auto window = OpenLanguageWindow.lock();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Entry("en")->AlphaTransp, window->Entry("en")->Alpha_Selected);
  Click(*window->Entry("es"));
  CloseWindow(*window);
  auto again = OpenOptionsWindow.lock();
  ASSERT_TRUE(again);
  EXPECT_NE(again, options);
  EXPECT_EQ(again->MyText_Title->MyTexto, "Opciones");
  EXPECT_EQ(CurrentProfile->byte_Volume_Music, 60);  // kept through the rebuild
  const unsigned char tutorial = CurrentProfile->byte_Tutorial;
  Click(*again->TutCheckBox);
  EXPECT_NE(CurrentProfile->byte_Tutorial, tutorial);
  Click(*again->ChangeIdioma);
  EXPECT_FALSE(OpenLanguageWindow.expired());
}

}  // namespace
