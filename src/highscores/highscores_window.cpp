/*
 * Shows the online ranking: helpers turn the server's cells, names and remaining seconds into
 * table text, the buttons pass their choice to the window, and the window asks the highscore
 * worker for a ranking and draws it. The period chosen lives in one file-level View shared by
 * every window, while the category belongs to each window. A request sets awaiting_ to its ticket
 * and clears the rows; each Update_Me step takes an answer, keeps it only if the ticket matches,
 * and rebuilds the table. Every change to the set of controls ends in PermitControls, so the mouse
 * pointer only reaches this window's current controls.
 */
#include "highscores/highscores_window.h"

#include <algorithm>
#include <cstdio>

#include "app/debug_log.h"
#include "audio/sound.h"
#include "core/projection.h"
#include "highscores/highscore_game.h"
#include "locale/locale.h"
#include "platform/clock.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"
#include "ui/scroll_list.h"

namespace {

// The period the window shows; it outlives the window, so reopening shows
// the period chosen last.
struct View {
  std::string period = kPeriod3Hours;
  bool previous = false;
};
// One instance for the whole run: Periodo and Anterior read it, ChoosePeriod writes it, and
// ResetHighscoresWindow restores the defaults.
View view;

// The room from the previous-period row to the period row.
constexpr int kAreaHeight = 400;

// False on an empty string, so each formatter below returns an empty cell unchanged.
bool AllDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Pads to two digits: 5 gives "05". ShownCountdown passes hours 0 to 23 and minutes and seconds 0
// to 59.
std::string TwoDigits(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

}  // namespace

std::string ShownRankingDate(const std::string& cell) {
  // Exactly eight digits: "20261215" gives "2026-12-15", while "2026121" or "2026-12-15" come back
  // as they are.
  if (!AllDigits(cell) || cell.size() != 8) return cell;
  return cell.substr(0, 4) + "-" + cell.substr(4, 2) + "-" + cell.substr(6, 2);
}

std::string ShownRankingTime(const std::string& cell) {
  if (!AllDigits(cell) || cell.size() > 6) return cell;
  // Left-pads to six digits, so "90512" becomes "090512" and then "09:05:12", and "5" becomes
  // "00:00:05". More than six digits is returned unchanged.
  const std::string t = std::string(6 - cell.size(), '0') + cell;
  return t.substr(0, 2) + ":" + t.substr(2, 2) + ":" + t.substr(4, 2);
}

std::string ShownRankingWeek(const std::string& cell) {
  // Exactly six digits: "202650" gives "2026-50".
  if (!AllDigits(cell) || cell.size() != 6) return cell;
  return cell.substr(0, 4) + "-" + cell.substr(4, 2);
}

std::string ShownCountdown(long long seconds) {
  if (seconds < 0) seconds = 0;
  // Example: 93784 seconds gives 1 day, 93784/3600 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4
  // seconds. That reads as the one-day word followed by "02:03:04".
  const long long days = seconds / 86400;
  const int h = static_cast<int>(seconds / 3600 % 24), m = static_cast<int>(seconds / 60 % 60),
            s = static_cast<int>(seconds % 60);
  const std::string clock = TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
  if (days == 0) return clock;
  if (days == 1) return getText("HighscoresOneDay") + " " + clock;
  return std::to_string(days) + " " + getText("HighscoresDays") + " " + clock;
}

std::string ShownRankingName(const std::string& name) {
  constexpr std::size_t kChars = 32;
  std::string out;
  std::size_t chars = 0;
  // Counts characters, not bytes. A lead byte of 0xF0 or above means 4 bytes, 0xE0 means 3 and
  // 0xC0 means 2; any other byte is one character. The check at the top of each pass means exactly
  // 32 characters return without "...", and a 33rd adds it.
  for (std::size_t i = 0; i < name.size(); ++chars) {
    if (chars == kChars) return out + "...";
    const auto c = static_cast<unsigned char>(name[i]);
    std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // Clips a sequence cut short at the end of the name, so append never reads past the string.
    len = std::min(len, name.size() - i);
    // Control bytes and DEL each become one "?" and still count as one character.
    if (c < 0x20 || c == 0x7F) {
      out += '?';
    } else {
      out.append(name, i, len);
    }
    i += len;
  }
  return out;
}

std::string ShownRankingCaption(const std::string& category, const std::string& period,
                                bool previous) {
  // Any period other than day, week or month is captioned as the last three hours.
  const char* key = period == kPeriodDay     ? "Day"
                    : period == kPeriodWeek  ? "Week"
                    : period == kPeriodMonth ? "Month"
                                             : "Last3hs";
  std::string caption = getText(category) + " - " + getText(key);
  // "Week (previous period)": the period's name stands alone, so no
  // language has to make "previous" agree with it.
  if (previous) caption += " (" + getText("PreviousPeriod") + ")";
  return caption;
}

// Column widths are the widest cell in each column over all rows, header included. Example: width
// 640 and other columns 60+80+100+80 give room 640-4-320 = 316 for names.
void FitNamesToTheTable(T_Lista_ScrollBar& list, float width) {
  constexpr std::size_t kNameColumn = 1;
  // The room the other columns leave, each as wide as its widest cell; a few
  // pixels spare for the rounding of the layout.
  std::vector<float> widths;
  for (const FilaPtr& row : list.Lista_Filas) {
    for (std::size_t c = 0; c < row->Lista_Slots.size(); ++c) {
      if (widths.size() <= c) widths.resize(c + 1, 0.0f);
      widths[c] = std::max(widths[c], row->Lista_Slots[c]->MyWidth);
    }
  }
  float room = width - 4;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    if (c != kNameColumn) room -= widths[c];
  }
  const float margins = 2 * list.Default_Margenes_Slot;
  for (const FilaPtr& row : list.Lista_Filas) {
    if (row->Lista_Slots.size() <= kNameColumn) continue;
    T_Ventana_ScrBr_Fila_Slot& cell = *row->Lista_Slots[kNameColumn];
    T_TextBox* box = cell.ContentText();
    // Cells without a text box, and names already within room, are left alone.
    if (!box || cell.MyWidth <= room) continue;
    // Letters come off the end until the name and "..." fit.
    std::u32string letters = TBMFont::Decode(box->MyTexto);
    // Drops a "..." that ShownRankingName already added, so it is not cut as if it were letters
    // and is not doubled.
    if (letters.size() >= 3 && letters.substr(letters.size() - 3) == U"...") {
      letters.resize(letters.size() - 3);
    }
    std::string shown;
    // Removes at least one letter each pass. If no letter is left, the name shows as "..." alone,
    // even if that is still too wide.
    do {
      if (!letters.empty()) letters.pop_back();
      shown = TBMFont::Encode(letters) + "...";
    } while (!letters.empty() && box->DrawnWidth(shown) + margins > room);
    box->MyTexto = shown;
    // The cell keeps the trimmed width so the grid is laid out with it.
    cell.MyWidth = box->DrawnWidth(shown) + margins;
  }
}

