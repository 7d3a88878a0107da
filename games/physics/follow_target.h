#pragma once
// FollowTarget: keeps its node at a fixed offset from a target's position,
// after the frame's movement (LateUpdate), without taking on the target's
// turns. The ship scene's camera rides along with the ship this way, so a
// long drag never takes the ship off the screen.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math/vector3.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

class FollowTarget : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& types);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Handle<engine::GameObject> _target;
  engine::Vector3 _offset;  // from the target to this node; taken from the scene at Start when left at zero
};
