/*
 * Answers ray queries against the active scene's Bullet world and passes gravity and layer
 * settings on to Physics3DSystem. Both raycasts fill a RayCallback and hand it to Cast, which
 * syncs the system, runs the ray and leaves the results in the callback.
 */
#include "engine/physics3d/physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/scene_director.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/detail/bullet_math.h"
#include "engine/physics3d/physics_3d_system.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {

// Bullet needs an end point; an endless ray ends this far away.
constexpr float kLongestRay = 1e5f;

// The caller sets the filters, and `hits` whenever `all` is set; Cast fills in from, to and length
// before the ray runs.
struct RayCallback : btCollisionWorld::RayResultCallback {
  unsigned layerMask = 0;
  bool hitTriggers = false;
  bool all = false;
  btVector3 from, to;
  float length = 0;
  std::vector<RaycastHit>* hits = nullptr;
  RaycastHit nearest;

  // Replaces Bullet's own group and mask test, so the layer collision matrix has no say in rays.
  // An object on layer 3 has group 8: a layerMask of 8 lets it through, 7 does not.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!hitTriggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    return (static_cast<unsigned>(proxy->m_collisionFilterGroup) & layerMask) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* object = r.m_collisionObject;
    // For a compound, Bullet puts the child's index in m_triangleIndex; for a mesh the same field
    // is a triangle number, hence -1.
    int child =
        r.m_localShapeInfo && object->getCollisionShape()->isCompound() ? r.m_localShapeInfo->m_triangleIndex : -1;
    RaycastHit hit;
    hit.collider = Physics3DSystem::ColliderOf(*object, child);
    if (!hit.collider) return all ? m_closestHitFraction : r.m_hitFraction;
    hit.rigidbody = hit.collider->AttachedRigidbody();
    btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.normal = FromBt(normal.normalized());
    // The fraction runs from 0 to 1 along the ray: 0.25 of a 20 unit ray gives distance 5.
    hit.point = FromBt(from.lerp(to, r.m_hitFraction));
    hit.distance = r.m_hitFraction * length;
    m_collisionObject = object;
    if (all) {
      hits->push_back(hit);
      // Leaving the fraction as it was keeps farther objects in the running; lowering it, as
      // below, makes Bullet drop whatever lies beyond the nearest hit.
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    nearest = hit;
    return r.m_hitFraction;
  }
};

btDiscreteDynamicsWorld* ActiveWorld() {
  Context& app = Context::Current();
  if (!app.GetScenes().HasActiveScene()) return nullptr;
  Physics3DSystem& system = Physics3DSystem::Current();
  system.Sync();
  return system.FindWorld(app.GetScenes().ActiveScene());
}

bool Cast(Vector3 origin, Vector3 direction, float maxDistance, RayCallback& cb) {
  btDiscreteDynamicsWorld* world = ActiveWorld();
  // The negated comparison turns away NaN as well as zero and negative distances. True means the
  // ray was cast, not that it hit.
  if (!world || direction.SqrMagnitude() < 1e-12f || !(maxDistance > 0)) return false;
  cb.length = std::min(maxDistance, kLongestRay);
  Vector3 end = origin + direction.Normalized() * cb.length;
  cb.from = ToBt(origin);
  cb.to = ToBt(end);
  world->rayTest(cb.from, cb.to, cb);
  return true;
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                      bool hitTriggers) {
  RayCallback cb;
  cb.layerMask = layerMask;
  cb.hitTriggers = hitTriggers;
  // On a miss the caller's `hit` stays untouched.
  if (!Cast(origin, direction, maxDistance, cb) || !cb.nearest.collider) return false;
  hit = cb.nearest;
  return true;
}

int Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                        unsigned layerMask, bool hitTriggers) {
  hits.clear();
  RayCallback cb;
  cb.layerMask = layerMask;
  cb.hitTriggers = hitTriggers;
  cb.all = true;
  cb.hits = &hits;
  Cast(origin, direction, maxDistance, cb);
  // Bullet reports hits in no order of distance.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(hits.size());
}

Vector3 Physics::Gravity() { return Physics3DSystem::Current().Gravity(); }
void Physics::SetGravity(Vector3 gravity) { Physics3DSystem::Current().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  Physics3DSystem::Current().SetLayerCollision(a, b, !ignore);
}

// A layer outside 0..31 collides with nothing, so it reads as ignored.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !Physics3DSystem::Current().Layers().Collides(a, b); }

}  // namespace engine
