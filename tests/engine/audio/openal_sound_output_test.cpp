// The OpenAL output on the null device: buffers follow their clips (a
// destroyed clip's buffer is freed even while a source holds it) without a
// single OpenAL error, and a machine without any device gets one warning and
// a player that keeps time silently.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/sound_effect_player.h"
#include "tests/support/recording_sound_player.h"
#include "tests/support/test_app.h"
#include "tests/support/web_skip.h"

namespace {

using engine::LogLevel;
using engine::SoundEffectPlayer;
using test_support::MakeSilentClip;

class OpenAlOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    PROTOTYPES_SKIP_ON_THE_WEB("audio device under node");
    setenv("ALSOFT_DRIVERS", "null", 1);
    _app = std::make_unique<test_support::TestApp>();
  }
  std::unique_ptr<test_support::TestApp> _app;
};

TEST_F(OpenAlOutput, ClipsComeAndGoWithoutDeviceErrors) {
  auto& player = SoundEffectPlayer::Current();
  ASSERT_EQ(_app->Log().WarningCount(), 0) << "the null device did not open";
  alGetError();

  // Every format, looping and not, at odd pitches and volumes.
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
  for (const engine::PcmFormat format : {engine::PcmFormat{1, 8000, 8}, engine::PcmFormat{2, 22050, 8},
                                         engine::PcmFormat{1, 44100, 16}, engine::PcmFormat{2, 48000, 16}}) {
    engine::PcmSound sound{format, std::vector<std::uint8_t>(static_cast<std::size_t>(format.BytesPerFrame()) * 4800)};
    clips.push_back(std::make_unique<engine::AudioClip>("f", std::move(sound)));
  }
  std::vector<engine::SoundHandle> loops;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    player.Play(clips[i].get(), 0.3f * static_cast<float>(i), 0, 0.5f + static_cast<float>(i), false, nullptr);
    loops.push_back(player.Play(clips[i].get(), 2.0f, 0.1f, 3.0f, true, nullptr));
  }
  _app->Step(10);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);

  // Destroying clips that sources still hold, then playing again, frees their buffers cleanly.
  clips[0].reset();
  clips[3].reset();
  _app->Step();
  const auto fresh = MakeSilentClip("fresh", 0.1f);
  player.Play(fresh.get(), 1, 0, 1, false, nullptr);
  for (auto loop : loops) player.Stop(loop);
  _app->Step(30);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  EXPECT_EQ(player.ActiveCount(), 0u);
  EXPECT_EQ(_app->Log().ErrorCount(), 0);
}

TEST_F(OpenAlOutput, TwoAppsEachKeepTheirOwnDevice) {
  const auto clip = MakeSilentClip("link", 0.25f);
  int outerCalls = 0, innerCalls = 0;
  SoundEffectPlayer::Current().Play(clip.get(), 1, 0, 1, false, [&] { ++outerCalls; });
  {
    test_support::TestApp inner;
    SoundEffectPlayer::Current().Play(clip.get(), 1, 0, 1, false, [&] { ++innerCalls; });
    inner.Step(15);
    EXPECT_EQ(innerCalls, 1);
    EXPECT_EQ(inner.Log().WarningCount(), 0);
  }
  _app->Step(15);
  EXPECT_EQ(outerCalls, 1);
  // The outer output takes its context back when it is next used.
  SoundEffectPlayer::Current().Play(clip.get(), 1, 0, 1, false, nullptr);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// OpenAL picks its drivers once per process, so this runs in a process of its own.
TEST(OpenAlWithoutDevice, WarnsOnceAndKeepsTimeSilently) {
#if GTEST_HAS_DEATH_TEST
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        test_support::TestApp app;
        const auto clip = MakeSilentClip("link", 0.5f);
        int calls = 0;
        SoundEffectPlayer::Current().Play(clip.get(), 1, 0, 2, false, [&] { ++calls; });
        SoundEffectPlayer::Current().Play(clip.get(), 1, 0, 1, true, nullptr);
        app.Step(14);
        const bool early = calls != 0;
        app.Step();
        const bool warned =
            app.Log().WarningCount() == 1 && app.Log().Contains(LogLevel::Warning, "no audio device could be opened");
        std::exit(!early && calls == 1 && warned ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
#else
  PROTOTYPES_SKIP_ON_THE_WEB("death tests (a process of its own)");
#endif
}

}  // namespace
