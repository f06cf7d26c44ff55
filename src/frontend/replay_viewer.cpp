#include "frontend/replay_viewer.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/fixed_step.h"
#include "app/game_loop.h"
#include "app/scenes.h"
#include "app/state_manager.h"
#include "core/random.h"
#include "frontend/replay_player.h"
#include "game/end_level.h"
#include "game/level_select.h"
#include "game/replay_recorder.h"
#include "locale/locale.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "profile/profile.h"

namespace gfx = platform::gfx;
namespace input = platform::input;

namespace {

// The bar lies in the bottom right-hand corner, where neither a level nor
// its end-of-level screen shows anything (the largest level's last face
// reaches x = 340).
constexpr float kBarLeft = 350, kBarTop = 571, kBarRight = 800, kBarBottom = 600;

long long NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string Clock(long long ms) {
  const long long s = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  return text;
}

TextBoxPtr Label(float x, const std::string& text) {
  // The font's line sits a little low in its box: raised to the bar's middle.
  TextBoxPtr t = T_TextB_VentanaButon::createme(x, (kBarTop + kBarBottom) / 2 - 3);
  t->MyTexto = text;
  t->Clearme();  // drawn by the bar, never by the game's list
  return t;
}

}  // namespace

T_ReplayViewer::T_ReplayViewer(Replay replay, std::function<void()> on_end)
    : replay_(std::move(replay)), on_end_(std::move(on_end)) {}

T_ReplayViewer::~T_ReplayViewer() {
  input::SetEventCapture(nullptr);
}

void T_ReplayViewer::Layout() {
  controls_.clear();
  time_text_ = Label(0, "");
  time_text_->MyAlignment = -1;
  time_text_->X = kBarLeft + 8;
  auto add = [this](float x, float w, const std::string& text, std::function<void()> action) {
    controls_.push_back(Control{x, w, std::move(action), Label(x + w / 2, text)});
  };
  add(452, 92, TLocale::getText("ReplayPause"), [this] { TogglePause(); });
  add(548, 42, "1\u00d7", [this] { SetSpeed(1); });
  add(592, 42, "4\u00d7", [this] { SetSpeed(4); });
  add(636, 48, "16\u00d7", [this] { SetSpeed(16); });
  add(688, 108, TLocale::getText("Close"), [this] { Close(); });
}

void T_ReplayViewer::Begin() {
  playback_ = std::make_unique<T_ReplayPlayback>(replay_);
  playback_->Start();
  // The bar's texts in the language the level was played in (Start set it).
  Layout();
  input::SetEventCapture([this](const input::Event& e) { OnEvent(e); });
  gfx::ShowSystemCursor(true);
  real_due_ = ScreenMicros();
}

void T_ReplayViewer::OnEvent(const input::Event& e) {
  switch (e.type) {
    case input::Event::Type::Move:
      pointer_x_ = e.x, pointer_y_ = e.y;
      break;
    case input::Event::Type::Button:
      if (e.code != 1 || !e.down || pointer_y_ < kBarTop || pointer_x_ < kBarLeft) break;
      for (const Control& c : controls_) {
        if (pointer_x_ >= c.x && pointer_x_ < c.x + c.w) c.action();
      }
      break;
    case input::Event::Type::Key:
      if (!e.down) break;
      if (e.code == static_cast<int>(input::Key::Space)) TogglePause();
      if (e.code == static_cast<int>(input::Key::Num1)) SetSpeed(1);
      if (e.code == static_cast<int>(input::Key::Num2)) SetSpeed(4);
      if (e.code == static_cast<int>(input::Key::Num3)) SetSpeed(16);
      if (e.code == static_cast<int>(input::Key::Escape)) Close();
      break;
    default:
      break;
  }
}

long long T_ReplayViewer::ScreenMicros() const {
  return outer_time_ ? outer_micros_ : NowMicros();
}

void T_ReplayViewer::OuterDriverTime(int ms) {
  outer_time_ = true;
  outer_micros_ += static_cast<long long>(ms) * 1000;
}

int T_ReplayViewer::GameMillisAhead(std::size_t ahead) const {
  // A recorded frame's own; after the recording a sixtieth of a second, as
  // the end-of-level screen goes on.
  const std::size_t frame = playback_->FramesPlayed() + ahead;
  const auto& frames = playback_->Recorded().frames;
  return frame < frames.size() ? frames[frame].clock_advance : 16;
}

long long T_ReplayViewer::ScreenMicrosAhead(std::size_t ahead) const {
  return static_cast<long long>(GameMillisAhead(ahead)) * 1000 / speed_;
}

void T_ReplayViewer::PlayUndrawn() {
  shown_ms_ += GameMillisAhead(0);
  if (!playback_->Finished()) {
    playback_->PlayFrame();
  } else {
    platform::AdvanceClock(GameMillisAhead(0));
    RunFrame(false);
  }
}

void T_ReplayViewer::BeginDrawn() {
  shown_ms_ += GameMillisAhead(0);
  if (!playback_->Finished()) {
    begun_ = playback_->BeginFrame();
  } else {
    platform::AdvanceClock(GameMillisAhead(0));
  }
}

