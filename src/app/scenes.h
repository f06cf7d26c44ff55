// Developer scenes: named first states that put one subsystem on screen, for
// the scripted mode (`brolm --scene NAME`) and the end-to-end tests. Each
// subsystem registers its scenes from a Register...Scenes() function, named
// to the build with brolm_scenes() in its cmake module; the build generates
// RegisterAllScenes(), which calls them all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/state_manager.h"

using SceneFactory = std::function<GameStatePtr()>;

void RegisterScene(const std::string& name, const std::string& description, SceneFactory factory);
bool HasScene(const std::string& name);
// nullptr when no scene has that name.
GameStatePtr CreateScene(const std::string& name);
// "name: description" lines, sorted.
std::vector<std::string> SceneList();

void RegisterAllScenes();

// The language a run was asked to show (--language), for the scenes that
// set the language of their texts: they show `fallback` when none was asked.
void SetSceneLanguage(const std::string& code);
std::string SceneLanguage(const std::string& fallback);

// Starts a scene's screen: empties ObjectList and puts an invisible marker at
// its end where the mouse pointer would be, so that the objects a scene
// creates stack in creation order (each new one goes just below the last).
void BeginScene();

// The frame's own scenes ("sprites": tint, rotation, mirroring, alpha and light).
void RegisterFrameScenes();

// The plain state every scene can use: updates and draws ObjectList (and the
// timers), with an optional per-step hook.
class T_GameState_Scene : public T_GameState {
 public:
  explicit T_GameState_Scene(std::function<void()> step = {}) : step_(std::move(step)) {}
  void Update_Me() override;
  void DrawMe() override;
  void Cleanup() override;

 private:
  std::function<void()> step_;
};
