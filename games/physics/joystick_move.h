#pragma once
// JoystickMove: moves its node on the ground plane from a finger's drag, as
// if the point where the finger went down were the centre of a stick. Each
// call moves the node by the finger's offset from that point (screen x to
// world x, screen y to world z) times the frame time and the speed, and
// turns the node to face the way it moves. A finger that has not moved
// leaves the node where it is and facing as it was.
#include "engine/core/component.h"

namespace engine {
struct Finger;
class TypeRegistry;
}  // namespace engine

class JoystickMove : public engine::Component {
 public:
  // One movement step from a finger's drag.
  void Move(const engine::Finger& finger);

  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }

  static void Register(engine::TypeRegistry& types);

 private:
  float _speed = 1;
};
