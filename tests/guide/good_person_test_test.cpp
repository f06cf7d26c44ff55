// The good person test, played with the mouse from a new player's level
// selection: the offer comes once, either answer moves on, the button rows,
// the window's hold on the pointer, resuming, and the texts of every screen
// measured against the text area in both languages.
#include "guide/good_person_test.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/debug_log.h"
#include "app/fixed_step.h"
#include "app/startup.h"
#include "app/state_manager.h"
#include "frontend/frontend_fixture.h"
#include "frontend/game_reset.h"
#include "frontend/menu.h"
#include "frontend/options_window.h"
#include "frontend/wiring.h"
#include "game/level_select.h"
#include "guide/gpt_offer.h"
#include "guide/gpt_window.h"
#include "locale/locale.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"
#include "ui/button.h"

namespace {

// A button that counts its releases.
class CountingButton : public T_Boton {
 public:
  int releases = 0;
  unsigned char WhenReleased() override {
    ++releases;
    return 0;
  }
};

class GoodPersonTest : public FrontendTest {
 protected:
  // The menu fixture with the game's real texts and the test installed.
  void SetUp() override {
    FrontendTest::SetUp();
    platform::RegisterBuiltInFiles();
    ASSERT_TRUE(LoadLocaleFile());
    TLocale::SetCurrentLocale("en");
    InstallGoodPersonTest();
  }

  using FrontendTest::Click;
  void Click(const std::shared_ptr<T_Boton>& b) {
    ASSERT_TRUE(b);
    ClickAt(b->X, b->y);
  }

  // A new player: the main menu, then Start.
  void OpenLevelSelect() {
    T_GameState_Menu::createme();
    Step();
    ASSERT_TRUE(Menu());
    Click(Menu()->TBoton_Start);
    ASSERT_TRUE(LevelSelect());
  }
  // The offer answered Yes: screen 1 is open.
  void AcceptOffer() {
    OpenLevelSelect();
    auto offer = T_Ventana_GTP_YesNo_Check::Open();
    ASSERT_TRUE(offer);
    Click(offer->Boton_Yes);
    ASSERT_TRUE(T_Ventana_GTP::Open());
  }
  // The number (1 to 23) of the screen on view, 0 when none is open.
  static int Screen() {
    auto gpt = T_GPT::Me();
    if (!T_Ventana_GTP::Open() || !gpt) return 0;
    return gpt->Active_Step_Index + 1;
  }
  static std::string Title() {
    auto w = T_Ventana_GTP::Open();
    return w && w->MyText_Title ? w->MyText_Title->MyTexto : "";
  }
  // Moves on with the button a player would use on this screen.
  void Next() {
    auto w = T_Ventana_GTP::Open();
    ASSERT_TRUE(w);
    Click(w->WithQuestion ? BotonPtr(w->Boton_Innocent) : BotonPtr(w->Boton_Continue));
  }
  void GoToScreen(int n) {
    while (Screen() != 0 && Screen() < n) Next();
    ASSERT_EQ(Screen(), n);
  }
  int SavedOfferFlag() const {
    T_profile saved;
    saved.Set_Profile(CurrentProfile->MyFile_name, CurrentProfile->Player_Name);
    EXPECT_TRUE(saved.LoadMe());
    return saved.byte_GoodPersonQuestions;
  }
};

TEST_F(GoodPersonTest, TheOfferComesOnceWhicheverTheAnswer) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    ResetGame();
    ChooseEnglishForThisRun();
    WireMainMenu();
    InstallGoodPersonTest();
    T_FixedStepAndTween::CreateMe();
    T_StateManager::CreateMe(FixedStep);
    std::filesystem::remove_all(folder_);
    ASSERT_TRUE(PrepareDataFolder(folder_));
    LoadLocaleFile();
    TLocale::SetCurrentLocale("en");

    OpenLevelSelect();
    auto offer = T_Ventana_GTP_YesNo_Check::Open();
    ASSERT_TRUE(offer) << "a new player is offered the test";
    EXPECT_EQ(offer->MyText_Title->MyTexto, getText("activateGoodPersonTest"));
    Click(yes ? BotonPtr(offer->Boton_Yes) : BotonPtr(offer->Boton_No));
    EXPECT_FALSE(T_Ventana_GTP_YesNo_Check::Open());
    EXPECT_EQ(CurrentProfile->byte_GoodPersonQuestions, 0);
    EXPECT_EQ(SavedOfferFlag(), 0) << "the answer is saved at once";
    EXPECT_EQ(Screen(), yes ? 1 : 0);
    if (yes) Click(T_Ventana_GTP::Open()->Boton_Close);

