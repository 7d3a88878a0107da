#include "app/build_list.h"

#include "app/demo_game.h"
#include "engine/content/build_list.h"

namespace app {

std::vector<engine::SceneEntry> AppBuildList() {
  // Scenes built in code; every other scene of assets/build.json is a scene file.
  const engine::CodeScenes codeScenes = {{"Demo", &BuildDemoScene}};
  return engine::LoadBuildList(codeScenes);
}

}  // namespace app