bool T_ReplayViewer::BeforeFrame() {
  if (closing_) return false;
  if (!started_) {
    started_ = true;
    Begin();
    return true;
  }
  if (unattended_) {
    // Nobody watches: one recorded frame a frame, as fast as the machine
    // allows.
    if (!paused_) BeginDrawn();
    return true;
  }
  if (paused_) {
    if (!outer_time_) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    real_due_ = ScreenMicros();  // played on from here, with nothing to catch up
    return true;
  }
  // Shown at the chosen speed: a recorded frame is due once its share of the
  // watcher's time has passed since the one before. A person's window waits
  // for it; in a driven run a frame with none due shows the same moment.
  long long now = ScreenMicros();
  if (!outer_time_ && real_due_ + ScreenMicrosAhead(0) > now) {
    std::this_thread::sleep_for(std::chrono::microseconds(real_due_ + ScreenMicrosAhead(0) - now));
    now = ScreenMicros();
  }
  // A machine that cannot keep up is not made to catch up.
  if (now - real_due_ > 250000) real_due_ = now - 250000;
  if (real_due_ + ScreenMicrosAhead(0) > now) return true;
  // Every frame whose time has come is played: the last in this frame, which
  // is drawn, the ones before it without drawing (4x and 16x play several
  // recorded frames in one shown).
  for (;;) {
    real_due_ += ScreenMicrosAhead(0);
    if (real_due_ + ScreenMicrosAhead(1) > now) {
      BeginDrawn();
      return true;
    }
    PlayUndrawn();
    // What the watcher did at the bar comes in with each frame.
    if (closing_ || paused_) return true;
  }
}

int T_ReplayViewer::NextFrameMillis() {
  if (begun_) {
    playback_->EndFrame();
    begun_ = false;
  }
  ++frame_;
  if (playback_ && playback_->Finished() && finished_frame_ < 0) finished_frame_ = frame_;
  return 0;
}

std::string T_ReplayViewer::TimeShown() const {
  const long long total = playback_ ? playback_->Recorded().GameMillis() : 0;
  return Clock(std::min(shown_ms_, total)) + " / " + Clock(total);
}

// Headless: the bar playing, paused, and the end-of-level screen at the end.
void T_ReplayViewer::Photograph() {
  std::string error;
  auto shot = [&](const char* name) {
    if (!shots_dir_.empty() && !SaveScreenshot(shots_dir_, name, error)) error_ = error;
  };
  if (frame_ == 240) shot("replay-playing");
  if (frame_ == 300) TogglePause();
  if (frame_ == 302) {
    shot("replay-paused");
    TogglePause();
  }
  if (finished_frame_ >= 0 && frame_ == finished_frame_ + 1800) {
    shot("replay-end");
    Close();
  }
}

bool T_ReplayViewer::AfterDraw() {
  // The bar: dark ink under light texts, the chosen controls lit. Texts
  // leave their scale and handle behind: each rectangle sets its own.
  auto plain = [] {
    gfx::SetScale(1, 1);
    gfx::SetRotation(0);
    gfx::SetOrigin(0, 0);
    gfx::SetHandle(0, 0);
  };
  plain();
  gfx::SetBlend(platform::kBlendAlpha);
  gfx::SetAlpha(0.88f);
  gfx::SetColor(58, 40, 26);
  gfx::DrawRect(kBarLeft, kBarTop, kBarRight - kBarLeft, kBarBottom - kBarTop);
  if (time_text_) {
    time_text_->MyTexto = TimeShown();
    time_text_->DrawMe();
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    Control& c = controls_[i];
    const bool chosen = (i == 1 && speed_ == 1) || (i == 2 && speed_ == 4) ||
                        (i == 3 && speed_ == 16) || (i == 0 && paused_);
    plain();
    gfx::SetColor(255, 240, 210);
    gfx::SetAlpha(chosen ? 0.3f : 0.1f);
    gfx::DrawRect(c.x, kBarTop + 3, c.w, kBarBottom - kBarTop - 6);
    gfx::SetAlpha(1.0f);
    if (i == 0) c.label->MyTexto = TLocale::getText(paused_ ? "ReplayPlay" : "ReplayPause");
    c.label->DrawMe();
  }
  plain();
  gfx::SetColor(255, 255, 255);
  if (unattended_) Photograph();
  return error_.empty();
}

void T_ReplayViewer::AtLoopEnd() {
  if (ended_) return;
  ended_ = true;
  input::SetEventCapture(nullptr);
  if (on_end_) on_end_();
}

// ---- the end-of-level screen's Replay button ---------------------------------

namespace {
std::weak_ptr<T_ReplayViewer> watched;
}  // namespace

const T_ReplayViewer* ReplayWatched() {
  return watched.lock().get();
}

void InstallReplayWatching() {
  WatchLastReplay = [] {
    const Replay* last = LastReplay();
    if (!last) return;
    // The player's own game is put aside while the replay plays: their
    // profile, and everything a level's end does beyond its own screen
    // (the score sent, the cup window, the mosaic), which the replay must
    // not do again.
    struct Aside {
      ProfilePtr profile = CurrentProfile;
      std::function<void(int)> send = SendLevelTotal.function();
      std::string language = TLocale::GetCurrentLocale();
      float pointer_x = input::MouseXf(), pointer_y = input::MouseYf();
    };
    auto aside = std::make_shared<Aside>();
    SendLevelTotal = nullptr;
    SetReplayPlaying(true);
    SuspendReplayRecording(true);
    if (auto state = StateManager ? StateManager->GetActiveState() : nullptr) state->Cleanup();
    auto viewer = std::make_shared<T_ReplayViewer>(*last, [aside] {
      // Back to the player's game, at the level selection.
      if (auto state = StateManager ? StateManager->GetActiveState() : nullptr) state->Cleanup();
      CurrentProfile = aside->profile;
      SendLevelTotal = aside->send;
      SetReplayPlaying(false);
      TLocale::SetCurrentLocale(aside->language);
      // The replay's buttons and keys are not the player's: nothing is held.
      input::Reset();
      input::OnMouseMoveLogical(aside->pointer_x, aside->pointer_y);
      SuspendReplayRecording(false);
      SeedRnd(platform::EntropyCounter());
      if (StateManager) StateManager->ChangeState(T_GameState_GamePlayCnfg::createme());
    });
    watched = viewer;
    DriveFramesFor(viewer);
  };
}
