#include "engine/render/sprite_pool.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

std::uint32_t SpritePool::Add(SpriteRenderer& owner) {
  std::uint32_t slot;
  if (_free.empty()) {
    slot = static_cast<std::uint32_t>(_quads.size());
    _quads.emplace_back();
  } else {
    slot = _free.back();
    _free.pop_back();
    _quads[slot] = SpriteQuad{};
  }
  SpriteQuad& quad = _quads[slot];
  quad.owner = &owner;
  quad.node = &owner.GetTransform();
  quad.nodeVersionCell = &quad.node->WorldVersionCell();
  quad.layer = owner.GetGameObject().Layer();
  return slot;
}

void SpritePool::Reserve(std::size_t count) {
  const std::size_t held = _quads.size() - _free.size();
  _quads.reserve(held + count);
  _free.reserve(held + count);
}

void SpritePool::Remove(std::uint32_t slot, const SpriteRenderer& owner) {
  if (slot >= _quads.size() || _quads[slot].owner != &owner) return;
  _quads[slot] = SpriteQuad{};
  _free.push_back(slot);
}

void SpritePool::FollowSceneTrees() {
  const std::uint64_t version = GameObject::HierarchyVersion();
  if (version == _treeVersion) return;
  _treeVersion = version;
  for (SpriteQuad& quad : _quads) {
    if (!quad.owner) continue;
    const Transform* node = &quad.owner->GetTransform();
    if (node != quad.node) quad.placed = false;
    quad.node = node;
    quad.nodeVersionCell = &node->WorldVersionCell();
    quad.layer = quad.owner->GetGameObject().Layer();
  }
}

void SpritePool::Build(SpriteQuad& quad) { quad.owner->BuildQuad(quad); }

void SpritePool::Place(SpriteQuad& quad) {
  const std::uint32_t nodeVersion = quad.node->WorldVersion();
  // A node's matrix has no projection (its last row is 0 0 0 1) and the
  // corners lie at z = 0, so each world coordinate is two products and the
  // origin, summed as MultiplyPoint sums them; the products are shared
  // between corners, and a node in the plane leaves every corner at its
  // origin's depth. Read into locals first: the vertices written below could
  // otherwise be the matrix for all the compiler knows.
  const float* m = quad.node->LocalToWorldMatrix().m;
  const float m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6];
  const Vector3 origin{m[12], m[13], m[14]};
  const Vector2 lo = quad.lo, hi = quad.hi;
  const float xLoX = m0 * lo.x, xHiX = m0 * hi.x, xLoY = m1 * lo.x, xHiY = m1 * hi.x;
  const float yLoX = m4 * lo.y, yHiX = m4 * hi.y, yLoY = m5 * lo.y, yHiY = m5 * hi.y;
  float z[4] = {origin.z, origin.z, origin.z, origin.z};
  if (m2 != 0 || m6 != 0) {
    const float xLoZ = m2 * lo.x, xHiZ = m2 * hi.x, yLoZ = m6 * lo.y, yHiZ = m6 * hi.y;
    z[0] = (xLoZ + yLoZ) + origin.z;
    z[1] = (xLoZ + yHiZ) + origin.z;
    z[2] = (xHiZ + yHiZ) + origin.z;
    z[3] = (xHiZ + yLoZ) + origin.z;
  }
  std::array<Vertex, 4>& v = quad.vertices;
  v[0].position = {(xLoX + yLoX) + origin.x, (xLoY + yLoY) + origin.y, z[0]};
  v[1].position = {(xLoX + yHiX) + origin.x, (xLoY + yHiY) + origin.y, z[1]};
  v[2].position = {(xHiX + yHiX) + origin.x, (xHiY + yHiY) + origin.y, z[2]};
  v[3].position = {(xHiX + yLoX) + origin.x, (xHiY + yLoY) + origin.y, z[3]};
  quad.position = origin;
  quad.nodeVersion = nodeVersion;
  quad.placed = true;
}

}  // namespace engine
