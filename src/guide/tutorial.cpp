#include "guide/tutorial.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/debug_log.h"
#include "app/state_manager.h"
#include "core/projection.h"
#include "game/achievements.h"
#include "game/end_level.h"
#include "game/events.h"
#include "game/gameplay.h"
#include "game/level_select.h"
#include "game/replay_recorder.h"
#include "guide/tutorial_script.h"
#include "locale/locale.h"
#include "platform/graphics.h"
#include "profile/profile.h"
#include "render/mouse_pointer.h"
#include "ui/window.h"

namespace {

std::shared_ptr<T_Tutorial> current_tutorial;
std::shared_ptr<T_TutCreation_interface> current_interface;
std::weak_ptr<T_Ventana_YesNo_Check> open_question;
// Tutorials of players who are not playing now, by TutorialPlayerKey.
std::map<std::string, std::shared_ptr<T_Tutorial>> put_aside;
// The end-of-level numbers are shown, but a window that asks the player
// first (a won cup, an earned key) is open: its steps wait for it to close.
bool end_of_level_steps_wait = false;

void Trace(const std::string& text) {
  std::printf("%s\n", text.c_str());
  T_DebugLog::NewPrint(text);
}

// The tutorial the shared objects hold while it runs (after Yes).
std::shared_ptr<T_Tutorial> RunningTutorial() {
  auto shared = T_Global_Objects::Me();
  return shared ? shared->Tutorial : nullptr;
}

std::shared_ptr<T_Tutorial_Step_Scroller> Scroller() {
  auto shared = T_Global_Objects::Me();
  return shared ? shared->Tut_step_scroller : nullptr;
}

void RefreshScroller() {
  if (auto s = Scroller()) s->Update_StepActual();
}

// The tutorial on `index`, its step shown anew.
void GoToStep(T_Tutorial& tutorial, int index) {
  if (auto step = tutorial.Current()) step->DeActivate();
  tutorial.Active_Step_Index = index;
  tutorial.StartStep();
  RefreshScroller();
}

// The tutorial in the game is the current player's: another player's is put
// aside with its step (and its windows and scroller leave the screen), and
// the current player's own comes back. An unanswered question of another
// player is dropped; the current player gets their own.
void FollowCurrentPlayer() {
  auto shared = T_Global_Objects::Me();
  if (!shared) return;
  const std::string me = TutorialPlayerKey();
  auto running = shared->Tutorial;
  if (running && running->Owner == me) return;
  if (running) {
    if (auto step = running->Current()) step->DeActivate();
    put_aside[running->Owner] = running;
    shared->Tutorial_End();
    if (current_tutorial == running) T_Tutorial::DropCurrent();
  } else if (current_tutorial) {
    // A question nobody answered: whoever plays next is asked anew.
    T_Tutorial::DropCurrent();
    T_TutCreation_interface::ForgetCurrent();
  }
  auto own = put_aside.find(me);
  if (own == put_aside.end()) return;
  auto tutorial = own->second;
  put_aside.erase(own);
  current_tutorial = tutorial;
  shared->Store_Tutorial(tutorial);
}

// The step number on the scroller, and the scroller on top of the new screen.
void ShowScrollerOnTop() {
  RefreshScroller();
  if (auto shared = T_Global_Objects::Me()) shared->When_StateStart();
}

float TextWidth(T_TextBox& box) {
  if (!box.MyEstilo) return 0;
  platform::gfx::SetScale(box.Escala, box.Escala);
  return box.MyEstilo->TextWidth(box.MyTexto, -1);
}

// ---- what the tutorial's window buttons do ---------------------------------

void OnContinue() {
  // A window left open after the tutorial ended only closes.
  auto tutorial = T_Tutorial::Me();
  if (!tutorial) return;
  tutorial->ChangeTutorialStep(1);
  RefreshScroller();
}

void OnYes() {
  Trace("Tutorial accepted");
  // The flag stays on while the tutorial runs: a profile saved before its
  // end (the player quits in the middle) asks again at the next level.
  if (CurrentProfile) CurrentProfile->byte_Tutorial = 1;
  auto ci = T_TutCreation_interface::Me();
  if (!ci || !ci->TutToCreate) return;
  ci->TutToCreate->Load_Steps();
  auto tutorial = T_Tutorial::Me();
  if (!tutorial) return;
  tutorial->Owner = TutorialPlayerKey();
  tutorial->StartStep();
  if (auto shared = T_Global_Objects::Me()) shared->Store_Tutorial(tutorial);
}

void OnNo() {
  Trace("Tutorial declined");
  if (CurrentProfile) CurrentProfile->byte_Tutorial = 0;
  T_Tutorial::DropCurrent();
  T_TutCreation_interface::ForgetCurrent();
}

// ---- what the game's events do ----------------------------------------------

// The first build after step 17 came: on to step 18.
void OnBuildAllowedAgain() {
  auto tutorial = RunningTutorial();
  if (!tutorial || tutorial->Active_Step_Index != kTutorialWaitsForBuild) return;
  if (auto step = tutorial->Current()) step->DeActivate();
  tutorial->ChangeTutorialStep(1);
  RefreshScroller();
}

// The end-of-level screen is on: the scroller above it; the second level's
// end ends the tutorial, whichever of the second level's steps is on (the
// player may have gone back from the last one while the level ended: the
// tutorial has nothing left to show, and must not hold on to later levels).
void OnEndOfLevelCreated() {
  FollowCurrentPlayer();
  end_of_level_steps_wait = false;
  auto shared = T_Global_Objects::Me();
  if (!shared || !shared->Tutorial) return;
  if (shared->Tut_step_scroller) shared->Tut_step_scroller->Relocate_inList();
  if (auto pointer = T_mousePointer::Me()) pointer->Pointer_Above_all();
  auto tutorial = T_Tutorial::Me();
  if (tutorial && tutorial->Active_Step_Index > kTutorialWaitsForSecondLevel) {
    Trace("Tutorial finished");
    T_Tutorial::DropCurrent();
    shared->Tutorial_End();
    // It is over: no question follows at the next level.
    if (CurrentProfile) CurrentProfile->byte_Tutorial = 0;
  }
}

// A window that holds the end-of-level screen until the player answers it:
// the tutorial's windows would lie over it (and over its buttons).
bool AWindowAsksFirst() {
  if (auto key = OpenKeyMessage.lock(); key && key->InObjectList()) return true;
  return !CupWindowButtons().empty();
}

// The end-of-level numbers are all shown: the level's steps give way to
// step 19, whichever the player was on (after going back from 18, or from
// 17 with the build it waited for done while another step was on screen:
// the level is over either way); a step of this screen (the screen was
// opened again) shows again. Both wait for a won cup's or an earned key's
// window to be answered.
void OnEndOfLevelFinished() {
  auto tutorial = RunningTutorial();
  if (!tutorial) return;
  if (AWindowAsksFirst()) {
    end_of_level_steps_wait = true;
    return;
  }
  end_of_level_steps_wait = false;
  const int index = tutorial->Active_Step_Index;
  if (index <= kTutorialWaitsForLevelEnd) {
    GoToStep(*tutorial, kTutorialFirstEndOfLevelStep);
  } else if (index <= kTutorialWaitsForLevelSelect) {
    tutorial->StartStep();
  }
}

// The level selection is built: on from the end-of-level steps to its own
// (from any of them: the end-of-level screen is gone), or its current step
// again, with the scroller on top. A step of a level (the player left it
// with Back) waits for the next level, and so does the scroller: its arrows
// would open the level's steps here, where their arrows have nothing to
// point at.
void OnLevelSelectOpened() {
  FollowCurrentPlayer();
  auto tutorial = RunningTutorial();
  if (!tutorial) return;
  const int index = tutorial->Active_Step_Index;
  if (index >= kTutorialFirstEndOfLevelStep && index <= kTutorialWaitsForLevelSelect) {
    GoToStep(*tutorial, kTutorialWaitsForLevelSelect + 1);
  } else if (index > kTutorialWaitsForLevelSelect && index <= kTutorialWaitsForSecondLevel) {
    tutorial->StartStep();
  } else {
    return;
  }
  ShowScrollerOnTop();
}

}  // namespace

