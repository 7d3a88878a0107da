#pragma once
// Makes the backpack game's shape assets and components known to content
// files. The app calls it after the engine's and the UI's registrations;
// calling it again does nothing.
namespace engine {
class TypeRegistry;
}

void RegisterBackpackTypes(engine::TypeRegistry& types);
