#pragma once
// ObjectBuilder: turns the object entries of a scene or prefab file into game
// objects of a scene, through the scene builder API, waking nothing. An entry:
//
//   {"name": "Panel", "tag": "Untagged", "layer": 5, "active": true,
//    "node": {"kind": "Transform", "position": [0, 0, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1]},
//    "components": [{"type": "Image", "enabled": true, "_color": [1, 1, 1, 1]}],
//    "children": [{...}, ...]}
//
// Every key may be left out ("GameObject", "Untagged", layer 0, active, the
// identity node, nothing attached). The node's "kind" is a registered node
// kind (default "Transform"), its other keys that kind's fields: for a
// Transform "position", "rotation" (Euler degrees), "quaternion" ([x, y, z, w])
// and "scale", all local. A component's "type" is a registered component type;
// its other keys are its fields under the names the code gives them.
//
// A prefab instance names the prefab and may override name, tag, layer,
// active and node fields; its "components" set fields of the instance root's
// component of that type (adding one when it has none) and its "children" are
// added under the instance root:
//
//   {"prefab": "prefabs/piece.prefab.json", "name": "Piece 1", "node": {"position": [1, 2, 0]},
//    "components": [{"type": "Piece", "Num": 3}]}
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/read_context.h"
#include "engine/core/scene.h"

namespace engine {

class ObjectBuilder {
 public:
  // Hierarchies deeper than this are refused rather than risking the stack.
  static constexpr int kMaxDepth = 64;

  ObjectBuilder(ReadContext& ctx, Scene& scene) : _ctx(ctx), _scene(scene) {}

  // Builds `entry` and its subtree under `parent` (a top object of the file
  // when null). `parentPath` is the parent's object path and `listField` names
  // the entry in its list ("objects[2]", "children[0]") for errors about the
  // entry itself.
  GameObject& Build(const nlohmann::json& entry, Transform* parent, const std::string& parentPath,
                    const std::string& listField, int depth);

 private:
  GameObject& Create(const nlohmann::json& entry, Transform* parent, const std::string& name, bool hasName);
  void ReadNode(const nlohmann::json& entry, GameObject& object, bool isInstance);
  void ReadComponents(const nlohmann::json& list, GameObject& object, bool isInstance);
  void ReadChildren(const nlohmann::json& list, GameObject& object, const std::string& path, int depth);

  ReadContext& _ctx;
  Scene& _scene;
};

}  // namespace engine
