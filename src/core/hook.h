// Hooks: the functions a folder is handed by the folders after it in the
// layer order. A folder may include only from the folders before it, so
// where it must reach up (the level selection opening the main menu, the
// level's end sending its total to the highscores) it calls a hook that the
// later folder installs at start-up.
//
// Every hook registers itself when it is defined, so one call, ResetHooks,
// empties all of them: a reset of the game leaves no hook installed from
// before, and a hook added later needs no line in a list of resets.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hooks {

// Registers a hook under `name` with the function that empties it, and one
// that says whether it is installed. Hooks do this themselves.
void Register(const char* name, void* hook, void (*reset)(void*), bool (*installed)(const void*));

}  // namespace hooks

// Empties every hook (a hook with a default gets its default back).
void ResetHooks();
// The names of the hooks that are installed now.
std::vector<std::string> InstalledHooks();
// The names of every hook, installed or not.
std::vector<std::string> RegisteredHooks();

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  // `name` says where the hook is in a report (a test's failure message).
  explicit Hook(const char* name, Function fallback = nullptr)
      : fallback_(std::move(fallback)), fn_(fallback_) {
    hooks::Register(name, this, &Hook::ResetThis, &Hook::IsInstalled);
  }
  Hook(const Hook&) = delete;
  Hook& operator=(const Hook&) = delete;

  Hook& operator=(Function fn) {
    installed_ = static_cast<bool>(fn);
    fn_ = installed_ ? std::move(fn) : fallback_;
    return *this;
  }
  Hook& operator=(std::nullptr_t) { return *this = Function(); }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
  // The function itself, to keep or hand on.
  const Function& function() const { return fn_; }

 private:
  static void ResetThis(void* self) { *static_cast<Hook*>(self) = nullptr; }
  static bool IsInstalled(const void* self) { return static_cast<const Hook*>(self)->installed_; }

  Function fallback_;
  Function fn_;
  bool installed_ = false;
};
