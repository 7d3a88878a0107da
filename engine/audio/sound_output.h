#pragma once
// SoundOutput: what the sound-effect player needs from a device. The player
// decides what plays when and on which channel; an output only turns that
// into sound. The product output is OpenAL Soft; tests put in a recording one.
#include "engine/audio/audio_clip.h"

namespace engine {

// One Play as the game asked for it.
struct SoundRequest {
  const AudioClip& clip;
  float volumeRate;
  float delay;  // seconds of game time before the sound starts
  float pitch;
  bool isLoop;
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;

  // Voices that can sound at once; channels are numbered from 0.
  virtual int ChannelCount() const = 0;
  // Called for every Play at the moment it is asked for, before any delay,
  // so the output can get the clip ready (the OpenAL output uploads it once).
  virtual void Prepare(const SoundRequest& request) = 0;
  // Gets `clip` ready ahead of any Play of it, as a scene loads; nothing for
  // an output with nothing to ready. Not a Play: no sound is asked for.
  virtual void Preload(const AudioClip& /*clip*/) {}
  // Makes the free `channel` hold the preloaded `clip`, so that a later Start
  // of it there takes up nothing new; nothing for an output with nothing to hold.
  virtual void Hold(int /*channel*/, const AudioClip& /*clip*/) {}
  // Starts `clip` on `channel`, cutting whatever the channel played before.
  virtual void Start(int channel, const AudioClip& clip, float volume, float pitch, bool loop) = 0;
  // Silences `channel`; it is free afterwards.
  virtual void Stop(int channel) = 0;
};

}  // namespace engine
