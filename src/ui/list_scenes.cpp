// Developer scenes of the scroll lists, each in a window over the paper:
//   list-long       a player list of 40 names, to scroll with the arrows, the
//                   wheel and the knob;
//   list-table      a statistics table of 28 columns under a fixed header, to
//                   scroll down and right (list-table-es: the same in Spanish);
//   list-languages  the language list; choosing a language rebuilds the
//                   window in it.
#include <string>
#include <vector>

#include "app/scenes.h"
#include "locale/languages.h"
#include "locale/locale.h"
#include "platform/files.h"
#include "render/mouse_pointer.h"
#include "ui/list_buttons.h"
#include "ui/scroll_list.h"
#include "ui/window.h"

namespace {

void StartScreen(const std::string& language) {
  if (TLocale::Keys().empty() && platform::EmbeddedFile("example_01.xml")) LoadLocaleFile();
  if (TLanguages::getLocales().empty()) TLanguages::loadLanguages();
  TLocale::SetCurrentLocale(language);
  BeginScene();
  auto pointer = T_mousePointer::CreateMousePointer();
  if (auto shared = T_Global_Objects::Me()) shared->Store_MousePointer(pointer);
  T_Objeto::CreateMe(400, 300, LoadGameImage("fondopapel-4.png"));
}

// A window of width w at (x, y) with a title and room for a list of height
// list_h below it (plus the horizontal controls when asked). Answers the
// list's top-left corner for a list of width list_w.
struct ListRoom {
  float x = 0, y = 0;
};
ListRoom ListWindow(float x, float y, float w, const std::string& title, float list_w, float list_h,
                    bool horizontal) {
  auto win = T_Ventana_Nobutton::createNoButt(x, y);
  win->SetDimensions(w, 100);
  win->Setup_TextTile(title);
  const float below = horizontal ? 36.0f : 8.0f;
  win->Height_To_Contents(20, list_h + below, 10, 8, 8);
  win->InitMyAppearance();
  const float title_h = win->Get_MyText_TitleHeight();
  return {x - list_w / 2, win->TopEdge() + 3 * win->MarginContent + title_h + 12};
}

void FinishScreen() {
  if (auto p = T_mousePointer::Me()) p->Pointer_Above_all();
}

// ---- list-long ------------------------------------------------------------------

GameStatePtr CreateLongListScene() {
  StartScreen("en");
  static const std::vector<std::string> names = {
      "Ada",     "Bruno",    "Carmen", "Dario",  "Elena",  "Fermin",  "Gloria", "Hector",
      "Ines",    "Julian",   "Karla",  "Lucas",  "Marta",  "Nicolas", "Olga",   "Pablo",
      "Quima",   "Rafael",   "Sara",   "Tomas",  "Ursula", "Victor",  "Wanda",  "Xavier",
      "Yolanda", "Zacarias", "Alba",   "Benito", "Celia",  "Diego",   "Eva",    "Felix",
      "Greta",   "Hugo",     "Irene",  "Jorge",  "Lola",   "Mario",   "Nuria",  "Oscar"};
  const ListRoom room = ListWindow(400, 300, 480, "ChooseProfile", 300, 230, false);
  auto list = T_Lista_ScrollBar::createListScroller(room.x, room.y);
  for (const auto& name : names) list->Insert_Button(name, 1);
  list->Start_Grid(300, 230, 0);
  FinishScreen();
  // The list lives as long as the screen; the scene state holds it.
  return std::make_shared<T_GameState_Scene>([list] {});
}

// ---- list-table -----------------------------------------------------------------

const std::vector<std::string>& StatisticsHeaders() {
  static const std::vector<std::string> keys = {
      "Ranking",     "Name",        "Score",       "Money",        "Keys",      "BronzeCups",
      "SilverCups",  "GoldCups",    "Level",       "PartsBought",  "PartsSold", "MoneySpent",
      "MoneyEarned", "Needs",       "Matches",     "ExtraMatches", "PartsUsed", "PenaltyPoints",
      "Inventor",    "Diplomat",    "Merchant",    "People",       "Pieces2",   "Envy",
      "MaxInventor", "MaxDiplomat", "MaxMerchant", "MaxBonus"};
  return keys;
}

GameStatePtr CreateTableScene(const std::string& language) {
  StartScreen(language);
  static const std::vector<std::string> players = {
      "Marta Ruiz", "Ada",   "Bruno", "Lola",  "Carmen Gil", "Tomas", "Hugo",
      "Irene",      "Oscar", "Celia", "Diego", "Yolanda",    "Felix", "Sara"};
  const ListRoom room = ListWindow(400, 290, 730, "Statistics", 630, 300, true);
  auto list = T_Lista_ScrollBar::createListScroller(room.x, room.y);
  list->StaticFirstRow = 1;
  bool first = true;
  for (const auto& key : StatisticsHeaders()) {
    list->Instert_Text(getText(key), first ? 1 : 0);
    first = false;
  }
  for (size_t p = 0; p < players.size(); ++p) {
    const int n = static_cast<int>(p);
    const int score = 4200 - n * 287;
    list->Instert_Text(std::to_string(n + 1), 1);
    list->Instert_Text(players[p], 0);
    list->Instert_Text(std::to_string(score), 0);
    // The other 25 columns: plausible totals that shrink down the table.
    for (int c = 3; c < 28; ++c) {
      const int value = ((c * 37 + (14 - n) * 11) % 90) * (c < 14 ? 7 : 1) / (1 + n / 5);
      list->Instert_Text(std::to_string(value), 0);
    }
  }
  list->Start_Grid(630, 300, 1);
  FinishScreen();
  return std::make_shared<T_GameState_Scene>([list] {});
}

// ---- list-languages -----------------------------------------------------------------

struct LanguageScreen {
  std::shared_ptr<T_Lista_ScrollBar> list;
  std::string rebuild_in;  // a language chosen, to rebuild the window in
};

void BuildLanguageScreen(LanguageScreen& screen, const std::string& language) {
  if (screen.list) screen.list->DeleteMe();
  StartScreen(language);
  const ListRoom room = ListWindow(400, 300, 320, "Selectlanguage", 160, 90, false);
  screen.list = T_Lista_ScrollBar::createListScroller(room.x, room.y);
  for (const char* code : {"en", "es"}) screen.list->Inster_Language_Button(code, 1);
  screen.list->Start_Grid(160, 90, 0);
  // The current language shows as chosen.
  for (const auto& b : screen.list->ListButtons()) {
    auto button = std::static_pointer_cast<T_ListaButton_Language>(b);
    if (button->MyLanguage == language) {
      button->SetSelectedColors();
      SelectedLanguageButtons = {button};
    }
  }
  FinishScreen();
}

GameStatePtr CreateLanguagesScene() {
  auto screen = std::make_shared<LanguageScreen>();
  BuildLanguageScreen(*screen, "en");
  ListButtonActions().SaveLanguage =
      [weak = std::weak_ptr<LanguageScreen>(screen)](const std::string& code) {
        if (auto s = weak.lock()) s->rebuild_in = code;
      };
  return std::make_shared<T_GameState_Scene>([screen] {
    // Rebuilt after the step, never while the released button is still running.
    if (screen->rebuild_in.empty()) return;
    const std::string language = screen->rebuild_in;
    screen->rebuild_in.clear();
    BuildLanguageScreen(*screen, language);
  });
}

}  // namespace

void RegisterListScenes() {
  RegisterScene("list-long", "a player list of 40 names in a window, to scroll",
                CreateLongListScene);
  RegisterScene("list-table", "a statistics table of 28 columns under a fixed header",
                [] { return CreateTableScene("en"); });
  RegisterScene("list-table-es", "the statistics table in Spanish",
                [] { return CreateTableScene("es"); });
  RegisterScene("list-languages", "the language list; choosing a language rebuilds the window",
                CreateLanguagesScene);
}