// ---- the controller ------------------------------------------------------------

std::shared_ptr<T_Tutorial> T_Tutorial::createMe() {
  if (current_tutorial) current_tutorial->DeleteMe();
  auto t = std::make_shared<T_Tutorial>();
  t->HasAppearance = 0;
  t->SetOnCreationProps(0, 0, t);
  current_tutorial = t;
  return t;
}

std::shared_ptr<T_Tutorial> T_Tutorial::Me() {
  return current_tutorial;
}

void T_Tutorial::DropCurrent() {
  if (current_tutorial) current_tutorial->DeleteMe();
  current_tutorial.reset();
}

void T_Tutorial::Update_Me() {
  if (!List_TutorialSteps.empty()) StepObjectiveReached();
}

std::shared_ptr<T_Tutorial_Step> T_Tutorial::Current() const {
  if (Active_Step_Index < 0 || Active_Step_Index >= static_cast<int>(List_TutorialSteps.size())) {
    return nullptr;
  }
  return List_TutorialSteps[static_cast<size_t>(Active_Step_Index)];
}

void T_Tutorial::ChangeTutorialStep(unsigned char forward) {
  if (List_TutorialSteps.empty()) return;
  if (forward == 1) {
    if (auto step = Current()) step->DeActivate();
    Active_Step_Index += 1;
    if (Active_Step_Index >= static_cast<int>(List_TutorialSteps.size())) {
      // Past the last step: nothing is on screen until the level's end.
      Active_Step_Index = static_cast<int>(List_TutorialSteps.size()) - 1;
      return;
    }
    StartStep();
    return;
  }
  if (Active_Step_Index == 0) return;
  if (auto step = Current()) step->DeActivate();
  Active_Step_Index -= 1;
  StartStep();
}

