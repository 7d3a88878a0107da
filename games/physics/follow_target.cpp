/*
 * Snaps a node to its target plus an offset at start, then closes a share of the remaining gap in
 * each LateUpdate.
 */
#include "games/physics/follow_target.h"

#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/frame_clock.h"
#include "engine/core/transform.h"

void FollowTarget::Start() {
  // The first frame starts in place rather than sweeping in from the scene's layout.
  if (engine::GameObject* t = target.Get()) GetTransform().SetPosition(t->GetTransform().Position() + offset);
}

void FollowTarget::LateUpdate() {
  engine::GameObject* t = target.Get();
  if (!t) return;
  const engine::Vector3 want = t->GetTransform().Position() + offset;
  const engine::Vector3 now = GetTransform().Position();
  // The exponential keeps the easing independent of frame rate: at sharpness 6 a 1/60 s frame
  // closes about 9.5% of the gap, and two of them close the same 18% as one 1/30 s frame.
  const float k = sharpness > 0 ? 1.0f - std::exp(-sharpness * engine::Time::DeltaTime()) : 1.0f;
  GetTransform().SetPosition(now + (want - now) * k);
}

void FollowTarget::Register(engine::TypeRegistry& types) {
  types.Component<FollowTarget>("FollowTarget")
      .Field("target", &FollowTarget::target)
      .Field("offset", &FollowTarget::offset)
      .Field("sharpness", &FollowTarget::sharpness);
}
