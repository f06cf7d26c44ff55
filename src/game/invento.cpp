/*
 * Manages the invention's slots and its Build button. CreateMe sets up the invention and makes it
 * InventoActual. Agrandar_Conjunto and Reducir_conjunto keep ContenidoInvento, Array_SlotPiezas,
 * Array_SlotsXCoords and Size_Actual in step as pieces come and go. Update_Me runs the heads of
 * the event queues once per step, and releasing the button plays the turn on InventoActual through
 * ConstruirInvento.
 */
#include "game/invento.h"

#include <algorithm>
#include <string>

#include "game/eventos.h"
#include "game/invention.h"
#include "game/pieza.h"
#include "locale/locale.h"

namespace {
constexpr int kPantallaH = 600;
constexpr int kSlotsInvento = 10;  // Array_SlotPiezas
constexpr float kMargenMax = 10;
}  // namespace

T_InventoConjunto::T_InventoConjunto() : animaciones(T_AnimationManager::createMe(this)) {}

std::shared_ptr<T_InventoConjunto> T_InventoConjunto::CreateMe(int pieces) {
  auto inv = std::make_shared<T_InventoConjunto>();
  // The invention is made current and ContenidoInvento is emptied first, so pieces of an earlier
  // invention no longer count as its content.
  InventoActual = inv;
  ContenidoInvento.clear();
  // At most kTiposDePieza slots: 9 pieces give 7, and a negative count gives 0.
  inv->Size_Max = std::clamp(pieces, 0, kTiposDePieza);
  inv->X = 5;
  inv->y = kPantallaH - 50;
  inv->BotonBuild = T_button_Build::CreateBuild(inv->X + 85, inv->y - 5);
  inv->Textbox_MaximoPiezas = T_TextBox_GamePlayUI::createme(inv->X, inv->y + 33);
  inv->Textbox_MaximoPiezas->MyTexto = LabelText("Max") + std::to_string(inv->Size_Max);
  // Drawn centred on X less its handle offset (half its width), so its left
  // edge is X − width: kept kMargenMax pixels in from the screen's edge.
  const float half = inv->Textbox_MaximoPiezas->CenterTextHandle_X();
  // E.g. half 40 gives max(70, 90) = 90, so the left edge sits at 10; half 15 gives max(45, 40) =
  // 45.
  inv->Textbox_MaximoPiezas->X = std::max(30 + half, kMargenMax + 2 * half);
  inv->Textbox_MaximoPiezas->StoreOldProperties();
  inv->SetOnCreationProps(inv->X, inv->y, inv);
  return inv;
}

void T_InventoConjunto::Update_Me() {
  CheckEvents();
}

void T_InventoConjunto::DeleteMe() {
  if (BotonBuild) BotonBuild->DeleteMe();
  if (Textbox_MaximoPiezas) Textbox_MaximoPiezas->Clearme();
  T_Objeto::DeleteMe();
}

PiezaPtr T_InventoConjunto::Agrandar_Conjunto(int kind) {
  int i = 0;
  while (i < kSlotsInvento && i <= Size_Actual && Array_SlotPiezas[static_cast<size_t>(i)]) ++i;
  if (i >= kSlotsInvento || i >= static_cast<int>(Array_SlotsXCoords.size())) return nullptr;
  ++Size_Actual;
  PiezaPtr p = T_Pieza::CreateMePieza(40.0f + 40.0f * i, 500.0f, kind, kUbicacionInvento);
  ContenidoInvento.push_back(p);
  p->SlotNumber = i;
  // Stored relative to the invention's X: slot 2 puts the piece at x 120, so with X = 5 the entry
  // is 115.
  Array_SlotsXCoords[static_cast<size_t>(i)] = p->X - X;
  Array_SlotPiezas[static_cast<size_t>(i)] = p;
  return p;
}

void T_InventoConjunto::Reducir_conjunto(T_Pieza* piece) {
  if (piece == nullptr) return;
  ContenidoInvento.remove_if([piece](const PiezaPtr& p) { return p.get() == piece; });
  --Size_Actual;
  if (Size_Actual < 0) Size_Actual = 0;
  const int s = piece->SlotNumber;
  // The slot is freed only when it still holds this very piece, so a stale SlotNumber cannot empty
  // another piece's slot.
  if (s >= 0 && s < kSlotsInvento && Array_SlotPiezas[static_cast<size_t>(s)].get() == piece) {
    Array_SlotPiezas[static_cast<size_t>(s)].reset();
    Array_SlotsXCoords[static_cast<size_t>(s)] = 0;
  }
}

void T_InventoConjunto::CheckEvents() {
  if (MyEvents.empty()) return;
  // Hold the event: its update may queue more events or end the level.
  auto head = MyEvents.front();
  // The event is popped only when it reports done and is still at the front, so an update that
  // cleared or changed the queue does not drop a different event.
  if (head->Update_Me() && !MyEvents.empty() && MyEvents.front() == head) MyEvents.pop_front();
  if (!MyEventsScoreUp.empty()) {
    auto s = MyEventsScoreUp.front();
    if (s->Update_Me() && !MyEventsScoreUp.empty() && MyEventsScoreUp.front() == s) {
      MyEventsScoreUp.pop_front();
    }
  }
}

void T_InventoConjunto::Check_Key() {
  ConstruirInvento(*this);
}

// ---------------------------------------------------------------------------

std::shared_ptr<T_button_Build> T_button_Build::CreateBuild(float x, float y) {
  auto b = std::make_shared<T_button_Build>();
  b->init(x, y, 0, "", "Build", "build-button-1.png");
  b->SetOnCreationProps(x, y, b);
  return b;
}

unsigned char T_button_Build::whenclicked() {
  LevelSfx("Operacion");
  return 0;
}

unsigned char T_button_Build::WhenReleased() {
  // Builds with the global InventoActual, whichever invention that is.
  if (InventoActual) InventoActual->Check_Key();
  return 0;
}
