#pragma once
// The app's scenes in build order.
#include <vector>

#include "engine/core/scene_director.h"

namespace app {

std::vector<engine::SceneEntry> AppBuildList();

}  // namespace app