void T_Tutorial::StepObjectiveReached() {
  auto step = Current();
  if (step && step->hasObjetives == 1) step->ObjectiveReached();
}

void T_Tutorial::StartStep() {
  auto step = Current();
  if (!step) return;
  // Only one copy of a step's window is ever on screen.
  step->DeActivate();
  step->Activate();
  T_DebugLog::NewPrint("Tutorial: step " + std::to_string(Active_Step_Index + 1));
}

// ---- steps -----------------------------------------------------------------------

void T_Tutorial_Step::Init(const std::string& titleKey,
                           const std::shared_ptr<T_Tutorial>& tutorial) {
  StepTitle = titleKey;
  Parent = tutorial;
  if (tutorial) tutorial->List_TutorialSteps.push_back(shared_from_this());
}

void T_Tutorial_Step::DeActivate() {
  const auto created = std::move(ObjetosCreados);
  ObjetosCreados.clear();
  for (const auto& o : created) {
    // A state change emptied ObjectList already: the object is gone from the
    // screen and is only forgotten here.
    if (o && o->InObjectList()) o->DeleteMe();
  }
}

void T_Tutorial_Step::ObjectiveReached() {
  auto pointer = T_mousePointer::Me();
  if (pointer && pointer->CheckObjectiveReached() == 1) WhenObjectiveReached();
}

// ---- loader and creation interface -------------------------------------------------

std::shared_ptr<T_Tutorial_Loader_Base> T_Tutorial_Loader_Base::CreateMe() {
  auto loader = std::make_shared<T_Tutorial_Loader_Base>();
  T_Tutorial::createMe();
  return loader;
}

