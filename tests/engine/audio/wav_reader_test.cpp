// WAV reading: every playable format read back exactly, the RIFF details
// real files carry (extra chunks, pad bytes, extensible headers), and a
// table of broken files with the message each one gets.
#include "engine/audio/wav_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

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
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Returns the reader's message. A successful read yields a text that matches no expected message,
// and an exception of another type escapes and fails the calling test.
std::string ErrorOf(const Bytes& bytes) {
  try {
    ReadWav(bytes, "sounds/bad.wav");
  } catch (const WavError& e) {
    return e.what();
  }
  return "(no error)";
}

struct FormatCase {
  std::uint16_t channels;
  std::uint16_t bits;
  std::uint32_t rate;
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

// Goes through a real file and AudioClip::Load, so the clip's name, format and duration are
// checked together with the samples.
TEST_P(WavFormats, FileLoadsAsClipWithItsFormatSamplesAndDuration) {
  test_support::TestApp app;
  const auto c = GetParam();
  const FmtFields f{1, c.channels, c.rate, c.bits};
  // All the rates in the table are even, so this is exactly half a second: 22050 Hz gives 11025
  // frames.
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

  // The same generator that filled the 'data' chunk gives the expected bytes, still in file order,
  // low byte first.
  const Bytes expected = Samples(f, frames);
  ASSERT_EQ(clip->Samples().size(), expected.size());
  if (c.bits == 8) {
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), clip->Samples().begin()));
  } else {
    // 16-bit samples come back as native integers.
    for (std::size_t i = 0; i < expected.size(); i += 2) {
      std::int16_t got;
      // Copying the two bytes avoids reading an int16 through a byte pointer that may not be
      // aligned for it.
      std::memcpy(&got, clip->Samples().data() + i, 2);
      // The expected value is rebuilt from its low and high byte, so the check holds on any host.
      // The cast to unsigned matters from 0x8000 up: sample 8 is 0x8018, negative as int16 but
      // positive on the right-hand side.
      ASSERT_EQ(static_cast<std::uint16_t>(got), expected[i] | (expected[i + 1] << 8)) << "sample " << i / 2;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachPcmFormat, WavFormats,
                         ::testing::Values(FormatCase{1, 8, 8000}, FormatCase{2, 8, 22050}, FormatCase{1, 16, 44100},
                                           FormatCase{2, 16, 48000}),
                         [](const auto& info) {
                           // Gives names such as Mono8Bit or Stereo16Bit. The rate is not part of
                           // the name, and gtest needs unique names, so a second case with the
                           // same channels and bits would need a longer one.
                           return (info.param.channels == 1 ? "Mono" : "Stereo") + std::to_string(info.param.bits) +
                                  "Bit";
                         });

TEST(WavReader, ReadsTheRiffDetailsRealFilesCarry) {
  const FmtFields f{1, 2, 22050, 16};
  // A LIST chunk of odd size with its pad byte, 'data' before 'fmt ', and trailing bytes after the RIFF.
  Bytes list = {'I', 'N', 'F', 'O', 'x'};
  // The LIST body has 5 bytes, so Chunk adds a pad byte. A reader that did not skip it would look
  // for the next header one byte too early.
  Bytes bytes = Riff().Chunk("LIST", list).Chunk("data", Samples(f, 100)).Chunk("fmt ", FmtBody(f)).Build();
  // This byte lies beyond the size in the RIFF header, which was fixed by Build, so it must not be
  // taken for the start of another chunk.
  bytes.push_back(0xAB);
  const auto sound = ReadWav(bytes, "x.wav");
  EXPECT_EQ(sound.FrameCount(), 100u);
  EXPECT_EQ(sound.format.channels, 2);

  const Bytes extensible =
      Riff().Chunk("fmt ", audio_test::ExtensibleFmtBody(f, 1)).Chunk("data", Samples(f, 10)).Build();
  EXPECT_EQ(ReadWav(extensible, "x.wav").FrameCount(), 10u);

  // A last chunk of odd size whose pad byte the writer left out.
  const FmtFields mono8{1, 1, 8000, 8};
  Bytes unpadded = Riff().Chunk("fmt ", FmtBody(mono8)).Chunk("data", Samples(mono8, 3)).Build();
  unpadded.pop_back();
  // The RIFF size counted the pad byte, so it has to shrink with the file or the file would count
  // as truncated. Here the file goes from 48 to 47 bytes and the size from 40 to 39. Patching the
  // low byte is enough because the size is below 256.
  unpadded[4] = static_cast<std::uint8_t>(unpadded.size() - 8);
  EXPECT_EQ(ReadWav(unpadded, "x.wav").FrameCount(), 3u);
}

// One row of the table: a label printed when the check fails, the file, and the full text the
// error must have.
struct BrokenCase {
  const char* what;
  Bytes bytes;
  const char* message;
};

// Cuts bytes off the end but leaves the RIFF size as it was, so the header promises more than the
// file holds. `drop` must not exceed the size, since the subtraction is unsigned.
Bytes Truncated(Bytes b, std::size_t drop) {
  b.resize(b.size() - drop);
  return b;
}

// Four stray bytes inside the RIFF, too few for another chunk header.
Bytes WithStrayTail(Bytes b) {
  b.insert(b.end(), {'j', 'u', 'n', 'k'});
  // Counts the stray bytes into the RIFF size (52 becomes 56), so they are read as part of the
  // file rather than ignored as trailing data. Only the low byte is changed, so the sum must stay
  // below 256.
  b[4] = static_cast<std::uint8_t>(b[4] + 4);
  return b;
}

// The messages contain offsets and sizes that follow from the files built here. With the default
// mono 16-bit format, 8 frames are 16 data bytes: 12 bytes of RIFF header, 8 + 16 for 'fmt ' and 8
// + 16 for 'data' make 60, with the 'data' header at byte 36. Changing the defaults or the frame
// count changes these numbers.
std::vector<BrokenCase> BrokenFiles() {
  const FmtFields good;
  const Bytes data = Samples(good, 8);
  // The data stays at 16 bytes whatever the format says. For six channels or 24 bits that is not a
  // whole number of frames either, so the expected messages also require the format to be judged
  // before the data length.
  auto withFmt = [&](FmtFields f) { return Riff().Chunk("fmt ", FmtBody(f)).Chunk("data", data).Build(); };
  Bytes notRiff = audio_test::GoodWav(good, 8);
  notRiff[3] = 'X';
  Bytes notWave = audio_test::GoodWav(good, 8);
  notWave[8] = 'A';
  Bytes shortFmt = FmtBody(good);
  // 14 bytes end just before the bits-per-sample field, the last two bytes of a plain PCM body.
  shortFmt.resize(14);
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
      {"float samples", withFmt({3, 1, 8000, 32}),
       "sounds/bad.wav: sample format code 3 is not supported (only PCM, code 1)"},
      {"extensible float", Riff().Chunk("fmt ", audio_test::ExtensibleFmtBody(good, 3)).Chunk("data", data).Build(),
       "sounds/bad.wav: sample format code 3 is not supported (only PCM, code 1)"},
      {"extensible foreign GUID",
       Riff().Chunk("fmt ", audio_test::ExtensibleFmtBody(good, 1, false)).Chunk("data", data).Build(),
       "sounds/bad.wav: extensible format has an unknown sub-format GUID"},
      {"six channels", withFmt({1, 6, 8000, 16}), "sounds/bad.wav: 6 channels are not supported (mono or stereo only)"},
      {"no channels", withFmt({1, 0, 8000, 16}), "sounds/bad.wav: 0 channels are not supported (mono or stereo only)"},
      {"24-bit", withFmt({1, 1, 8000, 24}), "sounds/bad.wav: 24 bits per sample are not supported (8 or 16 only)"},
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
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
  for (const auto& c : BrokenFiles()) EXPECT_EQ(ErrorOf(c.bytes), c.message) << c.what;
}

TEST(WavReader, MissingFileIsNamed) {
  try {
    engine::ReadWavFile("/nonexistent/sounds/gone.wav");
    ADD_FAILURE() << "a missing file was read";
  } catch (const WavError& e) {
    // The full text puts the path before the problem, while Problem() gives the problem alone.
    EXPECT_STREQ(e.what(), "/nonexistent/sounds/gone.wav: cannot be opened");
    EXPECT_EQ(e.Problem(), "cannot be opened");
  }
}

TEST(AudioClipAsset, WavFilesLoadThroughContentOncePerApp) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto root = std::filesystem::temp_directory_path() / ("audio-assets-" + std::to_string(::getpid()));
  WriteFile(root / "sounds" / "click.wav", audio_test::GoodWav({}, 800));
  Bytes broken = audio_test::GoodWav({}, 800);
  broken[0] = 'X';
  WriteFile(root / "sounds" / "broken.wav", broken);
  auto options = test_support::QuietOptions();
  options.assetsDir = root;
  {
    // The app lives in its own block so that it is gone before the directory it loads from is
    // removed.
    test_support::TestApp app(options);
    auto& content = engine::Content::Current();
    AudioClip::Register(content.Types());

    const auto clip = content.Load("sounds/click.wav").As<AudioClip>();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "click");
    // 800 frames at the default 8000 Hz last 0.1 s.
    EXPECT_FLOAT_EQ(clip->Duration(), 0.1f);
    // Another spelling of the same path must give the very same clip object, not a second copy.
    EXPECT_EQ(content.Load("sounds/./click.wav").As<AudioClip>().get(), clip.get());
    try {
      content.Load("sounds/broken.wav");
      ADD_FAILURE() << "a broken file loaded";
    } catch (const engine::ContentError& e) {
      // Content reports the failure as its own error type, with the asset path in front and the
      // reader's problem text at the end.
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
    // Builds the name as Content is given it elsewhere, relative to the assets directory and with
    // forward slashes on every platform.
    const auto path = std::filesystem::relative(entry.path(), app.App().AssetsDir()).generic_string();
    const auto clip = content.Load(path).As<AudioClip>();
    ASSERT_TRUE(clip) << path;
    EXPECT_GT(clip->Duration(), 0.0f) << path;
    ++count;
  }
  // Without this check an empty directory would pass, as the loop would have tested nothing.
  EXPECT_GE(count, 1) << "assets/sounds holds no sounds";
}

// The constructor refuses bad sounds with std::invalid_argument, not WavError, as there is no file
// to name.
TEST(AudioClip, ClipsMadeInCodeAreCheckedLikeFiles) {
  const engine::PcmFormat mono16{1, 8000, 16};
  // Each row has one fault. Six bytes are a whole number of frames for 3 channels of 16 bits, so
  // only the channel count can be refused there; five bytes leave half a 16-bit sample over.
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
      AudioClip clip("x", c.sound);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
