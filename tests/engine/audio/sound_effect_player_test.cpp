// The sound-effect player: callbacks on game time (duration / pitch, after
// the delay) through every kind of output, loops that end only when stopped,
// the channel pool's reuse and stealing, and bad input.
#include "engine/audio/sound_effect_player.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/scene_director.h"
#include "tests/support/recording_sound_player.h"
#include "tests/support/test_app.h"
#include "tests/support/web_skip.h"

namespace {

using engine::LogLevel;
using engine::SoundEffectPlayer;
using engine::SoundHandle;
using test_support::MakeSilentClip;
using test_support::RecordingSoundPlayer;
using test_support::TestApp;

// The outputs the shared tests run on. Expected frames are the same for all three, because a
// sound's end is measured in game time and not by the device.
enum class OutputKind { Recording, OpenAl, Silent };

// Sets the null OpenAL driver before anything in the process starts OpenAL.
TestApp& HeadlessApp(std::unique_ptr<TestApp>& app) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  app = std::make_unique<TestApp>();
  return *app;
}

class PlayerOnEachOutput : public ::testing::TestWithParam<OutputKind> {
 protected:
  void SetUp() override {
    HeadlessApp(_app);
    // The app is made before this skip because GoogleTest still runs TearDown after a skipped
    // SetUp, and TearDown reads the app's log.
    if (GetParam() == OutputKind::OpenAl) PROTOTYPES_SKIP_ON_THE_WEB("audio device under node");
    switch (GetParam()) {
      // Constructing the recorder is enough to make it the current player's output, so nothing is
      // installed by hand.
      case OutputKind::Recording: _recorder = std::make_unique<RecordingSoundPlayer>(); break;
      case OutputKind::OpenAl: SoundEffectPlayer::Current(); break;
      // With a null output the player sounds nothing but still keeps time and calls back.
      case OutputKind::Silent: SoundEffectPlayer::Install(nullptr); break;
    }
  }
  void TearDown() override {
    EXPECT_EQ(_app->Log().ErrorCount(), 0);
    EXPECT_EQ(_app->Log().WarningCount(), 0) << "the null device should open";
  }
  TestApp& App() { return *_app; }
  SoundEffectPlayer& Player() { return SoundEffectPlayer::Current(); }

  // Declared before the recorder, so that the recorder is destroyed first, while the app whose
  // player it feeds still exists.
  std::unique_ptr<TestApp> _app;
  std::unique_ptr<RecordingSoundPlayer> _recorder;
};

// The frame count is (delay + seconds / pitch) * 60, rounded up to a whole frame. For 0.5 s at
// pitch 2 after 0.5 s that is 0.75 s, or 45 frames: pitch shortens the sound but not the delay.
struct TimingCase {
  float seconds;
  float pitch;
  float delay;
  int frames;  // at 60 frames a second, until the callback
};

TEST_P(PlayerOnEachOutput, CallbackComesAfterDelayPlusDurationOverPitch) {
  const TimingCase cases[] = {
      {0.5f, 1.0f, 0.0f, 30},  {0.5f, 2.0f, 0.0f, 15}, {0.5f, 0.5f, 0.0f, 60},
      {0.5f, 1.0f, 0.25f, 45}, {0.5f, 2.0f, 0.5f, 45}, {0.25f, 1.6f, 0.0f, 10},  // 0.15625 s: the 10th frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at pitch " << c.pitch << " after " << c.delay << " s");
    const auto clip = MakeSilentClip("link", c.seconds);
    int calls = 0;
    App().Step(7);  // start mid-run, not at time 0
    const SoundHandle sound = Player().Play(clip.get(), 1, c.delay, c.pitch, false, [&] { ++calls; });
    // Stopping one frame short pins the callback to an exact frame: not yet here, and there after
    // the next step.
    App().Step(c.frames - 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Player().IsPlaying(sound));
    App().Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Player().IsPlaying(sound));
    // A further second shows that the callback is not repeated.
    App().Step(60);
    EXPECT_EQ(calls, 1);
  }
  EXPECT_EQ(Player().ActiveCount(), 0u);
}

