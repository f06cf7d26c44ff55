/*
 * Creates pieces and registers them in ListaPiezas; from then on Update_Me drives each one every
 * frame: it advances the queued animations, fires due match lights, and deletes the piece once its
 * delete timer ticks or it has dropped below the screen. Movement is only ever queued: each
 * animation method adds one animation to the piece's manager, and the chained ones start where the
 * last queued one ends. Check_Click moves one piece of a kind between the profile's stock and the
 * current invention, depending on where the piece lies. Events maps numeric codes to these
 * animations and divides most durations by the level's speed-up.
 */
#include "game/pieza.h"

#include <algorithm>
#include <string>

#include "core/random.h"
#include "core/timer.h"
#include "faces/cara.h"
#include "game/invento.h"
#include "game/mercado.h"
#include "profile/profile.h"
#include "render/effects.h"

namespace {
constexpr int kPantallaH = 600;

int Whole(float v) {
  return static_cast<int>(v);
}

// A timer with a long period and flag 0, so the timer pointers are never null when Update_Me asks
// whether they have ticked; NecGoToFace later sets the delete timer's period and activates it.
std::shared_ptr<T_Timer> InactiveTimer() {
  return T_Timer::CreateMe(50000, 0);
}
}  // namespace

T_Pieza::T_Pieza() : animaciones(T_AnimationManager::createMe(this)) {
  EventMatchlight_Timer = InactiveTimer();
  EventDeleteMyselfTimer = InactiveTimer();
}

PiezaPtr T_Pieza::CreateMePieza(float x, float y, int kind, int location) {
  auto p = std::make_shared<T_Pieza>();
  ListaPiezas.push_back(p);
  p->SetOnCreationProps(x, y, p);
  p->Ubicacion = location;
  std::string image;
  // A kind in range shows its own picture; any other kind becomes a hidden need drawn as
  // formaH.png, whose secret kind comes from Rand(0, 6).
  if (kind >= 0 && kind < kTiposDePieza) {
    image = "forma" + std::to_string(kind) + ".png";
    p->CaracteristicaId = kind;
    p->Hidden = 0;
  } else {
    image = "formaH.png";
    p->CaracteristicaId = Rand(0, 6);
    p->Hidden = 1;
  }
  p->ImagePath = image;
  p->My_Imagen = SharedGamePicture(image);
  p->HasAppearance = 1;
  p->NewEscala(1.0f);
  // The deque starts with the placeholder timer, and Update_Me and EventMatchlight_TimeSet never
  // leave it empty; only DropTimers clears it.
  p->EventMatchlightTimers.push_back(p->EventMatchlight_Timer);
  return p;
}

// Unregisters every timer of the piece from TimerList and clears its animations, so none of them
// fires on a deleted piece.
void T_Pieza::DropTimers() {
  for (const auto& t : EventMatchlightTimers) TimerList.Remove(t);
  EventMatchlightTimers.clear();
  if (EventMatchlight_Timer) TimerList.Remove(EventMatchlight_Timer);
  if (EventDeleteMyselfTimer) TimerList.Remove(EventDeleteMyselfTimer);
  for (const auto& a : animaciones->AnimationList) a->ClearMe();
}

void T_Pieza::DeleteMe() {
  DropTimers();
  animaciones->ClearAnims();
  // Matches by address, so every entry in ListaPiezas that points at this piece goes.
  ListaPiezas.remove_if([this](const PiezaPtr& p) { return p.get() == this; });
  T_Boton::DeleteMe();
}

void T_Pieza::Update_Me() {
  animaciones->Update();
  // Only the oldest pending light is checked each frame. When it fires, a lone timer is
  // deactivated rather than removed, which keeps the deque non-empty; EventMatchlight_TimeSet
  // later drops it as spent.
  if (!EventMatchlightTimers.empty() && EventMatchlightTimers.front()->HasTicked()) {
    EventMatchlight_Create(700);
    if (EventMatchlightTimers.size() == 1) {
      EventMatchlightTimers.front()->DeActivate();
    } else {
      TimerList.Remove(EventMatchlightTimers.front());
      EventMatchlightTimers.pop_front();
    }
  }
  // Returns at once after deleting: once the piece has left its lists it must not bounds-check or
  // update as a button.
  if (EventDeleteMyselfTimer->HasTicked()) {
    Events(0);
    return;
  }
  IfOutofBounds();
  // IfOutofBounds may just have deleted the piece, so the button update runs only while it is
  // still in the object list.
  if (!InObjectList()) return;
  T_Boton::Update_Me();
}

