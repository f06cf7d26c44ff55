/*
 * Keeps one current controller and one current creation interface in file-level shared pointers,
 * so that the menu, the offer and the options button all reach the same test through the static
 * Me() accessors. PrepareGoodPersonTest makes a loader and a creation interface holding it;
 * creating the loader replaces the current controller with an empty one. StartGoodPersonTest then
 * has that loader append the numbered steps and resumes the controller. Moving between screens
 * goes through ChangeGPTStep, which deactivates the current step before the index changes, so a
 * step's window is deleted before the next one opens.
 */
#include "guide/good_person_test.h"

#include <utility>

#include "app/debug_log.h"
#include "core/projection.h"
#include "game/level_select.h"
#include "guide/gpt_offer.h"
#include "guide/gpt_window.h"
#include "guide/tutorial.h"
#include "locale/locale.h"

namespace {

// Owns the controller between menu starts; Me() hands out this pointer, and ResetGoodPersonTest
// drops it.
std::shared_ptr<T_GPT> current_gpt;
std::shared_ptr<T_GPTcreation_interface> current_interface;

// Appends step N (and, recursively, the steps after it) to the current
// controller, each with its title key.
template <int N>
void AppendStepsFrom() {
  // The recursion stops past kSteps, so the steps are appended in screen order; e.g.
  // AppendStepsFrom<22> appends step 22, then step 23, then stops.
  if constexpr (N <= T_GPT::kSteps) {
    T_GPT_Step_N<N>::createme(T_GPT_Step::TitleKey(N));
    AppendStepsFrom<N + 1>();
  }
}

}  // namespace

// ---- the controller ----------------------------------------------------------

std::shared_ptr<T_GPT> T_GPT::createMe() {
  auto gpt = std::make_shared<T_GPT>();
  gpt->HasAppearance = 0;
  gpt->SetOnCreationProps(0, 0, gpt);
  current_gpt = gpt;
  return gpt;
}

std::shared_ptr<T_GPT> T_GPT::Me() {
  return current_gpt;
}

void T_GPT::ForgetCurrent() {
  current_gpt.reset();
}

std::shared_ptr<T_GPT_Step> T_GPT::Current() const {
  // An empty list (before Load_Steps) or an index out of range gives nullptr, so callers skip
  // deactivating and activating.
  if (Active_Step_Index < 0 || Active_Step_Index >= static_cast<int>(List_GPTSteps.size())) {
    return nullptr;
  }
  return List_GPTSteps[static_cast<size_t>(Active_Step_Index)];
}

void T_GPT::ChangeGPTStep(unsigned char forward) {
  if (List_GPTSteps.empty()) return;
  // Any value other than 1 is taken as backwards.
  if (forward == 1) {
    if (auto step = Current()) step->Deactivate();
    Active_Step_Index += 1;
    if (Active_Step_Index >= static_cast<int>(List_GPTSteps.size())) {
      // The test is over: no window remains.
      Active_Step_Index = static_cast<int>(List_GPTSteps.size()) - 1;
      finished_ = true;
      T_DebugLog::NewPrint("Good person test: taken to its end");
      return;
    }
    StartStep();
    return;
  }
  // Going back on the first screen changes nothing, and its window stays open.
  if (Active_Step_Index == 0) return;
  if (auto step = Current()) step->Deactivate();
  Active_Step_Index -= 1;
  StartStep();
}

void T_GPT::RestartFromFirst() {
  if (auto step = Current()) step->Deactivate();
  Active_Step_Index = 0;
  finished_ = false;
  StartStep();
}

void T_GPT::StartStep() {
  auto step = Current();
  if (!step) return;
  // Deactivating first means two calls in a row still leave one window, not two.
  step->Deactivate();
  step->Activate();
}

void T_GPT::Resume() {
  // After the end the index restarts at 0; otherwise the index kept from the last visit reopens
  // that same screen.
  if (finished_) {
    Active_Step_Index = 0;
    finished_ = false;
  }
  StartStep();
}

// ---- steps ---------------------------------------------------------------------

