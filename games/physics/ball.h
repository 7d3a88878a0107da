#pragma once
// Ball: a ball that falls out of the level comes back. It remembers where it
// stood when the scene started and, once its node drops below y = -10, puts
// itself back there with its rigid body's velocity cleared; the spin it had
// stays, so it rolls off again the way it came.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math/vector3.h"

namespace engine {
class Rigidbody;
class TypeRegistry;
}  // namespace engine

class Ball : public engine::Component {
 public:
  // Below this world height the ball counts as fallen out.
  static constexpr float kFallHeight = -10;

  engine::Vector3 Spawn() const { return _spawn; }

  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 _spawn;
  engine::Handle<engine::Rigidbody> _rigidbody;
};
