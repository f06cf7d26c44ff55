// The drawn mouse pointer, which also decides which object takes a click.
//
// Click arbitration, one fixed step at a time. The pointer is the last object
// of ObjectList, so it updates after every button of the step:
//   1. every clickable object that finds the left button held over itself asks
//      getObjetClicked(self): it is recorded as a candidate and learns whether
//      it won the previous step (and is permitted);
//   2. the pointer's own update makes the last candidate of the step (the one
//      latest in ObjectList, drawn on top) MyClickedObject for the next step.
// A click is therefore granted one step after the button first goes down, and
// only to the topmost object under the mouse. While RestricedUse is 1, only
// objects in List_PermitedObject are ever answered 1 (modal windows and the
// tutorial use this).
//
// The pointer holds no object alive: every list holds weak references, so a
// deleted button simply drops out of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/animation.h"
#include "render/object.h"

class T_mousePointer : public T_Objeto {
 public:
  using ObjRef = std::weak_ptr<T_Objeto>;

  std::vector<ObjRef> List_PermitedObject;  // allowed to click while RestricedUse is 1
  std::vector<ObjRef> List_ObjectsClicked;  // candidates collected during this step
  ObjRef MyClickedObject;                   // chosen at the end of the previous step
  unsigned char AddNoMore = 0;              // 1: a button is armed, no new candidates
  unsigned char RestricedUse = 0;           // 1: clicks only for List_PermitedObject
  std::vector<ObjRef> List_Objectives;      // objects whose click completes a tutorial step

  // Creates the pointer, makes it the current pointer, loads its picture,
  // appends it at the very end of ObjectList and places it at the mouse.
  static std::shared_ptr<T_mousePointer> CreateMousePointer();
  // The current pointer (nullptr before the first CreateMousePointer).
  static std::shared_ptr<T_mousePointer> Me();
  // Forgets the current pointer (tests, shutdown).
  static void ForgetCurrent();

  // Loads "puntero1.png" with its hot spot at the top-left pixel and hides the
  // system cursor.
  virtual void Init();
  // AddNoMore := 0 (the gameplay state calls it when it takes the pointer over).
  virtual void Reset();
  // 1 when unrestricted; otherwise 1 only if MyClickedObject is permitted.
  virtual unsigned char checkPermision();
  // 0 when there are no objectives; otherwise 1 only if MyClickedObject is one.
  virtual unsigned char CheckObjectiveReached();
  // A clickable object under the held mouse registers itself. Answers 1 when
  // obj won the previous step and is permitted.
  virtual unsigned char getObjetClicked(T_Objeto* obj);
  // The last candidate of the step becomes MyClickedObject; without candidates
  // nothing changes.
  virtual void CheckObjectClicked();
  // CheckObjectClicked, then follows the mouse.
  void Update_Me() override;
  // Moves the pointer to the end of ObjectList, so it is drawn over everything.
  virtual void Pointer_Above_all();

  // MyClickedObject as a plain pointer (nullptr when none or gone).
  T_Objeto* ClickedObject() const;
  // Sets or clears AddNoMore on behalf of `by`, the button being armed. Should
  // `by` leave ObjectList while it holds the pointer busy (deleted while armed),
  // the pointer frees itself at its next update, so no later click is lost.
  void SetBusy(unsigned char busy, T_Objeto* by = nullptr);

  // List helpers (the lists are public for code that walks them).
  void AddPermitted(const ObjetoPtr& obj);
  void RemovePermitted(const T_Objeto* obj);
  void ClearPermitted();
  bool IsPermitted(const T_Objeto* obj) const;
  void AddObjective(const ObjetoPtr& obj);
  void RemoveObjective(const T_Objeto* obj);
  void ClearObjectives();
  bool IsObjective(const T_Objeto* obj) const;

  // Restricts clicks to `objects` (RestricedUse := 1, permitted list replaced).
  void Restrict(const std::vector<ObjetoPtr>& objects);
  // RestricedUse := 0 and the permitted list emptied.
  void Unrestrict();

 private:
  ObjRef busy_by_;  // the armed button holding AddNoMore, if known
  bool busy_known_ = false;
};
