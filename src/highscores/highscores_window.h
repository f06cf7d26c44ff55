// The highscores window: the online ranking of one category for one period
// as a scrolling table (rank, name, score, date, time), with buttons for the
// category (Novice, Amateur, Professional), the period (last three hours,
// day, and after Professional also week and month) and the period before the
// one shown, and a line that counts down to the end of the current period.
//
// The ranking is read by the highscore worker (highscore_game.h): the window
// asks, says it is loading, and shows the rows when they arrive, so the game
// goes on while the server answers. A ranking that cannot be read closes the
// window and opens the error window; a ranking that holds the current
// player's last level opens, once per opening of the window, a window with
// the place.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "highscores/highscore_client.h"
#include "ui/window.h"

class T_Lista_ScrollBar;
class T_Ventana_OnlineHiscores_Entered;

// "2026-12-15" from 20261215, "09:05:12" from 90512, "2026-50" from 202650
// (a week); anything else as it came.
std::string ShownRankingDate(const std::string& cell);
std::string ShownRankingTime(const std::string& cell);
std::string ShownRankingWeek(const std::string& cell);
// "04:12:33" below a day, "1 day 04:12:33", "3 days 04:12:33" above (the
// words from the locale keys "HighscoresOneDay" and "HighscoresDays"); never
// below zero.
std::string ShownCountdown(long long seconds);
// A name from the server as the table shows it: control characters as "?",
// cut with "..." after 32 characters (the server keeps 64).
std::string ShownRankingName(const std::string& name);
// Shortens the names of a ranking table (its second column) that would push
// the other columns out of `width`: letters come off the end, "..." marks
// the cut.
void FitNamesToTheTable(T_Lista_ScrollBar& list, float width);
// What the table shows, in words: "Novice - Day", with " (Previous)" for
// the period before.
std::string ShownRankingCaption(const std::string& category, const std::string& period,
                                bool previous);

class T_Ventana_OnlineHighscores : public T_Ventana_Default {
 public:
  std::shared_ptr<T_Lista_ScrollBar> myHighScoresLista;  // the ranking table
  float AnchoVentana = 740;
  float AnchoLista = 640;  // AnchoVentana - 100
  float AltoVentana = 460;
  float AltoLista = 200;  // AltoVentana - 260
  float EspacioEntreBotones = 160;
  std::array<BotonPtr, 3> BotonesCategorias;       // Novice, Amateur, Professional
  std::array<BotonPtr, 4> BotonesCategoriaTablas;  // 3 hours, day, week, month
  BotonPtr BotonPreviousRanks;
  TextBoxPtr TextBox_ShowTime;  // "Ends in: ..."
  std::string ListaCategoria = "Novice";

  // The window centred on (x, y); the ranking of the period chosen last is
  // asked for; the music switches to the second track.
  static std::shared_ptr<T_Ventana_OnlineHighscores> createHighscores(float x, float y);
  // The close button (the window's own button).
  void InitButtons();
  // Close button, title, room for the buttons and the table, layout and
  // border, then the category, period and previous buttons, the countdown
  // line, and the table.
  void SetUp() override;
  // Everything the window made leaves with it; the pointer is free again.
  void deleteMe_Extra() override;
  // A new table with the header row and the rows of the last ranking read.
  void NewListaHighscores();
  // Asks for the ranking of the category and period chosen; the table says
  // it is loading until it arrives.
  void initHighScoresLista();
  // The week and month buttons, shown after Professional is chosen, and
  // removed again by Novice and Amateur.
  void Create_ProBotones();
  void Delete_ProBotones();

  // The buttons' actions.
  void ChooseCategory(const std::string& category);
  void ChoosePeriod(const std::string& period, bool previous);

  // Each step: the ranking when it arrives, the countdown.
  void Update_Me() override;

  bool Loading() const { return awaiting_ != 0; }
  const std::vector<RankingRow>& Rows() const { return rows_; }
  // The period shown, and whether it is the one before the current one.
  static const std::string& Periodo();
  static bool Anterior();
  // The pointer's permitted list: this window's controls (again, after a
  // window over it closed).
  void PermitControls();

 private:
  void ShowStatus(const std::string& key);
  void UpdateCountdown();
  ObjetoPtr area_;              // the room kept for buttons and table
  float cx_ = 0, cy_ = 0;       // the centre the buttons and the table are placed from
  std::uint64_t awaiting_ = 0;  // the ticket of the ranking asked for
  std::vector<RankingRow> rows_;
  TextBoxPtr status_;   // "Loading ..." or "No scores ..." over the table
  TextBoxPtr caption_;  // what the table shows, under it
  long long seconds_left_ = -1;
  int seconds_read_at_ = 0;  // game clock when seconds_left_ arrived
  bool entered_shown_ = false;
};

class T_Ventana_OnlineHiscores_Error : public T_Ventana_Close {
 public:
  // At the screen centre: "Error" and what went wrong (the text of locale
  // key `key`); the pointer keeps to its close button until it closes.
  static std::shared_ptr<T_Ventana_OnlineHiscores_Error> createHiscoreError(
      const std::string& key = "HiscoreError");
  void deleteMe_Extra() override;
};

class T_Ventana_OnlineHiscores_Entered : public T_Ventana_Close {
 public:
  std::weak_ptr<T_Ventana_OnlineHighscores> Highscores;  // gets the pointer back
  // At the screen centre: the congratulation with the place.
  static std::shared_ptr<T_Ventana_OnlineHiscores_Entered> createHiscoreEntered(int rank);
  void deleteMe_Extra() override;
};

// What the main menu's highscores button does: the window at the screen
// centre, not draggable, the pointer restricted to its controls.
std::shared_ptr<T_Ventana_OnlineHighscores> OpenHighscoresWindow();
// The period the next window shows returns to the last three hours (tests).
void ResetHighscoresWindow();
