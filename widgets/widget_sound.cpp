#include "widgets/widget_sound.h"

#include "engine/audio/sound_effect_player.h"

namespace widgets {

void PlayClickSound(const engine::Handle<engine::AudioClip>& clip) {
  if (IsMissing(clip)) return;
  engine::SoundEffectPlayer::Current().Play(clip, 1.0f, 0.0f, 1.0f, false, nullptr);
}

void PreloadClickSound(const engine::Handle<engine::AudioClip>& clip) {
  if (!IsMissing(clip)) engine::SoundEffectPlayer::Current().Preload(clip);
}

}  // namespace widgets
