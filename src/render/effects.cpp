/*
 * Loads the effects' pictures through one name-keyed cache, which SetEffectPicture and
 * ClearEffectPictures fill and empty, and builds the effects on T_Objeto. The blinking copy
 * mirrors its parent each step and runs its fades from two timers: Alarm_1 for each fade and
 * Alarm_2 for the whole sequence. The disc's Flash creates such copies over itself. The match
 * light pairs a lifetime timer with a Quiet animation of the same length whose keyframes do the
 * growing and turning.
 */
#include "render/effects.h"

#include <map>

#include "core/projection.h"
#include "core/random.h"
#include "core/timer.h"
#include "platform/clock.h"

Hook<int()> CurrentLevelSpeedup("effects: the running level's speed-up", [] { return 1; });

namespace {

std::map<std::string, platform::ImagePtr>& EffectPictures() {
  static std::map<std::string, platform::ImagePtr> pictures;
  return pictures;
}

// SpriteLoad of a game picture, read from the game folder the first time
// only: match lights come by the dozen during a build, and reading and
// decoding the file for each would cost more than the whole light.
void LoadPicture(T_Objeto& o, const std::string& name) {
  auto& pictures = EffectPictures();
  auto it = pictures.find(name);
  // An entry holding a null image counts as absent, and the file is read again.
  if (it != pictures.end() && it->second) {
    o.SpriteChange(it->second);
    o.ImagePath = name;
    return;
  }
  o.SpriteLoad(name);
  // Caches the image SpriteLoad just set, so the next light of the same name takes the branch
  // above.
  pictures[name] = o.My_Imagen;
}

}  // namespace

void SetEffectPicture(const std::string& name, platform::ImagePtr image) {
  EffectPictures()[name] = std::move(image);
}

void ClearEffectPictures() {
  EffectPictures().clear();
}

// ---------------------------------------------------------------------------
// T_DummyImageCopy_forFX

std::shared_ptr<T_DummyImageCopy_forFX> T_DummyImageCopy_forFX::createme(const ObjetoPtr& parent) {
  auto c = std::make_shared<T_DummyImageCopy_forFX>();
  // Without a parent the copy has no image, so it stays invisible and only runs its timers.
  if (parent) {
    c->X = parent->X;
    c->y = parent->y;
    c->My_Imagen = parent->My_Imagen;
    c->My_Frame = parent->My_Frame;
  }
  c->Myparent = parent;
  // Drawing an image that is not there is never attempted.
  c->HasAppearance = c->My_Imagen ? 1 : 0;
  ObjectList.AddLast(c);
  c->StoreOldProperties();
  return c;
}

void T_DummyImageCopy_forFX::SetAlphaBlinkSequence(int n, int totalMs, unsigned char deleteOnEnd) {
  DropAlarms();
  // Each fade lasts totalMs / n in whole milliseconds: 12 fades in 3000 ms give 250 ms each.
  if (n >= 1) Alarm_1 = T_Timer::CreateMe(totalMs / n, 1);
  Alarm_2 = T_Timer::CreateMe(totalMs, 1);
  FXAlphablinkON = 1;
  FXDeleteOnEnd = deleteOnEnd;
  CantidadBlinks = n < 0 ? 0 : n;
}

float T_DummyImageCopy_forFX::Mthd_TimeParameter(const T_Timer& timer) {
  if (timer.Frequency <= 0) return 1.0f;
  // Not capped at 1: 260 ms into a 250 ms period gives 1.04, the overshoot used below.
  return static_cast<float>(platform::MilliSecs() - timer.ActivationTime) /
         static_cast<float>(timer.Frequency);
}

void T_DummyImageCopy_forFX::Updatealphablink() {
  if (FXAlphablinkON != 1) return;
  if (Alarm_1) {
    // cambioDeVars starts at 1, so the first step picks the direction from the current alpha; an
    // alpha strictly between 0 and 1 leaves the previous endpoints in place.
    if (cambioDeVars == 1) {
      cambioDeVars = 0;
      // The fade ends slightly past 0 or 1 (its last step comes after the
      // period ran out); that overshoot is what turns the next fade around.
      if (AlphaTransp >= 1.0f) {
        alfa_comienzo = 1.0f;
        alfa_Final = 0.0f;
      } else if (AlphaTransp <= 0.0f) {
        alfa_comienzo = 0.0f;
        alfa_Final = 1.0f;
      }
    }
    const float t = Mthd_TimeParameter(*Alarm_1);
    NewAlpha(alfa_comienzo + t * (alfa_Final - alfa_comienzo));
    if (Alarm_1->HasTicked()) {
      // The next period counts from this step, not from the missed deadline, and the next step
      // reverses the fade.
      Alarm_1->ActivationTime = platform::MilliSecs();
      cambioDeVars = 1;
    }
  }
  if (Alarm_2 && Alarm_2->HasTicked()) {
    FXAlphablinkON = 0;
    // The end timer cuts the last fade short; the count decides how it ends.
    NewAlpha(CantidadBlinks % 2 == 0 ? 1.0f : 0.0f);
    DropAlarms();
    if (FXDeleteOnEnd == 1) DeleteMe();
  }
}

