#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& types) { AudioClip::Register(types); }

}  // namespace engine
