#pragma once
// Obstacle: marks a thing lying in a level for the snake to meet (the fruit
// carries it). It has no fields and no behaviour; the level counts objects
// by their "Obstacle" tag, not by this component.
#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

class Obstacle : public engine::Component {
 public:
  Obstacle() = default;
  Obstacle(const Obstacle&) = default;

  static void Register(engine::TypeRegistry& types);
};
