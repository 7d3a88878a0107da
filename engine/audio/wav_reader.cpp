#include "engine/audio/wav_reader.h"

#include <fmt/format.h>

#include "engine/core/bounded_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by every WAVE_FORMAT_EXTENSIBLE sub-format GUID; the first
// two bytes carry the plain format code.
constexpr std::array<std::uint8_t, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr int kMaxChannels = 32;

// Sizes a writer leaves in the header when it streams to a pipe and cannot
// seek back to fill them in: 0, all ones (ffmpeg), or just under 2 GiB
// (sox). A RIFF that claims one of these and more than the file holds, and
// a data chunk in it that does not fit, run to the end of the file.
constexpr std::uint32_t kSoxStreamedSizes = 0x7FFF0000;
bool IsStreamedRiffSize(std::uint32_t size) { return size == 0 || size == 0xFFFFFFFF || size >= kSoxStreamedSizes; }

// Views the caller's bytes and source name without copying either, so both must outlive it.
// ReadWav keeps it on the stack for one call.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const std::string& source) : _bytes(bytes), _source(source) {}

  template <class... A>
  [[noreturn]] void Fail(fmt::format_string<A...> f, A&&... a) const {
    throw WavError(_source, fmt::format(f, std::forward<A>(a)...));
  }

  // Little-endian, as RIFF stores numbers: bytes 44 AC (hex) give 0xAC44, which is 44100. Both
  // `at` and `at + 1` must be in range.
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(_bytes[at] | (_bytes[at + 1] << 8)); }
  std::uint32_t U32(std::size_t at) const {
    // Each half is widened before the shift; a 16-bit value would promote to int, and shifting a
    // large one by 16 would overflow it.
    return static_cast<std::uint32_t>(U16(at)) | (static_cast<std::uint32_t>(U16(at + 2)) << 16);
  }
  // The array type takes exactly four characters and the terminator, so an id of another length,
  // such as "fmt" without its space, does not compile.
  bool IdIs(std::size_t at, const char (&id)[5]) const {
    for (std::size_t i = 0; i < 4; ++i)
      if (_bytes[at + i] != static_cast<std::uint8_t>(id[i])) return false;
    return true;
  }
  // A chunk id for messages; bytes outside printable ASCII show as '?'.
  std::string Id(std::size_t at) const {
    std::string id(4, '?');
    for (std::size_t i = 0; i < 4; ++i)
      if (_bytes[at + i] >= 0x20 && _bytes[at + i] < 0x7F) id[i] = static_cast<char>(_bytes[at + i]);
    return id;
  }
  std::span<const std::uint8_t> Bytes() const { return _bytes; }

 private:
  std::span<const std::uint8_t> _bytes;
  const std::string& _source;
};

struct Chunk {
  std::size_t offset;  // of the chunk's body
  std::size_t size;
};

// What the file holds, before any conversion.
struct StoredFormat {
  std::uint16_t code = kFormatPcm;  // kFormatPcm or kFormatFloat
  int channels = 1;
  int sampleRate = 0;
  int bitsPerSample = 16;

  int BytesPerFrame() const { return channels * bitsPerSample / 8; }
  // Played as stored: 8-bit unsigned or 16-bit signed PCM, mono or stereo.
  bool Playable() const { return code == kFormatPcm && bitsPerSample <= 16 && channels <= 2; }
};

