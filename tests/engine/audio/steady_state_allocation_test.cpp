// Frames of a running game play sounds and end them without touching the
// heap: the player reuses its voice and callback storage, and on the OpenAL
// output a channel that held a clip plays it again without OpenAL attaching
// anything new, and a clip preloaded as the scene loads is not uploaded at
// its first play, and every channel can start a sound at once as soon as the
// device is open. Counted through the shared allocation counter.
#include <gtest/gtest.h>

#include "engine/audio/openal_sound_output.h"
#include "engine/audio/sound_effect_player.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/recording_sound_player.h"
#include "tests/support/test_app.h"
#include "tests/support/web_skip.h"

namespace {

using engine::SoundEffectPlayer;

// The app's player on OpenAL's output (headless runs open its null device).
SoundEffectPlayer& OpenAlPlayer() {
  auto output = engine::OpenOpenAlOutput(8);
  EXPECT_NE(output, nullptr) << "headless runs open OpenAL's null device";
  return SoundEffectPlayer::Install(std::move(output));
}

TEST(SoundEffectPlayerSteadyState, PlayingAndEndingSoundsAllocatesNothing) {
  test_support::TestApp app;
  auto& player = SoundEffectPlayer::Install(nullptr);
  const auto clip = test_support::MakeSilentClip("link", 0.1f);
  const auto hum = test_support::MakeSilentClip("hum", 0.1f);
  int ended = 0;
  auto playSome = [&] {
    for (int i = 0; i < 8; ++i)
      player.Play(clip.get(), 1, 0.01f * static_cast<float>(i), 1, false, [&ended] { ++ended; });
  };
  // Warm up: the voice storage reaches its working size.
  for (int frame = 0; frame < 30; ++frame) {
    playSome();
    app.Step();
  }
  const long before = engine::Allocations();
  for (int frame = 0; frame < 300; ++frame) {
    playSome();
    const auto loop = player.Play(hum.get(), 1, 0, 1, true, nullptr);
    app.Step();
    player.Stop(loop);
  }
  EXPECT_EQ(engine::Allocations() - before, 0);
  EXPECT_GT(ended, 300 * 8 - 100);
}

TEST(SoundEffectPlayerSteadyState, OnTheOpenAlOutputPlayingTheSameClipsAgainAllocatesNothing) {
  PROTOTYPES_SKIP_ON_THE_WEB("audio device under node");
  test_support::TestApp app;
  auto& player = OpenAlPlayer();
  ASSERT_FALSE(::testing::Test::HasFailure());
  const auto link = test_support::MakeSilentClip("link", 0.05f);
  const auto cash = test_support::MakeSilentClip("cash", 0.05f);
  // A chain's sounds: a link every four frames at a rising pitch, a cash-in now and then.
  auto frame = [&](int f) {
    if (f % 4 == 0) player.Play(link.get(), 1, 0, 1 + 0.05f * static_cast<float>(f % 40), false, nullptr);
    if (f % 30 == 0) player.Play(cash.get(), 1, 0, 1, false, nullptr);
    app.Step();
  };
  for (int f = 0; f < 60; ++f) frame(f);  // each clip uploaded, the channels have held both
  // The frames' own allocations: OpenAL's mixer and event threads allocate
  // on their own schedule, off the frame.
  const long before = engine::ThreadAllocations();
  for (int f = 0; f < 600; ++f) frame(f);
  EXPECT_EQ(engine::ThreadAllocations() - before, 0);
}

TEST(SoundEffectPlayerSteadyState, OnTheOpenAlOutputAPreloadedClipIsNotUploadedAtItsFirstPlay) {
  PROTOTYPES_SKIP_ON_THE_WEB("audio device under node");
  test_support::TestApp app;
  auto& player = OpenAlPlayer();
  ASSERT_FALSE(::testing::Test::HasFailure());
  const auto warm = test_support::MakeSilentClip("warm", 0.05f);
  const auto link = test_support::MakeSilentClip("link", 0.05f);
  player.Play(warm.get(), 1, 0, 1, false, nullptr);
  app.Step(10);  // the player's own lists at their working size
  player.Preload(link.get());
  // Delayed, so that what is measured is the upload alone and not the channel that later takes the clip on;
  // counted on this thread, as OpenAL's own threads allocate on their own schedule.
  const long before = engine::ThreadAllocations();
  player.Play(link.get(), 1, 1, 1, false, nullptr);
  EXPECT_EQ(engine::ThreadAllocations() - before, 0);
}

TEST(SoundEffectPlayerSteadyState, OnTheOpenAlOutputEveryChannelCanStartAtOnceWithoutAllocating) {
  PROTOTYPES_SKIP_ON_THE_WEB("audio device under node");
  test_support::TestApp app;
  auto& player = OpenAlPlayer();
  ASSERT_FALSE(::testing::Test::HasFailure());
  const auto link = test_support::MakeSilentClip("link", 0.5f);
  player.Preload(link.get());  // as a scene loads: the clip on the device, held by every channel
  // Faster than any mixer takes the changes in: a sound on each of the eight
  // channels, twice over, at once after the device opened and the clip was readied.
  const long before = engine::ThreadAllocations();
  for (int i = 0; i < 16; ++i) player.Play(link.get(), 1, 0, 1 + 0.1f * static_cast<float>(i), false, nullptr);
  EXPECT_EQ(engine::ThreadAllocations() - before, 0);
}

}  // namespace
