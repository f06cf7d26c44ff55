/*
 * Keeps one current pointer in a file-level strong reference and runs click arbitration across two
 * calls. Clickable objects call getObjetClicked during their updates, then the pointer's Update_Me
 * picks the step's winner through CheckObjectClicked. The permitted and objective lists share
 * three helpers over weak references. SetBusy records which button holds AddNoMore, so Update_Me
 * can free the pointer when that button leaves ObjectList.
 */
#include "render/mouse_pointer.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/input.h"

namespace {

// This strong reference keeps the pointer alive after it leaves ObjectList, until ForgetCurrent.
std::shared_ptr<T_mousePointer> current_pointer;

bool Holds(const std::vector<T_mousePointer::ObjRef>& list, const T_Objeto* obj) {
  if (obj == nullptr) return false;
  return std::any_of(list.begin(), list.end(),
                     [obj](const T_mousePointer::ObjRef& r) { return r.lock().get() == obj; });
}

void Drop(std::vector<T_mousePointer::ObjRef>& list, const T_Objeto* obj) {
  // Each removal also prunes entries whose object is gone; with obj null, only those are removed.
  std::erase_if(list, [obj](const T_mousePointer::ObjRef& r) {
    const auto p = r.lock();
    return !p || p.get() == obj;
  });
}

void Append(std::vector<T_mousePointer::ObjRef>& list, const ObjetoPtr& obj) {
  if (!obj || Holds(list, obj.get())) return;
  list.push_back(obj);
}

}  // namespace

// ---- T_mousePointer ---------------------------------------------------------

std::shared_ptr<T_mousePointer> T_mousePointer::CreateMousePointer() {
  auto p = std::make_shared<T_mousePointer>();
  // Set before Init, so Me() already answers during it; an earlier pointer is replaced here but
  // left in ObjectList.
  current_pointer = p;
  p->Init();
  ObjectList.AddLast(p);
  p->NewCoords(static_cast<float>(platform::input::MouseX()),
               static_cast<float>(platform::input::MouseY()));
  p->StoreOldProperties();
  return p;
}

std::shared_ptr<T_mousePointer> T_mousePointer::Me() {
  return current_pointer;
}

void T_mousePointer::ForgetCurrent() {
  current_pointer.reset();
}

void T_mousePointer::Init() {
  SpriteLoad("puntero1.png");
  // The tip of the drawn pointer is its top-left pixel.
  My_Imagen->SetHandle(0, 0);
  platform::gfx::ShowSystemCursor(false);
}

void T_mousePointer::Reset() {
  SetBusy(0);
}

unsigned char T_mousePointer::checkPermision() {
  if (RestricedUse == 0) return 1;
  return IsPermitted(ClickedObject()) ? 1 : 0;
}

unsigned char T_mousePointer::CheckObjectiveReached() {
  if (List_Objectives.empty()) return 0;
  return IsObjective(ClickedObject()) ? 1 : 0;
}

unsigned char T_mousePointer::getObjetClicked(T_Objeto* obj) {
  // While a button is armed, no candidate is recorded and each asking object is answered 0.
  if (AddNoMore == 1 || obj == nullptr) return 0;
  // Recorded before the permission test, so a non-permitted object on top still wins the step and
  // shadows permitted ones beneath it.
  List_ObjectsClicked.push_back(obj->weak_from_this());
  if (checkPermision() == 0) return 0;
  // Example: A and then B register in step 1, and B wins at the pointer's update; in step 2 B is
  // answered 1 and A is answered 0.
  return ClickedObject() == obj ? 1 : 0;
}

void T_mousePointer::CheckObjectClicked() {
  if (List_ObjectsClicked.empty()) return;
  // Objects update in ObjectList order, so the last one registered is the topmost.
  MyClickedObject = List_ObjectsClicked.back();
  List_ObjectsClicked.clear();
}

void T_mousePointer::Update_Me() {
  // An armed button that left ObjectList without being reset (deleted while
  // held) would otherwise keep every other button from clicking.
  if (AddNoMore == 1 && busy_known_) {
    const auto by = busy_by_.lock();
    if (!by || !by->InObjectList()) {
      SetBusy(0);
      MyClickedObject.reset();
    }
  }
  CheckObjectClicked();
  NewCoords(static_cast<float>(platform::input::MouseX()),
            static_cast<float>(platform::input::MouseY()));
}

void T_mousePointer::Pointer_Above_all() {
  // Keep this object alive while it is out of the list.
  const auto self = shared_from_this();
  // Both calls are needed because AddLast ignores an object that is still in the list.
  ObjectList.Remove(this);
  ObjectList.AddLast(self);
}

T_Objeto* T_mousePointer::ClickedObject() const {
  return MyClickedObject.lock().get();
}

void T_mousePointer::SetBusy(unsigned char busy, T_Objeto* by) {
  // SetBusy(1) without `by` sets AddNoMore but leaves nothing for Update_Me to watch, so only
  // Reset or SetBusy(0) clears it.
  AddNoMore = busy;
  if (busy == 1 && by != nullptr) {
    busy_by_ = by->weak_from_this();
    busy_known_ = true;
  } else {
    busy_by_.reset();
    busy_known_ = false;
  }
}

void T_mousePointer::AddPermitted(const ObjetoPtr& obj) {
  Append(List_PermitedObject, obj);
}
void T_mousePointer::RemovePermitted(const T_Objeto* obj) {
  Drop(List_PermitedObject, obj);
}
void T_mousePointer::ClearPermitted() {
  List_PermitedObject.clear();
}
bool T_mousePointer::IsPermitted(const T_Objeto* obj) const {
  return Holds(List_PermitedObject, obj);
}
void T_mousePointer::AddObjective(const ObjetoPtr& obj) {
  Append(List_Objectives, obj);
}
void T_mousePointer::RemoveObjective(const T_Objeto* obj) {
  Drop(List_Objectives, obj);
}
void T_mousePointer::ClearObjectives() {
  List_Objectives.clear();
}
bool T_mousePointer::IsObjective(const T_Objeto* obj) const {
  return Holds(List_Objectives, obj);
}

void T_mousePointer::Restrict(const std::vector<ObjetoPtr>& objects) {
  RestricedUse = 1;
  List_PermitedObject.clear();
  for (const auto& o : objects) AddPermitted(o);
}

void T_mousePointer::Unrestrict() {
  RestricedUse = 0;
  List_PermitedObject.clear();
}
