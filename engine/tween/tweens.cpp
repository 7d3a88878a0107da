/*
 * Turns a request to animate a Transform into a filled tween record. Each shortcut pairs a read
 * and a write function with its node and packs the end value into four floats; Make then checks
 * the duration, acquires a record from the current TweenManager and copies everything in. The read
 * and write functions get the node back as an untyped pointer, so both must agree with the packing
 * of the end value. The kill calls look the manager up with Find and return 0 when there is none.
 */
#include "engine/tween/tweens.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace {

// The cast is exact because NodeProperty stores a Transform pointer as the target; a record with
// another kind of target must not use these functions.
Transform& Node(void* target) { return *static_cast<Transform*>(target); }

using V3 = TweenValueTraits<Vector3>;

TweenValue ReadScale(void* t, TweenRawFn) { return V3::Pack(Node(t).LocalScale()); }
void WriteScale(void* t, TweenRawFn, TweenValue v) { Node(t).SetLocalScale(V3::Unpack(v)); }

TweenValue ReadPosition(void* t, TweenRawFn) { return V3::Pack(Node(t).LocalPosition()); }
void WritePosition(void* t, TweenRawFn, TweenValue v) { Node(t).SetLocalPosition(V3::Unpack(v)); }

template <int Axis>
TweenValue ReadPositionAxis(void* t, TweenRawFn) {
  return {{V3::Pack(Node(t).LocalPosition()).v[Axis], 0, 0, 0}};
}
template <int Axis>
void WritePositionAxis(void* t, TweenRawFn, TweenValue v) {
  // The position is read again at each write and one component replaced, so X and Y tweens can run
  // on one node together. With Axis 1 and a value of 9, (3, 4, 5) becomes (3, 9, 5).
  TweenValue p = V3::Pack(Node(t).LocalPosition());
  p.v[Axis] = v.v[0];
  Node(t).SetLocalPosition(V3::Unpack(p));
}

using Q = TweenValueTraits<Quaternion>;
TweenValue ReadRotation(void* t, TweenRawFn) { return Q::Pack(Node(t).LocalRotation()); }
void WriteRotation(void* t, TweenRawFn, TweenValue v) { Node(t).SetLocalRotation(Q::Unpack(v)); }

TweenValue ReadEuler(void* t, TweenRawFn) { return V3::Pack(Node(t).LocalEulerAngles()); }
void WriteEuler(void* t, TweenRawFn, TweenValue v) { Node(t).SetLocalEulerAngles(V3::Unpack(v)); }

void RequireDuration(float duration) {
  // The negated test also rejects NaN, which fails every comparison; infinity passes it and is
  // caught by isfinite.
  if (!(duration >= 0) || !std::isfinite(duration))
    throw std::invalid_argument("Tweens: duration must be 0 or more seconds, got " + std::to_string(duration));
}

}  // namespace

Tweens::Property Tweens::NodeProperty(Transform& node, TweenReadFn read, TweenWriteFn write) {
  return {&node, &node, node.GetGameObject().Life(), read, write, nullptr, nullptr};
}

Tween Tweens::Make(const Property& p, TweenValue to, float duration, TweenBlend blend) {
  // Checked before Acquire, so a bad duration throws without taking a record.
  RequireDuration(duration);
  TweenRecord& r = TweenManager::Current().Acquire();
  r.target = p.target;
  r.identity = p.identity;
  r.life = p.life;
  r.life->Retain();
  r.read = p.read;
  r.write = p.write;
  r.userGet = p.userGet;
  r.userSet = p.userSet;
  r.to = to;
  r.duration = duration;
  // The share of the tween covered per second: 0.5 seconds gives 2. A zero duration stores 0
  // instead of dividing by zero.
  r.rate = duration > 0 ? 1.0f / duration : 0.0f;
  r.blend = blend;
  return Tween(r);
}

Tween Tweens::Scale(Transform& node, Vector3 to, float duration) {
  return Make(NodeProperty(node, &ReadScale, &WriteScale), V3::Pack(to), duration, TweenBlend::Lerp);
}

Tween Tweens::MoveLocal(Transform& node, Vector3 to, float duration) {
  return Make(NodeProperty(node, &ReadPosition, &WritePosition), V3::Pack(to), duration, TweenBlend::Lerp);
}

Tween Tweens::MoveLocalX(Transform& node, float to, float duration) {
  return Make(NodeProperty(node, &ReadPositionAxis<0>, &WritePositionAxis<0>), {{to}}, duration, TweenBlend::Lerp);
}
Tween Tweens::MoveLocalY(Transform& node, float to, float duration) {
  return Make(NodeProperty(node, &ReadPositionAxis<1>, &WritePositionAxis<1>), {{to}}, duration, TweenBlend::Lerp);
}

Tween Tweens::RotateLocal(Transform& node, Vector3 eulerAngles, float duration, RotateMode mode) {
  // Angles are interpolated as plain numbers here, so 0 to 360 passes through 180. As quaternions
  // both ends would be the same orientation.
  if (mode == RotateMode::FullTurn)
    return Make(NodeProperty(node, &ReadEuler, &WriteEuler), V3::Pack(eulerAngles), duration, TweenBlend::Lerp);
  return Make(NodeProperty(node, &ReadRotation, &WriteRotation), Q::Pack(Quaternion::Euler(eulerAngles)), duration,
              TweenBlend::Slerp);
}

Tween Tweens::PunchScale(Transform& node, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (vibrato < 1)
    throw std::invalid_argument("Tweens::PunchScale: vibrato must be 1 or more, got " + std::to_string(vibrato));
  if (!(elasticity >= 0 && elasticity <= 1))
    throw std::invalid_argument("Tweens::PunchScale: elasticity must be from 0 to 1, got " +
                                std::to_string(elasticity));
  // Here the packed value is the punch offset, not a scale to end at.
  Tween tween = Make(NodeProperty(node, &ReadScale, &WriteScale), V3::Pack(punch), duration, TweenBlend::Punch);
  TweenRecord* r = tween.Resolve();
  r->vibrato = vibrato;
  r->elasticity = elasticity;
  // Replaces the default OutQuad easing.
  r->ease = Ease::Linear;
  return tween;
}

Sequence Tweens::NewSequence() {
  TweenRecord& r = TweenManager::Current().Acquire();
  r.isSequence = true;
  return Sequence(r);
}

int Tweens::KillTweensOf(const Transform& node, bool complete) {
  TweenManager* manager = TweenManager::Find();
  return manager ? manager->KillTweensOf(&node, complete) : 0;
}

int Tweens::KillTweensOf(const Object& target, bool complete) {
  TweenManager* manager = TweenManager::Find();
  return manager ? manager->KillTweensOf(&target, complete) : 0;
}

}  // namespace engine