void T_Tutorial_Loader_Base::Load_Steps() {
  Trace("T_Tutorial_Loader_Base: this loader has no steps");
}

std::shared_ptr<T_TutCreation_interface> T_TutCreation_interface::CreateMe(
    const std::shared_ptr<T_Tutorial_Loader_Base>& loader) {
  auto ci = std::make_shared<T_TutCreation_interface>();
  ci->TutToCreate = loader;
  current_interface = ci;
  return ci;
}

std::shared_ptr<T_TutCreation_interface> T_TutCreation_interface::Me() {
  return current_interface;
}

void T_TutCreation_interface::ForgetCurrent() {
  current_interface.reset();
}

// ---- the step scroller -------------------------------------------------------------

bool TutorialRefusesBack(int index) {
  return index == kTutorialFirstEndOfLevelStep || index == kTutorialWaitsForLevelSelect + 1 ||
         index == kTutorialWaitsForSecondLevel + 1;
}

unsigned char T_Boton_NextStep::whenclicked() {
  ClickSound();
  return 0;
}

unsigned char T_Boton_NextStep::WhenReleased() {
  if (auto s = Parent.lock()) s->Next_step();
  return 0;
}

unsigned char T_Boton_PrevStep::whenclicked() {
  ClickSound();
  return 0;
}

unsigned char T_Boton_PrevStep::WhenReleased() {
  auto tutorial = T_Tutorial::Me();
  if (!tutorial || TutorialRefusesBack(tutorial->Active_Step_Index)) return 0;
  if (auto s = Parent.lock()) s->Previous_Step();
  return 0;
}

std::shared_ptr<T_Tutorial_Step_Scroller> T_Tutorial_Step_Scroller::createme(float x, float y) {
  auto s = std::make_shared<T_Tutorial_Step_Scroller>();
  s->SetOnCreationProps(x, y, s);
  s->Set_ImagePaths("arrow1.PNG", "tut_bkgrn1.png");
  s->Load_Appearance();
  return s;
}

void T_Tutorial_Step_Scroller::Set_ImagePaths(const std::string& arrows,
                                              const std::string& background) {
  Image_Path_Arrows = arrows;
  Image_Path_Background = background;
}

void T_Tutorial_Step_Scroller::Load_Appearance() {
  SpriteLoad(Image_Path_Background);
  const auto self = std::static_pointer_cast<T_Tutorial_Step_Scroller>(shared_from_this());
  const auto tutorial = T_Tutorial::Me();
  const int steps = tutorial ? static_cast<int>(tutorial->List_TutorialSteps.size()) : 0;

  Number_Total = T_TextB_StepScrollerNumbers::createme(X, y);
  Number_Total->MyTexto = "/" + std::to_string(steps);
  Number_Total->MyAlignment = -1;
  Number_Actual = T_TextB_StepScrollerNumbers::createme(X - 6, y);
  Number_Actual->MyAlignment = 1;
  Update_StepActual();
  const float w = TextWidth(*Number_Total);

  Arrow_Left = std::make_shared<T_Boton_PrevStep>();
  Arrow_Left->Parent = self;
  Arrow_Left->SpriteLoad(Image_Path_Arrows);
  Arrow_Left->MirrorImage();
  Arrow_Left->SetOnCreationProps(X - (w + Dist_Buttons), y, Arrow_Left);
  Arrow_Right = std::make_shared<T_Boton_NextStep>();
  Arrow_Right->Parent = self;
  Arrow_Right->SpriteLoad(Image_Path_Arrows);
  Arrow_Right->SetOnCreationProps(X + w + Dist_Buttons, y, Arrow_Right);
}

void T_Tutorial_Step_Scroller::DeleteMe() {
  for (T_Objeto* part : std::initializer_list<T_Objeto*>{Number_Actual.get(), Number_Total.get(),
                                                         Arrow_Left.get(), Arrow_Right.get()}) {
    if (part) ObjectList.Remove(part);
  }
  T_Objeto::DeleteMe();
}