    // Back to the menu (which reloads the profile from its file) and Start.
    ASSERT_TRUE(T_Boton_StateAnterior::Me());
    Click(T_Boton_StateAnterior::Me());
    ASSERT_TRUE(Menu());
    Click(Menu()->TBoton_Start);
    ASSERT_TRUE(LevelSelect());
    EXPECT_FALSE(T_Ventana_GTP_YesNo_Check::Open()) << "the offer never comes back";
  }
}

TEST_F(GoodPersonTest, GuiltyAndInnocentLeadToTheSameNextScreen) {
  AcceptOffer();
  GoToScreen(3);
  const std::string question = Title();
  Click(T_Ventana_GTP::Open()->Boton_Innocent);
  ASSERT_EQ(Screen(), 4);
  const std::string after_innocent = Title();

  Click(T_Ventana_GTP::Open()->Boton_Reiniciar);
  ASSERT_EQ(Screen(), 1);
  GoToScreen(3);
  EXPECT_EQ(Title(), question);
  Click(T_Ventana_GTP::Open()->Boton_Guilty);
  EXPECT_EQ(Screen(), 4);
  EXPECT_EQ(Title(), after_innocent);
  EXPECT_EQ(Title(), getText("GPT_step_4_Title"));
}

TEST_F(GoodPersonTest, QuestionScreensShowFourButtonsTheOthersTwo) {
  AcceptOffer();
  for (int n = 1; n <= T_GPT::kSteps; ++n) {
    SCOPED_TRACE("screen " + std::to_string(n));
    ASSERT_EQ(Screen(), n);
    auto w = T_Ventana_GTP::Open();
    const bool question = n >= 3 && n <= 12;
    std::vector<BotonPtr> want;
    if (question) want.push_back(w->Boton_Innocent);
    want.push_back(w->Boton_Continue);
    want.push_back(w->Boton_Reiniciar);
    if (question) want.push_back(w->Boton_Guilty);
    ASSERT_EQ(w->MyButtons, want) << "the row, left to right";
    for (size_t i = 1; i < w->MyButtons.size(); ++i) {
      EXPECT_LT(w->MyButtons[i - 1]->X, w->MyButtons[i]->X);
      EXPECT_EQ(w->MyButtons[i - 1]->y, w->MyButtons[i]->y);
    }
    ASSERT_TRUE(w->Boton_Close);
    EXPECT_TRUE(w->Boton_Close->InObjectList());
    EXPECT_LT(w->Boton_Close->y, w->MyButtons.front()->y) << "Close stands above the row";
    EXPECT_EQ(Title(), getText(T_GPT_Step::TitleKey(n)));
    Next();
  }
  EXPECT_EQ(Screen(), 0) << "after the last screen no window remains";
  EXPECT_TRUE(T_GPT::Me()->Finished());
  EXPECT_EQ(T_GPT::Me()->Active_Step_Index, T_GPT::kSteps - 1);
}

TEST_F(GoodPersonTest, OnlyTheTestsOwnButtonsTakeClicksWhileItIsOpen) {
  OpenLevelSelect();
  // Something outside the test's window that a player could otherwise click.
  auto outside = std::make_shared<CountingButton>();
  outside->SpriteChange(
      platform::Image::FromPixmap(platform::Pixmap(30, 30, {255, 255, 255, 255})));
  outside->SetOnCreationProps(20, 20, outside);
  Click(T_Ventana_GTP_YesNo_Check::Open()->Boton_Yes);
  ASSERT_EQ(Screen(), 1);

  ClickAt(20, 20);
  EXPECT_EQ(outside->releases, 0);
  auto w = T_Ventana_GTP::Open();
  auto pointer = T_mousePointer::Me();
  EXPECT_EQ(pointer->RestricedUse, 1);
  for (const auto& b :
       {BotonPtr(w->Boton_Continue), BotonPtr(w->Boton_Reiniciar), BotonPtr(w->Boton_Close)}) {
    EXPECT_TRUE(pointer->IsPermitted(b.get()));
  }
  ASSERT_TRUE(w->MyScrollerText);
  EXPECT_TRUE(pointer->IsPermitted(w->MyScrollerText->butUP.get()));
  EXPECT_TRUE(pointer->IsPermitted(w->MyScrollerText->botonDown.get()));
  EXPECT_EQ(w->MoveAble, 0) << "the window cannot be dragged";

  // The test's own button works; Close gives the pointer back.
  Click(w->Boton_Continue);
  EXPECT_EQ(Screen(), 2);
  ClickAt(20, 20);
  EXPECT_EQ(outside->releases, 0);
  Click(T_Ventana_GTP::Open()->Boton_Close);
  EXPECT_EQ(Screen(), 0);
  EXPECT_EQ(pointer->RestricedUse, 0);
  ClickAt(20, 20);
  EXPECT_EQ(outside->releases, 1);
}