// ---- buttons -----------------------------------------------------------------

// A button of the highscores window: a picture, a caption, and an action on
// release that leaves the window open.
class T_VentanaButton_Highcores : public T_VentanaButton_Default {
 public:
  // Nothing happens if the parent window is gone or is not a highscores window. The return is
  // always 0.
  unsigned char WhenReleased() override {
    if (auto w = std::dynamic_pointer_cast<T_Ventana_OnlineHighscores>(ParentVentana.lock())) {
      Act(*w);
    }
    return 0;
  }

 protected:
  virtual void Act(T_Ventana_OnlineHighscores& w) = 0;
  // Each button gets the same picture and takes its caption from the locale key. The built state
  // of the button and its caption is stored only after Build.
  template <class B>
  static std::shared_ptr<B> Make(float x, float y, const char* key,
                                 const std::shared_ptr<T_Ventana_OnlineHighscores>& w) {
    auto b = std::make_shared<B>();
    b->Build(x, y, "button-S-1.png", key, w);
    b->StoreOldProperties();
    if (b->MyContentText) b->MyContentText->StoreOldProperties();
    return b;
  }
  friend class T_Ventana_OnlineHighscores;
};

// Each generated class only fills in Act with the given action on the window.
#define BROLM_HIGHSCORE_BUTTON(Name, action)                     \
  class Name : public T_VentanaButton_Highcores {                \
   protected:                                                    \
    void Act(T_Ventana_OnlineHighscores& w) override { action; } \
    friend class T_VentanaButton_Highcores;                      \
    friend class T_Ventana_OnlineHighscores;                     \
  };
