// Time-based sprite animations and the manager that plays them in a chain.
//
// An animation moves its object from an origin to a destination (straight,
// along a cubic Bézier curve, or not at all) with an easing curve applied to
// its progress, and drives the object's scale, rotation and alpha through
// keyframes placed at percentages of that progress. Progress is read from the
// millisecond clock, so an animation runs at the same speed at any frame rate;
// its effect on the object is applied once per fixed step, from the object's
// own Update_Me.
//
// Ownership: a drawable owns its manager (T_ObjetoAnimado::animaciones); the
// manager and its animations point back at the object with a plain pointer,
// so an animation must not be updated after its object is gone.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/object.h"

class T_Timer;

class T_SpriteAnimation {
 public:
  static constexpr int kScaleSlots = 10;
  static constexpr int kRotationSlots = 10;
  static constexpr int kAlphaSlots = 50;

  virtual ~T_SpriteAnimation() = default;

  std::string MyType;
  int durationtime = 1000;
  int DelayTime = 0;
  float X = 0.0f;
  float y = 0.0f;
  float xOrigen = 0.0f;
  float yOrigen = 0.0f;
  float xDestino = 0.0f;
  float yDestino = 0.0f;
  float scaleDestino = 1.0f;  // kept for callers; the animation does not read it
  float scale = 1.0f;
  float EscalaOrigen = 0.0f;
  float RotationOrigen = 0.0f;
  float Rotation = 0.0f;
  float RotationDestino = 0.0f;  // kept for callers; the animation does not read it
  unsigned char easein = 0;
  unsigned char easeout = 0;
  T_Objeto* myObjeto = nullptr;
  std::shared_ptr<T_Timer> MyTimer;
  std::shared_ptr<T_Timer> DelayTimer;
  float Parameter = 0.0f;
  std::string BiasType;
  float BiasAmount = 3.0f;
  unsigned char iFinished = 0;
  unsigned char ContinualCoords = 0;

  float alpha = 0.0f;
  unsigned char AlphablinkFinished = 1;
  float AlphablinkOrigen = 0.0f;
  std::array<float, kAlphaSlots> Arr_trailposAlphablink{};
  std::array<std::string, kAlphaSlots> Arr_trailBiasesAlphablink;
  std::array<float, kAlphaSlots> Arr_trailpositionsAlphablink{};
  int Index_TrailAlphablink = 0;

  std::array<float, kScaleSlots> Arr_trailpositions{};
  std::array<float, kScaleSlots> Arr_trailposScale{};
  std::array<std::string, kScaleSlots> Arr_trailBiases;
  int Index_TrailPosition = 0;
  unsigned char ScalingFinished = 1;

  unsigned char RotationsFinished = 1;
  std::array<float, kRotationSlots> Arr_trailpositionsRotations{};
  std::array<float, kRotationSlots> Arr_trailposRotations{};
  std::array<std::string, kRotationSlots> Arr_trailBiasesRotations;
  int Index_TrailRotations = 0;

  int getX() const { return static_cast<int>(X); }
  int getY() const { return static_cast<int>(y); }
  float getMyScale() const { return scale; }

  // 1 when there is no pending delay. When the delay timer has ticked, drops
  // it, restarts MyTimer (progress counts from now) and answers 1.
  unsigned char DelayTimerHasTicked();

  // Creates an animation of `type` ("AtoB", "AtoBezier" or "Quiet") for obj,
  // starting now. The control points and `trace` matter for "AtoBezier" only.
  // An unknown type is reported on standard output and played as "Quiet".
  static std::shared_ptr<T_SpriteAnimation> CreateMe(T_Objeto* obj, const std::string& type,
                                                     int xOrigen, int yOrigen, int xDestino,
                                                     int yDestino, int duration, int p1x, int p1y,
                                                     int p2x, int p2y, unsigned char trace,
                                                     int delay, unsigned char continual);

  // One fixed step. The base only copies X and y into the object.
  virtual void Update_Me();

  // With ContinualCoords set, starts where `prev` ends.
  virtual void IFcontinualCoords(const T_SpriteAnimation* prev);
  // Takes this animation's timers out of TimerList.
  void ClearMe();
  unsigned char Finished() const { return iFinished; }
  void LimitParameter();

  void BiasIn(float& p) const;
  void BiasOut(float& p) const;
  static void BiasBoth(float& p);
  void DoBias(float& p, std::string_view type) const;

