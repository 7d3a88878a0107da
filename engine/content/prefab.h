#pragma once
// Prefab: a hierarchy of objects kept as a template. A prefab file
// ("prefabs/<name>.prefab.json", or below resources/ for Resources::Load)
// holds one object in the form of scene files (object_builder.h):
//
//   {"object": {"name": "Piece", "components": [...], "children": [...]}}
//
// Its objects live in a scene of their own that never wakes, so nothing of a
// template runs. Instantiate copies it into the running scene; references
// between its own objects point at the copy's objects in the copy.
#include <memory>
#include <string>

#include "engine/content/asset.h"
#include "engine/content/read_context.h"
#include "engine/core/scene.h"

namespace engine {

class Prefab : public Asset {
 public:
  // The loader of ".prefab.json" files.
  static std::shared_ptr<Prefab> Load(ReadContext& file);

  GameObject& Root() const { return *_root; }

 private:
  explicit Prefab(const std::string& file);

  std::unique_ptr<Scene> _scene;
  GameObject* _root = nullptr;
};

}  // namespace engine
