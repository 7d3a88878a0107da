// Frames of a running game play sounds and end them without touching the
// heap: the player reuses its voice and callback storage. Counted through
// the shared allocation counter.
#include <gtest/gtest.h>

#include "engine/audio/sound_effect_player.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/recording_sound_player.h"
#include "tests/support/test_app.h"

namespace {

using engine::SoundEffectPlayer;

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
  const long before = test_support::Allocations();
  for (int frame = 0; frame < 300; ++frame) {
    playSome();
    const auto loop = player.Play(hum.get(), 1, 0, 1, true, nullptr);
    app.Step();
    player.Stop(loop);
  }
  EXPECT_EQ(test_support::Allocations() - before, 0);
  EXPECT_GT(ended, 300 * 8 - 100);
}

}  // namespace
