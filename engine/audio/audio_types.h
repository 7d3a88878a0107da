#pragma once
// The content types of the sound module: audio clips as assets.
namespace engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& types);

}  // namespace engine