BROLM_HIGHSCORE_BUTTON(T_VentanaButton_Highcores_Last3hs, w.ChoosePeriod(kPeriod3Hours, false))
BROLM_HIGHSCORE_BUTTON(T_VentanaButton_Highcores_Day, w.ChoosePeriod(kPeriodDay, false))
BROLM_HIGHSCORE_BUTTON(T_VentanaButton_Highcores_Week, w.ChoosePeriod(kPeriodWeek, false))
BROLM_HIGHSCORE_BUTTON(T_VentanaButton_Highcores_Month, w.ChoosePeriod(kPeriodMonth, false))
BROLM_HIGHSCORE_BUTTON(T_VentanaButton_Highcores_PreviousRankings,
                       w.ChoosePeriod(T_Ventana_OnlineHighscores::Periodo(), true))
BROLM_HIGHSCORE_BUTTON(T_VentanaButton_Highcores_Category_Novice, w.ChooseCategory("Novice"))
BROLM_HIGHSCORE_BUTTON(T_VentanaButton_Highcores_Category_Amateur, w.ChooseCategory("Amateur"))
BROLM_HIGHSCORE_BUTTON(T_VentanaButton_Highcores_Category_Profesional,
                       w.ChooseCategory("Professional"))
#undef BROLM_HIGHSCORE_BUTTON

// ---- the window ----------------------------------------------------------------

const std::string& T_Ventana_OnlineHighscores::Periodo() {
  return view.period;
}

bool T_Ventana_OnlineHighscores::Anterior() {
  return view.previous;
}

void ResetHighscoresWindow() {
  // Windows opened after this show the last three hours, current period.
  view = View{};
}

std::shared_ptr<T_Ventana_OnlineHighscores> T_Ventana_OnlineHighscores::createHighscores(float x,
                                                                                         float y) {
  Highscores();  // the worker starts with the first window
  // The window must be owned by a shared_ptr before SetUp, because SetUp and the buttons use
  // shared_from_this.
  auto w = std::make_shared<T_Ventana_OnlineHighscores>();
  w->HasAppearance = 0;
  w->SetOnCreationProps(x, y, w);
  w->SetDimensions(w->AnchoVentana, w->AltoVentana);
  w->initDefaults();
  w->SetUp();
  // MusicPlayer may be null, and then the music is left as it is.
  if (MusicPlayer) MusicPlayer->ChangeSong(1);
  return w;
}

void T_Ventana_OnlineHighscores::InitButtons() {
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(T_VentanaButton_Close::createmeClose(X, y, self));
}

