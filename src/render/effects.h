// Small visual effects and the paper background: the blinking copy that
// flashes over another object, the white disc under a person's envy icon, the
// additive match light, and the paper that fills the screen behind the menu
// and the gameplay.
#pragma once

#include <memory>
#include <string>

#include "core/hook.h"
#include "render/animation.h"
#include "render/object.h"

class T_Timer;

// The speed-up factor of the running level (1, or 3 with the profile's
// speed-up option); effect lifetimes are divided by it. Answers 1 until the
// level sets it to read its own factor.
extern Hook<int()> CurrentLevelSpeedup;

// The effects' pictures are read from the game folder once and then shared.
// SetEffectPicture puts a picture in place of the file of that name (tests,
// and the developer scene while a picture is still missing);
// ClearEffectPictures forgets them all, so the next use reads the files again.
void SetEffectPicture(const std::string& name, platform::ImagePtr image);
void ClearEffectPictures();

// A copy that follows another object's image, frame and position every step
// while its own alpha fades out and in. Its colour, scale, angle and blend
// mode are its own.
class T_DummyImageCopy_forFX : public T_Objeto {
 public:
  std::weak_ptr<T_Objeto> Myparent;  // not owning: the parent may own the copy
  std::shared_ptr<T_Timer> Alarm_1;  // one fade per period
  std::shared_ptr<T_Timer> Alarm_2;  // the whole sequence
  unsigned char FXAlphablinkON = 0;
  float alfa_comienzo = 0.0f;
  float alfa_Final = 0.0f;
  unsigned char FXDeleteOnEnd = 0;
  unsigned char cambioDeVars = 1;
  int CantidadBlinks = 0;

  // Appended at the very end of ObjectList, so it is drawn over everything
  // present, the mouse pointer included.
  static std::shared_ptr<T_DummyImageCopy_forFX> createme(const ObjetoPtr& parent);

  // n fades (opaque to transparent, or back) in totalMs milliseconds. At the
  // end the copy is left opaque after an even count and transparent after an
  // odd one, and removes itself when deleteOnEnd is 1. A count below 1 plays
  // no fade: the copy just waits out totalMs and then ends as after an even
  // count.
  void SetAlphaBlinkSequence(int n, int totalMs, unsigned char deleteOnEnd);
  void Updatealphablink();
  // Fraction of the timer's period elapsed since its activation time (1 for a
  // period of 0 or less).
  static float Mthd_TimeParameter(const T_Timer& timer);

  void Update_Me() override;
  void DeleteMe() override;

 private:
  void DropAlarms();
};

// The white disc under a person's envy icon, tinted with the icon's colour.
class T_Image_Whitecirclesmall1 : public T_Objeto {
 public:
  std::shared_ptr<T_DummyImageCopy_forFX> MydummyImage;  // latest blinking copy, if any

  // A disc with the colour and position of `icon`, inserted below the mouse pointer.
  static std::shared_ptr<T_Image_Whitecirclesmall1> createme(const T_Objeto& icon);

  // A white flash over the disc that comes and goes six times in `duration`
  // ms, after which the copy removes itself. A copy still blinking from an
  // earlier flash carries on until its own end.
  std::shared_ptr<T_DummyImageCopy_forFX> Flash(int duration);

  // Also removes the latest blinking copy.
  void DeleteMe() override;
};

// A short additive sparkle: swells to 1.7 times its size by the middle of its
// life, shrinks back to 0.6, turns half a circle, and removes itself.
class T_Fx_Matchlight1 : public T_ObjetoAnimado {
 public:
  std::shared_ptr<T_Timer> MyTimer;  // lifetime

  // Lives `duration` ms divided by the running level's speed-up.
  static std::shared_ptr<T_Fx_Matchlight1> CreateMe(float x, float y, int duration);
  // Lives `duration` div `speedup` ms (a speed-up below 1 counts as 1).
  static std::shared_ptr<T_Fx_Matchlight1> CreateMe(float x, float y, int duration, int speedup);

  void Update_Me() override;
  void DeleteMe() override;
};

// The paper that fills the logical screen, centred on it.
class T_Fondo_Grafico : public T_Objeto {
 public:
  static std::shared_ptr<T_Fondo_Grafico> createme();
};
