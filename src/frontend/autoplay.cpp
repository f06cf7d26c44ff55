/*
 * Drives the game by itself through its menu, level selection, levels and pop-up windows, pushing
 * mouse and key input as a player would, one action at a time. Each frame, BeforeFrame reads the
 * clock and the active screen and resets per-screen state on a screen change. It runs two
 * watchdogs: one against a fingerprint of the game's progress, one against builds in a level. Only
 * when no click is held or settling, no wait runs and no screenshot is queued does it call Decide.
 * Decide answers open windows first, then acts for the screen. Shot queues screenshots, AfterDraw
 * takes them after drawing, and AtLoopEnd checks the run's goals.
 */
#include "frontend/autoplay.h"

#include <algorithm>
#include <sstream>

#include "app/state_manager.h"
#include "frontend/language_window.h"
#include "frontend/menu.h"
#include "game/achievements.h"
#include "game/end_level.h"
#include "game/gameplay.h"
#include "game/invento.h"
#include "game/level.h"
#include "game/level_select.h"
#include "game/mercado.h"
#include "game/persona.h"
#include "guide/good_person_test.h"
#include "guide/gpt_offer.h"
#include "guide/gpt_window.h"
#include "guide/tutorial.h"
#include "guide/tutorial_script.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "profile/profile.h"
#include "ui/number_scroller.h"
#include "ui/window.h"

namespace input = platform::input;

