// WAV reading: every playable format read back exactly, the formats editors
// write converted (24- and 32-bit, float, many channels) and checked against
// what sox makes of the same files, streamed files with placeholder sizes,
// the RIFF details real files carry (extra chunks, pad bytes, extensible
// headers), and a table of broken files with the message each one gets.
#include "engine/audio/wav_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/test_app.h"

namespace {

using audio_test::Bytes;
using audio_test::FmtBody;
using audio_test::FmtFields;
using audio_test::Riff;
using audio_test::Samples;
using engine::AudioClip;
using engine::ReadWav;
using engine::WavError;

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  // The parent folders are made first, because opening a file for writing does not create them.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives the reader's message as text so that tables can compare it. Only WavError is caught: any
// other exception escapes and fails the test.
std::string ErrorOf(const Bytes& bytes) {
  try {
    ReadWav(bytes, "sounds/bad.wav");
  } catch (const WavError& e) {
    return e.what();
  }
  // Matches no expected message, so a broken file that is accepted shows up as a failed
  // comparison.
  return "(no error)";
}

struct FormatCase {
  std::uint16_t channels;
  std::uint16_t bits;
  std::uint32_t rate;
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, FileLoadsAsClipWithItsFormatSamplesAndDuration) {
  test_support::TestApp app;
  const auto c = GetParam();
  const FmtFields f{1, c.channels, c.rate, c.bits};
  // Half the sample rate in frames makes each clip last 0.5 s, for example 11025 frames at 22050
  // Hz.
  const std::size_t frames = c.rate / 2;  // half a second
  const auto file = app.App().DataDir() / "sounds" / "ramp.wav";
  WriteFile(file, audio_test::GoodWav(f, frames));

  const auto clip = AudioClip::Load(file);
  EXPECT_EQ(clip->Name(), "ramp");
  EXPECT_EQ(clip->Format().channels, c.channels);
  EXPECT_EQ(clip->Format().bitsPerSample, c.bits);
  EXPECT_EQ(clip->Format().sampleRate, static_cast<int>(c.rate));
  EXPECT_EQ(clip->FrameCount(), frames);
  EXPECT_FLOAT_EQ(clip->Duration(), 0.5f);

  const Bytes expected = Samples(f, frames);
  ASSERT_EQ(clip->Samples().size(), expected.size());
  // 8-bit samples are single bytes and have no byte order, so they have to come back unchanged.
  if (c.bits == 8) {
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), clip->Samples().begin()));
  } else {
    // 16-bit samples come back as native integers.
    for (std::size_t i = 0; i < expected.size(); i += 2) {
      std::int16_t got;
      // Copied out rather than read through a cast pointer, since the sample bytes are not
      // declared as 16-bit integers.
      std::memcpy(&got, clip->Samples().data() + i, 2);
      // The expected bytes are low byte first. Both sides are compared as unsigned values from 0
      // to 65535, so a negative sample does not differ merely by its sign.
      ASSERT_EQ(static_cast<std::uint16_t>(got), expected[i] | (expected[i + 1] << 8)) << "sample " << i / 2;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachPcmFormat, WavFormats,
                         ::testing::Values(FormatCase{1, 8, 8000}, FormatCase{2, 8, 22050}, FormatCase{1, 16, 44100},
                                           FormatCase{2, 16, 48000}),
                         [](const auto& info) {
                           // Builds names such as Mono8Bit and Stereo16Bit, using only characters
                           // that GoogleTest allows in a test name.
                           return (info.param.channels == 1 ? "Mono" : "Stereo") + std::to_string(info.param.bits) +
                                  "Bit";
                         });

TEST(WavReader, ReadsTheRiffDetailsRealFilesCarry) {
  const FmtFields f{1, 2, 22050, 16};
  // A LIST chunk of odd size with its pad byte, 'data' before 'fmt ', and trailing bytes after the RIFF.
  Bytes list = {'I', 'N', 'F', 'O', 'x'};
  Bytes bytes = Riff().Chunk("LIST", list).Chunk("data", Samples(f, 100)).Chunk("fmt ", FmtBody(f)).Build();
  // This byte lies beyond the size the RIFF header gives, and the reader has to ignore it.
  bytes.push_back(0xAB);
  const auto sound = ReadWav(bytes, "x.wav");
  EXPECT_EQ(sound.FrameCount(), 100u);
  EXPECT_EQ(sound.format.channels, 2);

  // An extensible header carries the real sample format in its sub-format, here code 1, and has to
  // read like a plain PCM file.
  const Bytes extensible =
      Riff().Chunk("fmt ", audio_test::ExtensibleFmtBody(f, 1)).Chunk("data", Samples(f, 10)).Build();
  EXPECT_EQ(ReadWav(extensible, "x.wav").FrameCount(), 10u);

  // A last chunk of odd size whose pad byte the writer left out.
  const FmtFields mono8{1, 1, 8000, 8};
  Bytes unpadded = Riff().Chunk("fmt ", FmtBody(mono8)).Chunk("data", Samples(mono8, 3)).Build();
  // Three 8-bit mono frames are 3 bytes, so the builder added a pad byte, which is removed here.
  unpadded.pop_back();
  // The RIFF size leaves out the first 8 bytes. The file is now 47 bytes long, so 39 is stored; it
  // fits the low byte, and the other three are already zero.
  unpadded[4] = static_cast<std::uint8_t>(unpadded.size() - 8);
  EXPECT_EQ(ReadWav(unpadded, "x.wav").FrameCount(), 3u);
}

// Little-endian bytes of a sample of `bytes` bytes.
void PutSample(Bytes& b, std::uint64_t v, int bytes) {
  // The lowest byte goes first. Bits above the requested width are dropped, so a negative value
  // can be given as its bit pattern.
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// memcpy rather than std::bit_cast, which the web build's standard library lacks.
std::uint64_t FloatBits(float f) {
  std::uint32_t bits = 0;
  // The bit pattern is copied, not the value converted, so PutSample can write the float exactly
  // as a file stores it.
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
std::uint64_t DoubleBits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

// Reads the sample bytes as 16-bit integers, so it is meant for sounds that have already been
// converted to that depth.
std::vector<std::int16_t> Samples16(const engine::PcmSound& sound) {
  std::vector<std::int16_t> out(sound.samples.size() / 2);
  std::memcpy(out.data(), sound.samples.data(), out.size() * 2);
  return out;
}

TEST(WavReader, FormatsEditorsWriteBecomeSixteenBitAndMoreThanTwoChannelsOne) {
  struct Case {
    const char* what;
    FmtFields format;
    bool extensible;
    Bytes data;  // two frames
    int channels;
    std::vector<std::int16_t> expected;
  };
  // Packs the values one after another, channel by channel within a frame, at the given number of
  // bytes each.
  auto data = [](std::initializer_list<std::uint64_t> values, int bytes) {
    Bytes b;
    for (std::uint64_t v : values) PutSample(b, v, bytes);
    return b;
  };
  // Values are scaled to 16 bits, rounded and clamped. In 24 bits, 0x000080 is half a step and
  // becomes 1, while 0x7FFFFF would round to 32768 and is held at 32767. More than two channels
  // are averaged: 1000, 3000, -2000 and 2000 give 1000. With six 8-bit channels, two at 255 count
  // 32512 each, and 65024 / 6 gives 10837.
  const Case cases[] = {
      {"24-bit PCM", {1, 1, 48000, 24}, false, data({0x7FFFFF, 0x800000}, 3), 1, {32767, -32768}},
      {"24-bit PCM, half way",
       {1, 2, 48000, 24},
       true,
       data({0x400000, 0xC00000, 0x000080, 0xFFFF7F}, 3),
       2,
       {16384, -16384, 1, -1}},
      {"32-bit PCM", {1, 1, 44100, 32}, false, data({0x7FFFFFFF, 0x80000000}, 4), 1, {32767, -32768}},
      {"32-bit float", {3, 1, 44100, 32}, false, data({FloatBits(0.5f), FloatBits(-0.25f)}, 4), 1, {16384, -8192}},
      {"32-bit float beyond full scale",
       {3, 1, 44100, 32},
       true,
       data({FloatBits(1.5f), FloatBits(-7.0f)}, 4),
       1,
       {32767, -32768}},
      {"64-bit float",
       {3, 2, 44100, 64},
       false,
       data({DoubleBits(0.5), DoubleBits(-0.5), DoubleBits(0.0), DoubleBits(1.0)}, 8),
       2,
       {16384, -16384, 0, 32767}},
      {"four 16-bit channels",
       {1, 4, 22050, 16},
       false,
       data({1000, 3000, 0xFFFF & -2000, 2000, 400, 400, 400, 400}, 2),
       1,
       {1000, 400}},
      {"six 8-bit channels",
       {1, 6, 8000, 8},
       false,
       data({128, 128, 128, 128, 255, 255, 0, 0, 0, 0, 0, 0}, 1),
       1,
       {10837, -32768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the extensible form the format code goes into the sub-format, so float and PCM are both
    // tried through each kind of header.
    const Bytes fmt = c.extensible ? audio_test::ExtensibleFmtBody(c.format, c.format.code) : FmtBody(c.format);
    const auto sound = ReadWav(Riff().Chunk("fmt ", fmt).Chunk("data", c.data).Build(), "x.wav");
    EXPECT_EQ(sound.format.channels, c.channels);
    EXPECT_EQ(sound.format.bitsPerSample, 16);
    EXPECT_EQ(sound.format.sampleRate, static_cast<int>(c.format.rate));
    EXPECT_EQ(sound.FrameCount(), 2u);
    EXPECT_EQ(Samples16(sound), c.expected);
  }
}

// Files sox 14.4 wrote, and what sox itself decodes them to as 16-bit mono
// or stereo without dither (each .s16 beside its .wav):
//   sox -n -r 8000 -b 24 pcm24.wav synth 0.02 sine 440 vol 0.8   (-b 32; -e floating-point -b 32)
//   sox -n -r 8000 -b 16 -c 6 six_channels.wav synth 0.02 sine 440 sine 550 sine 660 sine 770 sine 880 sine 990 vol 0.5
//   sox -n -r 8000 -b 16 -t wav - synth 0.02 sine 440 vol 0.8 | cat > sox_pipe.wav   (to a pipe: placeholder sizes)
//   sox -D NAME.wav -b 16 -e signed [-c 1] -t raw NAME.s16
std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(PROTOTYPES_ASSETS_DIR).parent_path() / "tests" / "engine" / "audio" / "fixtures" / name;
}

TEST(WavReader, FilesSoxWroteDecodeAsSoxDecodesThem) {
  for (const char* name : {"pcm24", "pcm32", "float32", "six_channels", "sox_pipe"}) {
    SCOPED_TRACE(name);
    const auto sound = engine::ReadWavFile(Fixture(std::string(name) + ".wav"));
    std::ifstream in(Fixture(std::string(name) + ".s16"), std::ios::binary);
    // Stream buffer iterators take every byte, including those that formatted reading would skip
    // as white space. The extra parentheses keep this line from being parsed as a function
    // declaration.
    const Bytes raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 0.02 s at 8000 Hz is 160 samples of 2 bytes. A fixture that cannot be opened gives 0 bytes
    // and stops the test here.
    ASSERT_EQ(raw.size(), 320u);
    std::vector<std::int16_t> expected(raw.size() / 2);
    std::memcpy(expected.data(), raw.data(), raw.size());
    // This holds for the six-channel file too, because it is mixed down to one channel.
    EXPECT_EQ(sound.format.channels, 1);
    EXPECT_EQ(sound.format.sampleRate, 8000);
    const std::vector<std::int16_t> got = Samples16(sound);
    ASSERT_EQ(got.size(), expected.size());
    // Rounding to 16 bits may differ from sox's by one step, never more.
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[i], 1) << "sample " << i;
  }
  // sox's pipe header at 24 bits: extensible, with a 'fact' chunk, every size a placeholder.
  EXPECT_EQ(engine::ReadWavFile(Fixture("sox_pipe24.wav")).FrameCount(), 160u);
}

TEST(WavReader, AStreamedFileTakesItsDataToTheEndOfTheFile) {
  const FmtFields f{1, 2, 8000, 16};
  const Bytes frames = Samples(f, 5);
  // A LIST body of 14 bytes. It puts another chunk between the format and the data, which the
  // reader has to step over by its size before it meets the placeholder.
  Bytes info = {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 2, 0, 0, 0, 'x', 0};
  struct Case {
    const char* what;
    Bytes bytes;
    std::size_t frames;
  };
  Bytes cutInAFrame = Riff().Chunk("fmt ", FmtBody(f)).Chunk("data", frames, 0xFFFFFFFF).Build(0xFFFFFFFF);
  // Five stereo 16-bit frames of 4 bytes are followed by 3 bytes of a sixth. The unfinished frame
  // is dropped and five remain.
  cutInAFrame.insert(cutInAFrame.end(), {1, 2, 3});
  // A placeholder may be all ones, a large round number or 0, and the RIFF and data sizes need not
  // both be placeholders. In each row the file's end decides how much data there is.
  const Case cases[] = {
      {"ffmpeg to a pipe",
       Riff().Chunk("fmt ", FmtBody(f)).Chunk("LIST", info).Chunk("data", frames, 0xFFFFFFFF).Build(0xFFFFFFFF), 5},
      {"sox to a pipe", Riff().Chunk("fmt ", FmtBody(f)).Chunk("data", frames, 0x7FFFF000).Build(0x7FFFF024), 5},
      {"sizes of 0", Riff().Chunk("fmt ", FmtBody(f)).Chunk("data", frames, 0).Build(0), 5},
      {"RIFF size 0, data size right", Riff().Chunk("fmt ", FmtBody(f)).Chunk("data", frames).Build(0), 5},
      {"cut inside a frame", cutInAFrame, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sound = ReadWav(c.bytes, "x.wav");
    EXPECT_EQ(sound.FrameCount(), c.frames);
    // Comparing from the start also proves that no header bytes were taken for samples. The frame
    // count above fixes the length.
    EXPECT_TRUE(std::equal(frames.begin(), frames.end(), sound.samples.begin()));
  }
}

struct BrokenCase {
  const char* what;
  Bytes bytes;
  const char* message;
};

Bytes Truncated(Bytes b, std::size_t drop) {
  // Only the file gets shorter. The RIFF header still promises 60 bytes when 6 are cut and 54
  // remain, which is the fault being tested.
  b.resize(b.size() - drop);
  return b;
}

// Four stray bytes inside the RIFF, too few for another chunk header.
Bytes WithStrayTail(Bytes b) {
  b.insert(b.end(), {'j', 'u', 'n', 'k'});
  // The RIFF size grows with the file so that the stray bytes count as part of it. Outside it they
  // would pass as trailing bytes. The low byte goes from 52 to 56, so there is no carry.
  b[4] = static_cast<std::uint8_t>(b[4] + 4);
  return b;
}

std::vector<BrokenCase> BrokenFiles() {
  // The default fields describe a format the reader accepts, so each row below breaks just one
  // thing.
  const FmtFields good;
  const Bytes data = Samples(good, 8);
  // Only the header changes and the data stays at 16 bytes. These rows therefore also show that
  // the format's fault is reported before the data is measured against it.
  auto withFmt = [&](FmtFields f) { return Riff().Chunk("fmt ", FmtBody(f)).Chunk("data", data).Build(); };
  Bytes notRiff = audio_test::GoodWav(good, 8);
  notRiff[3] = 'X';
  Bytes notWave = audio_test::GoodWav(good, 8);
  // The form name starts at byte 8, after the RIFF tag and its size.
  notWave[8] = 'A';
  Bytes shortFmt = FmtBody(good);
  // 14 bytes end just before the bits-per-sample field, so the chunk is too short for even the
  // plainest format.
  shortFmt.resize(14);
  // Offsets in the messages count from the start of the file: 12 bytes of RIFF header and 24 for
  // the format chunk put 'data' at byte 36. With its 8-byte chunk header and 16 bytes of samples,
  // the file ends at byte 60.
  return {
      {"empty", {}, "sounds/bad.wav: 0 bytes is too short for a RIFF header"},
      {"not RIFF", notRiff, "sounds/bad.wav: not a RIFF file (no 'RIFF' at the start)"},
      {"not WAVE", notWave, "sounds/bad.wav: RIFF file is not of form 'WAVE'"},
      {"cut short", Truncated(audio_test::GoodWav(good, 8), 6),
       "sounds/bad.wav: truncated: the RIFF header promises 60 bytes, the file has 54"},
      {"chunk overruns", Riff().Chunk("fmt ", FmtBody(good)).Chunk("data", data, 999).Build(),
       "sounds/bad.wav: chunk 'data' at byte 36 claims 999 bytes, only 16 remain"},
      {"half a chunk header", WithStrayTail(audio_test::GoodWav(good, 8)),
       "sounds/bad.wav: truncated chunk header at byte 60"},
      {"no fmt", Riff().Chunk("data", data).Build(), "sounds/bad.wav: has no 'fmt ' chunk"},
      {"no data", Riff().Chunk("fmt ", FmtBody(good)).Build(), "sounds/bad.wav: has no 'data' chunk"},
      {"two fmt", Riff().Chunk("fmt ", FmtBody(good)).Chunk("fmt ", FmtBody(good)).Chunk("data", data).Build(),
       "sounds/bad.wav: has more than one 'fmt ' chunk"},
      {"two data", Riff().Chunk("fmt ", FmtBody(good)).Chunk("data", data).Chunk("data", data).Build(),
       "sounds/bad.wav: has more than one 'data' chunk"},
      {"fmt too short", Riff().Chunk("fmt ", shortFmt).Chunk("data", data).Build(),
       "sounds/bad.wav: 'fmt ' chunk is 14 bytes, at least 16 expected"},
      {"ADPCM samples", withFmt({2, 1, 8000, 4}),
       "sounds/bad.wav: sample format code 2 is not supported (PCM, code 1, or IEEE float, code 3)"},
      {"extensible ADPCM", Riff().Chunk("fmt ", audio_test::ExtensibleFmtBody(good, 2)).Chunk("data", data).Build(),
       "sounds/bad.wav: sample format code 2 is not supported (PCM, code 1, or IEEE float, code 3)"},
      {"extensible foreign GUID",
       Riff().Chunk("fmt ", audio_test::ExtensibleFmtBody(good, 1, false)).Chunk("data", data).Build(),
       "sounds/bad.wav: extensible format has an unknown sub-format GUID"},
      {"33 channels", withFmt({1, 33, 8000, 16}), "sounds/bad.wav: 33 channels are not supported (1 to 32)"},
      {"no channels", withFmt({1, 0, 8000, 16}), "sounds/bad.wav: 0 channels are not supported (1 to 32)"},
      {"12-bit", withFmt({1, 1, 8000, 12}),
       "sounds/bad.wav: 12 bits per sample are not supported in PCM (8, 16, 24 or 32)"},
      {"16-bit float", withFmt({3, 1, 8000, 16}),
       "sounds/bad.wav: 16 bits per sample are not supported in IEEE float (32 or 64)"},
      {"RIFF size 0 without a fmt chunk", Riff().Chunk("data", data).Build(0), "sounds/bad.wav: has no 'fmt ' chunk"},
      {"streamed but silent", Riff().Chunk("fmt ", FmtBody(good)).Chunk("data", {}, 0xFFFFFFFF).Build(0xFFFFFFFF),
       "sounds/bad.wav: 'data' chunk holds no samples"},
      {"streamed, less than a frame",
       Riff().Chunk("fmt ", FmtBody({1, 2, 8000, 16})).Chunk("data", Bytes(2, 0), 0).Build(0),
       "sounds/bad.wav: 'data' chunk holds no samples"},
      {"rate zero", withFmt({1, 1, 0, 16}), "sounds/bad.wav: sample rate 0 Hz is out of range"},
      {"wrong block align", withFmt({1, 2, 8000, 16, 2}),
       "sounds/bad.wav: block align is 2 bytes, 4 expected for 2 channel(s) of 16 bits"},
      {"silent", Riff().Chunk("fmt ", FmtBody(good)).Chunk("data", {}).Build(),
       "sounds/bad.wav: 'data' chunk holds no samples"},
      {"partial frame", Riff().Chunk("fmt ", FmtBody({1, 2, 8000, 16})).Chunk("data", Bytes(6, 0)).Build(),
       "sounds/bad.wav: 'data' chunk of 6 bytes is not a whole number of 4-byte frames"},
  };
}

TEST(WavReader, BrokenFilesAreRefusedNamingFileAndFault) {
  // A mismatch does not stop the loop, so one run reports every row that fails, each by its label.
  for (const auto& c : BrokenFiles()) EXPECT_EQ(ErrorOf(c.bytes), c.message) << c.what;
}

TEST(WavReader, MissingFileIsNamed) {
  try {
    engine::ReadWavFile("/nonexistent/sounds/gone.wav");
    ADD_FAILURE() << "a missing file was read";
  } catch (const WavError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/sounds/gone.wav: cannot be opened");
    // Problem gives the fault without the path, so a caller that names the file itself need not
    // cut the text apart.
    EXPECT_EQ(e.Problem(), "cannot be opened");
  }
}

TEST(AudioClipAsset, WavFilesLoadThroughContentOncePerApp) {
  // The process id keeps test processes running at the same time out of each other's files.
  const auto root = std::filesystem::temp_directory_path() / ("audio-assets-" + std::to_string(::getpid()));
  WriteFile(root / "sounds" / "click.wav", audio_test::GoodWav({}, 800));
  Bytes broken = audio_test::GoodWav({}, 800);
  broken[0] = 'X';
  WriteFile(root / "sounds" / "broken.wav", broken);
  auto options = test_support::QuietOptions();
  options.assetsDir = root;
  {
    // The app lives in its own block, so it is gone before the folder it reads from is removed.
    test_support::TestApp app(options);
    auto& content = engine::Content::Current();
    AudioClip::Register(content.Types());

    const auto clip = content.Load("sounds/click.wav").As<AudioClip>();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "click");
    // The default format runs at 8000 Hz, so 800 frames last 0.1 s.
    EXPECT_FLOAT_EQ(clip->Duration(), 0.1f);
    // The two spellings lead to one cache entry. The pointers are compared, since equal contents
    // alone would not show that the file was loaded just once.
    EXPECT_EQ(content.Load("sounds/./click.wav").As<AudioClip>().get(), clip.get());
    try {
      content.Load("sounds/broken.wav");
      ADD_FAILURE() << "a broken file loaded";
    } catch (const engine::ContentError& e) {
      // Content passes the reader's fault on as its own error type, with the asset's path in
      // front.
      EXPECT_STREQ(e.what(), "sounds/broken.wav: (file): (file): not a RIFF file (no 'RIFF' at the start)");
    }
  }
  std::filesystem::remove_all(root);
}

TEST(AudioClipAsset, EveryShippedSoundLoads) {
  test_support::TestApp app;
  auto& content = engine::Content::Current();
  AudioClip::Register(content.Types());
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(app.App().AssetsDir() / "sounds")) {
    if (entry.path().extension() != ".wav") continue;
    // Content takes paths relative to the assets folder with forward slashes, and generic_string
    // gives those on every platform.
    const auto path = std::filesystem::relative(entry.path(), app.App().AssetsDir()).generic_string();
    const auto clip = content.Load(path).As<AudioClip>();
    ASSERT_TRUE(clip) << path;
    EXPECT_GT(clip->Duration(), 0.0f) << path;
    ++count;
  }
  // Without a minimum count the test would pass on a folder with no sounds in it.
  EXPECT_GE(count, 1) << "assets/sounds holds no sounds";
}

TEST(AudioClip, ClipsMadeInCodeAreCheckedLikeFiles) {
  const engine::PcmFormat mono16{1, 8000, 16};
  // The first three rows have sample data of a plausible size, so only the format is at fault. In
  // the last row 5 bytes are two and a half 2-byte frames.
  const struct {
    engine::PcmSound sound;
    const char* message;
  } cases[] = {
      {{{3, 8000, 16}, Bytes(6)}, "audio clip 'x': channels must be 1 or 2"},
      {{{1, 8000, 12}, Bytes(6)}, "audio clip 'x': bits per sample must be 8 or 16"},
      {{{1, 0, 16}, Bytes(6)}, "audio clip 'x': sample rate must be above 0"},
      {{mono16, Bytes{}}, "audio clip 'x': samples must be a whole, non-zero number of frames"},
      {{mono16, Bytes(5)}, "audio clip 'x': samples must be a whole, non-zero number of frames"},
  };
  for (const auto& c : cases) {
    try {
      // The check is made in the constructor, so a clip with a bad format or a broken frame count
      // never comes into being.
      AudioClip clip("x", c.sound);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
