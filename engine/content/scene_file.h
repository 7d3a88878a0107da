#pragma once
// Scene files: "scenes/<Name>.scene.json", the objects of one scene in build
// order, in the form of object_builder.h:
//
//   {"objects": [{"name": "Main Camera", ...}, {"name": "Canvas", "children": [...]}, ...]}
//
// Loading builds every object into the given scene and wakes nothing: the
// scene director wakes the scene once the whole file has been built, and
// discards it when the load throws, so a scene never runs half-built. Every
// problem is a ContentError "file: object path: field: what is wrong".
#include <string_view>

#include "engine/core/scene.h"

namespace engine {

// `path` is relative to the current app's assets root.
void LoadSceneFile(Scene& scene, std::string_view path);
// The same for a text in memory; `fileName` names it in error lines.
void LoadSceneText(Scene& scene, std::string_view fileName, std::string_view text);

}  // namespace engine
