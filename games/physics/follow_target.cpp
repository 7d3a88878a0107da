#include "games/physics/follow_target.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

void FollowTarget::Register(engine::TypeRegistry& types) {
  types.Component<FollowTarget>("FollowTarget").Field("_target", &FollowTarget::_target).Field("_offset", &FollowTarget::_offset);
}

void FollowTarget::Start() {
  if (auto* target = _target.Get(); target && _offset.SqrMagnitude() == 0)
    _offset = GetTransform().Position() - target->GetTransform().Position();
}

void FollowTarget::LateUpdate() {
  if (auto* target = _target.Get()) GetTransform().SetPosition(target->GetTransform().Position() + _offset);
}
