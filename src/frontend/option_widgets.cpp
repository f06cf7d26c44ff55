/*
 * Builds the option controls that are bound to the current profile. Each factory makes its
 * control, and each UpdatePropertie override copies the control's value into the profile field it
 * stands for. Sliders get the profile's volume as their starting value when they are created.
 * Check boxes read their flag through initPropChecked. Every read and write first checks
 * CurrentProfile, so without a profile a slider starts at 0 and nothing is written.
 */
#include "frontend/option_widgets.h"

#include "audio/sound.h"
#include "profile/profile.h"

namespace {

// Both sliders are built by these steps in this order: init, placement with the knob's own shared
// pointer, then the starting value from the profile.
template <class S>
std::shared_ptr<S> MakeKnob(float x, float y, unsigned char value) {
  auto knob = std::make_shared<S>();
  knob->InitMe();
  knob->SetOnCreationProps(x, y, knob);
  knob->InitInputPropertie(value);
  return knob;
}

}  // namespace

// ---- Volume sliders ---------------------------------------------------------

std::shared_ptr<T_Slider_Musica> T_Slider_Musica::CreateMeSliderMusica(float x, float y) {
  return MakeKnob<T_Slider_Musica>(x, y, CurrentProfile ? CurrentProfile->byte_Volume_Music : 0);
}

void T_Slider_Musica::UpdatePropertie() {
  if (CurrentProfile) CurrentProfile->byte_Volume_Music = PropertieValue;
  // The playing music takes the new volume at once, so each drag step is heard.
  if (MusicPlayer) MusicPlayer->UpdateVolume();
}

std::shared_ptr<T_Slider_Sonido> T_Slider_Sonido::CreateMeSliderSonido(float x, float y) {
  return MakeKnob<T_Slider_Sonido>(x, y, CurrentProfile ? CurrentProfile->byte_Volume_sound : 0);
}

void T_Slider_Sonido::UpdatePropertie() {
  if (CurrentProfile) CurrentProfile->byte_Volume_sound = PropertieValue;
  // The effect player takes the new volume at once, just as the music does above.
  if (SoundPlayer) SoundPlayer->UpdateVolume();
}

// ---- Check boxes --------------------------------------------------------------

std::shared_ptr<T_CheckBox_TutorialAsk> T_CheckBox_TutorialAsk::CreateCheckB_Tut(float x, float y) {
  auto box = std::make_shared<T_CheckBox_TutorialAsk>();
  box->Build(x, y);
  return box;
}

void T_CheckBox_TutorialAsk::initPropChecked() {
  if (CurrentProfile) Checked = CurrentProfile->byte_Tutorial;
}

void T_CheckBox_TutorialAsk::UpdatePropertie() {
  if (CurrentProfile) CurrentProfile->byte_Tutorial = Checked;
}

std::shared_ptr<T_CheckBox_SpeedupAsk> T_CheckBox_SpeedupAsk::CreateCheckB_Speedup(float x,
                                                                                   float y) {
  auto box = std::make_shared<T_CheckBox_SpeedupAsk>();
  box->Build(x, y);
  return box;
}

void T_CheckBox_SpeedupAsk::initPropChecked() {
  if (CurrentProfile) Checked = CurrentProfile->byte_SpeedupAble;
}

void T_CheckBox_SpeedupAsk::UpdatePropertie() {
  if (CurrentProfile) CurrentProfile->byte_SpeedupAble = Checked;
}
