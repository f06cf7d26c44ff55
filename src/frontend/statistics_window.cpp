/*
 * Builds the statistics table from the profile files on disk and shows it in a scrolling list
 * inside a fixed window. StatisticsTable scans the data folder, orders the entries with
 * Compare_Scores, loads each file into its own record and turns it into text with RowOf. SetUp
 * reserves the table's room before initStatsLista places the list over it. While the window is
 * open the pointer may only use the close button and the list's scroll controls. deleteMe_Extra
 * removes the list and lifts that restriction.
 */
#include "frontend/statistics_window.h"

#include <algorithm>
#include <cstdio>

#include "app/debug_log.h"
#include "audio/sound.h"
#include "core/projection.h"
#include "locale/locale.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"
#include "ui/scroll_list.h"

// Header keys in the same order as the cells RowOf builds: the place and name, then its 26
// numbers, making 28 columns.
const std::vector<std::string> kStatisticsColumns = {
    "Ranking",     "Name",        "Score",       "Money",        "Keys",      "BronzeCups",
    "SilverCups",  "GoldCups",    "Level",       "PartsBought",  "PartsSold", "MoneySpent",
    "MoneyEarned", "Needs",       "Matches",     "ExtraMatches", "PartsUsed", "PenaltyPoints",
    "Inventor",    "Diplomat",    "Merchant",    "People",       "Pieces2",   "Envy",
    "MaxInventor", "MaxDiplomat", "MaxMerchant", "MaxBonus"};

namespace {

// The room under the table for its column arrows and range bar.
constexpr int kHorizontalControls = 34;

// The casts keep every element an int, so the braced list deduces as a single
// initializer_list<int>.
std::vector<std::string> RowOf(int place, const T_profile& p) {
  std::vector<std::string> row = {std::to_string(place), ShownPlayerName(p.Player_Name)};
  for (int v : {p.Player_Score,
                p.Player_Money,
                p.PLayer_Keys,
                p.Arr_Cups_Won[0],
                p.Arr_Cups_Won[1],
                p.Arr_Cups_Won[2],
                p.NivelesJugados,
                p.int_PiezasCompradas,
                p.int_PiezasVendidas,
                p.int_DineroGastado,
                p.int_DineroGanado,
                p.int_NecesidadesenTotal,
                p.int_MatchesEntotal,
                p.int_MatchesqueSuperaronelMaximo,
                p.int_PiezasUsadasenTotal,
                p.int_PuntosPenalizadosenTotal,
                p.int_EficienciaSatisfaccion,
                p.int_DiplomacyBonus,
                p.int_MerchantBonus,
                static_cast<int>(p.byte_Max_Personas),
                static_cast<int>(p.byte_Max_Piezas),
                static_cast<int>(p.byte_Max_Envidia),
                p.MostPoints_Inventor,
                p.MostPoints_Diplomacy,
                p.MostPoints_Merchant,
                p.MostPoints_Bonus}) {
    row.push_back(std::to_string(v));
  }
  return row;
}

}  // namespace

// Returns 1 only when a scores strictly lower; equal or higher gives 0. For example,
// Compare_Scores(50, 80) is 1 and Compare_Scores(80, 80) is 0.
int T_Ventana_StatisticsList::Compare_Scores(const T_Profile_File& a, const T_Profile_File& b) {
  if (a.Profile_Score == b.Profile_Score) return 0;
  return a.Profile_Score < b.Profile_Score ? 1 : 0;
}

std::vector<std::vector<std::string>> StatisticsTable() {
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> header;
  for (const std::string& key : kStatisticsColumns) header.push_back(getText(key));
  table.push_back(std::move(header));

  T_Profiles_List scan;
  scan.Read_ProfileNames();
  auto profiles = scan.List_Profile_Name;
  // A stable sort keeps the scan order among equal scores.
  std::stable_sort(profiles.begin(), profiles.end(), [](const auto& a, const auto& b) {
    // Arguments are swapped, so a goes before b only when b scores lower. With scores 80 and 50,
    // Compare_Scores(50, 80) is 1, so 80 comes first.
    return T_Ventana_StatisticsList::Compare_Scores(*b, *a) == 1;
  });
  // Counts only the rows actually added, so skipped files leave no gap in the places.
  int place = 0;
  for (const auto& f : profiles) {
    if (f->Profile_Name.empty()) continue;  // nothing readable: not a player
    T_profile record;
    record.Set_Profile(std::to_string(f->Profile_FileName), f->Profile_Name);
    // A file gone since the scan is left out; the record reads, never writes.
    if (!record.LoadMe()) continue;
    table.push_back(RowOf(++place, record));
  }
  return table;
}

