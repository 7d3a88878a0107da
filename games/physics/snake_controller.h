#pragma once
// SnakeController: drives a rope as a snake. After every solver step it
// knows, per rope index, whether the particle touched something (traction)
// and the sum of the normals it touched (surfaceNormal); the per-frame steps
// then push particle velocities: the body slithers along the surfaces it
// lies on towards the particle in front, the head is lifted or steered.
//
// The contact arrays are sized once, in Start, by the rope's particle count
// then; the handlers and the steps allocate nothing.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/reactive/subscription.h"
#include "engine/rope/rope_contact.h"

namespace engine {
class RopeActor;
class RopeSolver;
class TypeRegistry;
}  // namespace engine

class SnakeController : public engine::Component {
 public:
  SnakeController() = default;
  // A copy is wired anew when it starts.
  SnakeController(const SnakeController& other)
      : engine::Component(other),
        headReferenceFrame(other.headReferenceFrame),
        headSpeed(other.headSpeed),
        upSpeed(other.upSpeed),
        slitherSpeed(other.slitherSpeed) {}
  ~SnakeController() override;

  // Set in the scene. Steering acts only while the frame is set.
  engine::Handle<engine::GameObject> headReferenceFrame;
  float headSpeed = 20;
  float upSpeed = 40;
  float slitherSpeed = 10;

  // Found when the scene starts.
  engine::RopeActor* rope = nullptr;
  engine::RopeSolver* solver = nullptr;
  std::vector<float> traction;
  std::vector<engine::Vector3> surfaceNormal;

  // One slither step for the whole body: every touching body particle is
  // pushed along its surface towards the particle in front of it.
  void MoveForward();
  // One lift step for the head.
  void UpHead();
  // One steering step for the head (stick up: towards -x, right: towards +z), then a slither step.
  void RotateHead(engine::Vector2 input);

  // Handlers of the solver's events.
  void ResetSurfaceInfo(engine::RopeSolver* solver, float stepTime);
  void AnalyzeContacts(engine::RopeSolver* sender, const std::vector<engine::RopeContact>& contacts);

  static void Register(engine::TypeRegistry& types);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();

  engine::Subscription _stepBegin;
  engine::Subscription _collision;
  engine::Subscription _particleCollision;
};
