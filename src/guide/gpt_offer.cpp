/*
 * Builds the offer window with its Yes and No buttons, and tracks the latest offer through a weak
 * pointer, so that Open() reports it only while it is still in ObjectList. Both buttons clear
 * byte_GoodPersonQuestions and save the profile before anything else. Yes then lets the default
 * release close the offer, and only after that calls StartGoodPersonTest, so the test's window is
 * created last.
 */
#include "guide/gpt_offer.h"

#include "app/debug_log.h"
#include "core/projection.h"
#include "guide/good_person_test.h"
#include "profile/profile.h"

namespace {
// Weak so that it never keeps the offer alive; each new offer replaces the one remembered.
std::weak_ptr<T_Ventana_GTP_YesNo_Check> open_offer;
}  // namespace

void AnswerGoodPersonTestOffer() {
  // With no profile, nothing is cleared or saved.
  if (!CurrentProfile) return;
  CurrentProfile->byte_GoodPersonQuestions = 0;
  CurrentProfile->SaveMe();
}

std::shared_ptr<T_VentanaButton_Yes_GTP> T_VentanaButton_Yes_GTP::createme(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  auto b = std::make_shared<T_VentanaButton_Yes_GTP>();
  b->Build(x, y, "button-S-1.png", "Yes", window);
  return b;
}

unsigned char T_VentanaButton_Yes_GTP::WhenReleased() {
  // Keeps this button alive until the method returns, even while closing its window drops the
  // window's hold on it.
  const auto self = shared_from_this();
  T_DebugLog::NewPrint("Good person test offer: yes");
  AnswerGoodPersonTestOffer();
  // The offer closes first, so that the test's window is the one on top.
  T_VentanaButton_Default::WhenReleased();
  StartGoodPersonTest();
  return 0;
}

std::shared_ptr<T_VentanaButton_No_GTP> T_VentanaButton_No_GTP::createme(
    float x, float y, const std::shared_ptr<T_ventanaSimple>& window) {
  auto b = std::make_shared<T_VentanaButton_No_GTP>();
  b->Build(x, y, "button-S-1.png", "No", window);
  return b;
}

unsigned char T_VentanaButton_No_GTP::WhenReleased() {
  const auto self = shared_from_this();
  T_DebugLog::NewPrint("Good person test offer: no");
  AnswerGoodPersonTestOffer();
  return T_VentanaButton_Default::WhenReleased();
}

std::shared_ptr<T_Ventana_GTP_YesNo_Check> T_Ventana_GTP_YesNo_Check::createYN_GTP(float x,
                                                                                   float y) {
  auto win = CreateGeneral<T_Ventana_GTP_YesNo_Check>(x, y);
  open_offer = win;
  return win;
}

std::shared_ptr<T_Ventana_GTP_YesNo_Check> T_Ventana_GTP_YesNo_Check::Open() {
  auto win = open_offer.lock();
  // An offer that has left ObjectList counts as closed, even while the weak pointer can still be
  // locked.
  return win && win->InObjectList() ? win : nullptr;
}

std::shared_ptr<T_Ventana_GTP_YesNo_Check> T_Ventana_GTP_YesNo_Check::OpenOffer() {
  auto win = createYN_GTP(kLogicalWidth / 2.0f, kLogicalHeight / 2.0f);
  win->Setup_All_Texts("activateGoodPersonTest", "GoodPersonTestAsk");
  T_DebugLog::NewPrint("Good person test offered");
  return win;
}

void T_Ventana_GTP_YesNo_Check::InitButtons() {
  // Both buttons start at the window's position and get this window as their parent.
  const auto self = std::static_pointer_cast<T_ventanaSimple>(shared_from_this());
  Boton_Yes = T_VentanaButton_Yes_GTP::createme(X, y, self);
  SetupInitializedButton(Boton_Yes);
  Boton_No = T_VentanaButton_No_GTP::createme(X, y, self);
  SetupInitializedButton(Boton_No);
}

void T_Ventana_GTP_YesNo_Check::SetUp() {
  // The buttons exist before LayoutDefault and InitMyAppearance run.
  InitButtons();
  LayoutDefault();
  InitMyAppearance();
}
