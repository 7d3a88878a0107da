// The button family, stepping game time through the tween library: the
// pulse, the press, the pop-up, the loading spin, click sounds through the
// recording sound player, and the toggles' sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/text.h"
#include "tests/support/recording_sound_player.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/multifunctional_button.h"
#include "widgets/multifunctional_check_box.h"
#include "widgets/multifunctional_toggle.h"

namespace widget_test {
namespace {

using test_support::MakeSilentClip;
using test_support::RecordingSoundPlayer;

// Drives one control at a time through simulated frames and reads the results back from the scene,
// the log, the tween manager and a recording sound player. Each test builds its control with Make,
// sets the fields it needs in the setup callback, then steps the app or taps at (300, 400), the
// control's centre. Scale is the main observable: ScaleX samples it once and ScaleRange follows it
// over time. Clips made through Clip belong to the fixture, so a test can destroy them while a
// control still refers to them.
class ButtonFamily : public WidgetFixture {
 protected:
  // A 200 x 100 control centred on (300, 400), its node scaled `scale` at creation; `setup` sets its fields.
  template <class T>
  T& Make(Vector3 scale = {1, 1, 1}, std::function<void(T&, engine::Scene&)> setup = nullptr) {
    Build([&](engine::Scene& scene, engine::Transform& canvas) {
      auto& node = Node(scene, "Control", &canvas, {300, 400}, {200, 100});
      // The scale goes on before the control component is added, so the control never sees its
      // node at scale 1 first.
      node.SetLocalScale(scale);
      node.GetGameObject().AddComponent<engine::UIImage>();
      T& control = node.GetGameObject().AddComponent<T>();
      // Runs while the scene is still being built, after the component exists, so fields and child
      // nodes are in place before a test steps its first frame.
      if (setup) setup(control, scene);
    });
    return Get<T>("Control");
  }
  float ScaleX() { return Get("Control").GetTransform().LocalScale().x; }
  // The smallest and largest x scale over `seconds` of frames.
  std::pair<float, float> ScaleRange(float seconds) {
    // The scale before the first step counts too, so a range includes the value the caller started
    // from.
    float lo = ScaleX(), hi = ScaleX();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      app.Step();
      lo = std::min(lo, ScaleX());
      hi = std::max(hi, ScaleX());
    }
    return {lo, hi};
  }
  engine::AudioClip& Clip(const std::string& name) {
    // The vector holds pointers, so a reference returned earlier stays valid when a later clip
    // makes the vector grow; it dies only when its entry is removed.
    clips.push_back(MakeSilentClip(name, 0.1f));
    return *clips.back();
  }

  std::vector<std::unique_ptr<engine::AudioClip>> clips;
};

// Scale 2 matters here: a stop that wrote a fixed 1, or an unset remembered scale, would show up,
// whereas at scale 1 the first mistake would pass unnoticed.
TEST_F(ButtonFamily, WithoutAPulseStopAndLoadingLeaveTheScaleAlone) {
  auto& button = Make<MultifunctionalButton>({2, 2, 2});
  app.Step(3);
  button.StopAnimation();
  button.SetLoadingState(true);
  app.StepSeconds(0.5f);
  EXPECT_EQ(Get("Control").GetTransform().LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(button.AutoScaleSequence().IsActive());
}

TEST_F(ButtonFamily, AButtonWithoutALoadingImageSaysSoOnceHoweverOftenItLoads) {
  auto& button = Make<MultifunctionalButton>();
  app.Step();
  // Warnings are counted from here, so the eight calls below must add exactly one between them.
  const int before = app.Log().WarningCount();
  for (int toggle = 0; toggle < 4; ++toggle) {
    button.SetLoadingState(true);
    button.SetLoadingState(false);
  }
  EXPECT_EQ(app.Log().WarningCount() - before, 1);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "'Control': MultifunctionalButton.SetLoadingState"));
}

