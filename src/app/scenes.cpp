/*
 * Keeps a registry of named scene factories in a function-local map, so it is built before first
 * use wherever the registration comes from. Also provides the plain scene state: each fixed step
 * it updates the timers, then the objects, then the scene's own step, and on cleanup it empties
 * both lists.
 */
#include "app/scenes.h"

#include <algorithm>
#include <map>

#include "core/timer.h"

namespace {
struct Scene {
  std::string description;
  SceneFactory factory;
};
std::string scene_language;
std::map<std::string, Scene>& Scenes() {
  static std::map<std::string, Scene> scenes;
  return scenes;
}
}  // namespace

void RegisterScene(const std::string& name, const std::string& description, SceneFactory factory) {
  // Registering a name twice keeps the later factory and description.
  Scenes()[name] = Scene{description, std::move(factory)};
}

void SetSceneLanguage(const std::string& code) { scene_language = code; }

// An empty code counts as not asked, so setting "" brings back the fallback.
std::string SceneLanguage(const std::string& fallback) {
  return scene_language.empty() ? fallback : scene_language;
}

bool HasScene(const std::string& name) { return Scenes().count(name) != 0; }

GameStatePtr CreateScene(const std::string& name) {
  const auto it = Scenes().find(name);
  if (it == Scenes().end()) return nullptr;
  return it->second.factory();
}

std::vector<std::string> SceneList() {
  std::vector<std::string> out;
  // std::map walks its keys in order, which is what makes the list sorted.
  for (const auto& [name, scene] : Scenes()) out.push_back(name + ": " + scene.description);
  return out;
}

void BeginScene() {
  ObjectList.Clear();
  // Must run before a scene creates its objects, since the Clear would drop them.
  ObjectList.AddLast(std::make_shared<T_Objeto>());
}

void T_GameState_Scene::Update_Me() {
  TimerList.UpdateAll();
  UpdateObjects();
  if (step_) step_();
}

void T_GameState_Scene::DrawMe() { DrawObjects(false); }

void T_GameState_Scene::Cleanup() {
  ObjectList.Clear();
  TimerList.Clear();
}
