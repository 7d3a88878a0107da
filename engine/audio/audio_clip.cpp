/*
 * Builds clips from PCM data made in code or read from a file; both ways pass through the
 * constructor, which rejects bad data before a clip exists.
 */
#include "engine/audio/audio_clip.h"

#include <stdexcept>

namespace engine {

namespace {

// Clips made in code get the checks a WAV file gets from its reader.
PcmSound Checked(const std::string& name, PcmSound sound) {
  const PcmFormat& f = sound.format;
  auto fail = [&](const std::string& what) { throw std::invalid_argument("audio clip '" + name + "': " + what); };
  if (f.channels != 1 && f.channels != 2) fail("channels must be 1 or 2");
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) fail("bits per sample must be 8 or 16");
  if (f.sampleRate <= 0) fail("sample rate must be above 0");
  // Comes after the format checks, since the remainder needs a usable frame size.
  if (sound.samples.empty() || sound.samples.size() % static_cast<std::size_t>(f.BytesPerFrame()) != 0)
    fail("samples must be a whole, non-zero number of frames");
  return sound;
}

}  // namespace

// Checked runs before the division, as _sound is declared before _duration: 44100 frames at 22050
// Hz give 2 seconds.
AudioClip::AudioClip(std::string name, PcmSound sound)
    : Object(std::move(name)),
      _sound(Checked(Name(), std::move(sound))),
      _duration(static_cast<float>(static_cast<double>(_sound.FrameCount()) / _sound.format.sampleRate)) {}

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  return std::make_unique<AudioClip>(file.stem().string(), ReadWavFile(file));
}

}  // namespace engine