  unsigned char TrailPosition(float pos) const { return Parameter * 100.0f > pos ? 1 : 0; }

  void CheckTrailTrigger(std::span<const float> positions, int& index,
                         unsigned char& finished) const;
  float CalcTrialSP(std::span<const float> positions, int index) const;
  void CalcTrailProperty(float& value, float origin, std::span<const float> positions,
                         std::span<const float> values, std::span<const std::string> biases,
                         int index) const;

  // Add one keyframe: `value` reached at `pos` percent of the progress (0 <
  // pos <= 100), eased with `bias`. Keyframes are kept in the order added; a
  // keyframe beyond the capacity, or with a position outside (0, 100], is
  // ignored. Returns whether it was added.
  bool SetScaletrails(float value, float pos, const std::string& bias);
  bool SetRotationTrails(float value, float pos, const std::string& bias);
  bool SetAlphaBlinkTrails(float value, float pos, const std::string& bias);

  void UpdateScaling();
  void UpdateRotations();
  void UpdateAlphaBlink();

  // n alpha keyframes evenly spread over the animation, alternating nearly
  // transparent and opaque: the object fades out and in n times.
  void SetBlinkSequence(int n, const std::string& bias);

 protected:
  // Parameter from the clock, limited and eased.
  void UpdateProgress();
  void UpdateKeyframes();
  // The finish test shared by every kind (Parameter reached 1).
  void CheckFinished();
};

using SpriteAnimationPtr = std::shared_ptr<T_SpriteAnimation>;

class T_Animation_AtoB : public T_SpriteAnimation {
 public:
  void Update_Me() override;
};

class T_Animation_AtoBezier : public T_SpriteAnimation {
 public:
  float p1x = 0.0f;
  float p1y = 0.0f;
  float p2x = 0.0f;
  float p2y = 0.0f;
  unsigned char Trace = 0;
  float Xt = 0.0f;
  float Yt = 0.0f;
  float T = 0.0f;

  void Update_Me() override;
  // Draws the curve's construction: the two control arms and the curve's points.
  void DrawTrace();
};

class T_Animation_Quiet : public T_SpriteAnimation {
 public:
  void Update_Me() override;
  void IFcontinualCoords(const T_SpriteAnimation* prev) override;
};

// Plays a chain of animations on one object, one after the other.
class T_AnimationManager {
 public:
  std::vector<SpriteAnimationPtr> AnimationList;
  T_Objeto* ManagedObject = nullptr;
  SpriteAnimationPtr FirstAnimation;
  SpriteAnimationPtr ActualAnimation;
  SpriteAnimationPtr LastAnimationAdded;
  unsigned char IsEmpty = 1;

  static std::unique_ptr<T_AnimationManager> createMe(T_Objeto* obj);

  // Appends an animation to the chain (the first one starts playing at once)
  // and returns it, so the caller can add keyframes.
  SpriteAnimationPtr NewAnimation(const std::string& type, int xOrigen, int yOrigen, int xDestino,
                                  int yDestino, int duration, const std::string& bias = "",
                                  int p1x = 0, int p1y = 0, int p2x = 0, int p2y = 0,
                                  unsigned char trace = 0, int delay = 0,
                                  unsigned char continual = 0);
  // Moves on to the next animation of the chain, or empties the manager after
  // the last one.
  void NextAnimation();
  // One fixed step of the animation being played.
  void Update();
  // nullptr when out of range.
  SpriteAnimationPtr AnimationAtIndex(int i) const;
  // The last animation of the chain (nullptr when empty); the name is ignored.
  SpriteAnimationPtr LastAnimation(const std::string& name = "") const;
  void DelAnim(const SpriteAnimationPtr& a);
  // Drops the whole chain; the object keeps the values last written to it.
  void ClearAnims();

 private:
  size_t actual_ = 0;  // index of ActualAnimation in AnimationList
};

// A drawable that owns an animation manager and plays it in its Update_Me.
// Objects that animate derive from it (or hold a manager the same way and
// call animaciones->Update() from their own Update_Me).
class T_ObjetoAnimado : public T_Objeto {
 public:
  T_ObjetoAnimado() : animaciones(T_AnimationManager::createMe(this)) {}
  std::unique_ptr<T_AnimationManager> animaciones;
  void Update_Me() override { animaciones->Update(); }
};