void T_Ventana_OnlineHighscores::SetUp() {
  InitButtons();
  Setup_TextTile("OnLineHighScores");
  area_ = Add_ContentArea(static_cast<int>(AnchoLista), kAreaHeight);
  LayoutDefault();
  InitMyAppearance();

  // The rows are placed from (cx_, cy_): the buttons above and below the
  // table, the previous-period button and the countdown above them.
  cx_ = area_ ? area_->X : X;
  // Falls back to the window's own position when no content area was made.
  cy_ = (area_ ? area_->y : y) + 15;
  const auto self = std::static_pointer_cast<T_Ventana_OnlineHighscores>(shared_from_this());
  using B = T_VentanaButton_Highcores;
  // With AltoLista 200 the category row is at cy_-140 and the period row at cy_+160.
  const float top = cy_ - AltoLista / 2 - 40, bottom = cy_ + AltoLista / 2 + 60;
  BotonesCategorias[0] =
      B::Make<T_VentanaButton_Highcores_Category_Novice>(cx_ - 160, top, "Novice", self);
  BotonesCategorias[1] =
      B::Make<T_VentanaButton_Highcores_Category_Amateur>(cx_, top, "Amateur", self);
  BotonesCategorias[2] =
      B::Make<T_VentanaButton_Highcores_Category_Profesional>(cx_ + 160, top, "Professional", self);
  // Only the three-hour and day slots are filled here. Slots 2 and 3 stay empty until Professional
  // is chosen.
  BotonesCategoriaTablas[0] = B::Make<T_VentanaButton_Highcores_Last3hs>(
      cx_ - 1.5f * EspacioEntreBotones, bottom, "Last3hs", self);
  BotonesCategoriaTablas[1] =
      B::Make<T_VentanaButton_Highcores_Day>(cx_ - 0.5f * EspacioEntreBotones, bottom, "Day", self);

  // The previous-period row is at cy_-190. The button is moved left of the centre by half its
  // picture width (75 without a picture) plus 15, and the countdown box starts 15 right of it.
  const float line = cy_ - AltoLista / 2 - 90;
  BotonPreviousRanks =
      B::Make<T_VentanaButton_Highcores_PreviousRankings>(cx_, line, "PreviousRanks", self);
  const float half = BotonPreviousRanks->My_Imagen
                         ? static_cast<float>(BotonPreviousRanks->My_Imagen->Width()) / 2
                         : 75;
  BotonPreviousRanks->X = cx_ - half - 15;
  BotonPreviousRanks->StoreOldProperties();
  // The caption follows the moved button.
  if (auto& label = BotonPreviousRanks->MyContentText) {
    label->X = BotonPreviousRanks->X;
    label->StoreOldProperties();
  }

  TextBox_ShowTime = T_TextB_VentanaContenido::createme(cx_ + 15, line);
  TextBox_ShowTime->MyAlignment = -1;
  // Placeholder until the first ranking brings seconds_left_.
  TextBox_ShowTime->MyTexto = LabelText(getText("EndsIn")) + "--:--:--";

  // This first permitted list has no table yet. NewListaHighscores, reached through
  // initHighScoresLista, permits again once the table exists.
  PermitControls();
  initHighScoresLista();
}

void T_Ventana_OnlineHighscores::PermitControls() {
  auto pointer = T_mousePointer::Me();
  if (!pointer) return;
  // Replaces the whole permitted list and skips empty button slots. Without a pointer nothing
  // happens.
  std::vector<ObjetoPtr> allowed(MyButtons.begin(), MyButtons.end());
  for (const BotonPtr& b : BotonesCategorias) {
    if (b) allowed.push_back(b);
  }
  for (const BotonPtr& b : BotonesCategoriaTablas) {
    if (b) allowed.push_back(b);
  }
  if (BotonPreviousRanks) allowed.push_back(BotonPreviousRanks);
  if (myHighScoresLista) {
    for (const ObjetoPtr& c : myHighScoresLista->ScrollControls()) allowed.push_back(c);
  }
  pointer->Restrict(allowed);
}

void T_Ventana_OnlineHighscores::ChooseCategory(const std::string& category) {
  ListaCategoria = category;
  // Switching categories also rebuilds the table through a new request.
  if (category == "Professional") {
    Create_ProBotones();
  } else {
    Delete_ProBotones();
  }
  initHighScoresLista();
}

