#include "engine/physics2d/physics_2d.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_2d_system.h"

namespace engine {

namespace {

Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

bool InMask(const Collider2D* c, unsigned mask) { return (mask >> (c->GetGameObject().Layer() & 31)) & 1u; }

bool AlreadyHit(const std::vector<RaycastHit2D>& hits, const Collider2D* c) {
  return std::any_of(hits.begin(), hits.end(), [c](const RaycastHit2D& h) { return h.collider == c; });
}

class RayCollector : public b2RayCastCallback {
 public:
  RayCollector(std::vector<RaycastHit2D>& hits, unsigned mask, float length)
      : _hits(hits), _mask(mask), _length(length) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(fixture);
    if (c && InMask(c, _mask) && !AlreadyHit(_hits, c))
      _hits.push_back({c, {point.x, point.y}, {normal.x, normal.y}, fraction * _length});
    return 1;  // keep going: every collider on the segment counts
  }

 private:
  std::vector<RaycastHit2D>& _hits;
  unsigned _mask;
  float _length;
};

// Colliders containing the point, added to the ray's hits (each once) at distance 0.
class PointCollector : public b2QueryCallback {
 public:
  PointCollector(b2Vec2 point, unsigned mask, std::vector<RaycastHit2D>& hits)
      : _point(point), _mask(mask), _hits(hits) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = ColliderOf(fixture);
    if (c && InMask(c, _mask) && fixture->TestPoint(_point) && !AlreadyHit(_hits, c))
      _hits.push_back({c, {_point.x, _point.y}, {}, 0});
    return true;
  }

 private:
  b2Vec2 _point;
  unsigned _mask;
  std::vector<RaycastHit2D>& _hits;
};

// The first collider (in creation order) containing the point. Keeps no list:
// pointer events ask this for every finger in every frame.
class FirstAtPoint : public b2QueryCallback {
 public:
  FirstAtPoint(b2Vec2 point, unsigned mask) : _point(point), _mask(mask) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = ColliderOf(fixture);
    if (c && InMask(c, _mask) && fixture->TestPoint(_point) && (!first || c->InstanceId() < first->InstanceId()))
      first = c;
    return true;
  }
  Collider2D* first = nullptr;

 private:
  b2Vec2 _point;
  unsigned _mask;
};

void QueryPoint(Physics2DSystem& system, b2Vec2 p, b2QueryCallback& collector) {
  b2AABB box;
  box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
  box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
  system.ForEachWorld([&](b2World& w) { w.QueryAABB(&collector, box); });
}

}  // namespace

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, std::vector<RaycastHit2D>& hits,
                          unsigned layerMask) {
  hits.clear();
  auto& system = Physics2DSystem::Current();
  system.Sync();
  b2Vec2 from{origin.x, origin.y};
  Vector2 dir = direction.Normalized();
  // Box2D's ray cast needs a segment of some length and skips the collider it starts in.
  if (distance > 1e-6f && dir.SqrMagnitude() > 0) {
    b2Vec2 to{origin.x + dir.x * distance, origin.y + dir.y * distance};
    RayCollector rays(hits, layerMask, distance);
    system.ForEachWorld([&](b2World& w) { w.RayCast(&rays, from, to); });
  }
  PointCollector inside(from, layerMask, hits);
  QueryPoint(system, from, inside);
  // std::sort, not stable_sort: stable_sort takes a heap buffer, and this runs
  // on pointer events during play. Equal distances (colliders the ray starts
  // in) fall back to creation order, so the order stays the same run to run.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->InstanceId() < b.collider->InstanceId();
  });
  return static_cast<int>(hits.size());
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, unsigned layerMask) {
  auto& system = Physics2DSystem::Current();
  system.Sync();
  FirstAtPoint collector({point.x, point.y}, layerMask);
  QueryPoint(system, {point.x, point.y}, collector);
  return collector.first;
}

Vector2 Physics2D::Gravity() { return Physics2DSystem::Current().Gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { Physics2DSystem::Current().SetGravity(gravity); }

}  // namespace engine
