#pragma once
// AudioClip: a sound asset held in memory as PCM frames, ready for the sound
// output to upload. Scene fields keep clips as Handle<AudioClip>, so a clip
// whose asset was destroyed reads as missing instead of dangling.
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/wav_reader.h"
#include "engine/core/object.h"

namespace engine {

class TypeRegistry;

class AudioClip : public Object {
 public:
  AudioClip(std::string name, PcmSound sound);
  AudioClip(const AudioClip&) = delete;

  // Reads a WAV file; the clip is named after the file's stem ("link" for sounds/link.wav).
  // Throws WavError naming the file when it is missing or malformed.
  static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file);
  // Makes "*.wav" files an asset kind of the content loader, so scene fields
  // can name clips as {"asset": "sounds/link.wav"} and Content loads them once per app.
  static void Register(TypeRegistry& types);

  const PcmFormat& Format() const { return _sound.format; }
  std::span<const std::uint8_t> Samples() const { return _sound.samples; }
  std::size_t FrameCount() const { return _sound.FrameCount(); }
  // Seconds at pitch 1.
  float Duration() const { return _duration; }

 private:
  PcmSound _sound;
  float _duration;
};

}  // namespace engine
