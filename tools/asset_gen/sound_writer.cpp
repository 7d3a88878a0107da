// Writes a synthesised sound as a canonical 44-byte-header WAV file:
// 16-bit signed PCM, mono, 44.1 kHz, little-endian.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "tools/asset_gen/sound_recipe.h"

namespace AssetTools {

namespace {

// Shifting, not copying memory, puts the lowest byte first on any host: 36 becomes 24 00 00 00 in
// hex.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The array type admits just a four-character literal with its terminator, and the terminator is
// left out.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void WriteSound(const SoundRecipe& recipe, const std::filesystem::path& folder) {
  if (recipe.seconds <= 0.0f || recipe.peak <= 0.0f || recipe.peak > 1.0f)
    throw std::invalid_argument("sound " + recipe.name + ": needs a positive length and a peak in (0, 1]");
  // The buffer's length is settled here, and the recipe only fills it: 0.6 s gives 26460 samples.
  std::vector<float> samples(static_cast<std::size_t>(std::lround(recipe.seconds * SampleRate)), 0.0f);
  recipe.synthesise(samples);

  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // This must come before the division below. It also catches a length so short that it rounds to
  // no samples.
  if (loudest <= 0.0f) throw std::invalid_argument("sound " + recipe.name + ": synthesis gave silence");
  const float gain = recipe.peak / loudest;

  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> file;
  file.reserve(44 + dataBytes);
  PutTag(file, "RIFF");
  // The size counts what follows this field, 36 header bytes plus the data: 26460 samples make
  // 52920 data bytes and 52956 here.
  PutU32(file, 36 + dataBytes);
  PutTag(file, "WAVE");
  PutTag(file, "fmt ");
  PutU32(file, 16);  // size of the format chunk
  PutU16(file, 1);   // PCM
  PutU16(file, 1);   // mono
  PutU32(file, SampleRate);
  PutU32(file, SampleRate * 2);  // bytes per second
  PutU16(file, 2);               // bytes per frame
  PutU16(file, 16);              // bits per sample
  PutTag(file, "data");
  PutU32(file, dataBytes);
  for (float s : samples) {
    // Rounding in the gain can push the loudest sample just past 1, so the clamp keeps it from
    // wrapping round in 16 bits.
    const long q = std::lround(std::clamp(s * gain, -1.0f, 1.0f) * 32767.0f);
    PutU16(file, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
  }

  const std::filesystem::path path = folder / (recipe.name + ".wav");
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // A failed open or write only marks the stream, so this one test after the flush covers all
  // three steps.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace AssetTools
