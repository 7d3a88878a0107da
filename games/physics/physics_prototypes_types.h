#pragma once
// Makes the small physics and camera prototypes' components known to scene
// files, with the methods their buttons call (SetRagdoll, Kick). The app
// calls it after the engine's registrations; calling it again does nothing.
namespace engine {
class TypeRegistry;
}

void RegisterPhysicsPrototypeTypes(engine::TypeRegistry& types);