std::shared_ptr<T_Ventana_StatisticsList> T_Ventana_StatisticsList::createStatsList(float x,
                                                                                    float y) {
  auto w = std::make_shared<T_Ventana_StatisticsList>();
  w->HasAppearance = 0;
  w->SetOnCreationProps(x, y, w);
  w->SetDimensions(w->AnchoVentana, w->AltoVentana);
  w->initDefaults();
  w->SetUp();
  if (MusicPlayer) MusicPlayer->ChangeSong(1);
  return w;
}

void T_Ventana_StatisticsList::InitButtons() {
  // shared_from_this needs the window to be owned by a shared_ptr already, as createStatsList's
  // make_shared ensures.
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  SetupInitializedButton(T_VentanaButton_Close::createmeClose(X, y, self));
}

void T_Ventana_StatisticsList::SetUp() {
  InitButtons();
  Setup_TextTile("Statistics");
  // The table stands between the title and the button, with its column
  // controls under it; the layout keeps that room.
  table_area_ = Add_ContentArea(static_cast<int>(AnchoLista),
                                static_cast<int>(AltoLista) + kHorizontalControls);
  LayoutDefault();
  InitMyAppearance();
  initStatsLista();
}

void T_Ventana_StatisticsList::initStatsLista() {
  // The list's top-left is worked out from the reserved area's centre. The area is 300 + 34 = 334
  // high, so the top sits 167 above the centre and the list ends 133 below it, leaving the 34 for
  // the column controls. Without the area, the list centres on the window.
  const float left = table_area_ ? table_area_->X - AnchoLista / 2 : X - AnchoLista / 2;
  const float top =
      table_area_ ? table_area_->y - (AltoLista + kHorizontalControls) / 2 : y - AltoLista / 2;
  myStatsLista = T_Lista_ScrollBar::createListScroller(left, top);
  // Row 0, the header, stays on view while the rest scrolls.
  myStatsLista->StaticFirstRow = 1;
  for (const auto& row : StatisticsTable()) {
    // The flag is 1 only for each row's first cell.
    for (std::size_t c = 0; c < row.size(); ++c) myStatsLista->Instert_Text(row[c], c == 0 ? 1 : 0);
  }
  myStatsLista->Start_Grid(AnchoLista, AltoLista, 1);
  // Called while the window is still being built; OpenStatisticsWindow adds the close button to
  // the same permitted list afterwards.
  if (auto pointer = T_mousePointer::Me()) {
    pointer->RestricedUse = 1;
    for (const ObjetoPtr& control : myStatsLista->ScrollControls()) pointer->AddPermitted(control);
  }
  T_DebugLog::NewPrint("Statistics: " + std::to_string(myStatsLista->TotalRows) + " players");
}

void T_Ventana_StatisticsList::deleteMe_Extra() {
  if (myStatsLista) myStatsLista->DeleteMe();
  myStatsLista.reset();
  if (auto pointer = T_mousePointer::Me()) pointer->Unrestrict();
}

std::shared_ptr<T_Ventana_StatisticsList> OpenStatisticsWindow() {
  auto w = T_Ventana_StatisticsList::createStatsList(static_cast<float>(kLogicalWidth) / 2,
                                                     static_cast<float>(kLogicalHeight) / 2);
  w->MoveAble = 0;
  if (auto pointer = T_mousePointer::Me()) {
    pointer->RestricedUse = 1;
    // MyButtons holds the close button added by InitButtons; an empty list simply leaves only the
    // scroll controls permitted.
    if (!w->MyButtons.empty()) pointer->AddPermitted(w->MyButtons.front());
  }
  return w;
}
