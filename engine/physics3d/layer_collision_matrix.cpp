/*
 * Changes one pair of layers in the matrix, after checking both numbers so that a bad one leaves
 * it untouched.
 */
#include "engine/physics3d/layer_collision_matrix.h"

#include <stdexcept>
#include <string>

namespace engine {

void LayerCollisionMatrix::SetCollides(int a, int b, bool collide) {
  for (int layer : {a, b})
    if (!Valid(layer)) throw std::out_of_range("physics layer " + std::to_string(layer) + " is outside 0 to 31");
  auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
  if (collide) {
    // Both rows change together: clearing 3 and 5 drops bit 5 of row 3 and bit 3 of row 5.
    _rows[ua] |= 1u << b;
    _rows[ub] |= 1u << a;
  } else {
    _rows[ua] &= ~(1u << b);
    _rows[ub] &= ~(1u << a);
  }
}

}  // namespace engine
