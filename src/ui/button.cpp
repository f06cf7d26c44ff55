/*
 * Implements the buttons. Each step Update_Me runs CheckMouseClick, which combines the hover test,
 * the left mouse button and the mouse pointer's permission into the whenclicked, WhenPressed and
 * WhenReleased hooks. Click arms a button and marks the pointer busy; reset disarms it and clears
 * the pointer's clicked object, and must follow every arming so other buttons can click again.
 * Draggable objects reuse the armed-press path to follow the mouse, and the Back button is found
 * through a weak pointer, so Me() stops returning it once its owners let it go.
 */
#include "ui/button.h"

#include "core/random.h"
#include "locale/locale.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "render/mouse_pointer.h"

namespace {

int MouseXi() {
  return platform::input::MouseX();
}
int MouseYi() {
  return platform::input::MouseY();
}
bool LeftHeld() {
  return platform::input::MouseDown(1);
}

// Weak so this lookup never keeps a removed Back button alive; createStateAntBut overwrites it, so
// the newest Back button wins.
std::weak_ptr<T_Boton_StateAnterior> current_back_button;

}  // namespace

// ---- T_Boton ------------------------------------------------------------------

void T_Boton::DrawMe() {
  if (HasAppearance == 1) {
    T_Objeto::DrawMe();
    return;
  }
  // The text path draws nothing for an empty label or an inactive button.
  if (text.empty() || Active == 0) return;
  auto style = T_EstiloText::Me();
  if (!style) return;
  namespace gfx = platform::gfx;
  gfx::SetScale(1, 1);
  gfx::SetRotation(0);
  gfx::SetAlpha(AlphaTransp);
  gfx::SetBlend(platform::kBlendAlpha);
  gfx::SetColor(C_red, C_Green, C_Blue);
  // Left-aligned at (X, y) with unit scale; text boxes reapply their own alignment when they draw,
  // so this does not leak into them.
  style->Align = -1;
  style->HSpacing = 0;
  style->DrawText(text, X, y);
}

void T_Boton::Update_Me() {
  CheckMouseClick();
}

void T_Boton::DeleteMe() {
  // Disarming first frees the pointer, which would otherwise stay busy with a button that no
  // longer exists.
  if (clicked == 1) reset();
  if (MyContentText) MyContentText->Clearme();
  ObjectList.Remove(this);
}

BotonPtr T_Boton::CreateMe(float x, float y, int value, const std::string& text,
                           const std::string& categoria, const std::string& image_path) {
  auto b = std::make_shared<T_Boton>();
  b->init(x, y, value, text, categoria, image_path);
  // Beneath the mouse pointer, which must stay last to arbitrate clicks.
  ObjectList.InsertBeforeLast(b);
  return b;
}

void T_Boton::LoadmyImage(const std::string& path) {
  SpriteLoad(path);
}

void T_Boton::init(float x, float yy, int v, const std::string& t, const std::string& categoria,
                   const std::string& image_path) {
  HasAppearance = 0;
  X = x;
  y = yy;
  value = v;
  text = t;
  Categoria = categoria;
  // An empty path leaves My_Imagen untouched.
  if (!image_path.empty()) SpriteLoad(image_path);
  // Called after position and payload are set, so the stored state includes them.
  StoreOldProperties();
}

unsigned char T_Boton::reset() {
  clicked = 0;
  MousePointerBusy(0);
  State_Pressed = 0;
  if (auto p = T_mousePointer::Me()) p->MyClickedObject.reset();
  return 0;
}

unsigned char T_Boton::CheckMouseHover() {
  if (HasAppearance == 1) {
    if (CheckHoverMethod_Variable() == 1) {
      WhenHovering();
      return 1;
    }
    return 0;
  }
  // The distance is converted to int, so for non-negative values 19.9 becomes 19 and hits, while
  // 20.0 misses.
  const int d = Distance(X, y, static_cast<float>(MouseXi()), static_cast<float>(MouseYi()));
  return d < 20 ? 1 : 0;
}

unsigned char T_Boton::CheckHoverMethod_Variable() {
  if (!My_Imagen) return 0;
  const int mx = MouseXi();
  const int my = MouseYi();
  // Integer halves: a 40-pixel-wide image at X 100 hits for 80 < mx < 120.
  const int hw = My_Imagen->Width() / 2;
  const int hh = My_Imagen->Height() / 2;
  const bool inside_x = X - hw < mx && mx < X + hw;
  const bool inside_y = y - hh < my && my < y + hh;
  return inside_x && inside_y ? 1 : 0;
}

unsigned char T_Boton::HandleRectHit() const {
  if (!My_Imagen) return 0;
  const float mx = static_cast<float>(MouseXi());
  const float my = static_cast<float>(MouseYi());
  const float w = static_cast<float>(My_Imagen->Width());
  const float h = static_cast<float>(My_Imagen->Height());
  const float hx = My_Imagen->HandleX();
  const float hy = My_Imagen->HandleY();
  // Edges are measured from the handle: width 60, handle 10 and X 100 give 90 < mx < 150.
  const bool inside_x = X - hx < mx && mx < X + (w - hx);
  const bool inside_y = y - hy < my && my < y + (h - hy);
  return inside_x && inside_y ? 1 : 0;
}

void T_Boton::showDistanceLine() {
  namespace gfx = platform::gfx;
  gfx::SetColor(255, 255, 255);
  gfx::SetAlpha(1);
  gfx::DrawLine(X, y, static_cast<float>(MouseXi()), static_cast<float>(MouseYi()));
}

