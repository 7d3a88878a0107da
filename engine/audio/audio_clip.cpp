#include "engine/audio/audio_clip.h"

#include <stdexcept>

#include "engine/core/app.h"

namespace engine {

AudioClip::AudioClip(std::string name, PcmSound sound)
    : Object(std::move(name)),
      _sound(std::move(sound)),
      _duration(static_cast<float>(static_cast<double>(_sound.FrameCount()) / _sound.format.sampleRate)) {
  if (_sound.format.sampleRate <= 0 || _sound.samples.empty())
    throw std::invalid_argument("audio clip '" + Name() + "' has no samples or no sample rate");
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  return std::make_unique<AudioClip>(file.stem().string(), ReadWavFile(file));
}

std::unique_ptr<AudioClip> AudioClip::LoadAsset(const std::filesystem::path& relativePath) {
  const auto normal = relativePath.lexically_normal();
  if (normal.is_absolute() || normal.empty() || *normal.begin() == "..")
    throw std::invalid_argument("audio asset path '" + relativePath.string() + "' leaves the assets folder");
  return Load(App::Current().AssetsDir() / normal);
}

}  // namespace engine
