#pragma once
// MultifunctionalToggle: the engine's toggle with one sound for switching on
// and another for switching off. The off sound doubles as the on sound when
// no on sound is set (or its asset is gone).
#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace engine {
class TypeRegistry;
}

class MultifunctionalToggle : public engine::Toggle {
 public:
  MultifunctionalToggle() = default;
  MultifunctionalToggle(const MultifunctionalToggle&) = default;

  static void Register(engine::TypeRegistry& types);

  bool EnableSound = false;
  engine::Handle<engine::AudioClip> OnSoundClip;
  engine::Handle<engine::AudioClip> OffSoundClip;

 protected:
  // The sound follows the value before the click; then the base flips it.
  void OnPointerClick(engine::PointerEventData& eventData) override;
};