// The factors are relative to the node's own scale of 2: the pulse runs between 2 x 0.9 = 1.8 and
// 2 x 1.05 = 2.1, and the press settles at 2 x 0.88 = 1.76. The pop-up is the exception and ends
// at an absolute 1.
TEST_F(ButtonFamily, ADoubledButtonPulsesAndPressesAroundItsOwnScaleButPopsUpToOne) {
  auto& button = Make<MultifunctionalButton>({2, 2, 2}, [](MultifunctionalButton& b, engine::Scene&) {
    b.EnableAutoScaleAnimation = true;
    b.EnablePressedAnimation = true;
  });
  app.Step();
  EXPECT_NEAR(ScaleX(), 1.8f, 0.05f);  // the pulse jumps to its low point first
  auto [lo, hi] = ScaleRange(1.4f);    // two pulses
  EXPECT_NEAR(lo, 1.8f, 1e-3f);
  EXPECT_NEAR(hi, 2.1f, 2e-3f);
  EXPECT_TRUE(button.AutoScaleSequence().IsPlaying());

  // The pulse has to end before the press is measured, since both animate the same scale. The
  // exact comparison requires the stop to put back the original value at once, without a frame in
  // between.
  button.StopAnimation();
  EXPECT_EQ(Get("Control").GetTransform().LocalScale(), (Vector3{2, 2, 2}));
  app.Down(0, {300, 400});
  app.StepSeconds(0.3f);
  EXPECT_NEAR(ScaleX(), 1.76f, 1e-4f);
  app.Up(0, {300, 400});
  app.StepSeconds(0.3f);
  EXPECT_NEAR(ScaleX(), 2, 1e-4f);

  button.PlayPopUpAnimation(0);
  app.StepSeconds(0.3f);
  EXPECT_EQ(Get("Control").GetTransform().LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(ButtonFamily, APopUpWaitsOutItsDelayOvershootsAndSettlesAtOneAndASecondStartsOver) {
  auto& button = Make<MultifunctionalButton>();
  app.Step();
  button.PlayPopUpAnimation(0.5f);
  float peak = 0;
  for (int frame = 1; frame <= 42; ++frame) {  // 0.7 s
    app.Step();
    const float t = frame / 60.0f;
    // The small margin leaves out frame 30, which falls exactly on the 0.5 s delay, so the scale
    // must be 0 on frames 1 to 29 only.
    if (t < 0.5f - 1e-4f) {
      EXPECT_EQ(ScaleX(), 0) << "at " << t;
    }
    peak = std::max(peak, ScaleX());
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_NEAR(ScaleX(), 1, 1e-4f);
  EXPECT_FALSE(button.PopUpSequence().IsActive());

  button.PlayPopUpAnimation(0);
  app.StepSeconds(0.1f);
  const float halfway = ScaleX();
  EXPECT_GT(halfway, 0.3f);
  button.PlayPopUpAnimation(0);  // again, mid-way: from 0 once more
  // Checked before any step: the call itself must set the scale to 0. The check after the next
  // step then shows that the interrupted pop-up is not still driving the scale.
  EXPECT_EQ(ScaleX(), 0);
  app.Step();
  EXPECT_LT(ScaleX(), halfway);
  app.StepSeconds(0.25f);
  EXPECT_NEAR(ScaleX(), 1, 1e-4f);
}

TEST_F(ButtonFamily, TheLoadingSpinTurnsTheIndicatorAWholeTurnBackAndRestoresItWhenItEnds) {
  auto& button = Make<MultifunctionalButton>({1, 1, 1}, [](MultifunctionalButton& b, engine::Scene& scene) {
    b.EnableAutoScaleAnimation = true;
    auto& spinner =
        Node(scene, "Spinner", &b.GetTransform(), {50, 50}, {40, 40}).GetGameObject().AddComponent<engine::UIImage>();
    // A starting angle other than 0 tells restoring the indicator's own angle apart from resetting
    // it to zero.
    spinner.GetTransform().SetLocalEulerAngles({0, 0, 90});
    spinner.GetGameObject().SetActive(false);
    b.LoadingImage = &spinner;
  });
  engine::GameObject& spinnerObject = button.LoadingImage->GetGameObject();
  engine::Transform& spinner = spinnerObject.GetTransform();
  // Lets the pulse move the scale away from 1, so that the check after loading starts has
  // something to detect.
  app.StepSeconds(0.2f);
  button.SetLoadingState(true);
  EXPECT_TRUE(button.IsLoading);
  EXPECT_FALSE(button.Interactable());
  EXPECT_TRUE(spinnerObject.ActiveSelf());
  EXPECT_EQ(Get("Control").GetTransform().LocalScale(), (Vector3{1, 1, 1}));  // the pulse stopped
  // The angle the spin has reached after `t` seconds, from 90 down to -270 each second.
  auto expectAngle = [&](float t) {
    const float along = std::fmod(t, 1.0f);
    const float want = 90 - 360 * along;
    float got = spinner.LocalEulerAngles().z;
    // Angles that differ by whole turns are equal here: at 0.75 s the wanted value is -180, and a
    // reading of 180 differs by 360, which the remainder turns into 0.
    const float diff = std::remainder(got - want, 360.0f);
    EXPECT_NEAR(diff, 0, 0.5f) << "at " << t << " s: " << got;
  };
  // Covers 2.5 s with a check every quarter second. Ending on a half turn leaves the indicator 180
  // degrees from its start, so the restored 90 below cannot come about by chance.
  for (int frame = 1; frame <= 150; ++frame) {
    app.Step();
    if (frame % 15 == 0) expectAngle(frame / 60.0f);
  }
  button.SetLoadingState(false);
  EXPECT_NEAR(std::remainder(spinner.LocalEulerAngles().z - 90, 360.0f), 0, 1e-3f);
  EXPECT_FALSE(spinnerObject.ActiveSelf());
  EXPECT_TRUE(button.Interactable());
  EXPECT_FALSE(button.IsLoading);
  app.StepSeconds(0.5f);
  EXPECT_EQ(Get("Control").GetTransform().LocalScale(), (Vector3{1, 1, 1}));  // leaving does not restart the pulse

  // Loading again and again leaves one spin alive at most, and each starts from 90 degrees.
  const std::size_t tweens = engine::TweenManager::Current().ActiveCount();
  // Loading is switched on five times without being switched off between. A spin that carried on
  // would stand at -90 after the second round instead of the 0 expected after a quarter second,
  // and leftover spins would raise the tween count by more than one.
  for (int i = 0; i < 5; ++i) {
    button.SetLoadingState(true);
    app.StepSeconds(0.25f);
    expectAngle(0.25f);
  }
  EXPECT_EQ(engine::TweenManager::Current().ActiveCount(), tweens + 1);
  button.SetLoadingState(false);
  EXPECT_EQ(engine::TweenManager::Current().ActiveCount(), tweens);
}

// The missing indicator must not cut the call short: the flag, the interactable state and the
// pulse still change. The pulse is enabled so that its stopping can be seen.
TEST_F(ButtonFamily, LoadingWithoutAnIndicatorDoesEveryOtherStepAndNamesTheButton) {
  auto& button = Make<MultifunctionalButton>(
      {1, 1, 1}, [](MultifunctionalButton& b, engine::Scene&) { b.EnableAutoScaleAnimation = true; });
  app.StepSeconds(0.2f);
  button.SetLoadingState(true);
  EXPECT_TRUE(button.IsLoading);
  EXPECT_FALSE(button.Interactable());
  EXPECT_FALSE(button.AutoScaleSequence().IsPlaying());
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "'Control'"));
  EXPECT_EQ(app.Log().WarningCount(), 1);
}

TEST_F(ButtonFamily, AClickSoundsFirstEvenWhenNotInteractableAndAMissingClipPlaysNothing) {
  RecordingSoundPlayer sounds;
  engine::AudioClip& click = Clip("click");
  auto& button = Make<MultifunctionalButton>({1, 1, 1}, [&](MultifunctionalButton& b, engine::Scene&) {
    b.EnableSound = true;
    b.ClickedAudio = &click;
  });
  std::vector<std::string> order;
  // Each entry records how many sounds had been played when the listener ran, so "listener after
  // 1" proves that the sound came before the listener.
  button.OnClick().AddListener([&] { order.push_back("listener after " + std::to_string(sounds.Plays().size())); });
  app.Step();
  app.Tap({300, 400});
  ASSERT_EQ(sounds.Plays().size(), 1u);
  const auto& p = sounds.Plays()[0];
  EXPECT_EQ(p.clip, "click");
  EXPECT_EQ(p.volumeRate, 1);
  EXPECT_EQ(p.delay, 0);
  EXPECT_EQ(p.pitch, 1);
  EXPECT_FALSE(p.isLoop);
  EXPECT_EQ(order, (std::vector<std::string>{"listener after 1"}));

  // A disabled button still sounds, taking the plays to 2, but its listener stays silent and the
  // order list keeps its single entry.
  button.SetButtonEnabled(false);
  app.Tap({300, 400});
  EXPECT_EQ(sounds.Plays().size(), 2u);
  EXPECT_EQ(order.size(), 1u);

  button.SetButtonEnabled(true);
  // From here the local reference to the clip dangles and must not be used. The tap must still
  // reach the listener, while the play count stays at 2 and no warning is logged.
  clips.clear();  // the clip's asset is destroyed
  app.Tap({300, 400});
  EXPECT_EQ(sounds.Plays().size(), 2u);
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(app.Log().WarningCount(), 0);
}

TEST_F(ButtonFamily, SetTextWritesTheCaptionAndDoesNothingWithoutOne) {
  auto& bare = Make<MultifunctionalButton>();
  // Passes by returning normally, as there is no caption to inspect. It comes before the second
  // Make, which builds another control under the same name.
  bare.SetText("ignored");
  auto& labelled = Make<MultifunctionalButton>({1, 1, 1}, [](MultifunctionalButton& b, engine::Scene& scene) {
    b.LabelText =
        &Node(scene, "Label", &b.GetTransform(), {100, 50}, {200, 100}).GetGameObject().AddComponent<engine::Text>();
  });
  labelled.SetText("Play");
  EXPECT_EQ(Get<engine::Text>("Label").GetText(), "Play");
}

TEST_F(ButtonFamily, TheCheckBoxSoundsAndFlipsOnEveryClick) {
  RecordingSoundPlayer sounds;
  engine::AudioClip& click = Clip("click");
  auto& box = Make<MultifunctionalCheckBox>({1, 1, 1}, [&](MultifunctionalCheckBox& b, engine::Scene&) {
    b.EnableSound = true;
    b.ClickedAudio = &click;
  });
  EXPECT_TRUE(box.IsOn());
  app.Step();
  app.Tap({300, 400});
  EXPECT_FALSE(box.IsOn());
  app.Tap({300, 400});
  EXPECT_TRUE(box.IsOn());
  // Counts the plays of this clip by name, one for each tap, whether the tap turned the box off or
  // on.
  EXPECT_EQ(sounds.Pitches("click").size(), 2u);
}

TEST_F(ButtonFamily, TheTogglePlaysItsOnAndOffSoundsAndFallsBackToTheOffSound) {
  struct Case {
    const char* name;
    bool withOnClip;
    std::vector<std::string> played;  // off, on, off from a toggle that starts on
  } cases[] = {
      {"both clips", true, {"off", "on", "off"}},
      {"no on clip", false, {"off", "off", "off"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recorder for each case keeps the first case's plays out of the second's list.
    RecordingSoundPlayer sounds;
    engine::AudioClip& on = Clip("on");
    engine::AudioClip& off = Clip("off");
    auto& toggle = Make<MultifunctionalToggle>({1, 1, 1}, [&](MultifunctionalToggle& t, engine::Scene&) {
      t.EnableSound = true;
      // Without this clip the second tap, which turns the toggle on, is expected to play "off",
      // giving off, off, off.
      if (c.withOnClip) t.OnSoundClip = &on;
      t.OffSoundClip = &off;
    });
    app.Step();
    for (int i = 0; i < 3; ++i) app.Tap({300, 400});
    std::vector<std::string> played;
    for (const auto& p : sounds.Plays()) played.push_back(p.clip);
    EXPECT_EQ(played, c.played);
    // Three taps from a toggle that starts on end at off, so the state flips on each tap even when
    // the on clip is missing.
    EXPECT_FALSE(toggle.IsOn());
  }
}

}  // namespace
}  // namespace widget_test