unsigned char T_Pieza::WhenReleased() {
  Check_Click(InventoActual.get());
  return 0;
}

void T_Pieza::Check_Click(T_InventoConjunto* invento) {
  if (invento == nullptr) return;
  if (Ubicacion == kUbicacionMercado) {
    // A full invention or an empty stock leaves both untouched. The stock is taken first, so the
    // invention grows only when a piece was actually paid for.
    if (invento->Size_Actual >= invento->Size_Max) return;
    if (!PiezadeInventarioUsada()) return;
    invento->Agrandar_Conjunto(CaracteristicaId);
    LevelSfx("Operacion");
  } else if (Ubicacion == kUbicacionInvento) {
    // Keep this piece alive while it takes itself out of every list.
    PiezaPtr self = std::static_pointer_cast<T_Pieza>(shared_from_this());
    DeleteMe();
    invento->Reducir_conjunto(this);
    PiezadeInventarioDevuelta();
    LevelSfx("Deshacer");
  }
}

bool T_Pieza::PiezadeInventarioUsada() {
  // Kinds outside 0 … kPieceKinds - 1 are rejected before the stock array is indexed, and a count
  // of zero is never decremented.
  if (!CurrentProfile || CaracteristicaId < 0 || CaracteristicaId >= kPieceKinds) return false;
  int& stock = CurrentProfile->Arr_Inventario[static_cast<size_t>(CaracteristicaId)];
  if (stock <= 0) return false;
  --stock;
  // The market's stock label for this kind is refreshed only when a market exists.
  if (MercadoActual) MercadoActual->RefreshStockText(CaracteristicaId);
  return true;
}

void T_Pieza::PiezadeInventarioDevuelta() {
  if (!CurrentProfile || CaracteristicaId < 0 || CaracteristicaId >= kPieceKinds) return;
  ++CurrentProfile->Arr_Inventario[static_cast<size_t>(CaracteristicaId)];
  if (MercadoActual) MercadoActual->RefreshStockText(CaracteristicaId);
}

void T_Pieza::IfOutofBounds() {
  if (CheckOutOfBounds()) Events(0);
}

bool T_Pieza::CheckOutOfBounds() const {
  // With the 600-pixel screen, a piece is out below y = 640. FallAway ends at 650, so Update_Me
  // deletes a piece once it has fallen.
  return y > kPantallaH + 40;
}

// ---- Animations -----------------------------------------------------------------

void T_Pieza::StartPoint(float& sx, float& sy) const {
  // Chained animations start where the last queued one ends. A jump queued after a slide to (300,
  // 200) therefore starts at (300, 200), even while the piece is still moving.
  auto last = animaciones->LastAnimation();
  if (animaciones->IsEmpty || !last) {
    sx = X;
    sy = y;
  } else {
    sx = last->xDestino;
    sy = last->yDestino;
  }
}

void T_Pieza::JumptoPoint(float x, float yy, int d) {
  float sx, sy;
  StartPoint(sx, sy);
  // The Bézier control points lie 75 pixels above the start and 80 above the target, which makes
  // an arc. The scale keys grow the piece to 2.2 at key 50 and bring it back to 1.0 at key 100.
  auto a = animaciones->NewAnimation("AtoBezier", Whole(sx), Whole(sy), Whole(x), Whole(yy), d,
                                     "biasboth", Whole(sx), Whole(sy - 75), Whole(x),
                                     Whole(yy - 80), 0, 0, 1);
  a->SetScaletrails(1.0f, 1, "");
  a->SetScaletrails(2.2f, 50, "biasboth");
  a->SetScaletrails(1.0f, 100, "biasin");
}

