#pragma once
// The one way the button family plays a sound: at volume rate 1, no delay,
// pitch 1, not looping, no callback. A clip that is unset or whose asset
// was destroyed counts as missing and plays nothing, quietly. A control
// whose clicks sound readies its clip as its scene loads, so that the first
// click does not upload it in a frame.
#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"

namespace widgets {

void PlayClickSound(const engine::Handle<engine::AudioClip>& clip);
void PreloadClickSound(const engine::Handle<engine::AudioClip>& clip);

inline bool IsMissing(const engine::Handle<engine::AudioClip>& clip) { return !clip; }

}  // namespace widgets