void T_Ventana_OnlineHighscores::ChoosePeriod(const std::string& period, bool previous) {
  view.period = period;
  view.previous = previous;
  initHighScoresLista();
}

void T_Ventana_OnlineHighscores::Create_ProBotones() {
  const auto self = std::static_pointer_cast<T_Ventana_OnlineHighscores>(shared_from_this());
  using B = T_VentanaButton_Highcores;
  const float bottom = cy_ + AltoLista / 2 + 60;
  // Buttons that already exist are kept, so choosing Professional twice adds nothing.
  if (!BotonesCategoriaTablas[2]) {
    BotonesCategoriaTablas[2] = B::Make<T_VentanaButton_Highcores_Week>(
        cx_ + 0.5f * EspacioEntreBotones, bottom, "Week", self);
  }
  if (!BotonesCategoriaTablas[3]) {
    BotonesCategoriaTablas[3] = B::Make<T_VentanaButton_Highcores_Month>(
        cx_ + 1.5f * EspacioEntreBotones, bottom, "Month", self);
  }
  PermitControls();
}

void T_Ventana_OnlineHighscores::Delete_ProBotones() {
  auto pointer = T_mousePointer::Me();
  // Each button is taken off the pointer's list before it is deleted. The list is not rebuilt
  // here.
  for (int i : {2, 3}) {
    if (!BotonesCategoriaTablas[i]) continue;
    if (pointer) pointer->RemovePermitted(BotonesCategoriaTablas[i].get());
    BotonesCategoriaTablas[i]->DeleteMe();
    BotonesCategoriaTablas[i].reset();
  }
}

void T_Ventana_OnlineHighscores::initHighScoresLista() {
  // The new ticket replaces the old one; an answer to an earlier request no longer matches and is
  // dropped in Update_Me.
  awaiting_ = Highscores().RequestRanking(ListaCategoria, view.period, view.previous);
  T_DebugLog::NewPrint("Highscores: ranking asked for, " + ListaCategoria + " " + view.period +
                       (view.previous ? " (previous)" : ""));
  // Rows are cleared so the table shows only its header under the loading status.
  rows_.clear();
  NewListaHighscores();
  ShowStatus("HighscoresLoading");
}

void T_Ventana_OnlineHighscores::NewListaHighscores() {
  // The table is rebuilt from scratch each time, with the header row first.
  if (myHighScoresLista) myHighScoresLista->DeleteMe();
  myHighScoresLista =
      T_Lista_ScrollBar::createListScroller(cx_ - AnchoLista / 2, cy_ - AltoLista / 2);
  myHighScoresLista->StaticFirstRow = 1;
  for (const char* key : {"Ranking", "Name", "Score", "HighscoresDate", "HighscoresTime"}) {
    myHighScoresLista->Instert_Text(getText(key), std::string(key) == "Ranking" ? 1 : 0);
  }
  // In the week period both the date and time cells are shown as a week.
  const bool week = view.period == kPeriodWeek;
  int place = 0;
  for (RankingRow& row : rows_) {
    row.Lista_Celdas.resize(4);
    // Places count from 1 in the order the rows arrived.
    row.Instert_Int_Ranking(++place);
    myHighScoresLista->Instert_Text(std::to_string(place), 1);
    const SlotPtr name = myHighScoresLista->Instert_Text(ShownRankingName(row.Name()), 0);
    // A name is the player's text, never markup.
    if (T_TextBox* box = name ? name->ContentText() : nullptr) {
      box->PlainText = 1;
      // The width is the drawn text plus the margins on both sides, which is what
      // FitNamesToTheTable compares with its room.
      name->MyWidth = box->DrawnWidth(box->MyTexto) + 2 * myHighScoresLista->Default_Margenes_Slot;
    }
    myHighScoresLista->Instert_Text(std::to_string(row.Score()), 0);
    myHighScoresLista->Instert_Text(
        week ? ShownRankingWeek(row.DateCell()) : ShownRankingDate(row.DateCell()), 0);
    myHighScoresLista->Instert_Text(
        week ? ShownRankingWeek(row.TimeCell()) : ShownRankingTime(row.TimeCell()), 0);
  }
  // Names are trimmed before Start_Grid lays out the table.
  FitNamesToTheTable(*myHighScoresLista, AnchoLista);
  myHighScoresLista->Start_Grid(AnchoLista, AltoLista, 0);
  PermitControls();

  // Made once and reused; only its text changes.
  if (!caption_) caption_ = T_TextB_VentanaContenido::createme(cx_, cy_ + AltoLista / 2 + 14);
  // The box centres its text on its own x (a handle offset as well would put
  // the middle of a long caption off the window's left edge).
  caption_->MyTexto = ShownRankingCaption(ListaCategoria, view.period, view.previous);
  caption_->StoreOldProperties();
}