TEST_P(PlayerOnEachOutput, LoopCallsBackOnlyWhenStopped) {
  const auto clip = MakeSilentClip("hum", 0.1f);
  int calls = 0;
  const SoundHandle loop = Player().Play(clip.get(), 0.5f, 0, 1.5f, true, [&] { ++calls; });
  // At pitch 1.5 one round of the 0.1 s clip takes 4 frames, so this is about 150 rounds without a
  // callback.
  App().Step(600);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Player().IsPlaying(loop));

  Player().Stop(loop);
  EXPECT_FALSE(Player().IsPlaying(loop));
  // The callback is looked for only after a step, so the test leaves open whether Stop runs it
  // directly or the next frame does.
  App().Step();
  EXPECT_EQ(calls, 1);
  Player().Stop(loop);  // already ended: ignored
  App().Step(60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Player().ActiveCount(), 0u);
}

TEST_P(PlayerOnEachOutput, CallbacksMayPlayTheNextSound) {
  const auto clip = MakeSilentClip("tick", 0.25f);
  std::vector<long> endFrames;
  // The function captures itself by reference to pass itself on, so it has to be a named object
  // that outlives the last callback.
  std::function<void()> next = [&] {
    endFrames.push_back(engine::Time::FrameCount());
    if (endFrames.size() < 3) Player().Play(clip.get(), 1, 0, 1, false, next);
  };
  Player().Play(clip.get(), 1, 0, 1, false, next);
  App().Step(100);
  // Each 0.25 s clip lasts 15 frames, and a sound started from a callback counts from that same
  // frame. No frame is lost between links of the chain.
  EXPECT_EQ(endFrames, (std::vector<long>{15, 30, 45}));
}

