#pragma once
// A layer given by number, as game code passes it to operations that put
// objects on a layer (0 to 31, the layers cameras and physics know). It
// converts from an int so callers can write SetLayer(8).
namespace engine {

struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int layer) : value(layer) {}  // NOLINT: a layer number reads as a mask of it
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