unsigned char T_Boton::CheckMouseClick() {
  if (Usable == 0 || HasAppearance == 0) return 0;
  // Read once so every branch of this step sees the same button state.
  const bool held = LeftHeld();
  if (CheckMouseHover() == 1) {
    if (held) {
      // Asked on every held step over the button, armed or not, so Pointer_permission always holds
      // the latest answer.
      AskMousePointer();
      // An armed button continues its press; an idle one arms only when the pointer allows, and
      // then fires whenclicked once.
      if (clicked == 1) {
        State_Pressed = 1;
        WhenPressed();
      } else if (Pointer_permission == 1) {
        State_Pressed = 1;
        Click();
        whenclicked();
      }
    } else if (State_Pressed == 1) {
      reset();
      WhenReleased();
    }
  } else {
    // An armed press keeps calling WhenPressed off the button, which lets a dragged object catch
    // up when the mouse outruns it.
    if (held && clicked == 1) {
      State_Pressed = 1;
      WhenPressed();
    } else if (State_Pressed == 1) {
      // Released away from the button: the action is cancelled.
      reset();
    }
  }
  return 0;
}

void T_Boton::Click() {
  clicked = 1;
  MousePointerBusy(1);
  // Image-less labels darken by 50 in red and green: white (255, 255, 255) becomes (205, 205,
  // 255).
  if (HasAppearance == 0) {
    C_red -= 50;
    C_Green -= 50;
  }
}

Hook<void()> ButtonClickSound("the buttons' click sound");

void T_Boton::ClickSound() {
  // Silent until a sound module installs the hook.
  if (ButtonClickSound) ButtonClickSound();
}

void T_Boton::AskMousePointer() {
  auto p = T_mousePointer::Me();
  // With no pointer the answer is 0, so an idle button cannot arm.
  Pointer_permission = p ? p->getObjetClicked(this) : 0;
}

void T_Boton::MousePointerBusy(unsigned char busy) {
  if (auto p = T_mousePointer::Me()) p->SetBusy(busy, this);
}

void T_Boton::AddCoordsWithContent(float dx, float dy) {
  X += dx;
  y += dy;
  if (MyContentText) {
    MyContentText->X += dx;
    MyContentText->y += dy;
  }
}

// ---- T_Dragable_obj ---------------------------------------------------------

unsigned char T_Dragable_obj::whenclicked() {
  // Example: an object at (100, 100) with handle (20, 20) grabbed at (130, 90) gets handle (50,
  // 10); once WhenPressed moves its position to the mouse, the image stays where it was.
  InitCoordsToMouse(*this, static_cast<float>(MouseXi()), static_cast<float>(MouseYi()));
  return 0;
}

unsigned char T_Dragable_obj::WhenPressed() {
  NewCoords(static_cast<float>(MouseXi()), static_cast<float>(MouseYi()));
  return 0;
}

std::shared_ptr<T_Dragable_obj> T_Dragable_obj::CreatemeDragableObj(float x, float y) {
  auto d = std::make_shared<T_Dragable_obj>();
  d->SetOnCreationProps(x, y, d);
  return d;
}

void T_Dragable_obj::InitCoordsToMouse(T_Objeto& obj, float mx, float my) {
  if (!obj.My_Imagen) return;
  auto& img = *obj.My_Imagen;
  img.SetHandle(img.HandleX() + (mx - obj.X), img.HandleY() + (my - obj.y));
}

void T_Dragable_obj::ShowDragArea() {
  if (!My_Imagen) return;
  namespace gfx = platform::gfx;
  // Top-left corner of the image, found by subtracting the handle from the position.
  const float left = X - My_Imagen->HandleX();
  const float top = y - My_Imagen->HandleY();
  const float w = static_cast<float>(My_Imagen->Width());
  const float h = static_cast<float>(My_Imagen->Height());
  gfx::SetColor(255, 255, 0);
  gfx::SetAlpha(1);
  gfx::DrawLine(left, top, left + w, top + h);
  gfx::DrawLine(left + w, top, left, top + h);
}

void T_Dragable_obj::ShowHandle() {
  namespace gfx = platform::gfx;
  gfx::SetColor(255, 255, 255);
  gfx::SetAlpha(1);
  gfx::DrawLine(X - 50, y, X + 50, y);
  gfx::DrawLine(X, y - 50, X, y + 50);
}

// ---- T_Boton_StateAnterior --------------------------------------------------

std::shared_ptr<T_Boton_StateAnterior> T_Boton_StateAnterior::createStateAntBut(float x, float y) {
  auto b = std::make_shared<T_Boton_StateAnterior>();
  b->SpriteLoad("button-S-1.png");
  b->SetOnCreationProps(x, y, b);
  // The label shares the button's position, and AddCoordsWithContent moves both together.
  b->MyContentText = T_TextBox_EndOfLevel_Continue::createme(x, y);
  b->MyContentText->MyTexto = TLocale::getText("Back");
  // Replaces any earlier Back button as the one Me() returns.
  current_back_button = b;
  return b;
}

std::shared_ptr<T_Boton_StateAnterior> T_Boton_StateAnterior::Me() {
  return current_back_button.lock();
}

unsigned char T_Boton_StateAnterior::whenclicked() {
  ClickSound();
  return 0;
}

unsigned char T_Boton_StateAnterior::WhenReleased() {
  // When the state has already gone, releasing does nothing.
  if (auto state = ActualState.lock()) state->Previous_State();
  return 0;
}
