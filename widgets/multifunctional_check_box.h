#pragma once
// MultifunctionalCheckBox: the engine's toggle with a click sound. A click
// plays the sound (whether or not the box is interactable) and then flips
// the value the way the base toggle does, as players expect of a check box.
#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace engine {
class TypeRegistry;
}

class MultifunctionalCheckBox : public engine::Toggle {
 public:
  MultifunctionalCheckBox() = default;
  MultifunctionalCheckBox(const MultifunctionalCheckBox&) = default;

  static void Register(engine::TypeRegistry& types);

  bool EnableSound = false;
  engine::Handle<engine::AudioClip> ClickedAudio;

 protected:
  void OnPointerClick(engine::PointerEventData& eventData) override;
};
