// The statistics window: every player of this installation side by side, one
// table row per profile in the data folder, best score first, with 28 columns
// of totals and records read from the profile files. The table keeps its
// header row on view and scrolls both ways.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "profile/profiles_list.h"
#include "ui/window.h"

class T_Lista_ScrollBar;

// The locale keys of the 28 column headers, in order.
extern const std::vector<std::string> kStatisticsColumns;

// The table as text: the 28 header texts, then one row per player found in
// the data folder, best score first (equal scores in the order the folder was
// scanned), numbered from 1. Each row is read from its own file into a record
// of its own; the current profile is not touched, and no file is written.
// Files that cannot be read, or whose player name cannot be read, are left
// out.
std::vector<std::vector<std::string>> StatisticsTable();

class T_Ventana_StatisticsList : public T_Ventana_Default {
 public:
  std::shared_ptr<T_Lista_ScrollBar> myStatsLista;  // the table
  float AnchoVentana = 730;
  float AnchoLista = 630;  // AnchoVentana - 100
  float AltoVentana = 400;
  float AltoLista = 300;  // AltoVentana - 100

  // The window centred on (x, y), laid out with its table; the music
  // switches to the second track.
  static std::shared_ptr<T_Ventana_StatisticsList> createStatsList(float x, float y);
  // The close button.
  void InitButtons();
  // Buttons, title, room for the table, layout, border, then the table.
  void SetUp() override;
  // Builds the table over the room kept for it; its scroll controls join the
  // pointer's permitted list.
  void initStatsLista();
  // The table leaves with the window; the pointer is free again.
  void deleteMe_Extra() override;

  // For a sort in ascending order: 1 when a scores lower than b, else 0, so
  // the best score comes first and equal scores keep their order.
  static int Compare_Scores(const T_Profile_File& a, const T_Profile_File& b);

 private:
  ObjetoPtr table_area_;  // the room kept for the table in the layout
};

// What the main menu's Statistics button does: the window at (400, 300), not
// draggable, the pointer restricted to its controls.
std::shared_ptr<T_Ventana_StatisticsList> OpenStatisticsWindow();
