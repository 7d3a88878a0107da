#include "app/build_list.h"

#include <algorithm>

#include "app/demo_game.h"
#include "app/hub.h"
#include "app/prototype_list.h"
#include "engine/content/build_list.h"
#include "engine/content/content_error.h"

namespace app {

std::vector<engine::SceneEntry> AppBuildList() {
  // assets/build.json holds the app's own scenes; Demo is built in code.
  const engine::CodeScenes codeScenes = {{"Demo", &BuildDemoScene}};
  std::vector<engine::SceneEntry> entries = engine::LoadBuildList(codeScenes);
  auto named = [&](const std::string& name) {
    return std::find_if(entries.begin(), entries.end(), [&](const engine::SceneEntry& e) { return e.name == name; });
  };
  // The prototypes' scenes follow the hub, in the hub's order: everything after the hub is a prototype.
  auto at = named(BackToHub::kHubScene);
  if (at != entries.end()) ++at;
  for (const engine::PrototypeDeclaration& declared : DeclaredPrototypes()) {
    for (const engine::PrototypeScene& scene : declared.scenes) {
      if (named(scene.name) != entries.end())
        throw engine::ContentError("build.json", engine::ContentError::kWholeFile, engine::ContentError::kWholeFile,
                                   "scene '" + scene.name + "' of prototype '" + declared.name +
                                       "' is listed twice (a prototype's scenes come from its declaration)");
      at = entries.insert(
          at, scene.build ? engine::SceneEntry{scene.name, scene.build} : engine::SceneFileEntry(scene.name));
      ++at;
    }
  }
  return entries;
}

}  // namespace app
