#include "games/physics/joystick_move.h"

#include "engine/content/type_registry.h"
#include "engine/core/frame_clock.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/transform.h"
#include "engine/input/finger.h"

namespace {
// Below this squared length a screen position or a direction counts as zero.
constexpr float kZero = 1e-10f;
}  // namespace

void JoystickMove::Register(engine::TypeRegistry& types) {
  types.Component<JoystickMove>("JoystickMove").Field("_speed", &JoystickMove::_speed);
}

void JoystickMove::Move(const engine::Finger& finger) {
  // A position of (0, 0) is what a finger record holds before it was filled in: no drag to follow.
  if (finger.StartScreenPosition.SqrMagnitude() < kZero || finger.ScreenPosition.SqrMagnitude() < kZero) return;
  const engine::Vector2 d = finger.ScreenPosition - finger.StartScreenPosition;
  const engine::Vector3 direction{d.x, 0, d.y};
  engine::Transform& node = GetTransform();
  node.SetPosition(node.Position() + direction * (engine::Time::DeltaTime() * _speed));
  // No direction to face along: the node keeps the facing it has.
  if (direction.SqrMagnitude() >= kZero)
    node.SetRotation(engine::Quaternion::LookRotation(direction, engine::Vector3::Up()));
}
