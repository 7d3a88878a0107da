/*
 * Registers a component by name, with no fields to load.
 */
#include "games/physics/obstacle.h"

#include "engine/content/type_registry.h"

void Obstacle::Register(engine::TypeRegistry& types) { types.Component<Obstacle>("Obstacle"); }