void T_Pieza::SlideToPoint(float x, float yy, int d) {
  // Unlike the jump, a slide starts from the current position, not from the end of the queue.
  animaciones->NewAnimation("AtoB", Whole(X), Whole(y), Whole(x), Whole(yy), d, "biasboth", 0, 0, 0,
                            0, 0, 0, 1);
}

void T_Pieza::FallAway() {
  float sx, sy;
  StartPoint(sx, sy);
  // Falls straight down from the queue's end to 50 pixels below the screen over 1800 ms divided by
  // the speed-up, shrinking to 0.6 and turning a full 360 degrees.
  auto a = animaciones->NewAnimation("AtoBezier", Whole(sx), Whole(sy), Whole(sx), kPantallaH + 50,
                                     DividirPorSpeedup(1800), "biasout", Whole(sx), Whole(sy - 10),
                                     Whole(sx), kPantallaH - 20, 0, 0, 1);
  a->SetScaletrails(0.6f, 100, "biasout");
  a->SetRotationTrails(360.0f, 100, "biasin");
}

void T_Pieza::Quieto(float x, float yy, int d) {
  animaciones->NewAnimation("Quiet", Whole(x), Whole(yy), Whole(x), Whole(yy), d, "", 0, 0, 0, 0, 0,
                            0, 1);
}

void T_Pieza::NecGoToFace(float x, float yy, int d, int delay) {
  animaciones->NewAnimation("AtoBezier", Whole(X), Whole(y), Whole(x), Whole(yy), d, "biasout",
                            Whole(x), Whole(yy), Whole(x), Whole(yy), 0, delay, 0);
  // The delete timer's period is the flight plus its delay, so the need disappears when it reaches
  // the face: d = 500 and delay = 300 delete it after 800 ms.
  EventDeleteMyselfTimer->SetFreq(d + delay);
  EventDeleteMyselfTimer->Activate();
}

void T_Pieza::CreacionEnNecesidad(int d) {
  // Lasts exactly `d`; Events passes 400 without dividing it by the speed-up.
  auto a = animaciones->NewAnimation("Quiet", Whole(X), Whole(y), Whole(X), Whole(y), d, "", 0, 0,
                                     0, 0, 0, 0, 0);
  a->SetScaletrails(1.0f, 100, "biasout");
}

void T_Pieza::Events(int type, float x, float yy, int t) {
  switch (type) {
    case 0:
      DeleteMe();
      break;
    case 1:
      JumptoPoint(x, yy, DividirPorSpeedup(TiempoSalto));
      break;
    case 2:
      SlideToPoint(x, yy, DividirPorSpeedup(TiempoDeslizar));
      break;
    case 3:
      FallAway();
      break;
    case 4:
      Quieto(x, yy, DividirPorSpeedup(TiempoDeslizar));
      break;
    case 5:
      // Both the flight and its delay are divided by the speed-up.
      NecGoToFace(x, yy, DividirPorSpeedup(TiempoDeslizar), DividirPorSpeedup(t));
      break;
    case 6:
      CreacionEnNecesidad(400);
      break;
    default:
      break;
  }
}

void T_Pieza::EventMatchlight_TimeSet(int delay, float yy) {
  // A front timer that is no longer active has already fired, and it is dropped so the deque holds
  // only pending lights.
  if (!EventMatchlightTimers.empty() && EventMatchlightTimers.front()->Active == 0) {
    TimerList.Remove(EventMatchlightTimers.front());
    EventMatchlightTimers.pop_front();
  }
  // The delay is divided by the speed-up before the timer is made.
  EventMatchlight_Timer = T_Timer::CreateMe(DividirPorSpeedup(delay), 1);
  EventMatchlightTimers.push_back(EventMatchlight_Timer);
  Pos_Matchlight_Y = yy;
}

void T_Pieza::EventMatchlight_Create(int duration) {
  // One light at the piece itself, and one at the same x but at the height stored by
  // EventMatchlight_TimeSet.
  T_Fx_Matchlight1::CreateMe(X, y, duration);
  T_Fx_Matchlight1::CreateMe(X, Pos_Matchlight_Y, duration);
}
