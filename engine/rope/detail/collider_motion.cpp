/*
 * Derives each collision object's motion over a step by comparing its pose with the one recorded
 * in the step before. Advance looks objects up in the sorted last list and appends their current
 * poses to the next list. EndStep then sorts that list and makes it the one to look up in, so it
 * has to run once after a step's Advance calls.
 */
#include "engine/rope/detail/collider_motion.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::detail {

namespace {

int IdOf(const btCollisionObject& object) {
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  return proxy ? proxy->m_uniqueId : -1;
}

// The rotation that turns `from` into `to`, as an angular velocity over `time`: the shorter way round.
btVector3 AngularVelocity(const btQuaternion& from, const btQuaternion& to, float time) {
  btQuaternion q = to * from.inverse();
  // q and -q are the same rotation; a non-negative w keeps the angle within half a turn.
  if (q.w() < 0) q = -q;
  const btScalar s = btVector3(q.x(), q.y(), q.z()).length();
  if (s < btScalar(1e-9)) return {0, 0, 0};
  const btScalar angle = 2 * std::atan2(s, q.w());
  // The vector part has length s, so dividing by s leaves the unit axis. A quarter turn in 0.5 s
  // has an angle of pi/2 and gives pi radians per second.
  return btVector3(q.x(), q.y(), q.z()) * (angle / (s * time));
}

}  // namespace

ColliderMotion ColliderPoses::Advance(const btCollisionObject& object, float stepTime) {
  const btTransform& now = object.getWorldTransform();
  const int id = IdOf(object);
  _next.push_back({&object, id, now});
  const auto it = std::lower_bound(_last.begin(), _last.end(), &object, [](const Entry& e, const btCollisionObject* o) {
    return std::less<const btCollisionObject*>()(e.object, o);
  });
  const bool known = it != _last.end() && it->object == &object && it->id == id;
  // The comparison is exact, so even the smallest change of pose counts as a move and overrides
  // the object's own velocity.
  if (known && !(it->pose.getOrigin() == now.getOrigin() && it->pose.getBasis() == now.getBasis())) {
    return {it->pose, (now.getOrigin() - it->pose.getOrigin()) / stepTime,
            AngularVelocity(it->pose.getRotation(), now.getRotation(), stepTime), true};
  }
  if (const btRigidBody* body = btRigidBody::upcast(&object))
    return {now, body->getLinearVelocity(), body->getAngularVelocity(), false};
  return {now, object.getInterpolationLinearVelocity(), object.getInterpolationAngularVelocity(), false};
}

void ColliderPoses::Reserve(std::size_t objects) {
  _last.reserve(objects);
  _next.reserve(objects);
}

void ColliderPoses::EndStep() {
  // std::less orders unrelated pointers consistently, and the search in Advance needs this same
  // order.
  std::sort(_next.begin(), _next.end(),
            [](const Entry& a, const Entry& b) { return std::less<const btCollisionObject*>()(a.object, b.object); });
  // Swapping and clearing keeps both buffers' capacity for the next step.
  _last.swap(_next);
  _next.clear();
}

}  // namespace engine::detail
