#pragma once
// Makes the connect battle game's components known to scene files, and its
// scene-callable methods (ChangeState) to the UI's click calls. The app
// calls it after the engine's and the UI's registrations; calling it again does nothing.
namespace engine {
class TypeRegistry;
}

void RegisterConnectTypes(engine::TypeRegistry& types);
