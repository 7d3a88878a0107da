// Single tweens: values over time, loops, rewind, pause, kill, punch,
// rotation, callbacks, destroyed targets and handles that outlive their tween.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "tests/engine/tween/tween_fixture.h"

namespace tween_test {
namespace {

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::Quaternion;
using engine::RotateMode;
using engine::Tween;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

using TweenTest = TweenFixture;

// Each case gets a new node, so it starts from scale 1. With progress e at half time the expected
// scale is 1 + 2e: OutQuad gives 1 - 0.5 * 0.5 = 0.75 and so 2.5, InQuad gives 0.25 and so 1.5.
TEST_F(TweenTest, ScaleHalfwayFollowsItsEase) {
  struct Case {
    std::optional<Ease> ease;  // none: the default
    float halfway;             // scale 1 -> 3 after half the time
  };
  const Case cases[] = {
      {std::nullopt, 2.5f},  // OutQuad: 3/4 of the way
      {Ease::Linear, 2.0f},     {Ease::InQuad, 1.5f},
      {Ease::InOutCubic, 2.0f}, {Ease::OutBack, 3.175395f},  // past the end on the way
  };
  for (const Case& c : cases) {
    // The trace prints -1 for the case that leaves the ease unset, because the optional holds no
    // enum value to print.
    SCOPED_TRACE(c.ease ? static_cast<int>(*c.ease) : -1);
    engine::Transform& node = NewNode();
    Tween tween = Tweens::Scale(node, 3.0f, 1.0f);
    if (c.ease) tween.SetEase(*c.ease);
    Play(0.5f);
    ExpectUniform(node.LocalScale(), c.halfway);
    EXPECT_TRUE(tween.IsPlaying());
    Play(0.5f);
    // The comparison is exact on purpose: the last frame has to leave the end value itself, not an
    // interpolated value close to it.
    EXPECT_EQ(node.LocalScale(), Vector3(3, 3, 3));
    EXPECT_FALSE(tween.IsActive());
  }
}

// With passes of 0.5 s, time 0.625 is a quarter into the second pass. Yoyo runs that pass
// backwards, from 2 down to 1.75, while Restart runs it forwards again, from 1 up to 1.25.
TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  struct Case {
    LoopType type;
    std::vector<std::pair<float, float>> timeAndScale;  // cumulative time, expected scale
  };
  // The last row comes 100 s, or 6400 frames, after the one before. 101.125 / 0.5 is 202.25
  // passes, an even number plus a quarter, so both loop types are on a forward pass at 1.25. Error
  // building up over many loops would show here.
  const Case cases[] = {
      {LoopType::Yoyo,
       {{0.25f, 1.5f}, {0.5f, 2.0f}, {0.625f, 1.75f}, {1.0f, 1.0f}, {1.125f, 1.25f}, {101.125f, 1.25f}}},
      {LoopType::Restart,
       {{0.25f, 1.5f}, {0.625f, 1.25f}, {0.875f, 1.75f}, {1.0f, 1.0f}, {1.125f, 1.25f}, {101.125f, 1.25f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    engine::Transform& node = NewNode();
    Tween pulse = Tweens::Scale(node, 2.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, c.type);
    float now = 0;
    for (auto [time, scale] : c.timeAndScale) {
      // Play takes a duration while the table holds times since the start, so only the difference
      // is stepped.
      Play(time - now);
      now = time;
      SCOPED_TRACE(time);
      ExpectUniform(node.LocalScale(), scale, 1e-4f);
    }
    EXPECT_TRUE(pulse.IsPlaying());
    // An endless tween does not finish by itself. Without the kill it would still be running
    // during the next case.
    pulse.Kill();
  }
}

// Two Yoyo loops are one pass out and one back, 0.25 s each. The scale is therefore 2 at the turn
// and 1 at the end, and completion belongs to the whole tween, not to each pass.
TEST_F(TweenTest, FiniteBackAndForthEndsWhereItStartedAndCompletesOnce) {
  engine::Transform& node = NewNode();
  int completions = 0;
  Tweens::Scale(node, 2.0f, 0.25f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
  Play(0.25f);
  EXPECT_EQ(node.LocalScale(), Vector3(2, 2, 2));
  Play(0.25f);
  EXPECT_EQ(node.LocalScale(), Vector3(1, 1, 1));
  // The extra second gives a finished tween the chance to report completion again, which the count
  // of 1 rules out.
  Play(1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Running(), 0u);
}

TEST_F(TweenTest, RewindPutsTheStartBackAndPauses) {
  struct Case {
    bool includeDelay;
    float afterPlay;  // scale 0.5 s after Play
  };
  // The flag decides whether the 0.25 s delay is waited for again. In the 0.5 s after Play, true
  // spends 0.25 s waiting and 0.25 s moving, which gives 1.25. False moves for the whole 0.5 s and
  // reaches 1.5.
  for (const Case c : {Case{true, 1.25f}, Case{false, 1.5f}}) {
    SCOPED_TRACE(c.includeDelay);
    engine::Transform& node = NewNode();
    Tween tween = Tweens::Scale(node, 2.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    Play(0.75f);
    ExpectUniform(node.LocalScale(), 1.5f);

    tween.Rewind(c.includeDelay);
    // The start value must be back as soon as Rewind returns, before another frame is stepped.
    EXPECT_EQ(node.LocalScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // A full second passes without movement, so the rewound tween waits for Play and does not
    // resume by itself.
    Play(1.0f);
    EXPECT_EQ(node.LocalScale(), Vector3(1, 1, 1));

    tween.Play();
    Play(0.5f);
    ExpectUniform(node.LocalScale(), c.afterPlay);
    tween.Kill();
  }
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOnRestartBeginsAgain) {
  engine::Transform& node = NewNode();
  Tween tween = Tweens::Scale(node, 2.0f, 1.0f).SetEase(Ease::Linear);
  Play(0.25f);
  tween.Pause();
  // The pause lasts as long as the tween itself. If paused time counted, the scale would be at its
  // end and not at 1.25.
  Play(1.0f);
  ExpectUniform(node.LocalScale(), 1.25f);
  tween.Play();
  Play(0.25f);
  ExpectUniform(node.LocalScale(), 1.5f);
  tween.Restart();
  // Restart, like Rewind, writes the start value at once, but it leaves the tween playing.
  EXPECT_EQ(node.LocalScale(), Vector3(1, 1, 1));
  EXPECT_TRUE(tween.IsPlaying());
  Play(0.25f);
  ExpectUniform(node.LocalScale(), 1.25f);
}

// The kill comes at half time, at scale 1.5. Without completing, the value stays there and no
// callback runs. With completing, the value jumps to 2 and the callback runs once, before Kill
// returns.
TEST_F(TweenTest, KillLeavesTheValueOrCompletes) {
  struct Case {
    bool complete;
    int loops;
    float scaleAfterKill;
    int callbacks;
  };
  const Case cases[] = {
      {false, 1, 1.5f, 0},
      {true, 1, 2.0f, 1},
      {false, -1, 1.5f, 0},
      {true, -1, 2.0f, 1},  // endless: the end of a forward pass
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "complete " << c.complete << " loops " << c.loops);
    engine::Transform& node = NewNode();
    int callbacks = 0;
    Tween tween =
        Tweens::Scale(node, 2.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, LoopType::Yoyo).OnComplete([&] {
          ++callbacks;
        });
    Play(0.5f);
    tween.Kill(c.complete);
    ExpectUniform(node.LocalScale(), c.scaleAfterKill);
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_FALSE(tween.IsActive());
    // Playing on past the normal end shows that a killed tween neither writes its value nor calls
    // back later.
    Play(1.0f);
    ExpectUniform(node.LocalScale(), c.scaleAfterKill);
    EXPECT_EQ(callbacks, c.callbacks);
  }
  EXPECT_EQ(Running(), 0u);
}

TEST_F(TweenTest, KillTweensOfATargetLeavesOthersRunning) {
  engine::Transform& node = NewNode("A");
  engine::Transform& other = NewNode("B");
  Tweens::Scale(node, 2.0f, 1.0f);
  Tweens::MoveLocal(node, Vector3(5, 0, 0), 1.0f);
  Tween untouched = Tweens::Scale(other, 2.0f, 1.0f);
  Play(0.25f);
  // The scale uses the default ease, so the value is read here and compared later instead of being
  // computed.
  const Vector3 held = node.LocalScale();
  // The count covers both kinds of tween on this node, the scale and the move, and leaves out the
  // one on the other node.
  EXPECT_EQ(Tweens::KillTweensOf(node), 2);
  Play(0.25f);
  EXPECT_EQ(node.LocalScale(), held);
  EXPECT_TRUE(untouched.IsPlaying());

  // With completing, every tween of the target jumps to its end.
  Tweens::Scale(node, 4.0f, 1.0f);
  // The result is 1 because the two tweens killed above no longer count.
  EXPECT_EQ(Tweens::KillTweensOf(node, true), 1);
  EXPECT_EQ(node.LocalScale(), Vector3(4, 4, 4));
}

TEST_F(TweenTest, PunchRingsAndComesBackExactly) {
  struct Case {
    Vector3 start;
    Vector3 punch;
    float duration;
    int vibrato;
    float elasticity;
  };
  // 0.2 s is 12.8 frames of 1/64 s, so those punches end inside their 13th frame. The exact return
  // to the start must hold there too, not just for durations that fill whole frames.
  const Case cases[] = {
      {{1, 1, 1}, {0.4f, 0.4f, 0.4f}, 0.2f, 1, 1.0f},
      {{1, 1, 1}, {0.1f, 0.1f, 0.1f}, 0.2f, 1, 1.0f},
      {{2, 0.5f, 3}, {0.1f, 0.2f, 0.3f}, 0.5f, 3, 0.5f},
      {{1, 1, 1}, {0.4f, 0.4f, 0.4f}, 0.5f, 2, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
    engine::Transform& node = NewNode();
    node.SetLocalScale(c.start);
    Tween punch = Tweens::PunchScale(node, c.punch, c.duration, c.vibrato, c.elasticity);
    float highest = c.start.x, lowest = c.start.x;
    // The tween's own state ends the loop, so the extremes are taken over each frame of the punch,
    // including the last.
    while (punch.IsActive()) {
      app.Step(1, kDt);
      highest = std::max(highest, node.LocalScale().x);
      lowest = std::min(lowest, node.LocalScale().x);
    }
    EXPECT_EQ(node.LocalScale(), c.start);
    // The outward swing must pass half the punch. Elasticity controls the swing to the other side:
    // at 0 the scale stays at or above the start, otherwise it has to dip below.
    EXPECT_GT(highest, c.start.x + c.punch.x * 0.5f);
    if (c.elasticity == 0) EXPECT_GE(lowest, c.start.x);
    else EXPECT_LT(lowest, c.start.x);
  }
}

TEST_F(TweenTest, PunchShape) {
  // One swing over 0.5 s: a quarter in it is out by 3/4 of the punch (the
  // fade), three quarters in it is back past the start by half of 1/4.
  engine::Transform& node = NewNode();
  Tweens::PunchScale(node, Vector3(0.4f, 0.4f, 0.4f), 0.5f, 1, 0.5f);
  Play(0.125f);
  ExpectUniform(node.LocalScale(), 1.0f + 0.4f * 0.75f);
  // This reaches 0.375 s, three quarters of the way. The fade leaves 1/4 and elasticity 0.5 halves
  // it to 0.125, so the scale is 1 - 0.4 * 0.125 = 0.95.
  Play(0.25f);
  ExpectUniform(node.LocalScale(), 1.0f - 0.4f * 0.125f);
}

// Measures the angle between two orientations instead of comparing Euler values, so -270 and 90
// count as equal. An end position alone therefore can't show which way a node turned; the tests
// sample on the way.
float ZAngleError(const engine::Transform& node, float expectedZ) {
  return Quaternion::Angle(node.LocalRotation(), Quaternion::Euler(0, 0, expectedZ));
}

// 90 and 90 - 360 are the same orientation, so a tween along the shortest way would stand still.
// The samples at 0, -90 and -180 show the turn taking place, and the last one, 0, is a quarter
// into the second loop.
TEST_F(TweenTest, FullTurnAboutZReallyTurns) {
  engine::Transform& node = NewNode();
  node.SetLocalEulerAngles(Vector3(0, 0, 90));
  Tween spin = Tweens::RotateLocal(node, Vector3(0, 0, 90 - 360), 1.0f, RotateMode::FullTurn)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Restart);
  const float expected[] = {0, -90, -180, -270, 0};  // every quarter second
  for (float z : expected) {
    Play(0.25f);
    EXPECT_LT(ZAngleError(node, z), 0.1f) << "expected z " << z;
  }
  spin.Rewind();
  EXPECT_LT(ZAngleError(node, 90), 0.1f);
  EXPECT_FALSE(spin.IsPlaying());
}

// From 0 to 270 the short way is -90 degrees, so half the time gives -45 and not 135.
TEST_F(TweenTest, ShortestRotationTakesTheShortWay) {
  engine::Transform& turned = NewNode();
  Tweens::RotateLocal(turned, Vector3(0, 0, 270), 1.0f).SetEase(Ease::Linear);
  engine::Transform& still = NewNode();
  still.SetLocalEulerAngles(Vector3(0, 0, 90));
  // The same target as the full turn above: the short way is no way at all.
  Tweens::RotateLocal(still, Vector3(0, 0, 90 - 360), 1.0f).SetEase(Ease::Linear);
  Play(0.5f);
  EXPECT_LT(ZAngleError(turned, -45), 0.1f);
  EXPECT_LT(ZAngleError(still, 90), 0.1f);
}

TEST_F(TweenTest, RelativeSingleAxisMove) {
  engine::Transform& node = NewNode();
  node.SetLocalPosition(Vector3(12, 30, 0));
  // The 10 is added to the starting y, 30 + 10 = 40. As an absolute target it would end at 10. The
  // x of 12 must survive, since just one axis is driven.
  Tweens::MoveLocalY(node, 10, 0.5f).SetRelative();
  Play(0.5f);
  EXPECT_EQ(node.LocalPosition(), Vector3(12, 40, 0));
}

TEST_F(TweenTest, AnyPropertyThroughGetterAndSetter) {
  Glow& glow = NewNode().GetGameObject().AddComponent<Glow>();
  FadeIntensity(glow, 2.0f, 1.0f).SetEase(Ease::Linear);
  ShiftOffset(glow, Vector2(4, -4), 1.0f).SetEase(Ease::Linear);
  TintTo(glow, Color(0, 0, 0, 0), 1.0f).SetEase(Ease::Linear);
  Tween scale = Tweens::Scale(glow.GetTransform(), 2.0f, 1.0f);
  // A quarter of each linear range: 0 to 2 gives 0.5, 0 to 4 gives 1, and the tint falls from 1 to
  // 0.75 in its alpha as well as its red.
  Play(0.25f);
  EXPECT_NEAR(glow.Intensity, 0.5f, 1e-6f);
  EXPECT_NEAR(glow.Offset.x, 1.0f, 1e-6f);
  EXPECT_NEAR(glow.Offset.y, -1.0f, 1e-6f);
  EXPECT_NEAR(glow.Tint.r, 0.75f, 1e-6f);
  EXPECT_NEAR(glow.Tint.a, 0.75f, 1e-6f);
  // The component is its own target, apart from its node.
  EXPECT_EQ(Tweens::KillTweensOf(glow), 3);
  EXPECT_TRUE(scale.IsPlaying());
}

// A and C end in the same frame and must call back in the order they were made. B was made between
// them but is shorter, so it comes first.
TEST_F(TweenTest, CompletionCallbacksRunInOrderAfterTheEndValue) {
  engine::Transform& node = NewNode();
  std::vector<std::string> order;
  Tweens::Scale(node, 2.0f, 0.5f).OnComplete([&] {
    // Writing the scale into the entry proves that the end value was set before the callback ran.
    order.push_back("A at " + std::to_string(node.LocalScale().x));
    // A tween made in a callback first plays next frame.
    Tweens::Scale(node, 5.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("D"); });
  });
  Tweens::MoveLocalX(NewNode(), 1, 0.25f).OnComplete([&] { order.push_back("B"); });
  Tweens::MoveLocalX(NewNode(), 1, 0.5f).OnComplete([&] { order.push_back("C"); });
  Play(0.25f);
  EXPECT_EQ(order, (std::vector<std::string>{"B"}));
  Play(0.25f);
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A at 2.000000", "C"}));
  EXPECT_EQ(node.LocalScale(), Vector3(2, 2, 2));
  app.Step(1, kDt);
  // One frame is 1/16 of the new tween's 0.25 s, so the scale is 2 + 3/16 = 2.1875. It starts from
  // the 2 that the first tween left.
  ExpectUniform(node.LocalScale(), 2.0f + 3.0f * kDt / 0.25f);
  Play(0.25f);
  EXPECT_EQ(order.back(), "D");
}

// The shared pointer's count shows how many closures are alive: the local one plus three copies
// make 4. It must be back at 1 after two callbacks have run and the third was killed, so both ways
// of ending destroy the closure.
TEST_F(TweenTest, CallbacksOfAnySizeRunOnceAndLetGoOfWhatTheyHold) {
  auto held = std::make_shared<int>(0);
  std::array<long, 16> bulk{};  // too big to live inside the record
  bulk[15] = 2;
  Tweens::Scale(NewNode(), 2.0f, 0.25f).OnComplete([held] { *held += 1; });
  Tweens::Scale(NewNode(), 2.0f, 0.25f).OnComplete([held, bulk] { *held += static_cast<int>(bulk[15]); });
  Tween killed = Tweens::Scale(NewNode(), 2.0f, 0.25f).OnComplete([held, bulk] { *held += 100 + static_cast<int>(bulk[0]); });
  EXPECT_EQ(held.use_count(), 4);
  killed.Kill();
  Play(0.25f);
  // 1 from the small callback and 2 from the big one. The killed one would have added 100, and a
  // second run of either would show as well.
  EXPECT_EQ(*held, 3);
  EXPECT_EQ(held.use_count(), 1);
}

TEST_F(TweenTest, CallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
  int after = 0;
  // The throwing tween is made first and ends in the same frame as the other, so the second
  // callback runs only if the exception is caught for each callback separately.
  Tweens::Scale(NewNode(), 2.0f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
  Tweens::Scale(NewNode(), 2.0f, 0.25f).OnComplete([&] { ++after; });
  Play(0.25f);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "boom"));
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
  engine::Transform& node = NewNode("Doomed");
  Glow& glow = NewNode("Kept").GetGameObject().AddComponent<Glow>();
  int callbacks = 0;
  Tween onNode = Tweens::Scale(node, 2.0f, 1.0f).OnComplete([&] { ++callbacks; });
  Tween onComponent = FadeIntensity(glow, 1.0f, 1.0f).OnComplete([&] { ++callbacks; });
  Play(0.25f);
  // The two targets go in different ways: one with its whole game object, the other as a single
  // component whose object stays.
  engine::Destroy(node.GetGameObject());
  engine::Destroy(glow);
  app.Step(1, kDt);  // both are gone at the end of this frame

  // Before the next tween phase notices, calls on the handles touch nothing.
  onNode.Kill(true);
  onComponent.Rewind();
  EXPECT_FALSE(onNode.IsActive());
  Play(1.0f);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(onComponent.IsActive());
  EXPECT_EQ(Running(), 0u);
  // A target that disappears is a normal end: no callback, no tween left over and no error in the
  // log.
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST_F(TweenTest, HandleOfAnEndedTweenControlsNothing) {
  engine::Transform& node = NewNode();
  Tween ended = Tweens::Scale(node, 2.0f, 0.25f);
  Play(0.5f);
  ASSERT_FALSE(ended.IsActive());
  // The next tween takes the freed record.
  Tween next = Tweens::Scale(node, 3.0f, 1.0f).SetEase(Ease::Linear);
  // If the old handle still reached the reused record, these calls would pause, finish or rewind
  // the new tween, or attach a callback that fails the test.
  ended.Pause();
  ended.Kill(true);
  ended.Rewind();
  ended.SetLoops(3).SetDelay(1).OnComplete([] { FAIL(); });
  Play(0.5f);
  EXPECT_TRUE(next.IsPlaying());
  // The new tween starts from the 2 left by the ended one, so halfway to 3 is 2.5. This holds only
  // if none of the calls above changed it.
  ExpectUniform(node.LocalScale(), 2.5f);

  // A handle that was never given a tween must accept the same calls without effect.
  Tween none;
  none.Kill(true);
  none.Play();
  EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, BadSettingsAreRefusedWithTheirName) {
  engine::Transform& node = NewNode();
  struct Case {
    const char* what;
    // The calls are stored and run later, so that the exception is thrown inside the try block
    // below.
    std::function<void()> call;
  };
  // NaN has its own case because a plain "less than zero" test is false for it. For loops, -1
  // means endless and is allowed, so the refused values are taken from both sides of it.
  const Case cases[] = {
      {"duration", [&] { Tweens::Scale(node, 2.0f, -1.0f); }},
      {"duration", [&] { Tweens::MoveLocalX(node, 2.0f, std::numeric_limits<float>::quiet_NaN()); }},
      {"loops", [&] { Tweens::Scale(node, 2.0f, 1.0f).SetLoops(0); }},
      {"loops", [&] { Tweens::Scale(node, 2.0f, 1.0f).SetLoops(-2); }},
      {"SetDelay", [&] { Tweens::Scale(node, 2.0f, 1.0f).SetDelay(-0.5f); }},
      {"vibrato", [&] { Tweens::PunchScale(node, Vector3(1, 1, 1), 1.0f, 0, 1.0f); }},
      {"elasticity", [&] { Tweens::PunchScale(node, Vector3(1, 1, 1), 1.0f, 1, 1.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      // This records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tween_test