StoredFormat ReadFormat(const Reader& r, Chunk fmtChunk) {
  if (fmtChunk.size < 16) r.Fail("'fmt ' chunk is {} bytes, at least 16 expected", fmtChunk.size);
  const std::size_t at = fmtChunk.offset;
  std::uint16_t code = r.U16(at);
  if (code == kFormatExtensible) {
    if (fmtChunk.size < 40) r.Fail("extensible 'fmt ' chunk is {} bytes, 40 expected", fmtChunk.size);
    code = r.U16(at + 24);
    for (std::size_t i = 0; i < kSubFormatTail.size(); ++i)
      if (r.Bytes()[at + 26 + i] != kSubFormatTail[i]) r.Fail("extensible format has an unknown sub-format GUID");
  }
  if (code != kFormatPcm && code != kFormatFloat)
    r.Fail("sample format code {} is not supported (PCM, code 1, or IEEE float, code 3)", code);

  StoredFormat format;
  format.code = code;
  format.channels = r.U16(at + 2);
  const std::uint32_t rate = r.U32(at + 4);
  const std::uint16_t blockAlign = r.U16(at + 12);
  format.bitsPerSample = r.U16(at + 14);
  if (format.channels < 1 || format.channels > kMaxChannels)
    r.Fail("{} channels are not supported (1 to {})", format.channels, kMaxChannels);
  const int bits = format.bitsPerSample;
  if (code == kFormatPcm && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    r.Fail("{} bits per sample are not supported in PCM (8, 16, 24 or 32)", bits);
  if (code == kFormatFloat && bits != 32 && bits != 64)
    r.Fail("{} bits per sample are not supported in IEEE float (32 or 64)", bits);
  if (rate == 0 || rate > 384000) r.Fail("sample rate {} Hz is out of range", rate);
  format.sampleRate = static_cast<int>(rate);
  if (blockAlign != format.BytesPerFrame())
    r.Fail("block align is {} bytes, {} expected for {} channel(s) of {} bits", blockAlign, format.BytesPerFrame(),
           format.channels, bits);
  return format;
}

// One stored sample as a value from -1 to 1 (floats beyond that are clipped, and a NaN is silence).
double SampleAt(const std::uint8_t* p, const StoredFormat& f) {
  switch (f.bitsPerSample) {
    case 8: return (p[0] - 128) / 128.0;
    case 16: return static_cast<std::int16_t>(p[0] | p[1] << 8) / 32768.0;
    case 24: {
      // Into the top of 32 bits and back down, so the sign comes along.
      const std::uint32_t top = std::uint32_t{p[0]} << 8 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 24;
      return (static_cast<std::int32_t>(top) >> 8) / 8388608.0;
    }
    default: break;
  }
  std::uint64_t bits = 0;
  for (int i = f.bitsPerSample / 8 - 1; i >= 0; --i) bits = bits << 8 | p[i];
  double v = 0;
  // memcpy rather than std::bit_cast, which the web build's standard library lacks.
  if (f.code == kFormatPcm) {
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)) / 2147483648.0;
  } else if (f.bitsPerSample == 32) {
    const auto narrow = static_cast<std::uint32_t>(bits);
    float single = 0;
    std::memcpy(&single, &narrow, sizeof single);
    v = single;
  } else {
    std::memcpy(&v, &bits, sizeof v);
  }
  return std::isnan(v) ? 0.0 : std::clamp(v, -1.0, 1.0);
}

// Every frame to 16-bit signed, more than two channels averaged into one.
void Convert(std::span<const std::uint8_t> data, const StoredFormat& stored, PcmSound& sound) {
  const int outChannels = stored.channels <= 2 ? stored.channels : 1;
  sound.format.channels = outChannels;
  sound.format.bitsPerSample = 16;
  const std::size_t frameBytes = static_cast<std::size_t>(stored.BytesPerFrame());
  const std::size_t sampleBytes = static_cast<std::size_t>(stored.bitsPerSample / 8);
  const std::size_t frames = data.size() / frameBytes;
  sound.samples.resize(frames * static_cast<std::size_t>(outChannels) * 2);
  std::uint8_t* out = sound.samples.data();
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const std::uint8_t* in = data.data() + frame * frameBytes;
    for (int c = 0; c < outChannels; ++c) {
      double v = 0;
      if (outChannels == stored.channels) {
        v = SampleAt(in + static_cast<std::size_t>(c) * sampleBytes, stored);
      } else {
        for (int k = 0; k < stored.channels; ++k) v += SampleAt(in + static_cast<std::size_t>(k) * sampleBytes, stored);
        v /= stored.channels;
      }
      const auto s = static_cast<std::int16_t>(std::clamp(std::lround(v * 32768.0), -32768L, 32767L));
      std::memcpy(out, &s, 2);
      out += 2;
    }
  }
}

}  // namespace

