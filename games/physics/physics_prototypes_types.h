#pragma once
// Makes the physics prototypes' components known to scene files (the rope
// snake's and the small physics and camera prototypes'), with the methods
// their buttons call (SetRagdoll, Kick, SetPressed). The app calls it after
// the engine's registrations; calling it again does nothing.
namespace engine {
class TypeRegistry;
}

void RegisterPhysicsPrototypeTypes(engine::TypeRegistry& types);