void T_Tutorial_Step_Scroller::Update_Me() {
  // The end-of-level steps that waited for a window come once it is closed.
  if (end_of_level_steps_wait && !AWindowAsksFirst() && T_PantallaEndLevel::Me()) {
    OnEndOfLevelFinished();
  }
}

void T_Tutorial_Step_Scroller::Next_step() {
  auto tutorial = T_Tutorial::Me();
  if (!tutorial) return;
  auto step = tutorial->Current();
  if (!step || step->Allow_Forward_scroll != 1) return;
  tutorial->ChangeTutorialStep(1);
  Update_StepActual();
}

void T_Tutorial_Step_Scroller::Previous_Step() {
  auto tutorial = T_Tutorial::Me();
  if (!tutorial) return;
  tutorial->ChangeTutorialStep(0);
  Update_StepActual();
}

void T_Tutorial_Step_Scroller::Update_StepActual() {
  auto tutorial = T_Tutorial::Me();
  if (Number_Actual && tutorial) {
    Number_Actual->MyTexto = std::to_string(tutorial->Active_Step_Index + 1);
  }
}

void T_Tutorial_Step_Scroller::Relocate_inList() {
  const auto self = shared_from_this();
  const std::vector<ObjetoPtr> parts = {self, Number_Actual, Number_Total, Arrow_Left, Arrow_Right};
  for (const auto& p : parts) {
    if (p) ObjectList.Remove(p.get());
  }
  for (const auto& p : parts) {
    if (p) ObjectList.InsertBeforeLast(p);
  }
}

// ---- the shared objects' part ---------------------------------------------------------

void T_Global_Objects::Store_Tutorial(std::shared_ptr<T_Tutorial> t) {
  Tutorial = std::move(t);
  if (Tut_step_scroller) Tut_step_scroller->DeleteMe();
  Tut_step_scroller =
      T_Tutorial_Step_Scroller::createme(kLogicalWidth - 100.0f, kLogicalHeight - 50.0f);
}

void T_Global_Objects::Tutorial_End() {
  Tutorial.reset();
  if (Tut_step_scroller) Tut_step_scroller->DeleteMe();
  Tut_step_scroller.reset();
}

void T_Global_Objects::When_StateStart() {
  if (Tut_step_scroller) Tut_step_scroller->Relocate_inList();
  if (MousePointer) MousePointer->Pointer_Above_all();
}

// ---- the tutorial in the game ----------------------------------------------------------

void AskForTutorial() {
  T_TutCreation_interface::CreateMe(T_Tutorial_Loader::CreateMe());
  auto w = T_Ventana_YesNo_Check::createYN_Ch(kLogicalWidth / 2.0f, kLogicalHeight / 2.0f);
  w->Setup_All_Texts("Title_Tut_Ask", "Cont_Tut_Ask");
  open_question = w;
  Trace("Tutorial offered");
}

std::shared_ptr<T_Ventana_YesNo_Check> OpenTutorialQuestion() {
  auto w = open_question.lock();
  return w && w->InObjectList() ? w : nullptr;
}

std::shared_ptr<T_Ventana_Default> OpenTutorialStepWindow() {
  auto tutorial = RunningTutorial();
  auto step = tutorial ? tutorial->Current() : nullptr;
  if (!step || step->ObjetosCreados.empty()) return nullptr;
  auto w = std::dynamic_pointer_cast<T_Ventana_Default>(step->ObjetosCreados.front());
  return w && w->InObjectList() ? w : nullptr;
}

std::string TutorialPlayerKey() {
  if (!CurrentProfile) return "";
  return CurrentProfile->MyFile_name + "/" + CurrentProfile->Player_Name;
}

bool TutorialRunsForCurrentPlayer() {
  const std::string me = TutorialPlayerKey();
  auto running = RunningTutorial();
  return (running && running->Owner == me) || put_aside.count(me) > 0;
}

