#pragma once
// What the 2D physics last matched a body or collider with: its node and the
// node's world version then. While both stay the same nothing moved the node,
// so the sync can pass it by without reading its pose.
#include <cstdint>

#include "engine/core/transform.h"

namespace engine::detail {

struct NodeSync {
  bool Matches(const Transform& t) const { return node == &t && version == t.WorldVersion(); }
  void Record(Transform& t) {
    node = &t;
    version = t.WorldVersion();
  }

  // Not const: the write-back sets the node it recorded.
  Transform* node = nullptr;
  std::uint32_t version = 0;
};

}  // namespace engine::detail
