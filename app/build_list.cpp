#include "app/build_list.h"

#include "app/demo_game.h"

namespace app {

std::vector<engine::SceneEntry> AppBuildList() { return {{"Demo", &BuildDemoScene}}; }

}  // namespace app
