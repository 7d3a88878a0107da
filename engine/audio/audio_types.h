#pragma once
// The content types of the sound module: audio clips as assets.
#include "engine/content/type_registry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& types);

}  // namespace engine
