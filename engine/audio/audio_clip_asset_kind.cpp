// AudioClip as a content asset kind. Kept apart from audio_clip.cpp so that
// programs using clips without the content loader do not link it.
#include "engine/audio/audio_clip.h"
#include "engine/content/content_error.h"
#include "engine/content/read_context.h"
#include "engine/content/type_registry.h"

namespace engine {

void AudioClip::Register(TypeRegistry& types) {
  types.AssetKind(".wav", [](ReadContext& file) {
    try {
      return Load(file.FilePath());
    } catch (const WavError& e) {
      // A WAV's faults are about the whole file: "sounds/x.wav: (file): (file): problem".
      throw ContentError(file.File(), ContentError::kWholeFile, ContentError::kWholeFile, e.Problem());
    }
  });
}

}  // namespace engine