namespace {

// The current step, when the current player's tutorial runs (1 to 46), or 0.
int CurrentPlayersStep() {
  auto running = RunningTutorial();
  if (!running || running->Owner != TutorialPlayerKey()) return 0;
  return running->Active_Step_Index + 1;
}

}  // namespace

bool TutorialHoldsEndContinue() {
  return TutorialStepHoldsEndContinue(CurrentPlayersStep());
}

bool TutorialHoldsStart() {
  return TutorialStepHoldsStart(CurrentPlayersStep());
}

void TutorialAtLevelStart() {
  FollowCurrentPlayer();
  auto tutorial = RunningTutorial();
  if (!tutorial) {
    // A question left unanswered (the level was left with Back) is asked
    // again with a fresh tutorial.
    T_Tutorial::DropCurrent();
    if (CurrentProfile && CurrentProfile->byte_Tutorial == 1) AskForTutorial();
    return;
  }
  const int index = tutorial->Active_Step_Index;
  if (index == kTutorialWaitsForSecondLevel) {
    tutorial->ChangeTutorialStep(1);
  } else if (index > kTutorialWaitsForLevelEnd && index < kTutorialWaitsForSecondLevel) {
    // A step of the end-of-level screen or of the level selection: those
    // screens are behind the player, whose next level is the second one.
    GoToStep(*tutorial, kTutorialWaitsForSecondLevel + 1);
  } else {
    // A step of a level (the level was left with Back, or finished after
    // going back before its last steps): it shows again in this level.
    tutorial->StartStep();
  }
  // The scroller comes back with every level while the tutorial runs, so
  // the player can always reach its steps.
  ShowScrollerOnTop();
}

int RunningTutorialStep() {
  auto running = RunningTutorial();
  return running && running->Owner == TutorialPlayerKey() ? running->Active_Step_Index : -1;
}

void ResumeTutorialAt(int step) {
  auto loader = T_Tutorial_Loader::CreateMe();
  loader->Load_Steps();
  auto tutorial = T_Tutorial::Me();
  if (!tutorial || tutorial->List_TutorialSteps.empty()) return;
  tutorial->Owner = TutorialPlayerKey();
  tutorial->Active_Step_Index =
      std::clamp(step, 0, static_cast<int>(tutorial->List_TutorialSteps.size()) - 1);
  if (auto shared = T_Global_Objects::Me()) shared->Store_Tutorial(tutorial);
}

void InstallTutorial() {
  ReplayTutorialStep = RunningTutorialStep;
  TutorialWindowActions().Continue = OnContinue;
  TutorialWindowActions().Yes = OnYes;
  TutorialWindowActions().No = OnNo;
  T_EnlacesGamePlay::IniciarTutorial = TutorialAtLevelStart;
  T_EnlacesGamePlay::TutorialEnCurso = TutorialRunsForCurrentPlayer;
  T_EnlacesFinNivel::ConstruccionPermitida = OnBuildAllowedAgain;
  T_EnlacesPantallaFin::AlCrear = OnEndOfLevelCreated;
  T_EnlacesPantallaFin::AlTerminar = OnEndOfLevelFinished;
  T_EnlacesSeleccion::AlAbrir = OnLevelSelectOpened;
  T_EnlacesSeleccion::TutorialEnCurso = TutorialRunsForCurrentPlayer;
  T_EnlacesSeleccion::EmpezarRetenido = TutorialHoldsStart;
  T_EnlacesPantallaFin::ContinuarRetenido = TutorialHoldsEndContinue;
}

void ResetTutorial() {
  current_tutorial.reset();
  current_interface.reset();
  open_question.reset();
  put_aside.clear();
  end_of_level_steps_wait = false;
  if (auto shared = T_Global_Objects::Me()) {
    shared->Tutorial.reset();
    shared->Tut_step_scroller.reset();
  }
}
