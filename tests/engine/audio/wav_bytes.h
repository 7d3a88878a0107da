/*
 * Assembles test WAV files in memory: a format description becomes a 'fmt ' chunk body, a matching
 * ramp becomes the 'data' body, and Riff wraps both in headers and a RIFF frame. Nothing here
 * checks its input, so a caller can pass contradictory fields or false sizes and get exactly those
 * bytes. Numbers go out low byte first whatever the host's byte order.
 */
#pragma once
// Builds WAV files byte by byte, well formed or broken on purpose.
#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}
inline void PutId(Bytes& b, const char (&id)[5]) { b.insert(b.end(), id, id + 4); }

struct FmtFields {
  std::uint16_t code = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  int blockAlign = -1;  // -1: the right one
};

inline Bytes FmtBody(const FmtFields& f) {
  Bytes b;
  // For 2 channels of 16 bits the computed value is 2 * 16 / 8 = 4 bytes per frame.
  const std::uint16_t align = f.blockAlign >= 0 ? static_cast<std::uint16_t>(f.blockAlign)
                                                : static_cast<std::uint16_t>(f.channels * f.bits / 8);
  PutU16(b, f.code);
  PutU16(b, f.channels);
  PutU32(b, f.rate);
  PutU32(b, f.rate * align);
  PutU16(b, align);
  PutU16(b, f.bits);
  return b;
}

// WAVE_FORMAT_EXTENSIBLE around `subCode`; `guidTail` false breaks the GUID.
inline Bytes ExtensibleFmtBody(FmtFields f, std::uint16_t subCode, bool guidTail = true) {
  f.code = 0xFFFE;
  Bytes b = FmtBody(f);
  // 22 = 2 (valid bits) + 4 (channel mask) + 16 (GUID, whose first two bytes are the sub-format
  // code).
  PutU16(b, 22);      // extension size
  PutU16(b, f.bits);  // valid bits
  PutU32(b, 0);       // channel mask
  PutU16(b, subCode);
  const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  b.insert(b.end(), tail, tail + 14);
  if (!guidTail) b.back() = 0x00;
  return b;
}

// A RIFF/WAVE file put together from chunks; the sizes are computed unless overridden.
class Riff {
 public:
  Riff& Chunk(const char (&id)[5], const Bytes& body, std::int64_t claimedSize = -1) {
    PutId(_body, id);
    // A claimed size changes only the header; the body is still written whole.
    PutU32(_body, static_cast<std::uint32_t>(claimedSize >= 0 ? claimedSize : static_cast<std::int64_t>(body.size())));
    _body.insert(_body.end(), body.begin(), body.end());
    // The pad byte is left out of the chunk's own size but counts towards the RIFF size.
    if (body.size() % 2 == 1) _body.push_back(0);
    return *this;
  }
  Bytes Build(std::int64_t claimedRiffSize = -1) const {
    Bytes b;
    PutId(b, "RIFF");
    // The extra 4 bytes are the 'WAVE' id, which the RIFF size covers.
    PutU32(b, static_cast<std::uint32_t>(claimedRiffSize >= 0 ? claimedRiffSize
                                                              : static_cast<std::int64_t>(_body.size() + 4)));
    PutId(b, "WAVE");
    b.insert(b.end(), _body.begin(), _body.end());
    return b;
  }

 private:
  Bytes _body;
};

// `frames` frames of a ramp in the given format.
inline Bytes Samples(const FmtFields& f, std::size_t frames) {
  Bytes b;
  // Counts single samples, not frames. Sample 1 of 16 bits is 4099 = 0x1003, stored as 03 10, so
  // swapped bytes show up.
  for (std::size_t i = 0; i < frames * f.channels; ++i) {
    if (f.bits == 8) b.push_back(static_cast<std::uint8_t>(i * 37));
    else PutU16(b, static_cast<std::uint16_t>(i * 4099));
  }
  return b;
}

inline Bytes GoodWav(const FmtFields& f, std::size_t frames) {
  return Riff().Chunk("fmt ", FmtBody(f)).Chunk("data", Samples(f, frames)).Build();
}

}  // namespace audio_test
