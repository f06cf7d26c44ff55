// The scripted mode: drives the real game from a text file, one command a
// line, on the virtual clock.
//
//   move X Y      pointer to logical (X, Y)
//   press         left button down        release   left button up
//   click X Y     move, press, hold 50 ms, release
//   click-label KEY [N]  click the button labelled with the text of locale
//                 key KEY in the game's language (the N-th from the top of
//                 the screen, default 1), so that one script serves every
//                 language; the script stops with an error when there is none
//   key NAME      press and release a key (escape, enter, a, f1 ...)
//   type TEXT     type the text
//   wheel N       turn the mouse wheel N notches where the pointer is: N > 0
//                 away from the player (a list scrolls back), N < 0 towards
//                 (onwards); each notch is one wheel event
//   wait MS       let MS milliseconds of game time pass
//   shot NAME     write what the player sees to NAME.png in the shots folder
//   close         the window's close button
//   settle        wait (in real time) until the game's background work is
//                 done, for example a ranking the highscore worker reads
//   hold NAME MS  hold a key down for MS milliseconds: after 400 ms it
//                 repeats every 50 ms, as a desktop's keyboard does
//   # ...         comment
//
// Expectations: each states what must hold at that moment; the first that
// does not ends the run with an error naming its line and what was found.
//   expect WHAT VALUE      the value WHAT reads (VALUE: the rest of the line,
//                          may be empty); a value that is a locale key also
//                          matches its text in the game's language, and
//                          "<= N" any whole number up to N. WHAT is one of
//                          the subjects the game registers (see
//                          RegisterScriptProbe)
//   expect-label KEY [N]   a button on the screen reads KEY's text (or
//                          KEY itself); with N, exactly N of them
//   expect-no-label KEY    none does
//   expect-file NAME       NAME exists in the data folder
//   expect-no-file NAME    it does not
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_driver.h"
#include "core/hook.h"

struct ScriptCommand {
  enum class Kind {
    Move,
    Press,
    Release,
    Click,
    ClickLabel,
    Key,
    Type,
    Wait,
    Shot,
    Wheel,
    Close,
    Settle,
    Hold,
    Expect,
    ExpectLabel,
    ExpectNoLabel,
    ExpectFile,
    ExpectNoFile
  } kind;
  int x = 0, y = 0, ms = 0;
  std::string text;
  std::string value;  // what an expectation expects
  int line = 0;
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::string error;  // "line N: ..." when a line is bad
};

ScriptParse ParseScript(const std::string& text);

// Where the labels with a locale key's text are on the screen, top to bottom
// (click-label). The layers that know buttons and texts provide it.
extern Hook<std::vector<std::pair<float, float>>(const std::string& key)> ScriptLabelFinder;
// What `settle` waits for: installed by the subsystems that work in the
// background (none: settle only takes its frame).
extern Hook<void()> ScriptSettle;
// `expect WHAT VALUE`: the game's subsystems register what a script can ask
// about; the probe answers what WHAT reads now. Registering an empty probe
// removes the subject. The probes together count as one hook ("script:
// expect probes"): the reset of hooks removes them all.
using ScriptProbe = std::function<std::string()>;
void RegisterScriptProbe(const std::string& what, ScriptProbe probe);
// The subjects registered, sorted (for error messages and the README).
std::vector<std::string> ScriptProbeNames();
// A locale key's text in the game's language, or the key itself when the
// catalogue has no such key: expected values may be keys.
extern Hook<std::string(const std::string& key)> ScriptTranslator;
// The data folder `expect-file` looks in (ending in '/').
void SetScriptDataFolder(std::string folder);

// Runs frames on the virtual clock while feeding the commands to the game.
class ScriptRunner : public T_FrameDriver {
 public:
  ScriptRunner(std::vector<ScriptCommand> commands, std::string shots_dir);
  // Before a frame: issues every command that is due. Returns false once the
  // script has ended.
  bool BeforeFrame() override;
  // One frame in `every` is drawn (1: all, 0: none), and every frame that
  // takes a shot.
  bool DrawThisFrame() override {
    return DrawnFrame(draw_every_, frame_) || pending_shot_.has_value();
  }
  void SetDrawEvery(int every) { draw_every_ = every; }
  // After the frame is drawn, before it is presented: takes a pending shot.
  // False when the shot could not be written.
  bool AfterDraw() override;
  // Milliseconds the virtual clock moves for the next frame (60 frames a second).
  int NextFrameMillis() override;
  const std::string& Error() const override { return error_; }

 private:
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  std::string shots_dir_;
  int wait_until_ = 0;
  // Checks an expectation; false, with error_ set, when it does not hold.
  bool Check(const ScriptCommand& c);

  int pending_release_at_ = -1;  // a click's button or a key goes up then
  int next_repeat_at_ = -1;      // a held key repeats then
  std::string pending_key_;      // the key held, empty for the mouse button
  std::optional<std::string> pending_shot_;
  long frame_ = 0;
  // The script's own time (its frames' milliseconds from the run's start),
  // which goes on while a replay watched in the game sets the game's clock.
  int clock_ms_ = 0;
  int draw_every_ = 1;
  std::string error_;
};
