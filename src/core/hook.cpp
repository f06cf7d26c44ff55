#include "core/hook.h"

namespace {

struct Entry {
  const char* name;
  void* hook;
  void (*reset)(void*);
  bool (*installed)(const void*);
};

// Built on first use: hooks register during static initialisation, in an
// order between files that nothing fixes.
std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void hooks::Register(const char* name, void* hook, void (*reset)(void*),
                     bool (*installed)(const void*)) {
  Registry().push_back({name, hook, reset, installed});
}

void ResetHooks() {
  for (const Entry& e : Registry()) e.reset(e.hook);
}

std::vector<std::string> RegisteredHooks() {
  std::vector<std::string> names;
  for (const Entry& e : Registry()) names.emplace_back(e.name);
  return names;
}

std::vector<std::string> InstalledHooks() {
  std::vector<std::string> names;
  for (const Entry& e : Registry()) {
    if (e.installed(e.hook)) names.emplace_back(e.name);
  }
  return names;
}