void T_Ventana_OnlineHighscores::ShowStatus(const std::string& key) {
  // An empty key removes the status line. Any other key is looked up in the locale.
  if (key.empty()) {
    if (status_) status_->Clearme();
    status_.reset();
    return;
  }
  if (!status_) status_ = T_TextB_VentanaContenido::createme(cx_, cy_ + 10);
  status_->MyTexto = getText(key);
  status_->StoreOldProperties();
}

void T_Ventana_OnlineHighscores::Update_Me() {
  T_Ventana_Default::Update_Me();
  ApplyHighscoreResults();
  // Polls only while a request is pending and the worker is running. An answer with another ticket
  // is still taken, and dropped.
  if (awaiting_ != 0 && HighscoresStarted()) {
    if (auto r = Highscores().TakeRanking()) {
      if (r->ticket == awaiting_) {
        awaiting_ = 0;
        if (!r->ok) {
          T_DebugLog::NewPrint("Highscores: the ranking could not be read");
          // Closed first: closing frees the pointer, which the error window
          // then keeps to its own button.
          const auto keep = shared_from_this();
          DeleteMe();
          T_Ventana_OnlineHiscores_Error::createHiscoreError(
              r->missing_library ? "HiscoreMissingLibrary" : "HiscoreError");
          return;
        }
        rows_ = std::move(r->rows);
        seconds_left_ = r->seconds_left;
        // Milliseconds on the game clock; UpdateCountdown subtracts from this.
        seconds_read_at_ = platform::MilliSecs();
        NewListaHighscores();
        ShowStatus(rows_.empty() ? "HighscoresEmpty" : "");
        T_DebugLog::NewPrint("Highscores: " + std::to_string(rows_.size()) + " rows");
        const T_profile& p = *CurrentProfile;
        const int rank = AlertNewRanking(rows_, p.Player_Name, p.int_BonusTotal_Anterior);
        // A place above 0 opens the congratulation at most once in this window's life, whatever
        // period or category is shown next.
        if (rank > 0 && !entered_shown_) {
          entered_shown_ = true;
          T_DebugLog::NewPrint("Highscores: the last level is at place " + std::to_string(rank));
          auto entered = T_Ventana_OnlineHiscores_Entered::createHiscoreEntered(rank);
          // A weak reference, so the congratulation does not keep this window alive.
          entered->Highscores =
              std::static_pointer_cast<T_Ventana_OnlineHighscores>(shared_from_this());
        }
      }
    }
  }
  // Runs every step, including while a ranking is loading.
  UpdateCountdown();
}

void T_Ventana_OnlineHighscores::UpdateCountdown() {
  if (!TextBox_ShowTime) return;
  // -1 means no time known: before the first answer, or after a period ended.
  if (seconds_left_ < 0) return;
  // Example: 125 seconds read 5000 ms ago gives 125 - 5 = 120, shown as "00:02:00". Partial
  // seconds are dropped.
  const long long left = seconds_left_ - (platform::MilliSecs() - seconds_read_at_) / 1000;
  TextBox_ShowTime->MyTexto = LabelText(getText("EndsIn")) + ShownCountdown(left);
  // Asks again only when no request is pending. The -1 stops a new request on every step until the
  // answer brings a time.
  if (left <= 0 && awaiting_ == 0) {
    // The period is over: the next one's ranking.
    seconds_left_ = -1;
    initHighScoresLista();
  }
}

