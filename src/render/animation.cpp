/*
 * Runs sprite animations. Each T_SpriteAnimation turns the time since its timer was activated into
 * a Parameter from 0 to 1 and eases it with BiasType. Its kind then maps that Parameter to a
 * position written to the object: a straight line for AtoB, a cubic curve for AtoBezier, and no
 * movement for Quiet. Scale, rotation and alpha keyframe trails follow the same Parameter.
 * T_AnimationManager queues animations for one object, runs the current one after its optional
 * delay, and activates the next one's timer when the current one finishes. ClearMe takes an
 * animation's timers out of TimerList.
 */
#include "render/animation.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/timer.h"
#include "platform/clock.h"
#include "platform/graphics.h"

namespace {

// Adds a keyframe in the first free slot (a position of 0 marks a free slot).
// Position, value and easing share the slot, so a value of exactly 0 never
// makes them drift apart.
template <size_t N>
bool AddKeyframe(std::array<float, N>& positions, std::array<float, N>& values,
                 std::array<std::string, N>& biases, float value, float pos,
                 const std::string& bias, const char* kind) {
  // Written as a negated test so that a NaN position is refused too; 0 is refused because it marks
  // a free slot.
  if (!(pos > 0.0f && pos <= 100.0f)) {
    std::printf("animation: %s keyframe at %g%% ignored (position outside 0..100)\n", kind,
                static_cast<double>(pos));
    return false;
  }
  // Keyframes keep the order they were added in; nothing sorts them by position.
  for (size_t i = 0; i < N; ++i) {
    if (positions[i] == 0.0f) {
      positions[i] = pos;
      values[i] = value;
      biases[i] = bias;
      return true;
    }
  }
  std::printf("animation: %s keyframe at %g%% ignored (all %zu slots taken)\n", kind,
              static_cast<double>(pos), N);
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// T_SpriteAnimation

unsigned char T_SpriteAnimation::DelayTimerHasTicked() {
  if (!DelayTimer) return 1;
  if (!DelayTimer->HasTicked()) return 0;
  // Once the delay has ticked, the delay timer is dropped and the main timer is activated, so
  // elapsed time counts from the end of the delay.
  TimerList.Remove(DelayTimer);
  DelayTimer.reset();
  MyTimer->Activate();
  return 1;
}

SpriteAnimationPtr T_SpriteAnimation::CreateMe(T_Objeto* obj, const std::string& type, int xOrigen,
                                               int yOrigen, int xDestino, int yDestino,
                                               int duration, int p1x, int p1y, int p2x, int p2y,
                                               unsigned char trace, int delay,
                                               unsigned char continual) {
  SpriteAnimationPtr a;
  if (type == "AtoB") {
    a = std::make_shared<T_Animation_AtoB>();
  } else if (type == "AtoBezier") {
    auto b = std::make_shared<T_Animation_AtoBezier>();
    b->p1x = static_cast<float>(p1x);
    b->p1y = static_cast<float>(p1y);
    b->p2x = static_cast<float>(p2x);
    b->p2y = static_cast<float>(p2y);
    b->Trace = trace;
    a = b;
  } else {
    if (type != "Quiet") {
      std::printf("animation: unknown kind \"%s\", played as \"Quiet\"\n", type.c_str());
    }
    a = std::make_shared<T_Animation_Quiet>();
  }
  // An unknown kind is recorded as "Quiet", matching the object made above.
  a->MyType = (type == "AtoB" || type == "AtoBezier") ? type : "Quiet";
  a->ContinualCoords = continual;
  a->xDestino = static_cast<float>(xDestino);
  a->yDestino = static_cast<float>(yDestino);
  a->myObjeto = obj;
  a->durationtime = duration;
  a->MyTimer = T_Timer::CreateMe(duration, 1);
  // X and y start at the object's position, while the origin the kinds use comes from the
  // arguments.
  if (obj) {
    a->X = obj->X;
    a->y = obj->y;
  }
  a->xOrigen = static_cast<float>(xOrigen);
  a->yOrigen = static_cast<float>(yOrigen);
  a->DelayTime = delay;
  if (delay != 0) a->DelayTimer = T_Timer::CreateMe(delay, 1);
  return a;
}

void T_SpriteAnimation::Update_Me() {
  if (!myObjeto) return;
  myObjeto->X = X;
  myObjeto->y = y;
}

void T_SpriteAnimation::IFcontinualCoords(const T_SpriteAnimation* prev) {
  // Continues only when continual is 1: the animation starts at the previous one's destination.
  // For example, a previous move to (300, 200) makes this one start from (300, 200), whatever
  // origin it was given.
  if (ContinualCoords != 1 || !prev) return;
  xOrigen = prev->xDestino;
  yOrigen = prev->yDestino;
  X = prev->xDestino;
  y = prev->yDestino;
}

void T_SpriteAnimation::ClearMe() {
  if (MyTimer) TimerList.Remove(MyTimer);
  if (DelayTimer) TimerList.Remove(DelayTimer);
}

void T_SpriteAnimation::LimitParameter() {
  if (Parameter >= 1.0f) {
    Parameter = 1.0f;
  } else if (!(Parameter > 0.0f)) {  // also catches NaN
    Parameter = 0.0f;
  }
}

// The ends stay exact (0 and 1), so an eased animation still finishes on the
// step its time runs out.
void T_SpriteAnimation::BiasIn(float& p) const {
  // With BiasAmount 2, p = 0.5 becomes 0.25, giving a slow start.
  if (p <= 0.0f || p >= 1.0f) return;
  p = std::pow(p, BiasAmount);
}

void T_SpriteAnimation::BiasOut(float& p) const {
  // With BiasAmount 2, p = 0.5 becomes 1 − 0.25 = 0.75, giving a slow finish.
  if (p <= 0.0f || p >= 1.0f) return;
  // 1 − |(p − 1)^k|, written so that a fractional k stays defined.
  p = 1.0f - std::pow(1.0f - p, BiasAmount);
}

void T_SpriteAnimation::BiasBoth(float& p) {
  if (p <= 0.0f || p >= 1.0f) return;
  // A cosine ease that ignores BiasAmount: p = 0.25 gives about 0.146, and p = 0.5 stays 0.5.
  p = static_cast<float>((1.0 - std::cos(std::numbers::pi * static_cast<double>(p))) / 2.0);
}

void T_SpriteAnimation::DoBias(float& p, std::string_view type) const {
  // Any other text, including an empty one, leaves p as it is.
  if (type == "biasin") {
    BiasIn(p);
  } else if (type == "biasout") {
    BiasOut(p);
  } else if (type == "biasboth") {
    BiasBoth(p);
  }
}

void T_SpriteAnimation::CheckTrailTrigger(std::span<const float> positions, int& index,
                                          unsigned char& finished) const {
  const size_t i = static_cast<size_t>(index);
  // An index past the array, or one on a free slot, means the trail has no more keyframes.
  if (i >= positions.size() || positions[i] == 0.0f) {
    finished = 1;
    return;
  }
  // The test is strictly past the keyframe. With positions 50 and 100, Parameter 0.6 moves the
  // index to 1. A keyframe at 100 is never passed, so the trail stays on it and ends at its value.
  if (Parameter * 100.0f > positions[i]) {
    if (i + 1 < positions.size() && positions[i + 1] != 0.0f) {
      ++index;
    } else {
      finished = 1;
    }
  }
}

float T_SpriteAnimation::CalcTrialSP(std::span<const float> positions, int index) const {
  const float pos = positions[static_cast<size_t>(index)];
  const float prev = index == 0 ? 0.0f : positions[static_cast<size_t>(index) - 1];
  // Two keyframes at one position (or added out of order) jump straight to
  // the later value instead of dividing by zero.
  if (pos <= prev) return 1.0f;
  // Progress inside the segment from the previous keyframe (0 for the first) to this one. Previous
  // 50, this 100 and Parameter 0.75 give (75 − 50) / 50 = 0.5.
  const float t = (Parameter * 100.0f - prev) / (pos - prev);
  if (t > 1.0f) return 1.0f;
  if (t < 0.0f) return 0.0f;
  return t;
}

void T_SpriteAnimation::CalcTrailProperty(float& value, float origin,
                                          std::span<const float> positions,
                                          std::span<const float> values,
                                          std::span<const std::string> biases, int index) const {
  float t = CalcTrialSP(positions, index);
  DoBias(t, biases[static_cast<size_t>(index)]);
  // The first segment starts from the origin taken when keyframes were added. For example, origin
  // 1, target 2 and t 0.5 give 1.5.
  const float from = index == 0 ? origin : values[static_cast<size_t>(index) - 1];
  value = from + (values[static_cast<size_t>(index)] - from) * t;
}

bool T_SpriteAnimation::SetScaletrails(float value, float pos, const std::string& bias) {
  if (!AddKeyframe(Arr_trailpositions, Arr_trailposScale, Arr_trailBiases, value, pos, bias,
                   "scale")) {
    return false;
  }
  ScalingFinished = 0;
  // Each accepted keyframe re-reads the origin from the object's current scale, or 1 without an
  // object. The trail index is not reset.
  EscalaOrigen = myObjeto ? myObjeto->Escala : 1.0f;
  return true;
}

bool T_SpriteAnimation::SetRotationTrails(float value, float pos, const std::string& bias) {
  if (!AddKeyframe(Arr_trailpositionsRotations, Arr_trailposRotations, Arr_trailBiasesRotations,
                   value, pos, bias, "rotation")) {
    return false;
  }
  RotationsFinished = 0;
  RotationOrigen = myObjeto ? myObjeto->Angulo : 0.0f;
  return true;
}

bool T_SpriteAnimation::SetAlphaBlinkTrails(float value, float pos, const std::string& bias) {
  if (!AddKeyframe(Arr_trailpositionsAlphablink, Arr_trailposAlphablink, Arr_trailBiasesAlphablink,
                   value, pos, bias, "alpha")) {
    return false;
  }
  AlphablinkFinished = 0;
  AlphablinkOrigen = myObjeto ? myObjeto->AlphaTransp : 1.0f;
  return true;
}

void T_SpriteAnimation::UpdateScaling() {
  if (ScalingFinished) return;
  // With no keyframe in the current slot, the trail is marked done without touching the object.
  if (Arr_trailpositions[static_cast<size_t>(Index_TrailPosition)] == 0.0f) {
    ScalingFinished = 1;
    return;
  }
  CalcTrailProperty(scale, EscalaOrigen, Arr_trailpositions, Arr_trailposScale, Arr_trailBiases,
                    Index_TrailPosition);
  CheckTrailTrigger(Arr_trailpositions, Index_TrailPosition, ScalingFinished);
  // Written directly, so the change is blended between steps.
  if (myObjeto) myObjeto->Escala = scale;
}

void T_SpriteAnimation::UpdateRotations() {
  if (RotationsFinished) return;
  if (Arr_trailpositionsRotations[static_cast<size_t>(Index_TrailRotations)] == 0.0f) {
    RotationsFinished = 1;
    return;
  }
  CalcTrailProperty(Rotation, RotationOrigen, Arr_trailpositionsRotations, Arr_trailposRotations,
                    Arr_trailBiasesRotations, Index_TrailRotations);
  CheckTrailTrigger(Arr_trailpositionsRotations, Index_TrailRotations, RotationsFinished);
  if (myObjeto) myObjeto->NewAngulo(Rotation);
}

void T_SpriteAnimation::UpdateAlphaBlink() {
  if (AlphablinkFinished) return;
  if (Arr_trailpositionsAlphablink[static_cast<size_t>(Index_TrailAlphablink)] == 0.0f) {
    AlphablinkFinished = 1;
    return;
  }
  CalcTrailProperty(alpha, AlphablinkOrigen, Arr_trailpositionsAlphablink, Arr_trailposAlphablink,
                    Arr_trailBiasesAlphablink, Index_TrailAlphablink);
  CheckTrailTrigger(Arr_trailpositionsAlphablink, Index_TrailAlphablink, AlphablinkFinished);
  if (myObjeto) myObjeto->NewAlpha(alpha);
}

void T_SpriteAnimation::SetBlinkSequence(int n, const std::string& bias) {
  for (int k = 1; k <= n; ++k) {
    const float pos = 100.0f * static_cast<float>(k) / static_cast<float>(n);
    // 0 would read as a free slot, so "transparent" is a hair above it.
    const float value = (k % 2 == 1) ? 0.0001f : 1.0f;
    // n = 4 gives near-transparent at 25 %, opaque at 50 %, near-transparent at 75 % and opaque at
    // 100 %. n ≤ 0 adds nothing, and the loop stops at the first refused keyframe, keeping the
    // earlier ones.
    if (!SetAlphaBlinkTrails(value, pos, bias)) break;
  }
}

void T_SpriteAnimation::UpdateProgress() {
  // A zero or negative duration jumps straight to the end, which also avoids a division by zero.
  if (durationtime <= 0) {
    Parameter = 1.0f;
  } else {
    const int elapsed = platform::MilliSecs() - MyTimer->ActivationTime;
    // A duration of 1000 ms with 250 ms elapsed gives 0.25, which "biasin" with BiasAmount 2 turns
    // into 0.0625.
    Parameter = static_cast<float>(elapsed) / static_cast<float>(durationtime);
  }
  LimitParameter();
  // Clamped before easing so the bias functions see 0..1, and clamped again after it.
  DoBias(Parameter, BiasType);
  LimitParameter();
}

void T_SpriteAnimation::UpdateKeyframes() {
  // Keyframe trails are timed by the already eased Parameter, so BiasType shifts them too.
  UpdateScaling();
  UpdateRotations();
  UpdateAlphaBlink();
}

void T_SpriteAnimation::CheckFinished() {
  // Exact equality holds because LimitParameter writes exactly 1 and every bias leaves 1
  // unchanged.
  if (Parameter == 1.0f) iFinished = 1;
}

// ---------------------------------------------------------------------------
// The three kinds

void T_Animation_AtoB::Update_Me() {
  UpdateProgress();
  // Ends are cut to whole numbers toward zero before interpolating, so 10.7 moves as 10.
  const float xo = static_cast<float>(static_cast<int>(xOrigen));
  const float yo = static_cast<float>(static_cast<int>(yOrigen));
  const float xd = static_cast<float>(static_cast<int>(xDestino));
  const float yd = static_cast<float>(static_cast<int>(yDestino));
  X = xo + Parameter * (xd - xo);
  y = yo + Parameter * (yd - yo);
  T_SpriteAnimation::Update_Me();
  UpdateKeyframes();
  CheckFinished();
  // Also ends, on its first step and before its time runs out, an animation whose truncated origin
  // and destination are equal.
  if (X == xd && y == yd) iFinished = 1;
}

void T_Animation_AtoBezier::Update_Me() {
  UpdateProgress();
  const float p = Parameter;
  const float u = 1.0f - p;
  const float uu = u * u;
  const float pp = p * p;
  // Cubic Bézier: p = 0 gives the origin and p = 1 the destination, while p1 and p2 only shape the
  // path between them.
  X = xOrigen * uu * u + 3.0f * p1x * uu * p + 3.0f * p2x * u * pp + xDestino * pp * p;
  y = yOrigen * uu * u + 3.0f * p1y * uu * p + 3.0f * p2y * u * pp + yDestino * pp * p;
  T_SpriteAnimation::Update_Me();
  UpdateKeyframes();
  CheckFinished();
  if (Trace == 1) DrawTrace();
}

void T_Animation_AtoBezier::DrawTrace() {
  namespace gfx = platform::gfx;
  gfx::SetAlpha(1.0f);
  gfx::SetBlend(platform::kBlendAlpha);
  gfx::SetColor(0, 100, 255);
  // Blue lines join each end to its control point; 51 one-pixel grey dots then follow the curve.
  gfx::DrawLine(xOrigen, yOrigen, p1x, p1y);
  gfx::DrawLine(xDestino, yDestino, p2x, p2y);
  gfx::SetColor(200, 200, 200);
  // t = 0, 0.02, … 1, counted in whole steps so the last point is never lost
  // to rounding.
  for (int i = 0; i <= 50; ++i) {
    T = static_cast<float>(i) / 50.0f;
    const float u = 1.0f - T;
    Xt = xOrigen * u * u * u + 3.0f * p1x * u * u * T + 3.0f * p2x * u * T * T +
         xDestino * T * T * T;
    Yt = yOrigen * u * u * u + 3.0f * p1y * u * u * T + 3.0f * p2y * u * T * T +
         yDestino * T * T * T;
    gfx::DrawRect(Xt, Yt, 1.0f, 1.0f);
  }
  gfx::SetColor(255, 255, 255);
}

void T_Animation_Quiet::Update_Me() {
  // Moves nothing; only the timer and the keyframe trails run.
  UpdateProgress();
  UpdateKeyframes();
  CheckFinished();
}

void T_Animation_Quiet::IFcontinualCoords(const T_SpriteAnimation* prev) {
  if (ContinualCoords != 1 || !prev) return;
  T_SpriteAnimation::IFcontinualCoords(prev);
  // The destination is carried over too, so a continual animation after this one starts from the
  // same point.
  xDestino = prev->xDestino;
  yDestino = prev->yDestino;
}

// ---------------------------------------------------------------------------
// T_AnimationManager

std::unique_ptr<T_AnimationManager> T_AnimationManager::createMe(T_Objeto* obj) {
  auto m = std::make_unique<T_AnimationManager>();
  m->ManagedObject = obj;
  m->AnimationList.reserve(4);
  return m;
}

SpriteAnimationPtr T_AnimationManager::NewAnimation(const std::string& type, int xOrigen,
                                                    int yOrigen, int xDestino, int yDestino,
                                                    int duration, const std::string& bias, int p1x,
                                                    int p1y, int p2x, int p2y, unsigned char trace,
                                                    int delay, unsigned char continual) {
  SpriteAnimationPtr a =
      T_SpriteAnimation::CreateMe(ManagedObject, type, xOrigen, yOrigen, xDestino, yDestino,
                                  duration, p1x, p1y, p2x, p2y, trace, delay, continual);
  a->BiasType = bias;
  // An empty or cleared queue makes the new animation both first and current. Otherwise it is
  // appended and may start where the last one ends.
  if (IsEmpty == 0 && !AnimationList.empty()) {
    a->IFcontinualCoords(AnimationList.back().get());
    AnimationList.push_back(a);
  } else {
    AnimationList.clear();
    AnimationList.push_back(a);
    FirstAnimation = a;
    ActualAnimation = a;
    actual_ = 0;
  }
  IsEmpty = 0;
  LastAnimationAdded = a;
  return a;
}

void T_AnimationManager::NextAnimation() {
  if (IsEmpty || AnimationList.empty()) return;
  // A finished animation's timers are no longer read; take them out of
  // TimerList so a long-lived object does not make the list grow.
  if (ActualAnimation) ActualAnimation->ClearMe();
  // When the last animation finishes, the queue is emptied and IsEmpty is set.
  if (actual_ + 1 >= AnimationList.size()) {
    AnimationList.clear();
    FirstAnimation.reset();
    ActualAnimation.reset();
    actual_ = 0;
    IsEmpty = 1;
    return;
  }
  ++actual_;
  ActualAnimation = AnimationList[actual_];
  // Activated now, so the next animation's elapsed time starts from this step.
  ActualAnimation->MyTimer->Activate();
}

void T_AnimationManager::Update() {
  if (IsEmpty || !ActualAnimation) return;
  // While the delay runs, the animation does not move at all.
  if (!ActualAnimation->DelayTimerHasTicked()) return;
  ActualAnimation->Update_Me();
  if (ActualAnimation->Finished()) NextAnimation();
}

SpriteAnimationPtr T_AnimationManager::AnimationAtIndex(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= AnimationList.size()) return nullptr;
  return AnimationList[static_cast<size_t>(i)];
}

// The name is ignored; the last queued animation is returned, or null if the queue is empty.
SpriteAnimationPtr T_AnimationManager::LastAnimation(const std::string& /*name*/) const {
  if (AnimationList.empty()) return nullptr;
  return AnimationList.back();
}

void T_AnimationManager::DelAnim(const SpriteAnimationPtr& a) {
  for (size_t i = 0; i < AnimationList.size(); ++i) {
    // Compared by pointer: only the first match is removed, and an animation not in the list
    // changes nothing.
    if (AnimationList[i] != a) continue;
    a->ClearMe();
    const bool was_actual = !IsEmpty && i == actual_;
    AnimationList.erase(AnimationList.begin() + static_cast<std::ptrdiff_t>(i));
    if (AnimationList.empty()) {
      FirstAnimation.reset();
      ActualAnimation.reset();
      actual_ = 0;
      IsEmpty = 1;
      return;
    }
    // Keeps actual_ on the same animation when an earlier one is removed. With [A, B, C] and C
    // current, deleting A leaves actual_ at 1, which is still C.
    if (i < actual_) --actual_;
    if (i == 0) FirstAnimation = AnimationList.front();
    // The animation that slides into the removed current index gets its timer activated; if the
    // current one was also the last, the whole queue is cleared instead.
    if (was_actual) {
      // The animation after the removed one takes its turn now.
      if (actual_ >= AnimationList.size()) {
        ClearAnims();
        return;
      }
      ActualAnimation = AnimationList[actual_];
      ActualAnimation->MyTimer->Activate();
    }
    return;
  }
}

void T_AnimationManager::ClearAnims() {
  // Each animation's timers leave TimerList before the list is dropped.
  for (const auto& a : AnimationList) a->ClearMe();
  AnimationList.clear();
  FirstAnimation.reset();
  ActualAnimation.reset();
  actual_ = 0;
  IsEmpty = 1;
}
