#pragma once
// One generated sound: its name and the synthesis that fills its samples
// (floats from -1 to 1, 44.1 kHz mono). The writer stores it as
// <name>.wav, 16-bit PCM.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace AssetTools {

inline constexpr int SampleRate = 44100;

struct SoundRecipe {
  std::string name;
  float seconds = 0.0f;
  float peak = 0.7f;                                    // level of the loudest sample, full scale being 1
  std::function<void(std::vector<float>&)> synthesise;  // fills a buffer of seconds × SampleRate samples
};

// Click, link chime, toggle on and toggle off.
std::vector<SoundRecipe> UiSounds();

// Synthesises the recipe, scales it to its peak level and writes the WAV into `folder`.
void WriteSound(const SoundRecipe& recipe, const std::filesystem::path& folder);

}  // namespace AssetTools