void T_Ventana_OnlineHighscores::deleteMe_Extra() {
  if (myHighScoresLista) myHighScoresLista->DeleteMe();
  myHighScoresLista.reset();
  for (BotonPtr& b : BotonesCategorias) {
    if (b) b->DeleteMe();
    b.reset();
  }
  // Removes week and month from the pointer's list first; the loop below then deletes the two
  // remaining period buttons.
  Delete_ProBotones();
  for (BotonPtr& b : BotonesCategoriaTablas) {
    if (b) b->DeleteMe();
    b.reset();
  }
  if (BotonPreviousRanks) BotonPreviousRanks->DeleteMe();
  BotonPreviousRanks.reset();
  if (TextBox_ShowTime) TextBox_ShowTime->Clearme();
  TextBox_ShowTime.reset();
  ShowStatus("");
  if (caption_) caption_->Clearme();
  caption_.reset();
  // The pointer is left unrestricted, not restricted to any other window.
  if (auto pointer = T_mousePointer::Me()) pointer->Unrestrict();
}

// ---- error and congratulation ---------------------------------------------------

namespace {

template <class W>
std::shared_ptr<W> MessageWindow(const std::string& title, const std::string& content) {
  auto w = std::make_shared<W>();
  w->HasAppearance = 0;
  w->SetOnCreationProps(static_cast<float>(kLogicalWidth) / 2,
                        static_cast<float>(kLogicalHeight) / 2, w);
  w->SetDimensions(420, 420);
  w->initDefaults();
  w->MoveAble = 0;
  w->Setup_TextTile(title);
  w->Setup_TextFromString(content);
  w->SetUp();
  if (auto pointer = T_mousePointer::Me()) {
    pointer->Restrict(std::vector<ObjetoPtr>(w->MyButtons.begin(), w->MyButtons.end()));
  }
  return w;
}

}  // namespace

std::shared_ptr<T_Ventana_OnlineHiscores_Error> T_Ventana_OnlineHiscores_Error::createHiscoreError(
    const std::string& key) {
  return MessageWindow<T_Ventana_OnlineHiscores_Error>("Error", getText(key));
}

void T_Ventana_OnlineHiscores_Error::deleteMe_Extra() {
  // Closing the error window frees the pointer entirely.
  if (auto pointer = T_mousePointer::Me()) pointer->Unrestrict();
}

std::shared_ptr<T_Ventana_OnlineHiscores_Entered>
T_Ventana_OnlineHiscores_Entered::createHiscoreEntered(int rank) {
  return MessageWindow<T_Ventana_OnlineHiscores_Entered>(
      "EnteredOnlineRankings_Title",
      getText("EnteredOnlineRankings_content") + " " + std::to_string(rank));
}

void T_Ventana_OnlineHiscores_Entered::deleteMe_Extra() {
  // If the highscores window still exists, the pointer goes back to its controls; otherwise it is
  // freed.
  if (auto w = Highscores.lock()) {
    w->PermitControls();
  } else if (auto pointer = T_mousePointer::Me()) {
    pointer->Unrestrict();
  }
}

std::shared_ptr<T_Ventana_OnlineHighscores> OpenHighscoresWindow() {
  auto w = T_Ventana_OnlineHighscores::createHighscores(static_cast<float>(kLogicalWidth) / 2,
                                                        static_cast<float>(kLogicalHeight) / 2);
  // Set after creation, so the window is placed at the centre and then fixed there.
  w->MoveAble = 0;
  return w;
}
