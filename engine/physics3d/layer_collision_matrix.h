#pragma once
// Which physics layers (0 to 31) collide with which. Every pair collides
// until told otherwise; the matrix stays symmetric. Bullet's broadphase reads
// it as a group (one bit for the object's layer) and a mask (the layer's row).
#include <array>
#include <cstdint>

namespace engine {

class LayerCollisionMatrix {
 public:
  static constexpr int kLayerCount = 32;

  LayerCollisionMatrix() { _rows.fill(~0u); }

  // Layers outside 0..31 never collide with anything.
  bool Collides(int a, int b) const {
    if (!Valid(a) || !Valid(b)) return false;
    return (_rows[static_cast<std::size_t>(a)] >> b) & 1u;
  }
  // Throws std::out_of_range for a layer outside 0..31.
  void SetCollides(int a, int b, bool collide);

  // The mask of layers that `layer` collides with (0 for an invalid layer).
  std::uint32_t Row(int layer) const { return Valid(layer) ? _rows[static_cast<std::size_t>(layer)] : 0u; }
  static std::uint32_t Bit(int layer) { return Valid(layer) ? 1u << layer : 0u; }
  static bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }

  bool operator==(const LayerCollisionMatrix&) const = default;

 private:
  std::array<std::uint32_t, kLayerCount> _rows;
};

}  // namespace engine