void T_GPT_Step::Init(const std::string& titleKey, const std::shared_ptr<T_GPT>& gpt) {
  StepTitle = titleKey;
  Parent = gpt;
  // shared_from_this requires the step to be owned by a shared_ptr already, as createme does; with
  // a null controller the step is not listed anywhere.
  if (gpt) gpt->List_GPTSteps.push_back(shared_from_this());
}

void T_GPT_Step::Deactivate() {
  // The window removes its own buttons and text area.
  const auto created = std::move(ObjetosCreados);
  ObjetosCreados.clear();
  for (const auto& o : created) {
    if (o) o->DeleteMe();
  }
}

std::string T_GPT_Step::TitleKey(int number) {
  // E.g. TitleKey(3) gives "GPT_step_3_Title".
  return "GPT_step_" + std::to_string(number) + "_Title";
}

std::string T_GPT_Step::TextKey(int number) {
  return "GPT_step_" + std::to_string(number) + "_Text";
}

void T_GPT_Step::OpenWindow(int number) {
  auto window = T_Ventana_GTP::createGTP(kLogicalWidth / 2.0f, kLogicalHeight / 2.0f,
                                         AsksQuestion(number) ? 1 : 0);
  window->Setup_TextTile(StepTitle);
  window->SetScrollerContent(getText(TextKey(number)));
  ObjetosCreados.push_back(window);
  T_DebugLog::NewPrint("Good person test: screen " + std::to_string(number));
}

// ---- loaders and the creation interface ------------------------------------------

std::shared_ptr<T_GPT_Loader_Base> T_GPT_Loader_Base::CreateMe() {
  auto loader = std::make_shared<T_GPT_Loader_Base>();
  T_GPT::createMe();
  return loader;
}

void T_GPT_Loader_Base::Load_Steps() {
  T_DebugLog::NewPrint("Good person test: this loader has no steps");
}

std::shared_ptr<T_GPT_Loader> T_GPT_Loader::CreateMe() {
  auto loader = std::make_shared<T_GPT_Loader>();
  T_GPT::createMe();
  return loader;
}

void T_GPT_Loader::Load_Steps() {
  auto gpt = T_GPT::Me();
  if (!gpt) return;
  // A second set would only repeat the same screens after the first.
  if (!gpt->List_GPTSteps.empty()) return;
  AppendStepsFrom<1>();
}

std::shared_ptr<T_GPTcreation_interface> T_GPTcreation_interface::CreateMe(
    const std::shared_ptr<T_GPT_Loader_Base>& loader) {
  auto ci = std::make_shared<T_GPTcreation_interface>();
  ci->TutToCreate = loader;
  current_interface = ci;
  return ci;
}

std::shared_ptr<T_GPTcreation_interface> T_GPTcreation_interface::Me() {
  return current_interface;
}

void T_GPTcreation_interface::ForgetCurrent() {
  current_interface.reset();
}

// ---- the test as the game uses it ----------------------------------------------------

void PrepareGoodPersonTest() {
  T_GPTcreation_interface::CreateMe(T_GPT_Loader::CreateMe());
}

void StartGoodPersonTest() {
  auto ci = T_GPTcreation_interface::Me();
  // If any piece is missing, everything is rebuilt, so a fresh controller replaces whatever
  // controller was current.
  if (!ci || !ci->TutToCreate || !T_GPT::Me()) {
    PrepareGoodPersonTest();
    ci = T_GPTcreation_interface::Me();
  }
  // ci is non-null here, since PrepareGoodPersonTest has just set the current interface.
  ci->TutToCreate->Load_Steps();
  if (auto gpt = T_GPT::Me()) gpt->Resume();
}

void InstallGoodPersonTest() {
  GoodPersonTestOffer = [] {
    // Not while the tutorial explains the level selection: its windows
    // would cover each other. The offer waits for a visit after the end.
    if (TutorialRunsForCurrentPlayer()) return;
    T_Ventana_GTP_YesNo_Check::OpenOffer();
  };
}

void ResetGoodPersonTest() {
  // Open windows leave with ObjectList; the steps holding them go with the
  // controller.
  T_GPT::ForgetCurrent();
  T_GPTcreation_interface::ForgetCurrent();
}
