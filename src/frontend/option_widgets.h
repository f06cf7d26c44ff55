// The options window's controls bound to the current profile: the music and
// sound volume sliders and the tutorial and speed-up check boxes.
//
// Each control starts from the profile and writes it in memory at once: the
// sliders at every drag step, applying the volume to the music or the
// effects so that the player hears it while the knob moves; the check boxes
// at every toggle. None of them saves the profile (the options window does,
// when it closes).
#pragma once

#include <memory>

#include "ui/checkbox.h"
#include "ui/slider.h"

class T_Slider_Musica : public T_Slider {
 public:
  // The knob at (x, y), ready to be placed at the profile's music volume by
  // SetLongitude.
  static std::shared_ptr<T_Slider_Musica> CreateMeSliderMusica(float x, float y);
  // The profile's music volume := the value; the music follows at once.
  void UpdatePropertie() override;
};

class T_Slider_Sonido : public T_Slider {
 public:
  // The knob at (x, y), ready to be placed at the profile's effect volume.
  static std::shared_ptr<T_Slider_Sonido> CreateMeSliderSonido(float x, float y);
  // The profile's effect volume := the value; the newest effect follows.
  void UpdatePropertie() override;
};

// Ticked while the profile offers the tutorial at the start of a level.
class T_CheckBox_TutorialAsk : public T_Button_CheckBox {
 public:
  static std::shared_ptr<T_CheckBox_TutorialAsk> CreateCheckB_Tut(float x, float y);
  void initPropChecked() override;
  void UpdatePropertie() override;
};

// Ticked while the profile plays levels three times faster.
class T_CheckBox_SpeedupAsk : public T_Button_CheckBox {
 public:
  static std::shared_ptr<T_CheckBox_SpeedupAsk> CreateCheckB_Speedup(float x, float y);
  void initPropChecked() override;
  void UpdatePropertie() override;
};
