#pragma once
// FollowTarget: keeps its node at a fixed offset from a target object,
// easing towards it so that a shaking target (a rope's head) does not shake
// the camera riding on this node. It moves in LateUpdate, after the frame's
// physics and pushes; a camera brain that takes this node's pose must come
// after it in the scene. The node's rotation is its own.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math/vector3.h"

namespace engine {
class TypeRegistry;
}

class FollowTarget : public engine::Component {
 public:
  FollowTarget() = default;
  FollowTarget(const FollowTarget&) = default;

  engine::Handle<engine::GameObject> target;
  engine::Vector3 offset{0, 5, -5};
  // How quickly the node closes on its place, per second; 0 or less: at once.
  float sharpness = 6;

  static void Register(engine::TypeRegistry& types);

 protected:
  void Start() override;
  void LateUpdate() override;
};
