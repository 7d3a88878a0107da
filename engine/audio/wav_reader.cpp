/*
 * Turns the bytes of a RIFF/WAVE file into a PcmSound and throws WavError at the first thing it
 * does not accept. ReadWavFile loads a whole file and hands it to ReadWav, which checks the
 * header, walks the chunks once to note where 'fmt ' and 'data' lie, then has ReadFormat decode
 * the one and copies out the other. Reads go through Reader, whose accessors take offsets as
 * given, so the code establishes that enough bytes are there before it calls them.
 */
#include "engine/audio/wav_reader.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <fstream>
#include <optional>

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by every WAVE_FORMAT_EXTENSIBLE sub-format GUID; the first
// two bytes carry the plain format code.
constexpr std::array<std::uint8_t, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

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

// ReadWav has already checked that the chunk's body lies inside the file, so comparing its size
// with the fields read is enough here.
PcmFormat ReadFormat(const Reader& r, Chunk fmtChunk) {
  if (fmtChunk.size < 16) r.Fail("'fmt ' chunk is {} bytes, at least 16 expected", fmtChunk.size);
  const std::size_t at = fmtChunk.offset;
  std::uint16_t code = r.U16(at);
  if (code == kFormatExtensible) {
    // The last GUID byte compared below is at 26 + 13 = 39, hence 40 bytes.
    if (fmtChunk.size < 40) r.Fail("extensible 'fmt ' chunk is {} bytes, 40 expected", fmtChunk.size);
    // The real format code is the first two bytes of the sub-format GUID. It means a plain format
    // code only if the other 14 bytes match the shared tail.
    code = r.U16(at + 24);
    for (std::size_t i = 0; i < kSubFormatTail.size(); ++i)
      if (r.Bytes()[at + 26 + i] != kSubFormatTail[i]) r.Fail("extensible format has an unknown sub-format GUID");
  }
  if (code != kFormatPcm) r.Fail("sample format code {} is not supported (only PCM, code 1)", code);

  PcmFormat format;
  format.channels = r.U16(at + 2);
  const std::uint32_t rate = r.U32(at + 4);
  const std::uint16_t blockAlign = r.U16(at + 12);
  format.bitsPerSample = r.U16(at + 14);
  if (format.channels != 1 && format.channels != 2)
    r.Fail("{} channels are not supported (mono or stereo only)", format.channels);
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
    r.Fail("{} bits per sample are not supported (8 or 16 only)", format.bitsPerSample);
  // The upper bound also guarantees that the cast to int below keeps the value.
  if (rate == 0 || rate > 384000) r.Fail("sample rate {} Hz is out of range", rate);
  format.sampleRate = static_cast<int>(rate);
  // For 16-bit stereo both must be 2 * 16 / 8 = 4. ReadWav divides the data into frames by
  // BytesPerFrame, so a file that packs its frames differently cannot be accepted.
  if (blockAlign != format.BytesPerFrame())
    r.Fail("block align is {} bytes, {} expected for {} channel(s) of {} bits", blockAlign, format.BytesPerFrame(),
           format.channels, format.bitsPerSample);
  return format;
}

}  // namespace

PcmSound ReadWav(std::span<const std::uint8_t> bytes, const std::string& source) {
  const Reader r(bytes, source);
  if (bytes.size() < 12) r.Fail("{} bytes is too short for a RIFF header", bytes.size());
  if (!r.IdIs(0, "RIFF")) r.Fail("not a RIFF file (no 'RIFF' at the start)");
  if (!r.IdIs(8, "WAVE")) r.Fail("RIFF file is not of form 'WAVE'");
  // The size field leaves out the first 8 bytes: a field of 36 means the form ends at byte 44.
  // Bytes after that end are ignored.
  const std::size_t riffEnd = std::size_t{r.U32(4)} + 8;
  if (riffEnd > bytes.size())
    r.Fail("truncated: the RIFF header promises {} bytes, the file has {}", riffEnd, bytes.size());

  std::optional<Chunk> fmtChunk, dataChunk;
  // `at` is the offset of a chunk header. A 5-byte body at offset 20 is followed by one pad byte,
  // so the next header is at 26. Chunks with other ids are skipped.
  for (std::size_t at = 12; at < riffEnd;) {
    if (riffEnd - at < 8) r.Fail("truncated chunk header at byte {}", at);
    const Chunk chunk{at + 8, r.U32(at + 4)};
    // The check above leaves chunk.offset at or below riffEnd, so this subtraction cannot wrap,
    // whereas adding offset and size could where size_t is 32 bits.
    if (chunk.size > riffEnd - chunk.offset)
      r.Fail("chunk '{}' at byte {} claims {} bytes, only {} remain", r.Id(at), at, chunk.size, riffEnd - chunk.offset);
    if (r.IdIs(at, "fmt ")) {
      if (fmtChunk) r.Fail("has more than one 'fmt ' chunk");
      fmtChunk = chunk;
    } else if (r.IdIs(at, "data")) {
      if (dataChunk) r.Fail("has more than one 'data' chunk");
      dataChunk = chunk;
    }
    // Chunks are padded to an even size; a missing pad byte after the last one is common and harmless.
    at = chunk.offset + chunk.size + (chunk.size & 1);
  }
  if (!fmtChunk) r.Fail("has no 'fmt ' chunk");
  if (!dataChunk) r.Fail("has no 'data' chunk");

  PcmSound sound;
  // Decoded only after the walk, so 'fmt ' and 'data' may come in either order.
  sound.format = ReadFormat(r, *fmtChunk);
  const std::size_t frameBytes = static_cast<std::size_t>(sound.format.BytesPerFrame());
  if (dataChunk->size == 0) r.Fail("'data' chunk holds no samples");
  if (dataChunk->size % frameBytes != 0)
    r.Fail("'data' chunk of {} bytes is not a whole number of {}-byte frames", dataChunk->size, frameBytes);

  const auto data = bytes.subspan(dataChunk->offset, dataChunk->size);
  sound.samples.assign(data.begin(), data.end());
  // The file's 16-bit samples are little-endian and PcmSound promises the machine's order.
  // Single-byte samples need no swap.
  if constexpr (std::endian::native == std::endian::big) {
    if (sound.format.bitsPerSample == 16)
      for (std::size_t i = 0; i + 1 < sound.samples.size(); i += 2) std::swap(sound.samples[i], sound.samples[i + 1]);
  }
  return sound;
}

PcmSound ReadWavFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw WavError(file.string(), "cannot be opened");
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw WavError(file.string(), "read failed");
  return ReadWav(bytes, file.string());
}

}  // namespace engine
