#pragma once
// What the 2D physics last matched a body or collider with: its node and the
// node's world version then. While both stay the same nothing moved the node,
// so the sync can pass it by without reading its pose.
#include <cstdint>

namespace engine {
class Transform;
}  // namespace engine

namespace engine::detail {

struct NodeSync {
  // Both read the node, so they are defined beside the sync that calls them
  // (physics_2d_system.cpp), where they inline, and the headers of bodies and
  // colliders need no Transform.
  bool Matches(const Transform& t) const;
  void Record(Transform& t);
  // Whether the recorded node still has the recorded version, read from its
  // version cell: the passes over resting items need not reach the node.
  bool Holds() const { return *cell == version; }

  // Not const: the write-back sets the node it recorded.
  Transform* node = nullptr;
  const std::uint32_t* cell = nullptr;  // the node's version cell, valid while node is set
  std::uint32_t version = 0;
};

}  // namespace engine::detail