void T_DummyImageCopy_forFX::Update_Me() {
  StoreOldProperties();
  // Once the parent is gone, the copy keeps its last image and place and goes on blinking.
  if (auto parent = Myparent.lock()) {
    X = parent->X;
    y = parent->y;
    My_Imagen = parent->My_Imagen;
    My_Frame = parent->My_Frame;
    HasAppearance = My_Imagen ? 1 : 0;
  }
  // The copy may remove itself below; keep it alive to the end of this call.
  auto self = shared_from_this();
  Updatealphablink();
}

void T_DummyImageCopy_forFX::DeleteMe() {
  DropAlarms();
  FXAlphablinkON = 0;
  T_Objeto::DeleteMe();
}

void T_DummyImageCopy_forFX::DropAlarms() {
  if (Alarm_1) TimerList.Remove(Alarm_1);
  if (Alarm_2) TimerList.Remove(Alarm_2);
  Alarm_1.reset();
  Alarm_2.reset();
}

// ---------------------------------------------------------------------------
// T_Image_Whitecirclesmall1

std::shared_ptr<T_Image_Whitecirclesmall1> T_Image_Whitecirclesmall1::createme(
    const T_Objeto& icon) {
  auto d = std::make_shared<T_Image_Whitecirclesmall1>();
  LoadPicture(*d, "haterankicon1-wh.png");
  d->C_red = icon.C_red;
  d->C_Green = icon.C_Green;
  d->C_Blue = icon.C_Blue;
  d->X = icon.X;
  d->y = icon.y;
  d->HasAppearance = 1;
  d->SetOnCreationProps(d->X, d->y, d);
  d->StoreOldProperties();
  return d;
}

std::shared_ptr<T_DummyImageCopy_forFX> T_Image_Whitecirclesmall1::Flash(int duration) {
  // The copy follows this disc by a weak reference; assigning here drops the disc's hold on any
  // earlier copy, which stays in ObjectList until its own end.
  MydummyImage = T_DummyImageCopy_forFX::createme(shared_from_this());
  MydummyImage->SetupColors(255, 255, 255);
  // 12 fades make six out-and-in flashes; the count is even, so the copy would end opaque, but
  // deleteOnEnd 1 removes it.
  MydummyImage->SetAlphaBlinkSequence(12, duration, 1);
  return MydummyImage;
}

void T_Image_Whitecirclesmall1::DeleteMe() {
  if (MydummyImage) MydummyImage->DeleteMe();
  T_Objeto::DeleteMe();
}

// ---------------------------------------------------------------------------
// T_Fx_Matchlight1

std::shared_ptr<T_Fx_Matchlight1> T_Fx_Matchlight1::CreateMe(float x, float y, int duration) {
  return CreateMe(x, y, duration, CurrentLevelSpeedup ? CurrentLevelSpeedup() : 1);
}

std::shared_ptr<T_Fx_Matchlight1> T_Fx_Matchlight1::CreateMe(float x, float y, int duration,
                                                             int speedup) {
  // Integer division: 900 ms at speed-up 3 gives a life of 300 ms, and a speed-up of 0 or below
  // divides by 1.
  const int d = duration / (speedup < 1 ? 1 : speedup);
  auto m = std::make_shared<T_Fx_Matchlight1>();
  LoadPicture(*m, "matchlight1.png");
  // Timer and animation share d, so the keyframes reach 100 percent about when the timer removes
  // the light.
  m->MyTimer = T_Timer::CreateMe(d, 1);
  m->X = x;
  m->y = y;
  m->NewEscala(0.6f);
  m->NewAngulo(static_cast<float>(Rand(0, 360)));
  m->animaciones->NewAnimation("Quiet", static_cast<int>(x), static_cast<int>(y), 0, 0, d, "");
  // Angulo already holds the random start here, so the target is a half turn from it; the scale
  // then runs from 0.6 to 1.7 by 50 percent, to 1.2 by 80 and back to 0.6.
  m->animaciones->LastAnimation("")->SetRotationTrails(m->Angulo + 180.0f, 100.0f, "");
  m->animaciones->LastAnimation("")->SetScaletrails(1.7f, 50.0f, "biasout");
  m->animaciones->LastAnimation("")->SetScaletrails(1.2f, 80.0f, "biasout");
  m->animaciones->LastAnimation("")->SetScaletrails(0.6f, 100.0f, "biasin");
  m->HasAppearance = 1;
  m->SetOnCreationProps(x, y, m);
  m->NewAlpha(0.9f);
  m->NewBlendmode(platform::kBlendLight);
  m->StoreOldProperties();
  return m;
}

void T_Fx_Matchlight1::Update_Me() {
  animaciones->Update();
  if (MyTimer && MyTimer->HasTicked()) {
    auto self = shared_from_this();
    DeleteMe();
  }
}

void T_Fx_Matchlight1::DeleteMe() {
  if (MyTimer) TimerList.Remove(MyTimer);
  animaciones->ClearAnims();
  T_Objeto::DeleteMe();
}

// ---------------------------------------------------------------------------
// T_Fondo_Grafico

std::shared_ptr<T_Fondo_Grafico> T_Fondo_Grafico::createme() {
  auto f = std::make_shared<T_Fondo_Grafico>();
  f->SetOnCreationProps(static_cast<float>(kLogicalWidth / 2),
                        static_cast<float>(kLogicalHeight / 2), f);
  LoadPicture(*f, "fondopapel-4.png");
  return f;
}
