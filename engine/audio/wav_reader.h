#pragma once
// Reads RIFF/WAVE files as editors and converters write them: linear PCM of
// 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits, 1 to 32
// channels, plain or extensible headers, and files streamed to a pipe whose
// size fields were left as placeholders. What comes out is what the sound
// output plays: 8-bit unsigned and 16-bit signed mono or stereo pass through
// untouched; every other format becomes 16-bit, and more than two channels
// are averaged into one. A malformed file is refused with a message that
// names the file and what is wrong with it, so a bad asset is found at load,
// not heard as noise.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// what() is "source: problem"; the problem alone is kept for readers that
// place it themselves (the content loader's "file: object: field: problem").
class WavError : public std::runtime_error {
 public:
  WavError(const std::string& source, std::string problem)
      : std::runtime_error(source + ": " + problem), _problem(std::move(problem)) {}
  const std::string& Problem() const { return _problem; }

 private:
  std::string _problem;
};

struct PcmFormat {
  int channels = 1;        // 1 or 2
  int sampleRate = 0;      // frames per second
  int bitsPerSample = 16;  // 8 or 16

  int BytesPerFrame() const { return channels * bitsPerSample / 8; }
};

struct PcmSound {
  PcmFormat format;
  // Interleaved frames; 16-bit samples in the machine's byte order.
  std::vector<std::uint8_t> samples;

  std::size_t FrameCount() const { return samples.size() / static_cast<std::size_t>(format.BytesPerFrame()); }
};

// `source` names the bytes in error messages (usually the file path).
PcmSound ReadWav(std::span<const std::uint8_t> bytes, const std::string& source);
// A sound file is read whole, through the bounded reader: 64 MiB is six
// minutes of 48 kHz stereo at 32-bit float, far past any effect a scene plays.
inline constexpr std::size_t kMaxWavFileBytes = 64 * 1024 * 1024;

// Throws WavError naming the file when it cannot be read (missing, not a
// regular file, over `maxBytes`) or is not a WAV we play.
PcmSound ReadWavFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxWavFileBytes);

}  // namespace engine
