/*
 * Keeps one replaceable active scene beside a persistent one that loads leave alone. A load
 * request is checked against the build list at once but only stored; ApplyPendingLoad later hands
 * it to LoadSceneNow, which builds, swaps and wakes the scene. The static SceneManager calls
 * forward to the current context's director.
 */
#include "engine/core/scene_director.h"

#include <fmt/format.h>

#include "engine/core/context.h"
#include "engine/core/scene.h"

namespace engine {

SceneDirector::SceneDirector() : _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  _persistent->FinishLoading();
}

SceneDirector::~SceneDirector() { UnloadAll(); }

void SceneDirector::UnloadAll() {
  if (_active) _active->Unload();
  _active.reset();
  if (_persistent) _persistent->Unload();
}

int SceneDirector::IndexOf(std::string_view name) const {
  // When names repeat, the lowest index wins.
  for (std::size_t i = 0; i < _buildList.size(); ++i)
    if (_buildList[i].name == name) return static_cast<int>(i);
  return -1;
}

int SceneDirector::CheckIndex(int buildIndex) const {
  // With 3 entries, 0 to 2 pass, while -1 and 3 throw.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size()))
    throw SceneLoadError(
        fmt::format("no scene with build index {} (the build list has {})", buildIndex, _buildList.size()));
  return buildIndex;
}

void SceneDirector::LoadScene(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) throw SceneLoadError(fmt::format("no scene named '{}' in the build list", name));
  // A later request replaces an earlier one; a rejected name leaves the earlier one pending.
  _pending = index;
}

void SceneDirector::LoadScene(int buildIndex) { _pending = CheckIndex(buildIndex); }

void SceneDirector::ApplyPendingLoad() {
  if (!_pending) return;
  int index = *_pending;
  // Cleared before loading, so a failed load is not retried and a request made during the load
  // survives for the next call.
  _pending.reset();
  LoadSceneNow(index);
}

void SceneDirector::LoadSceneNow(int buildIndex) {
  // Checked again because the build list may have been replaced since the request.
  const SceneEntry& entry = _buildList[static_cast<std::size_t>(CheckIndex(buildIndex))];
  // Build the new scene completely before the old one goes: a scene that fails
  // to build leaves the running one as it was, and nothing half-built runs.
  auto next = std::make_unique<Scene>(entry.name, buildIndex);
  try {
    entry.build(*next);
  } catch (const std::exception& e) {
    throw SceneLoadError(fmt::format("scene '{}' failed to load: {}", entry.name, e.what()));
  }
  if (_active) _active->Unload();
  _active = std::move(next);
  // Awake first, then the run-once-after-load hooks, then Start.
  _active->FinishLoadingWithoutStarts();
  if (!_firstLoadDone) {
    // Set before the callbacks run, so a load started from one of them cannot run them again.
    _firstLoadDone = true;
    for (auto& cb : _firstLoadCallbacks) cb();
  }
  _active->RunPendingStarts();
}

Scene& SceneDirector::ActiveScene() {
  if (!_active) throw std::logic_error("no scene is loaded");
  return *_active;
}

void SceneManager::LoadScene(std::string_view name) { Context::Current().GetScenes().LoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { Context::Current().GetScenes().LoadScene(buildIndex); }
Scene& SceneManager::GetActiveScene() { return Context::Current().GetScenes().ActiveScene(); }

}  // namespace engine
