#pragma once
// The app's scenes in build order: those of assets/build.json, with the
// scenes the prototypes declare right after the hub.
#include <vector>

#include "engine/core/scene_director.h"

namespace app {

std::vector<engine::SceneEntry> AppBuildList();

}  // namespace app