TEST_P(PlayerOnEachOutput, ManySoundsAllEndOnTime) {
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
  for (int i = 1; i <= 5; ++i) clips.push_back(MakeSilentClip("c" + std::to_string(i), 0.1f * static_cast<float>(i)));
  std::vector<long> due, ended;
  for (int frame = 0; frame < 40; ++frame) {
    for (int k = 0; k < 10; ++k) {  // 400 sounds, ten a frame: far more than there are channels
      const auto& clip = clips[static_cast<std::size_t>((frame + k) % 5)];
      const std::size_t index = due.size();
      // Clips last 0.1 to 0.5 s, or 6 to 30 frames. Rounding removes the float error in the
      // product, which could otherwise put the expected frame one off.
      due.push_back(App().App().GetClock().frameCount + std::lround(clip->Duration() * 60.0f));
      ended.push_back(-1);
      // The index is captured by value because it differs for each sound, while the vector is
      // captured by reference because it keeps growing until the loop ends.
      Player().Play(clip.get(), 1, 0, 1, false, [&, index] { ended[index] = engine::Time::FrameCount(); });
    }
    App().Step();
  }
  // The longest clip needs 30 frames, so 60 are enough for the last sounds to end. An entry still
  // at -1 would mean a callback that never came.
  App().Step(60);
  EXPECT_EQ(ended, due);
  EXPECT_EQ(Player().ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Outputs, PlayerOnEachOutput,
                         ::testing::Values(OutputKind::Recording, OutputKind::OpenAl, OutputKind::Silent),
                         [](const auto& info) {
                           switch (info.param) {
                             case OutputKind::Recording: return "Recording";
                             case OutputKind::OpenAl: return "OpenAlNullDevice";
                             case OutputKind::Silent: return "Silent";
                           }
                           // Reached by no listed value. It gives the function a result on every
                           // path.
                           return "";
                         });

// With a recording output, what reached the output can be checked.
class PlayerRecorded : public ::testing::Test {
 protected:
  // The app member is declared before the recorder, so a player exists by the time the recorder
  // attaches itself to it.
  explicit PlayerRecorded(int channels = SoundEffectPlayer::kDefaultChannels) : _recorder(channels) {}
  SoundEffectPlayer& Player() { return SoundEffectPlayer::Current(); }
  TestApp _app;
  RecordingSoundPlayer _recorder;
};

TEST_F(PlayerRecorded, RecordsEveryPlayAsAskedFor) {
  const auto link = MakeSilentClip("link", 0.2f);
  const auto click = MakeSilentClip("click", 0.05f);
  // The loop plays at 1.0, 1.2 and 1.4 and stops before 1.6, which gives the three entries checked
  // below.
  for (float pitch = 1.0f; pitch < 1.5f; pitch += 0.2f) Player().Play(link.get(), 1, 0, pitch, false, nullptr);
  Player().Play(click.get(), 0.8f, 0.5f, 1, true, nullptr);

  const auto pitches = _recorder.Pitches("link");
  ASSERT_EQ(pitches.size(), 3u);
  EXPECT_FLOAT_EQ(pitches[0], 1.0f);
  EXPECT_FLOAT_EQ(pitches[1], 1.2f);
  EXPECT_FLOAT_EQ(pitches[2], 1.4f);
  const auto& last = _recorder.Plays().back();
  EXPECT_EQ(last.clip, "click");
  EXPECT_FLOAT_EQ(last.volumeRate, 0.8f);
  EXPECT_FLOAT_EQ(last.delay, 0.5f);
  EXPECT_TRUE(last.isLoop);

  // The delayed one reaches a channel only once its delay has passed.
  EXPECT_EQ(_recorder.Starts().size(), 3u);
  // The 0.5 s delay is 30 frames: nothing has started after 29, and the next step starts it.
  _app.Step(29);
  EXPECT_EQ(_recorder.Starts().size(), 3u);
  _app.Step();
  ASSERT_EQ(_recorder.Starts().size(), 4u);
  EXPECT_EQ(_recorder.Starts().back().clip, "click");
  EXPECT_FLOAT_EQ(_recorder.Starts().back().volume, 0.8f);
  EXPECT_TRUE(_recorder.Starts().back().loop);
}

TEST_F(PlayerRecorded, BadArgumentsAreRefusedNamingWhatIsWrong) {
  const auto clip = MakeSilentClip("link", 0.2f);
  // Every comparison with NaN is false, so a check for a volume below 0 would let it through. The
  // row with this value covers that case.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float volume, delay, pitch;
    const char* message;
  };
  const Case cases[] = {
      {-0.1f, 0, 1, "SoundEffectPlayer.Play: volumeRate must be 0 or more, got -0.1 (clip 'link')"},
      {nan, 0, 1, "SoundEffectPlayer.Play: volumeRate must be 0 or more, got nan (clip 'link')"},
      {1, -1, 1, "SoundEffectPlayer.Play: delay must be 0 or more seconds, got -1 (clip 'link')"},
      {1, 0, 0, "SoundEffectPlayer.Play: pitch must be above 0, got 0 (clip 'link')"},
      {1, 0, -0.2f, "SoundEffectPlayer.Play: pitch must be above 0, got -0.2 (clip 'link')"},
  };
  for (const auto& c : cases) {
    try {
      Player().Play(clip.get(), c.volume, c.delay, c.pitch, false, nullptr);
      // Reached only when Play accepts the bad value. An exception of another type is not caught
      // here and fails the test too.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // A refused play leaves nothing behind, neither a record at the output nor a sound that counts
  // as active.
  EXPECT_TRUE(_recorder.Plays().empty());
  EXPECT_EQ(Player().ActiveCount(), 0u);
}

TEST_F(PlayerRecorded, MissingClipWarnsPlaysNothingAndStillCallsBack) {
  int calls = 0;
  // Without a clip there is no duration, so the callback is due after the delay alone, at frame
  // 30. Game code that waits for the sound to end is not left hanging.
  Player().Play(nullptr, 1, 0.5f, 1, false, [&] { ++calls; });
  EXPECT_TRUE(_app.Log().Contains(LogLevel::Warning, "the clip is missing"));
  _app.Step(29);
  EXPECT_EQ(calls, 0);
  _app.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(_recorder.Plays().empty());
  EXPECT_TRUE(_recorder.Starts().empty());
}

TEST_F(PlayerRecorded, DestroyedClipFallsSilentAndEndsItsSound) {
  auto clip = MakeSilentClip("link", 2.0f);
  int calls = 0;
  Player().Play(clip.get(), 1, 0, 1, false, [&] { ++calls; });
  _app.Step(5);
  // Only 5 of the clip's 120 frames have passed. The callback is expected on the very next step,
  // not when the clip would have run out.
  clip.reset();
  _app.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(_recorder.Stops(), std::vector<int>{0});
  EXPECT_EQ(_recorder.Sounding()[0], "");
}

TEST_F(PlayerRecorded, SceneChangeDropsCallbacksAndStopsLoops) {
  _app.Load({{"A", [](engine::Scene&) {}}, {"B", [](engine::Scene&) {}}});
  const auto clip = MakeSilentClip("link", 0.5f);
  int calls = 0;
  const auto shortSound = Player().Play(clip.get(), 1, 0, 1, false, [&] { ++calls; });
  const auto loop = Player().Play(clip.get(), 1, 0, 1, true, [&] { ++calls; });
  engine::SceneManager::LoadScene("B");
  _app.Step();
  EXPECT_FALSE(Player().IsPlaying(loop));
  EXPECT_TRUE(Player().IsPlaying(shortSound));  // a short sound rings out across the change
  // Only channel 1, the loop's, is told to stop. The short sound keeps channel 0 until its own
  // end.
  EXPECT_EQ(_recorder.Stops(), std::vector<int>{1});
  _app.Step(60);
  // The short sound has ended by now as well, but its callback was dropped with the scene that
  // asked for it.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Player().ActiveCount(), 0u);
}

TEST_F(PlayerRecorded, NewOutputTakesOverWhileSoundsKeepTheirTime) {
  const auto clip = MakeSilentClip("link", 0.5f);
  int calls = 0;
  Player().Play(clip.get(), 1, 0, 1, false, [&] { ++calls; });
  _app.Step(10);
  // Constructing a second recorder swaps the output in mid-sound. The first one is told to stop
  // the channel it was sounding.
  RecordingSoundPlayer second(4);
  EXPECT_EQ(_recorder.Stops(), std::vector<int>{0});
  // 10 frames before the swap and 19 after make 29, so the callback falls on frame 30 as if
  // nothing had changed.
  _app.Step(19);
  EXPECT_EQ(calls, 0);
  _app.Step();
  EXPECT_EQ(calls, 1);
  // A sound under way is not started again on the new output; it only keeps its time.
  EXPECT_TRUE(second.Starts().empty());
}

// A pool of four channels, small enough to see reuse and stealing.
class PlayerPool : public PlayerRecorded {
 protected:
  PlayerPool() : PlayerRecorded(4) {}
  // The channels in the order sounds were started on them, which is how the pool tests see the
  // player's choice.
  std::vector<int> StartedChannels() const {
    std::vector<int> channels;
    for (const auto& s : _recorder.Starts()) channels.push_back(s.channel);
    return channels;
  }
};

TEST_F(PlayerPool, ReusesTheChannelThatHasBeenFreeLongest) {
  // Channels 0..3 get sounds that end in the order 1, 3, 2, 0.
  const float seconds[] = {0.5f, 0.1f, 0.3f, 0.2f};
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
  for (float s : seconds) {
    clips.push_back(MakeSilentClip("s", s));
    Player().Play(clips.back().get(), 1, 0, 1, false, nullptr);
  }
  _app.Step(60);
  const auto next = MakeSilentClip("next", 1.0f);
  for (int i = 0; i < 4; ++i) Player().Play(next.get(), 1, 0, 1, false, nullptr);
  // The first four entries fill the empty pool in order. The next four follow the order in which
  // the channels fell free.
  EXPECT_EQ(StartedChannels(), (std::vector<int>{0, 1, 2, 3, 1, 3, 2, 0}));
}

TEST_F(PlayerPool, StealsTheOldestNonLoopingSoundButKeepsItsTime) {
  const auto hum = MakeSilentClip("hum", 0.1f);
  const auto longClip = MakeSilentClip("long", 1.0f);
  std::vector<long> ends(3, -1);
  Player().Play(hum.get(), 1, 0, 1, true, nullptr);  // channel 0, never stolen
  for (int i = 0; i < 3; ++i) {
    Player().Play(longClip.get(), 1, 0, 1, false,
                  [&, i] { ends[static_cast<std::size_t>(i)] = engine::Time::FrameCount(); });
    _app.Step();  // started on frames 0, 1, 2
  }
  // Channel 1 holds the oldest sound that does not loop and is taken first. It then holds the
  // newest, so the second play takes channel 2, and channel 3 keeps its sound.
  Player().Play(hum.get(), 1, 0, 1, false, nullptr);
  Player().Play(hum.get(), 1, 0, 1, false, nullptr);
  EXPECT_EQ(StartedChannels(), (std::vector<int>{0, 1, 2, 3, 1, 2}));
  _app.Step(60);
  // The two that lost their channels still end when their time is up.
  EXPECT_EQ(ends, (std::vector<long>{60, 61, 62}));
}

TEST_F(PlayerPool, WhenEveryChannelLoopsNewSoundsKeepTimeSilently) {
  const auto hum = MakeSilentClip("hum", 0.1f);
  std::vector<SoundHandle> loops;
  for (int i = 0; i < 4; ++i) loops.push_back(Player().Play(hum.get(), 1, 0, 1, true, nullptr));
  int calls = 0;
  Player().Play(hum.get(), 1, 0, 1, false, [&] { ++calls; });
  EXPECT_TRUE(_app.Log().Contains(LogLevel::Warning, "all 4 channels hold loops; clip 'hum' plays silently"));
  EXPECT_EQ(_recorder.Starts().size(), 4u);
  _app.Step(6);
  EXPECT_EQ(calls, 1);

  // One freed channel is enough for new sounds to be heard again, and the next play lands on it.
  Player().Stop(loops[2]);
  Player().Play(hum.get(), 1, 0, 1, false, nullptr);
  EXPECT_EQ(StartedChannels().back(), 2);
}

TEST_F(PlayerPool, PreloadedClipsShareTheChannelsEvenlyAndStartOnTheirOwn) {
  const auto a = MakeSilentClip("a", 1.0f);
  const auto b = MakeSilentClip("b", 1.0f);
  Player().Preload(a.get());  // a holds all four
  Player().Preload(b.get());  // b takes half of them
  for (int i = 0; i < 2; ++i) {
    Player().Play(a.get(), 1, 0, 1, false, nullptr);
    Player().Play(b.get(), 1, 0, 1, false, nullptr);
  }
  // Channels 0 and 1 went to b, and a kept 2 and 3. Each clip plays on its own channels, so the
  // alternating plays give 2, 0, 3, 1.
  EXPECT_EQ(StartedChannels(), (std::vector<int>{2, 0, 3, 1}));
  // A third clip's share of one comes from a clip that holds more: b, whose channels come first.
  _app.Step(70);
  const auto c = MakeSilentClip("c", 1.0f);
  Player().Preload(c.get());
  // Clears the earlier starts, so that the list below holds the three new plays alone.
  _recorder.Clear();
  for (const auto* clip : {a.get(), b.get(), c.get()}) Player().Play(clip, 1, 0, 1, false, nullptr);
  EXPECT_EQ(StartedChannels(), (std::vector<int>{2, 1, 0}));
}

TEST_F(PlayerPool, NeverSoundsMoreThanItsChannels) {
  const auto a = MakeSilentClip("a", 0.3f);
  const auto b = MakeSilentClip("b", 0.05f);
  int ended = 0;
  for (int frame = 0; frame < 120; ++frame) {
    for (int k = 0; k < 3; ++k)
      Player().Play((frame + k) % 2 ? a.get() : b.get(), 1, 0.01f * k, 1, false, [&] { ++ended; });
    _app.Step();
    for (const auto& s : _recorder.Starts()) ASSERT_LT(s.channel, 4);
  }
  // The longest wait is 0.3 s plus a delay of 0.02 s, about 20 frames, so 30 let everything end.
  _app.Step(30);
  EXPECT_EQ(ended, 360);
  // All 360 sounds, three in each of 120 frames, were started on a channel. When the pool is full
  // an older sound gives way and the new one is not dropped.
  EXPECT_EQ(_recorder.Starts().size(), 360u);
}

}  // namespace
