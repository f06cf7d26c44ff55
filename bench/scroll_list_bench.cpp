// One fixed step with a 1,000-row, 28-column scroll list open (the size of a
// busy statistics table): standing still, and scrolling one row every step
// with the mouse wheel over its range bar.
#include <benchmark/benchmark.h>

#include <string>

#include "app/fixed_step.h"
#include "app/scenes.h"
#include "app/state_manager.h"
#include "platform/input.h"
#include "render/mouse_pointer.h"
#include "text/text_style.h"
#include "ui/scroll_list.h"

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 28;

ListaPtr BuildTable() {
  ResetFrameGlobals();
  T_mousePointer::ForgetCurrent();
  T_FixedStepAndTween::CreateMe();
  T_StateManager::CreateMe(FixedStep);
  BeginScene();
  auto pointer = T_mousePointer::CreateMousePointer();
  auto list = T_Lista_ScrollBar::createListScroller(85, 150);
  list->StaticFirstRow = 1;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      list->Instert_Text(r == 0 ? "Column " + std::to_string(c) : std::to_string(r * 31 + c * 7),
                         c == 0 ? 1 : 0);
    }
  }
  list->Start_Grid(630, 300, 1);
  pointer->Pointer_Above_all();
  return list;
}

void Finish() {
  ResetFrameGlobals();
  T_mousePointer::ForgetCurrent();
  ResetTextStyles();
}

void BM_FixedStepListOpen(benchmark::State& state) {
  auto list = BuildTable();
  T_GameState_Scene scene;
  for (auto _ : state) scene.Update_Me();
  list.reset();
  Finish();
}
BENCHMARK(BM_FixedStepListOpen)->Unit(benchmark::kMicrosecond);

void BM_FixedStepListScrolling(benchmark::State& state) {
  auto list = BuildTable();
  T_GameState_Scene scene;
  platform::input::OnMouseMoveLogical(list->Vert_Rango->X, list->Vert_Rango->y);
  long step = 0;
  for (auto _ : state) {
    // Down for 400 steps, up for 400: the whole walk stays inside the table.
    platform::input::OnWheel((step++ / 400) % 2 == 0 ? -1 : 1);
    scene.Update_Me();
  }
  list.reset();
  Finish();
}
BENCHMARK(BM_FixedStepListScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
