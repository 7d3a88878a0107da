#pragma once
// The frame-rate settings applied once per launch, after the first scene's
// Awakes (the app registers Load with SceneDirector::OnFirstSceneLoaded).

namespace GameSystem {

class GameSettings {
 public:
  // 60 frames per second and no vertical sync, so the target frame rate governs.
  static void Load();
};

}  // namespace GameSystem