namespace {

// Together a click or key press keeps the player busy 100 ms: released 50 ms after it starts, and
// InputBusy clears 50 ms after that.
constexpr int kHoldMs = 50;    // a click's button stays down this long
constexpr int kSettleMs = 50;  // and the player looks for this long after it
constexpr int kLookMs = 300;   // a new screen is looked at before acting

// Folds v into h with shifts of h itself, so both the values and the order they are mixed in
// change the result; Fingerprint relies on this to notice any changed field.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

// splitmix64: a small, fixed generator for the size variation, apart from
// the game's own random numbers.
std::uint64_t Scramble(std::uint64_t x) {
  // Depends only on x, so WantedSize and Whim give the same sequence again for the same
  // start_value.
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Reads one "persons:pieces:envy" item. "4:6:1" gives {4, 6, 1}. "4:6" fails because the third
// read finds nothing, and "4:6:1:2" fails because its third part "1:2" is not all digits.
bool ReadSize(const std::string& text, AutoLevelSize& size) {
  int values[3] = {0, 0, 0};
  std::istringstream in(text);
  for (int i = 0; i < 3; ++i) {
    std::string part;
    if (!std::getline(in, part, i < 2 ? ':' : '\n')) return false;
    // Rejects empty parts, signs, spaces and more than three digits, so stoi only ever sees 0 to
    // 999.
    if (part.empty() || part.size() > 3 ||
        part.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    values[i] = std::stoi(part);
  }
  // Anything left after the line ends, as in "4:6:1\nx", rejects the item; a lone trailing newline
  // is consumed by the last getline.
  if (in.peek() != std::char_traits<char>::eof()) return false;
  // Values are not range-checked here; OnLevelSelect clamps them to the game's limits.
  size = {values[0], values[1], values[2]};
  return true;
}

// True the first time `window` is met: a window still open, or one closed
// and replaced by a new one, is told apart by its owner, not its address.
bool FirstLook(std::weak_ptr<const void>& seen, const std::shared_ptr<const void>& window) {
  // An expired pointer locks to null, so a new window is never mistaken for an old one at the same
  // address.
  if (seen.lock() == window) return false;
  // One `seen` pointer is shared by several windows (tutorial_seen_ holds both the question and
  // the step windows, gpt_shot_ the offer and the test), so any new window counts as unseen.
  seen = window;
  return true;
}

}  // namespace

// Splits on commas and reads each item with ReadSize, so "4:6:1,5:3:0" gives two sizes; the first
// bad item stops parsing with its text in `error`.
std::optional<std::vector<AutoLevelSize>> ParseAutoSetups(const std::string& text,
                                                          std::string& error) {
  std::vector<AutoLevelSize> out;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    AutoLevelSize size;
    if (!ReadSize(item, size)) {
      error = "cannot read the level size '" + item + "' (persons:pieces:envy, e.g. 4:6:1)";
      return std::nullopt;
    }
    out.push_back(size);
  }
  // getline yields no empty item for a trailing comma, so "4:6:1," is rejected here explicitly;
  // empty text yields no items at all.
  if (out.empty() || (!text.empty() && text.back() == ',')) {
    error = "no level size in '" + text + "' (persons:pieces:envy[,...])";
    return std::nullopt;
  }
  return out;
}

// whim_ starts from start_value, so the impatient player's choices repeat for the same start
// value.
T_AutoPlayer::T_AutoPlayer(AutoplayOptions options)
    : options_(std::move(options)), whim_(options_.start_value) {}

// ---- input, screenshots, watchdog -----------------------------------------

void T_AutoPlayer::Click(float x, float y) {
  input::PushMouseMove(x, y);
  input::PushMouseButton(1, true);
  // key -1 marks a mouse click for InputBusy. The release itself is pushed later by InputBusy, not
  // here.
  input_ = Input{true, -1, false, now_ + kHoldMs, now_ + kHoldMs + kSettleMs};
}

void T_AutoPlayer::PressKey(int key) {
  input::PushKey(static_cast<input::Key>(key), true);
  input_ = Input{true, key, false, now_ + kHoldMs, now_ + kHoldMs + kSettleMs};
}

void T_AutoPlayer::Wait(int ms) {
  // Only ever extends the wait, so a shorter Wait never cuts an earlier, longer one.
  wait_until_ = std::max(wait_until_, now_ + ms);
}

// For a click at 1000 ms, the first frame at or after 1050 pushes the release, and the player
// stays busy until a frame at or after 1100.
bool T_AutoPlayer::InputBusy() {
  if (!input_.active) return false;
  if (!input_.released && now_ >= input_.release_at) {
    if (input_.key < 0) {
      input::PushMouseButton(1, false);
    } else {
      input::PushKey(static_cast<input::Key>(input_.key), false);
    }
    input_.released = true;
  }
  if (input_.released && now_ >= input_.settle_until) input_.active = false;
  return input_.active;
}

void T_AutoPlayer::Shot(const std::string& what) {
  // Without a directory nothing is queued and the shot counter does not advance.
  if (options_.shots_dir.empty()) return;
  char number[16];
  // The counter rises before printing, so the third shot of a run gets a name like "03-menu".
  std::snprintf(number, sizeof number, "%02d-", ++shot_number_);
  pending_shot_ = number + what;
}

// Runs after the frame is drawn, so the picture shows the screen that asked for it; BeforeFrame
// does not Decide while a shot is queued.
bool T_AutoPlayer::AfterDraw() {
  if (pending_shot_.empty()) return true;
  const std::string name = pending_shot_;
  // Cleared before saving, so a failed save is not tried again on the next frame; the failure
  // reaches error_ and ends the run.
  pending_shot_.clear();
  return SaveScreenshot(options_.shots_dir, name, error_);
}

void T_AutoPlayer::Fail(const std::string& why) {
  // Only the first failure is kept, with the "autoplay: " prefix.
  if (error_.empty()) error_ = "autoplay: " + why;
}

std::uint64_t T_AutoPlayer::Fingerprint() const {
  // The active state's address stands for which screen is shown; every other field mixed in is
  // something an action can change, so any change counts as progress.
  std::uint64_t h = Mix(0, reinterpret_cast<std::uintptr_t>(state_));
  h = Mix(h, static_cast<std::uint64_t>(levels_done_));
  if (CurrentProfile) {
    const T_profile& p = *CurrentProfile;
    h = Mix(h, static_cast<std::uint32_t>(p.Player_Money));
    h = Mix(h, static_cast<std::uint32_t>(p.Player_Score));
    h = Mix(h, static_cast<std::uint32_t>(p.PLayer_Keys));
    for (int n : p.Arr_Inventario) h = Mix(h, static_cast<std::uint32_t>(n));
  }
  if (auto s = T_Persona_scroller::Me()) h = Mix(h, static_cast<std::uint32_t>(s->MyNumber));
  if (auto s = T_Pieza_scroller::Me()) h = Mix(h, static_cast<std::uint32_t>(s->MyNumber));
  if (auto s = T_Relaciones_scroller::Me()) h = Mix(h, static_cast<std::uint32_t>(s->MyNumber));
  if (NivelActual) h = Mix(h, static_cast<std::uint32_t>(NivelActual->TurnosUsados));
  if (InventoActual) {
    h = Mix(h, InventoActual->BuildAble);
    h = Mix(h, static_cast<std::uint32_t>(InventoActual->Size_Actual));
  }
  for (const PersonaPtr& p : ListaPersonas) {
    h = Mix(h, static_cast<std::uint32_t>(p->Felicidad));
    h = Mix(h, p->Array_Necesidad.size());
  }
  if (auto tutorial = T_Tutorial::Me()) {
    h = Mix(h, static_cast<std::uint32_t>(tutorial->Active_Step_Index));
  }
  if (auto screen = T_PantallaEndLevel::Me()) {
    h = Mix(h, static_cast<std::uint32_t>(screen->StepsDone()));
    h = Mix(h, screen->SequenceStarted);
  }
  // The address of the open test window makes opening, closing or replacing it count as progress.
  h = Mix(h, reinterpret_cast<std::uintptr_t>(T_Ventana_GTP::Open().get()));
  return h;
}

std::string T_AutoPlayer::Where() const {
  // Builds the text that failure messages end with, describing the screen and the level the run is
  // stuck in.
  const GameStatePtr state = StateManager ? StateManager->GetActiveState() : nullptr;
  const std::string level = "level " + std::to_string(levels_done_ + 1);
  if (std::dynamic_pointer_cast<T_GameState_Menu>(state)) return "in the main menu";
  if (std::dynamic_pointer_cast<T_GameState_GamePlayCnfg>(state)) {
    return "in the level selection before " + level;
  }
  if (std::dynamic_pointer_cast<T_GameState_GamePlay>(state)) {
    if (auto screen = T_PantallaEndLevel::Me()) {
      return "on the end-of-level screen of " + level + ", " + std::to_string(screen->StepsDone()) +
             " of 16 numbers shown";
    }
    std::string where = "playing " + level + ", after " + std::to_string(builds_) + " builds";
    if (InventoActual && InventoActual->BuildAble == 0) where += ", waiting for the turn to end";
    return where;
  }
  return "in a screen the autoplayer does not know";
}

// ---- the frame -------------------------------------------------------------

bool T_AutoPlayer::BeforeFrame() {
  // Once an error is recorded, every later frame stops the loop at once.
  if (!error_.empty()) return false;
  now_ = platform::MilliSecs();
  const GameStatePtr state = StateManager ? StateManager->GetActiveState() : nullptr;
  // A new state object restarts state_since_, which Decide uses to look at each screen for kLookMs
  // before acting.
  if (state.get() != state_) {
    state_ = state.get();
    state_since_ = now_;
    EnterScreen(state);
  }
  const std::uint64_t fingerprint = Fingerprint();
  // On frame zero the fingerprint counts as progress, so the watchdog measures from the first
  // frame.
  if (fingerprint != last_fingerprint_ || frame_ == 0) {
    last_fingerprint_ = fingerprint;
    last_progress_ = now_;
  } else if (now_ - last_progress_ > options_.watchdog_ms) {
    Fail("nothing has progressed for " + std::to_string(options_.watchdog_ms / 1000) +
         " s of game time " + Where());
    return false;
  }
  // The build watchdog only runs in a level that has not ended: leaving gameplay, a new build or a
  // recorded level end all restart its timer.
  if (!std::dynamic_pointer_cast<T_GameState_GamePlay>(state) || builds_ != builds_seen_ ||
      level_end_ >= 0) {
    builds_seen_ = builds_;
    last_build_seen_ = now_;
  } else if (now_ - last_build_seen_ > options_.build_watchdog_ms) {
    Fail("the level has neither built nor ended for " +
         std::to_string(options_.build_watchdog_ms / 1000) + " s of game time " + Where());
    return false;
  }
  // One action at a time: a held or settling input, a wait or an untaken screenshot all put
  // decisions off.
  if (InputBusy() || now_ < wait_until_ || !pending_shot_.empty()) return true;
  Decide();
  return error_.empty();
}

void T_AutoPlayer::EnterScreen(const GameStatePtr& state) {
  // A new visit to level selection chooses the size anew and takes a new screenshot.
  if (std::dynamic_pointer_cast<T_GameState_GamePlayCnfg>(state)) {
    size_chosen_ = false;
    select_shot_ = false;
  } else if (std::dynamic_pointer_cast<T_GameState_GamePlay>(state)) {
    // Entering a level clears everything that described the previous one.
    level_start_ = now_;
    level_end_ = -1;
    builds_ = 0;
    build_pending_ = false;
    play_shot_at_ = -1;
    turn_planned_ = false;
    enter_pressed_ = false;
    early_continue_ = false;
    result_recorded_ = false;
    last_build_valid_ = false;
    last_seen_.clear();
    notes_.clear();
  }
}

void T_AutoPlayer::Decide() {
  // Impatient moves come before the look pause, so they can hit a screen the moment it appears.
  if (options_.impatient && ImpatientMove()) return;
  if (now_ - state_since_ < kLookMs) return;
  // Windows lie over the screen and hold the pointer, so they are answered before any screen
  // action.
  if (AnswerWindows()) return;
  const GameStatePtr state = StateManager ? StateManager->GetActiveState() : nullptr;
  if (std::dynamic_pointer_cast<T_GameState_Menu>(state)) {
    OnMenu();
  } else if (std::dynamic_pointer_cast<T_GameState_GamePlayCnfg>(state)) {
    OnLevelSelect();
  } else if (std::dynamic_pointer_cast<T_GameState_GamePlay>(state)) {
    OnGameplay();
  }
  // Any other screen: nothing to do; the watchdog reports a screen that
  // never hands over.
}

int T_AutoPlayer::Whim(int n) {
  // Advances whim_ and returns 0 to n-1; n must be positive. Whim(50) == 0 happens on about one
  // decision in 50.
  whim_ = Scramble(whim_ + 0x9e3779b97f4a7c15ULL);
  return static_cast<int>(whim_ % static_cast<std::uint64_t>(n));
}

bool T_AutoPlayer::ImpatientMove() {
  // Continue the moment it appears, while the numbers still count.
  auto screen = T_PantallaEndLevel::Me();
  auto next = T_Boton_Terminar_Nivel::Me();
  // Continue is clicked at most once per level (EnterScreen clears early_continue_), and only
  // while the count is still running.
  if (screen && next && next->InObjectList() && next->CanBeUsed() && !screen->SequenceFinished &&
      !early_continue_) {
    early_continue_ = true;
    // The level's line now: the screen may be left by this click. The
    // total is known from the moment Continue appears.
    if (!result_recorded_ && CurrentProfile) {
      // Recorded before the click, because the click may close the screen that reports the result.
      RecordLevel(screen->Report().after.Player_Score);
    }
    std::fprintf(options_.out, "autoplay: impatient Continue during the count\n");
    Click(next->X, next->y);
    return true;
  }
  // Back now and then: from a level being played, or from the selection.
  auto back = T_Boton_StateAnterior::Me();
  // Back is only tried while backs_left_ allows, never on the end-of-level screen, and on about
  // one decision in 50.
  if (backs_left_ > 0 && !screen && back && back->Usable && back->InObjectList() && Whim(50) == 0) {
    --backs_left_;
    std::fprintf(options_.out, "autoplay: impatient Back %s\n", Where().c_str());
    Click(back->X, back->y);
    return true;
  }
  // The tutorial scroller's arrows, once the step on screen has been seen.
  auto shared = T_Global_Objects::Me();
  auto scroller = shared ? shared->Tut_step_scroller : nullptr;
  if (!options_.tutorial || !scroller || !scroller->InObjectList()) return false;
  auto window = OpenTutorialStepWindow();
  // A step window not yet photographed by AnswerTutorial is left alone, so scrolling cannot skip
  // its screenshot.
  if (window && tutorial_seen_.lock() != window) return false;
  // Values 0 and 1 pick the left or right arrow, 2 to 7 do nothing: an arrow on about two
  // decisions in eight.
  const int whim = Whim(8);
  const BotonPtr arrow = whim == 0   ? BotonPtr(scroller->Arrow_Left)
                         : whim == 1 ? BotonPtr(scroller->Arrow_Right)
                                     : nullptr;
  if (!arrow) return false;
  Click(arrow->X, arrow->y);
  return true;
}

bool T_AutoPlayer::AnswerGoodPersonTest() {
  if (auto offer = T_Ventana_GTP_YesNo_Check::Open()) {
    // Offered only when the test is wanted; otherwise the same decision clicks No at once.
    if (FirstLook(gpt_shot_, offer)) {
      gpt_offered_ = true;
      // Photographed only on the way into the test, so that the milestone
      // screenshots of an ordinary run keep their numbers.
      if (options_.good_person_test) {
        Shot("good-person-test-offer");
        return true;
      }
    }
    const BotonPtr answer =
        options_.good_person_test ? BotonPtr(offer->Boton_Yes) : BotonPtr(offer->Boton_No);
    if (answer) Click(answer->X, answer->y);
    return true;
  }
  auto window = T_Ventana_GTP::Open();
  if (!window) {
    auto gpt = T_GPT::Me();
    // Reported once, when the test object says it finished and no test window remains.
    if (!gpt_done_ && gpt && gpt->Finished()) {
      gpt_done_ = true;
      std::fprintf(options_.out, "autoplay: good person test taken to its end, %d screens\n",
                   gpt_screens_);
    }
    return false;
  }
  // The first sight of each screen takes a screenshot; the answer comes on a later decision, after
  // the shot is saved.
  if (FirstLook(gpt_shot_, window)) {
    // Each screen is looked at (and photographed) before it is answered.
    ++gpt_screens_;
    char name[32];
    std::snprintf(name, sizeof name, "good-person-test-%02d", gpt_screens_);
    Shot(name);
    return true;
  }
  BotonPtr button = window->Boton_Continue;
  // Questions are answered Innocent, Guilty, Innocent, and so on, counting across the whole test.
  if (window->WithQuestion == 1) {
    button =
        gpt_answers_++ % 2 == 0 ? BotonPtr(window->Boton_Innocent) : BotonPtr(window->Boton_Guilty);
  }
  if (button) Click(button->X, button->y);
  return true;
}

bool T_AutoPlayer::AnswerTutorial() {
  if (auto question = OpenTutorialQuestion()) {
    // When the tutorial is declined, the question is answered without a screenshot.
    if (options_.tutorial && FirstLook(tutorial_seen_, question)) {
      Shot("tutorial-question");
      return true;
    }
    // The question's buttons: Yes, then No.
    const size_t answer = options_.tutorial ? 0 : 1;
    if (question->MyButtons.size() > answer && question->MyButtons[answer]) {
      if (answer == 0) tutorial_accepted_ = true;
      Click(question->MyButtons[answer]->X, question->MyButtons[answer]->y);
    } else {
      // The buttons are not built yet; try again in 100 ms.
      Wait(100);
    }
    return true;
  }
  auto tutorial = T_Tutorial::Me();
  // The tutorial is over once it was accepted and its object is gone; this is reported once.
  if (tutorial_accepted_ && !tutorial_done_ && !tutorial) {
    tutorial_done_ = true;
    std::fprintf(options_.out, "autoplay: tutorial followed to its end, %d step windows seen\n",
                 tutorial_steps_);
    std::fflush(options_.out);
  }
  auto window = OpenTutorialStepWindow();
  if (!options_.tutorial || !tutorial || !window) return false;
  // Active_Step_Index counts from 0, the step names and the list of seen steps from 1.
  const int step = tutorial->Active_Step_Index + 1;
  if (FirstLook(tutorial_seen_, window)) {
    // Each step is looked at (and photographed) before it is answered.
    ++tutorial_steps_;
    tutorial_seen_steps_.insert(step);
    char name[32];
    std::snprintf(name, sizeof name, "tutorial-step-%02d", step);
    Shot(name);
    return true;
  }
  // Now and then the scroller's right arrow instead of Continue, where the
  // step lets it move on.
  auto shared = T_Global_Objects::Me();
  auto scroller = shared ? shared->Tut_step_scroller : nullptr;
  auto current = tutorial->Current();
  // On every fourth step (4, 8, 12, ...), where forward scrolling is allowed, the right arrow
  // replaces Continue.
  if (step % 4 == 0 && scroller && scroller->Arrow_Right && current &&
      current->Allow_Forward_scroll == 1 && scroller->Arrow_Right->InObjectList()) {
    Click(scroller->Arrow_Right->X, scroller->Arrow_Right->y);
    return true;
  }
  // Continue; or Close on a step that waits for the player.
  PressFirstButton(*window);
  return true;
}

void T_AutoPlayer::PressFirstButton(const T_ventanaSimple& window) {
  // The first button is Continue or Close in the windows answered this way.
  const BotonPtr button = window.MyButtons.empty() ? nullptr : window.MyButtons.front();
  if (button) {
    Click(button->X, button->y);
  } else {
    Wait(100);  // its buttons are not there yet
  }
}

bool T_AutoPlayer::AnswerWindows() {
  // The good person test's offer, and the test itself once accepted.
  if (AnswerGoodPersonTest()) return true;
  // The key message lies above everything and holds the pointer: Close.
  if (auto message = OpenKeyMessage.lock()) {
    PressFirstButton(*message);
    return true;
  }
  // The cup objective asks for the next cup: bronze, the first button.
  const std::vector<ObjetoPtr> cups = CupWindowButtons();
  if (!cups.empty() && cups.front()) {
    Click(cups.front()->X, cups.front()->y);
    return true;
  }
  // The tutorial's question, and its steps once accepted (after the windows
  // that hold the pointer).
  if (AnswerTutorial()) return true;
  // The questions of a first start, each answered with its button the way a
  // player who already knows the game would.
  if (AnswerLanguage()) return true;
  return false;
}

bool T_AutoPlayer::AnswerLanguage() {
  auto window = OpenLanguageWindow.lock();
  if (!window) return false;
  // The first decision picks the language entry; later ones press the window's first button to
  // confirm it.
  if (!language_clicked_) {
    auto entry = window->Entry(options_.language);
    if (!entry) {
      std::string known;
      // An unknown language fails the run, naming the languages the window offers.
      for (const auto& e : window->Entries()) known += (known.empty() ? "" : ", ") + e->MyLanguage;
      Fail("the game has no language '" + options_.language + "' (it has " + known + ")");
      return true;
    }
    language_clicked_ = true;
    Click(entry->X, entry->y);
    return true;
  }
  PressFirstButton(*window);
  return true;
}

void T_AutoPlayer::OnMenu() {
  auto menu = std::dynamic_pointer_cast<T_GameState_Menu>(StateManager->GetActiveState());
  // menu_shot_ is never cleared, so only the first visit to the menu is photographed.
  if (!menu_shot_) {
    menu_shot_ = true;
    Shot("menu");
    return;
  }
  // Start is clicked until all levels are played, then Quit once.
  if (levels_done_ < options_.levels) {
    if (menu->TBoton_Start) Click(menu->TBoton_Start->X, menu->TBoton_Start->y);
  } else if (!quit_clicked_ && menu->TBoton_Quit) {
    quit_clicked_ = true;
    Click(menu->TBoton_Quit->X, menu->TBoton_Quit->y);
  }
}

AutoLevelSize T_AutoPlayer::WantedSize(int level) const {
  if (!options_.setups.empty()) {
    // Given sizes are used in turn and repeat: with two sizes, level 3 uses the first again.
    return options_.setups[static_cast<size_t>(level - 1) % options_.setups.size()];
  }
  // Within the profile's limits, varied from level to level.
  const T_profile& p = *CurrentProfile;
  const std::uint64_t r =
      Scramble(options_.start_value * 1000003ULL + static_cast<unsigned>(level));
  AutoLevelSize size;
  // At least 3, so the modulus below is at least 1.
  const int persons_max = std::max(3, static_cast<int>(p.byte_Max_Personas));
  const int pieces_max = std::max(3, static_cast<int>(p.byte_Max_Piezas));
  // Persons fall in 3 to persons_max; with a limit of 6, r % 4 gives 3 to 6.
  size.persons = 3 + static_cast<int>(r % static_cast<unsigned>(persons_max - 2));
  size.pieces = 3 + static_cast<int>((r >> 16) % static_cast<unsigned>(pieces_max - 2));
  // Envy stays below the persons; a negative limit gives the modulus 1, so envy 0.
  const int envy_max = std::min(static_cast<int>(p.byte_Max_Envidia), size.persons - 1);
  size.envy = static_cast<int>((r >> 32) % static_cast<unsigned>(std::max(0, envy_max) + 1));
  return size;
}

void T_AutoPlayer::OnLevelSelect() {
  auto select = std::dynamic_pointer_cast<T_GameState_GamePlayCnfg>(StateManager->GetActiveState());
  const int level = levels_done_ + 1;
  // After the last level, the selection is photographed once more and then left with Back.
  if (levels_done_ >= options_.levels) {
    // Every level is played: the grown mosaic, then Back to the menu.
    if (!select_shot_) {
      select_shot_ = true;
      Shot("level-select-" + std::to_string(level));
      return;
    }
    if (auto back = T_Boton_StateAnterior::Me()) Click(back->X, back->y);
    return;
  }
  // The wanted size is chosen once per visit, so clamps and key use below stick for the whole
  // visit.
  if (!size_chosen_) {
    size_chosen_ = true;
    select_shot_ = false;
    want_ = WantedSize(level);
  }
  const T_profile& p = *CurrentProfile;
  // Each scroller in turn: persons first (the envy limit follows them).
  struct Row {
    std::shared_ptr<T_Number_Scroller> scroller;
    int* want;
    int key_slot;
    const char* what;
  };
  // Rows go in this order because the envy limit depends on the persons already set.
  const Row rows[] = {
      {select->Personas_NumberScroller, &want_.persons, 1, "persons"},
      {select->Piezas_NumberScroller, &want_.pieces, 0, "pieces"},
      {select->Relaciones_Ranking_Numberscroller, &want_.envy, 2, "envy"},
  };
  for (const Row& row : rows) {
    if (!row.scroller) continue;
    int& want = *row.want;
    // The game's own limits, whatever the keys: envy below the persons.
    int hard_max = row.key_slot == 1 ? kMaxPersonas : row.key_slot == 0 ? kMaxPiezas : kMaxEnvidia;
    // Envy must stay under the persons: with 4 persons, at most 3.
    if (row.key_slot == 2) hard_max = std::min(hard_max, want_.persons - 1);
    const int hard_min = row.key_slot == 2 ? 0 : 3;
    // Out-of-range requests are clamped to the game's limits with a warning, e.g. envy 5 with 4
    // persons plays 3.
    if (want > hard_max || want < hard_min) {
      const int was = want;
      want = std::clamp(want, hard_min, hard_max);
      std::fprintf(options_.warn,
                   "autoplay: level %d: %d %s is outside what a level of this size allows; "
                   "playing %d\n",
                   level, was, row.what, want);
    }
    // Above what the profile allows, a key is spent (one click, then the next decision looks
    // again); without keys the request is lowered with a warning.
    if (want > row.scroller->MaxNumber) {
      auto key = T_Boton_UseKey::Slot(row.key_slot);
      if (key && p.PLayer_Keys > 0) {
        Click(key->X, key->y);
        return;
      }
      std::fprintf(options_.warn,
                   "autoplay: level %d: %d %s asked, the profile allows %d and has no key "
                   "for it; playing %d\n",
                   level, want, row.what, row.scroller->MaxNumber, row.scroller->MaxNumber);
      want = row.scroller->MaxNumber;
    }
    // Each decision moves one scroller by one step, then returns until the next decision.
    if (row.scroller->MyNumber < want && row.scroller->Button_Increase) {
      Click(row.scroller->Button_Increase->X, row.scroller->Button_Increase->y);
      return;
    }
    if (row.scroller->MyNumber > want && row.scroller->Button_Decrease) {
      Click(row.scroller->Button_Decrease->X, row.scroller->Button_Decrease->y);
      return;
    }
  }
  // The screenshot shows the numbers once every scroller matches.
  if (!select_shot_) {
    select_shot_ = true;
    Shot("level-select-" + std::to_string(level));
    return;
  }
  if (select->Boton_EmpezarNivel) {
    Click(select->Boton_EmpezarNivel->X, select->Boton_EmpezarNivel->y);
  }
}

std::string T_AutoPlayer::MissedTutorialSteps() const {
  std::string missed;
  // Returns the unseen steps as text such as "3, 7", or an empty string when all were seen.
  for (int step = 1; step <= kTutorialSteps; ++step) {
    // The impatient player's last build can come while the tutorial shows
    // another step than 17: the level ends, and step 18 (finish the level)
    // has nothing left to say.
    if (options_.impatient && step == kTutorialWaitsForLevelEnd + 1) continue;
    if (tutorial_seen_steps_.count(step) == 0) {
      missed += (missed.empty() ? "" : ", ") + std::to_string(step);
    }
  }
  return missed;
}

void T_AutoPlayer::AtLoopEnd() {
  if (!error_.empty()) return;
  // Only a warning: an answered offer is not shown again, so it cannot be checked here.
  if (options_.good_person_test && !gpt_offered_) {
    std::fprintf(options_.warn,
                 "autoplay: the good person test was not offered (this player has answered the "
                 "offer before)\n");
  }
  // The checks run in order, and only the first unmet goal is reported as the failure.
  if (options_.good_person_test && gpt_offered_ && !gpt_done_) {
    Fail("the good person test was not taken to its end (" + std::to_string(gpt_screens_) +
         " screens seen)");
  } else if (options_.tutorial && !tutorial_accepted_) {
    Fail("the tutorial was not offered (this player has answered its question before)");
  } else if (options_.tutorial && !tutorial_done_) {
    const int last = tutorial_seen_steps_.empty() ? 0 : *tutorial_seen_steps_.rbegin();
    Fail("the tutorial was not followed to its end (step " + std::to_string(last) + " of " +
         std::to_string(kTutorialSteps) + " reached)");
  } else if (const std::string missed = options_.tutorial ? MissedTutorialSteps() : "";
             !missed.empty()) {
    // Every step is looked at, so that its screenshot exists.
    Fail("the tutorial's steps " + missed + " were never seen on screen");
  } else if (levels_done_ < options_.levels) {
    Fail("the game ended after " + std::to_string(levels_done_) + " of " +
         std::to_string(options_.levels) + " levels, " + Where());
  } else if (!quit_clicked_) {
    Fail("the game ended before the autoplayer clicked Quit");
  } else {
    // The last recorded level's score, else the profile's, else 0.
    const int score = results_.empty() ? (CurrentProfile ? CurrentProfile->Player_Score : 0)
                                       : results_.back().score;
    const int ms = platform::MilliSecs();
    // Game time in seconds with one decimal: 12345 ms prints as 12.3 s.
    std::fprintf(options_.out, "autoplay: %d levels played, final score %d, game time %d.%01d s\n",
                 levels_done_, score, ms / 1000, ms % 1000 / 100);
    std::fflush(options_.out);
  }
}
