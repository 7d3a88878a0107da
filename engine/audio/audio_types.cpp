/*
 * Registers the clip asset kind, and does nothing when the registry reports an earlier
 * registration.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/content/type_registry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& types) {
  if (!types.FirstRegistration(&RegisterAudioTypes)) return;
  AudioClip::Register(types);
}

}  // namespace engine
