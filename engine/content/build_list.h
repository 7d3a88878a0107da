#pragma once
// The build list: assets/build.json names the scenes in build order, and
// LoadBuildList turns it into the scene director's entries.
//
//   {"scenes": ["Startup", "Hub", {"name": "Ball", "file": "scenes/ball_test.scene.json"}]}
//
// A name alone is built by the code builder registered under that name when
// there is one, otherwise from "scenes/<name>.scene.json". An entry with a
// "file" is built from that file. Every entry must have a way to be built, and
// no name appears twice; a build.json that breaks these is a ContentError.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_director.h"

namespace engine {

// Scenes built in code, by name.
using CodeScenes = std::map<std::string, std::function<void(Scene&)>, std::less<>>;

// Reads `file` (relative to the current app's assets root).
std::vector<SceneEntry> LoadBuildList(const CodeScenes& codeScenes, std::string_view file = "build.json");

// The entry that builds `name` from "scenes/<name>.scene.json" (relative to the current app's assets root); a
// ContentError names the file when it is missing.
SceneEntry SceneFileEntry(const std::string& name);

}  // namespace engine
