#pragma once
// Owns the running scene and the scene of objects that survive loads, knows
// the build list, and replaces the running scene at the end of the frame in
// which a load was asked for.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// One scene of the build list: its name and how to build its objects (in
// code or from a scene file). Building must not wake anything; the director
// does that once the whole scene exists.
struct SceneEntry {
  std::string name;
  std::function<void(Scene&)> build;
};

// Raised when a scene cannot be built; the running scene stays.
class SceneLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SceneDirector {
 public:
  SceneDirector();
  ~SceneDirector();

  void SetBuildList(std::vector<SceneEntry> entries) { _buildList = std::move(entries); }
  const std::vector<SceneEntry>& BuildList() const { return _buildList; }
  // Build index of a scene name, or -1.
  int IndexOf(std::string_view name) const;

  // Requests take effect at the end of the frame. Unknown names or indices throw SceneLoadError.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // Loads at once; for start-up and tests. Throws SceneLoadError when the build fails.
  void LoadSceneNow(int buildIndex);
  bool HasPendingLoad() const { return _pending.has_value(); }
  // Applies a pending load; the app calls this at the end of every frame.
  void ApplyPendingLoad();

  Scene& ActiveScene();
  bool HasActiveScene() const { return _active != nullptr; }
  Scene& PersistentScene() { return *_persistent; }
  // Runs a phase on the running scene, then on the objects that survive loads.
  template <class F>
  void ForEachScene(F&& f) {
    if (_active) f(*_active);
    f(*_persistent);
  }
  // Tears down every scene at app exit.
  void UnloadAll();

  // Called once, after the first scene has woken and before its Starts.
  void OnFirstSceneLoaded(std::function<void()> callback) { _firstLoadCallbacks.push_back(std::move(callback)); }

 private:
  int CheckIndex(int buildIndex) const;

  std::vector<SceneEntry> _buildList;
  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _persistent;
  std::optional<int> _pending;
  std::vector<std::function<void()>> _firstLoadCallbacks;
  bool _firstLoadDone = false;
};

// Static entry points for game code.
class SceneManager {
 public:
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static Scene& GetActiveScene();
};

}  // namespace engine