TEST_F(GoodPersonTest, ClosingGivesBackTheRestrictionOfTheWindowBeneath) {
  OpenLevelSelect();
  Click(T_Ventana_GTP_YesNo_Check::Open()->Boton_No);
  // A modal window of the screen (as the options window is) holds the pointer.
  auto held = std::make_shared<CountingButton>();
  held->SpriteChange(platform::Image::FromPixmap(platform::Pixmap(30, 30, {255, 255, 255, 255})));
  held->SetOnCreationProps(20, 20, held);
  auto pointer = T_mousePointer::Me();
  pointer->Restrict({held});
  StartGoodPersonTest();
  ASSERT_EQ(Screen(), 1);
  EXPECT_FALSE(pointer->IsPermitted(held.get()));
  Click(T_Ventana_GTP::Open()->Boton_Close);
  EXPECT_EQ(pointer->RestricedUse, 1);
  EXPECT_TRUE(pointer->IsPermitted(held.get()));
  ClickAt(20, 20);
  EXPECT_EQ(held->releases, 1);
}

TEST_F(GoodPersonTest, StartingAgainResumesAtTheSameScreenWithoutADoubledSequence) {
  AcceptOffer();
  GoToScreen(5);
  Click(T_Ventana_GTP::Open()->Boton_Close);
  ASSERT_EQ(Screen(), 0);
  // What the options window's button does, twice in one visit of the menu.
  StartGoodPersonTest();
  EXPECT_EQ(Screen(), 5) << "the test resumes where it was closed";
  StartGoodPersonTest();
  EXPECT_EQ(Screen(), 5);
  EXPECT_EQ(T_GPT::Me()->List_GPTSteps.size(), static_cast<size_t>(T_GPT::kSteps));
  int windows = 0;
  ObjectList.ForEach([&](const ObjetoPtr& o) {
    if (dynamic_cast<T_Ventana_GTP*>(o.get())) ++windows;
  });
  EXPECT_EQ(windows, 1) << "one screen at a time";

  int screens = 0;
  while (Screen() != 0 && screens < 100) {
    Next();
    ++screens;
  }
  EXPECT_EQ(screens, T_GPT::kSteps - 5 + 1) << "the sequence ends after screen 23";
  // Once taken to its end, the test starts again from the first screen.
  StartGoodPersonTest();
  EXPECT_EQ(Screen(), 1);
}

TEST_F(GoodPersonTest, TheOptionsWindowsButtonStartsAndResumesTheTest) {
  T_GameState_Menu::createme();
  Step();
  ASSERT_TRUE(Menu());
  Click(Menu()->TBoton_Options);
  auto options = OpenOptionsWindow.lock();
  ASSERT_TRUE(options);
  ASSERT_EQ(options->ActivateGPT->Usable, 1);
  Click(options->ActivateGPT);
  ASSERT_EQ(Screen(), 1) << "the test opens over the options window";
  Next();
  ASSERT_EQ(Screen(), 2);
  auto pointer = T_mousePointer::Me();
  EXPECT_FALSE(pointer->IsPermitted(options->ActivateGPT.get()));
  Click(T_Ventana_GTP::Open()->Boton_Close);
  EXPECT_EQ(Screen(), 0);
  EXPECT_TRUE(OpenOptionsWindow.lock()) << "the options window stays open";
  EXPECT_EQ(pointer->RestricedUse, 1) << "and keeps the pointer";
  EXPECT_TRUE(pointer->IsPermitted(options->ActivateGPT.get()));
  Click(options->ActivateGPT);
  EXPECT_EQ(Screen(), 2) << "activated again, the test resumes where it was closed";
  EXPECT_EQ(T_GPT::Me()->List_GPTSteps.size(), static_cast<size_t>(T_GPT::kSteps));
  Click(T_Ventana_GTP::Open()->Boton_Close);
}

TEST_F(GoodPersonTest, RestartOnTheFirstScreenShowsItAgain) {
  AcceptOffer();
  const std::weak_ptr<T_Ventana_GTP> first = T_Ventana_GTP::Open();
  Click(T_Ventana_GTP::Open()->Boton_Reiniciar);
  auto again = T_Ventana_GTP::Open();
  ASSERT_TRUE(again);
  EXPECT_NE(again, first.lock()) << "the screen is built anew";
  EXPECT_TRUE(first.expired() || !first.lock()->InObjectList()) << "one window at a time";
  EXPECT_EQ(Screen(), 1);
  EXPECT_EQ(Title(), getText(T_GPT_Step::TitleKey(1)));
  // The new window holds the pointer and answers it.
  EXPECT_EQ(T_mousePointer::Me()->RestricedUse, 1);
  Next();
  EXPECT_EQ(Screen(), 2);
  Click(T_Ventana_GTP::Open()->Boton_Reiniciar);
  EXPECT_EQ(Screen(), 1);
  T_GPT::Me()->ChangeGPTStep(0);
  EXPECT_EQ(Screen(), 1) << "there is nothing before the first screen";
}

