/*
 * Writes the frame pacing into the current app's run settings, so an app must already exist.
 */
#include "framework/game_settings.h"

#include "engine/runtime/app.h"

namespace GameSystem {

void GameSettings::Load() {
  engine::RunSettings& settings = engine::App::Current().GetRunSettings();
  settings.targetFrameRate = 60;
  settings.vSyncCount = 0;
}

}  // namespace GameSystem
