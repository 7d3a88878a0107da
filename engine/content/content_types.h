#pragma once
// The content types of core itself: the plain Transform node, which every
// other node kind derives from. Each engine module registers its own types
// (RegisterRenderTypes, RegisterAudioTypes, RegisterPhysics2DTypes,
// RegisterUiTypes, ...); the app calls this one first, then those.
namespace engine {

class TypeRegistry;

void RegisterContentTypes(TypeRegistry& types);

}  // namespace engine