TEST_F(GoodPersonTest, EveryScreenFitsItsTextAreaInEveryLanguage) {
  OpenLevelSelect();
  Click(T_Ventana_GTP_YesNo_Check::Open()->Boton_No);
  for (const std::string& lang : TLocale::getLocales()) {
    TLocale::SetCurrentLocale(lang);
    for (int n = 1; n <= T_GPT::kSteps; ++n) {
      SCOPED_TRACE(std::string(lang) + " screen " + std::to_string(n));
      for (const std::string& key : {T_GPT_Step::TitleKey(n), T_GPT_Step::TextKey(n)}) {
        EXPECT_TRUE(TLocale::HasText(key, lang)) << key;
      }
      auto w = T_Ventana_GTP::createGTP(400, 300, T_GPT_Step::AsksQuestion(n) ? 1 : 0);
      w->Setup_TextTile(T_GPT_Step::TitleKey(n));
      w->SetScrollerContent(getText(T_GPT_Step::TextKey(n)));
      auto& list = *w->MyScrollerText;
      ASSERT_FALSE(list.Lista_Filas.empty());
      EXPECT_EQ(list.Array_Display_Filas.size(), list.Lista_Filas.size())
          << "every row is on view without scrolling";
      for (const auto& row : list.Lista_Filas) {
        const auto* text = row->Lista_Slots.front()->ContentText();
        ASSERT_TRUE(text);
        EXPECT_LE(T_Ventana_GTP::RowWidth(text->MyTexto), w->RowRoom()) << text->MyTexto;
      }
      const float last_bottom = list.Lista_Filas.back()->y + list.Lista_Filas.back()->MyHeight;
      EXPECT_LE(last_bottom, list.y + w->AltoLista);
      // The title stays on one line within the window.
      EXPECT_EQ(w->MyText_Title->MyTexto.find('\n'), std::string::npos);
      if (T_GPT_Step::AsksQuestion(n)) {
        // The question names both answers, as the buttons do (first letter
        // aside, which the sentence may capitalise, and last, which agrees
        // with the person in some languages: "Culpada" for the button's
        // "Culpado").
        const std::string body = getText(T_GPT_Step::TextKey(n));
        for (const char* answer : {"guilty", "innocent"}) {
          const std::string word = getText(answer);
          EXPECT_NE(body.find(word.substr(1, word.size() - 2)), std::string::npos) << answer;
        }
      }
      w->DeleteMe();
    }
  }
}

TEST(GoodPersonTestRows, WrapByDrawnWidth) {
  platform::SetGameFolder(BROLM_TEST_GAME_DIR);
  struct Case {
    std::string text;
    float width;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"one two three", 10000, {"one two three"}},
      {"first line\nsecond", 10000, {"first line", "second"}},
      {"a\n\nb", 10000, {"a", "", "b"}},
      // A highlighted part that runs over a row end is closed and reopened.
      {"<aaaa bbbb>", T_Ventana_GTP::RowWidth("aaaa") + 1, {"<aaaa>", "<bbbb>"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(T_Ventana_GTP::WrapRows(c.text, c.width), c.rows) << c.text;
  }
  // Every row fits, no word is split, and the words stay in order.
  const std::string text =
      "Most of the good and the harm we do is small: a coin, a word, a minute of someone's time.";
  const float width = 200;
  std::string joined;
  for (const std::string& row : T_Ventana_GTP::WrapRows(text, width)) {
    EXPECT_LE(T_Ventana_GTP::RowWidth(row), width) << row;
    EXPECT_NE(row.front(), ' ');
    joined += (joined.empty() ? "" : " ") + row;
  }
  EXPECT_EQ(joined, text);
  // A word wider than the area is cut rather than spilling over.
  const auto rows =
      T_Ventana_GTP::WrapRows("Supercalifragilistic", T_Ventana_GTP::RowWidth("Super"));
  ASSERT_GE(rows.size(), 2u);
  for (const auto& row : rows)
    EXPECT_LE(T_Ventana_GTP::RowWidth(row), T_Ventana_GTP::RowWidth("Super"));
  platform::SetGameFolder("");
  ResetGame();
}

}  // namespace