PcmSound ReadWav(std::span<const std::uint8_t> bytes, const std::string& source) {
  const Reader r(bytes, source);
  if (bytes.size() < 12) r.Fail("{} bytes is too short for a RIFF header", bytes.size());
  if (!r.IdIs(0, "RIFF")) r.Fail("not a RIFF file (no 'RIFF' at the start)");
  if (!r.IdIs(8, "WAVE")) r.Fail("RIFF file is not of form 'WAVE'");
  const std::uint32_t riffSize = r.U32(4);
  // In 64 bits: a streaming writer's 0xFFFFFFFF plus the header would wrap a 32-bit size_t (the web, older phones).
  const std::uint64_t promised = std::uint64_t{riffSize} + 8;
  const bool streamed = IsStreamedRiffSize(riffSize) && (promised > bytes.size() || riffSize == 0);
  if (!streamed && promised > bytes.size())
    r.Fail("truncated: the RIFF header promises {} bytes, the file has {}", promised, bytes.size());
  const std::size_t riffEnd = streamed ? bytes.size() : static_cast<std::size_t>(promised);

  std::optional<Chunk> fmtChunk, dataChunk;
  bool dataRunsToEnd = false;
  for (std::size_t at = 12; at < riffEnd;) {
    if (riffEnd - at < 8) r.Fail("truncated chunk header at byte {}", at);
    Chunk chunk{at + 8, r.U32(at + 4)};
    const bool isData = r.IdIs(at, "data");
    // A streamed data chunk takes the rest of the file, whatever its size field says.
    if (isData && streamed && (chunk.size > riffEnd - chunk.offset || chunk.size == 0)) {
      chunk.size = riffEnd - chunk.offset;
      dataRunsToEnd = true;
    }
    if (chunk.size > riffEnd - chunk.offset)
      r.Fail("chunk '{}' at byte {} claims {} bytes, only {} remain", r.Id(at), at, chunk.size, riffEnd - chunk.offset);
    if (r.IdIs(at, "fmt ")) {
      if (fmtChunk) r.Fail("has more than one 'fmt ' chunk");
      fmtChunk = chunk;
    } else if (isData) {
      if (dataChunk) r.Fail("has more than one 'data' chunk");
      dataChunk = chunk;
    }
    // Chunks are padded to an even size; a missing pad byte after the last one is common and harmless.
    at = chunk.offset + chunk.size + (chunk.size & 1);
  }
  if (!fmtChunk) r.Fail("has no 'fmt ' chunk");
  if (!dataChunk) r.Fail("has no 'data' chunk");

  const StoredFormat stored = ReadFormat(r, *fmtChunk);
  const std::size_t frameBytes = static_cast<std::size_t>(stored.BytesPerFrame());
  // A stream cut anywhere may end inside a frame; that last part frame is not a sound.
  if (dataRunsToEnd) dataChunk->size -= dataChunk->size % frameBytes;
  if (dataChunk->size == 0) r.Fail("'data' chunk holds no samples");
  if (dataChunk->size % frameBytes != 0)
    r.Fail("'data' chunk of {} bytes is not a whole number of {}-byte frames", dataChunk->size, frameBytes);

  const auto data = bytes.subspan(dataChunk->offset, dataChunk->size);
  PcmSound sound;
  sound.format = {stored.channels, stored.sampleRate, stored.bitsPerSample};
  if (!stored.Playable()) {
    Convert(data, stored, sound);
    return sound;
  }
  sound.samples.assign(data.begin(), data.end());
  if constexpr (std::endian::native == std::endian::big) {
    if (sound.format.bitsPerSample == 16)
      for (std::size_t i = 0; i + 1 < sound.samples.size(); i += 2) std::swap(sound.samples[i], sound.samples[i + 1]);
  }
  return sound;
}

PcmSound ReadWavFile(const std::filesystem::path& file, std::size_t maxBytes) {
  const BoundedFileRead read = ReadBoundedFile(file, maxBytes);
  if (read.result == BoundedFileRead::Result::Missing) throw WavError(file.string(), "cannot be opened");
  if (read.result == BoundedFileRead::Result::Refused) throw WavError(file.string(), read.problem);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.text.data());
  return ReadWav(std::span(bytes, read.text.size()), file.string());
}

}  // namespace engine
