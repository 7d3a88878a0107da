// AudioClip as a content asset kind. Kept apart from audio_clip.cpp so that
// programs using clips without the content loader do not link it.
#include "engine/audio/audio_clip.h"
#include "engine/content/read_context.h"
#include "engine/content/type_registry.h"

namespace engine {

void AudioClip::Register(TypeRegistry& types) {
  types.AssetKind(".wav", [](ReadContext& file) {
    try {
      return Load(file.FilePath());
    } catch (const WavError& e) {
      file.Fail(e.Problem());  // the reader names the file and the place
    }
  });
}

}  // namespace engine
