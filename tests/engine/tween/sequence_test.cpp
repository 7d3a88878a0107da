// Sequences: timeline building (append, join, insert, intervals, delays),
// loops in both directions, rewind of a looping pulse, kill, callback order,
// destroyed targets and building mistakes.
#include <gtest/gtest.h>

#include <functional>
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
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

using SequenceTest = TweenFixture;

TEST_F(SequenceTest, IntervalsPlaceTweensOnTheTimeline) {
  engine::Transform& node = NewNode();
  int completions = 0;
  // The interval put in front last still shifts all that was added before it: the move runs from
  // 0.25 to 0.75, the gap lasts until 1.0 and the scale runs from 1.0 to 1.5.
  Sequence seq = Tweens::NewSequence()
                     .Append(Tweens::MoveLocalY(node, 10, 0.5f).SetRelative().SetEase(Ease::Linear))
                     .AppendInterval(0.25f)
                     .Append(Tweens::Scale(node, 2.0f, 0.5f).SetEase(Ease::Linear))
                     .PrependInterval(0.25f)
                     .OnComplete([&] { ++completions; });
  struct Check {
    float time, y, scale;
  };
  // At 0.5 the move is halfway, so y is 5; at 1.25 the scale is halfway from 1 to 2, so it is 1.5.
  // Between 0.75 and 1.0 nothing moves.
  const Check checks[] = {{0.25f, 0, 1}, {0.5f, 5, 1}, {0.75f, 10, 1}, {1.0f, 10, 1}, {1.25f, 10, 1.5f}};
  float now = 0;
  for (const Check& c : checks) {
    // The table holds times from the start, while Play takes the seconds to add, hence the
    // difference.
    Play(c.time - now);
    now = c.time;
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(node.LocalPosition().y, c.y, 1e-5f);
    ExpectUniform(node.LocalScale(), c.scale);
    EXPECT_EQ(completions, 0);
  }
  // Reaches 1.5, the end of the timeline. Only now may the callback run and the handle go
  // inactive.
  Play(0.25f);
  EXPECT_EQ(node.LocalScale(), Vector3(2, 2, 2));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, JoinAndInsertPlayAtTheSameTime) {
  // A floating text: rise by 10 while fading to transparent black.
  engine::Transform& node = NewNode();
  node.SetLocalPosition(Vector3(12, 30, 0));
  Glow& glow = node.GetGameObject().AddComponent<Glow>();
  std::vector<std::string> log;
  // The move and the tint both fill 0 to 0.5, and the scale is inserted over the second half, 0.25
  // to 0.5. The move is relative, so y goes from 30 to 40.
  Tweens::NewSequence()
      .Append(Tweens::MoveLocalY(node, 10, 0.5f).SetRelative())
      .Join(TintTo(glow, Color(0, 0, 0, 0), 0.5f).SetEase(Ease::InQuint))
      .Insert(0.25f, Tweens::Scale(node, 2.0f, 0.25f).SetEase(Ease::Linear))
      .OnComplete([&] { log.push_back("done at y " + std::to_string(node.LocalPosition().y)); });
  Play(0.25f);
  EXPECT_NEAR(node.LocalPosition().y, 37.5f, 1e-5f);  // default OutQuad: 3/4 of the way
  // InQuint at half time is 0.5 to the fifth power, 1/32, so the alpha has lost only that much of
  // its 1.
  EXPECT_NEAR(glow.Tint.a, 1.0f - 1.0f / 32.0f, 1e-6f);
  // The inserted scale starts at exactly this moment, so it has not changed anything yet.
  ExpectUniform(node.LocalScale(), 1.0f);
  Play(0.125f);
  ExpectUniform(node.LocalScale(), 1.5f);
  Play(0.125f);
  EXPECT_EQ(node.LocalPosition(), Vector3(12, 40, 0));
  EXPECT_EQ(glow.Tint, Color(0, 0, 0, 0));
  EXPECT_EQ(node.LocalScale(), Vector3(2, 2, 2));
  // The callback reads y itself, so the text shows that the end values were written before it ran.
  EXPECT_EQ(log, (std::vector<std::string>{"done at y 40.000000"}));
}

TEST_F(SequenceTest, TweensInsertedOutOfOrderHandOverInTimeOrder) {
  // The later half inserted first: the earlier one still ends before it starts,
  // so the later one starts from 2 and nothing writes 2 over it afterwards.
  engine::Transform& node = NewNode();
  Sequence seq = Tweens::NewSequence()
                     .Insert(1, Tweens::Scale(node, 3.0f, 1).SetEase(Ease::Linear))
                     .Insert(0, Tweens::Scale(node, 2.0f, 1).SetEase(Ease::Linear));
  struct Check {
    float time, scale;
  };
  // One frame past the hand-over the scale is 2 + kDt, as the later tween climbs from 2 to 3 in
  // one second. Had it taken its start value when it was inserted, it would climb from 1.
  const Check checks[] = {{1.0f, 2.0f}, {1.0f + kDt, 2.0f + kDt}, {1.5f, 2.5f}};
  float now = 0;
  for (const Check& c : checks) {
    Play(c.time - now);
    now = c.time;
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(node.LocalScale().x, c.scale, 1e-5f);
  }
  // A rewind undoes them last to first, back to where the node began.
  seq.Rewind();
  ExpectUniform(node.LocalScale(), 1.0f);
  // Rewind leaves the sequence paused, so it has to be started again.
  seq.Play();
  Play(2);
  ExpectUniform(node.LocalScale(), 3.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, DelayInsideTheSequenceHoldsThePopUp) {
  // Pop-up: from nothing, after a delay, overshooting 1 and settling on it.
  const std::function<Sequence(engine::Transform&)> ways[] = {
      [](engine::Transform& n) {
        // The first way puts the delay on the tween inside, the second on the sequence around it.
        // Both must hold the node for half a second.
        return Tweens::NewSequence().Append(Tweens::Scale(n, 1.0f, 0.25f).SetEase(Ease::OutBack).SetDelay(0.5f));
      },
      [](engine::Transform& n) {
        return Tweens::NewSequence().Append(Tweens::Scale(n, 1.0f, 0.25f).SetEase(Ease::OutBack)).SetDelay(0.5f);
      },
  };
  for (const auto& make : ways) {
    engine::Transform& node = NewNode();
    // The tween gets only its end value, 1, so the start is whatever the node has when it begins.
    node.SetLocalScale(Vector3::Zero());
    Sequence popUp = make(node);
    Play(0.5f);
    EXPECT_EQ(node.LocalScale(), Vector3::Zero());
    Play(0.125f);
    // OutBack at half time: 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975, which is past the
    // end value before it settles.
    ExpectUniform(node.LocalScale(), 1.0876975f);
    Play(0.125f);
    EXPECT_EQ(node.LocalScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(popUp.IsActive());
  }
}

TEST_F(SequenceTest, BackAndForthPlaysTheTimelineBackwards) {
  engine::Transform& node = NewNode();
  int completions = 0;
  // One pass takes a second, x first and then y. The second loop runs the same second backwards,
  // so y goes back before x does.
  Tweens::NewSequence()
      .Append(Tweens::MoveLocalX(node, 1, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::MoveLocalY(node, 1, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completions; });
  struct Check {
    float time, x, y;
  };
  // The second pass mirrors the first: 1.25 shows what 0.75 did, and 1.75 what 0.25 did.
  const Check checks[] = {{0.25f, 0.5f, 0}, {0.75f, 1, 0.5f}, {1.0f, 1, 1},
                          {1.25f, 1, 0.5f}, {1.5f, 1, 0},     {1.75f, 0.5f, 0}};
  float now = 0;
  for (const Check& c : checks) {
    Play(c.time - now);
    now = c.time;
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(node.LocalPosition().x, c.x, 1e-5f);
    EXPECT_NEAR(node.LocalPosition().y, c.y, 1e-5f);
  }
  Play(0.25f);
  EXPECT_EQ(node.LocalPosition(), Vector3::Zero());
  // The callback belongs to the whole run, not to each loop.
  EXPECT_EQ(completions, 1);
}

// An endless pulse: jump to the low point, grow past the rest scale, shrink back.
Sequence Pulse(engine::Transform& node) {
  // The first tween has no length and so acts as a jump to 1.8. One loop takes 0.25 + 0.375 =
  // 0.625 seconds, and the empty interval adds nothing to it.
  return Tweens::NewSequence()
      .Append(Tweens::Scale(node, 1.8f, 0))
      .Append(Tweens::Scale(node, 2.1f, 0.25f).SetEase(Ease::InOutQuad))
      .Append(Tweens::Scale(node, 1.8f, 0.375f).SetEase(Ease::InOutQuad))
      .AppendInterval(0)
      .SetLoops(-1);
}

TEST_F(SequenceTest, PulseLoops) {
  engine::Transform& node = NewNode();
  node.SetLocalScale(Vector3(2, 2, 2));
  Pulse(node);
  app.Step(1, kDt);
  // The node began at 2, so a value just over 1.8 after one frame shows that the jump was made and
  // the growing has started.
  EXPECT_GT(node.LocalScale().x, 1.8f);
  EXPECT_LT(node.LocalScale().x, 1.81f);
  struct Check {
    float time, scale;
  };
  // With loops of 0.625 seconds, 0.875 is the peak of the second loop, and 6.5 = 10 * 0.625 + 0.25
  // is the peak of the eleventh. The last one also shows that no error builds up over the loops.
  const Check checks[] = {{0.25f, 2.1f}, {0.625f, 1.8f}, {0.875f, 2.1f}, {1.25f, 1.8f}, {6.5f, 2.1f}};
  // One frame has already been played above.
  float now = kDt;
  for (const Check& c : checks) {
    Play(c.time - now);
    now = c.time;
    SCOPED_TRACE(c.time);
    ExpectUniform(node.LocalScale(), c.scale, 1e-5f);
  }
}

TEST_F(SequenceTest, RewindOfAPulseRestoresTheScaleBeforeItAndPauses) {
  // Whenever it is stopped, in the middle of a loop or right on its edge.
  for (float at : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.25f}) {
    SCOPED_TRACE(at);
    engine::Transform& node = NewNode();
    node.SetLocalScale(Vector3(2, 2, 2));
    Sequence pulse = Pulse(node);
    Play(at);
    pulse.Rewind();
    // Back to 2 and not to 1.8: the rewind undoes the jump at the start of the loop as well.
    EXPECT_EQ(node.LocalScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(pulse.IsPlaying());
    // A second of play changes nothing, so the rewound pulse is paused and not merely set back.
    Play(1.0f);
    EXPECT_EQ(node.LocalScale(), Vector3(2, 2, 2));
    pulse.Play();
    app.Step(1, kDt);
    EXPECT_LT(node.LocalScale().x, 1.81f);
    // The pulse is endless and would go on running through the next rounds.
    pulse.Kill();
  }
}

TEST_F(SequenceTest, TweensInsideSequencesAreLeftToTheirSequence) {
  engine::Transform& node = NewNode();
  node.SetLocalScale(Vector3(2, 2, 2));
  Sequence pulse = Pulse(node);
  Tween press = Tweens::Scale(node, 1.76f, 0.2f);
  Play(0.125f);
  // The pulse scales the same node, but its tweens belong to the sequence, so only the free one is
  // killed and counted.
  EXPECT_EQ(Tweens::KillTweensOf(node), 1);
  EXPECT_FALSE(press.IsActive());
  EXPECT_TRUE(pulse.IsPlaying());
}

TEST_F(SequenceTest, KillLeavesValuesOrCompletesEveryTweenInOrder) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    engine::Transform& node = NewNode();
    std::vector<std::string> order;
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::MoveLocalX(node, 1, 0.5f).OnComplete([&] { order.push_back("x"); }))
                       .Append(Tweens::MoveLocalY(node, 1, 0.5f).OnComplete([&] { order.push_back("y"); }))
                       .OnComplete([&] { order.push_back("sequence"); });
    Play(0.25f);
    // At 0.25 the x tween is halfway and the y tween has not begun. Completing must still finish
    // both, in timeline order, and then the sequence.
    seq.Kill(complete);
    if (complete) {
      EXPECT_EQ(node.LocalPosition(), Vector3(1, 1, 0));
      EXPECT_EQ(order, (std::vector<std::string>{"x", "y", "sequence"}));
    } else {
      // The default OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75.
      EXPECT_NEAR(node.LocalPosition().x, 0.75f, 1e-5f);
      EXPECT_EQ(node.LocalPosition().y, 0);
      EXPECT_TRUE(order.empty());
    }
    const Vector3 held = node.LocalPosition();
    // Either way of killing must leave nothing that still writes to the node.
    Play(1.0f);
    EXPECT_EQ(node.LocalPosition(), held);
  }
}

TEST_F(SequenceTest, NestedCallbacksRunAsTheTimelinePassesThem) {
  engine::Transform& node = NewNode();
  std::vector<std::string> order;
  Tweens::NewSequence()
      .Append(Tweens::MoveLocalX(node, 1, 0.25f).OnComplete([&] { order.push_back("x"); }))
      .Join(Tweens::Scale(node, 2.0f, 0.125f).OnComplete([&] { order.push_back("scale"); }))
      .Append(Tweens::MoveLocalY(node, 1, 0.25f).OnComplete([&] { order.push_back("y"); }))
      .OnComplete([&] { order.push_back("sequence"); });
  // The scale was added second, but joined at time 0 with half the length of the move, so its
  // callback comes first.
  Play(0.125f);
  EXPECT_EQ(order, (std::vector<std::string>{"scale"}));
  Play(0.125f);
  EXPECT_EQ(order, (std::vector<std::string>{"scale", "x"}));
  Play(0.25f);
  // The y tween and the sequence end at the same moment; the inner callback still goes before the
  // outer one.
  EXPECT_EQ(order, (std::vector<std::string>{"scale", "x", "y", "sequence"}));
}

TEST_F(SequenceTest, DestroyedTargetEndsTheSequenceQuietly) {
  engine::Transform& first = NewNode("First");
  engine::Transform& second = NewNode("Second");
  int completions = 0;
  Sequence seq = Tweens::NewSequence()
                     .Append(Tweens::MoveLocalX(first, 1, 0.5f))
                     .Join(Tweens::MoveLocalX(second, 1, 0.5f))
                     .OnComplete([&] { ++completions; });
  Play(0.25f);
  // Only one of the two targets goes, yet the whole sequence must end, including the half that
  // moves the other node.
  engine::Destroy(second.GetGameObject());
  app.Step(1, kDt);
  // Read after the step in which the sequence can notice the loss, so that a last move in that
  // step does not count against it.
  const float held = first.LocalPosition().x;
  Play(1.0f);
  EXPECT_EQ(first.LocalPosition().x, held);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(seq.IsActive());
  // No tween may stay behind in the engine once its sequence has ended.
  EXPECT_EQ(Running(), 0u);
}

TEST_F(SequenceTest, BuildingMistakesAreRefused) {
  engine::Transform& node = NewNode();
  // A part of the error's text, enough to tell which rule refused the call.
  struct Case {
    const char* message;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"already started playing",
       [&] {
         Tween playing = Tweens::Scale(node, 2.0f, 1.0f);
         // One step starts the tween. Until then it could still be put into a sequence.
         app.Step(1, kDt);
         Tweens::NewSequence().Append(playing);
       }},
      {"already started playing",
       [&] {
         Sequence seq = Tweens::NewSequence().Append(Tweens::Scale(node, 2.0f, 1.0f));
         app.Step(1, kDt);
         seq.Append(Tweens::Scale(node, 1.0f, 1.0f));
       }},
      {"endless", [&] { Tweens::NewSequence().Append(Tweens::Scale(node, 2.0f, 1.0f).SetLoops(-1)); }},
      {"already plays inside a sequence",
       [&] {
         Tween t = Tweens::Scale(node, 2.0f, 1.0f);
         // The first Append takes the tween over, so the second finds it already owned.
         Tweens::NewSequence().Append(t).Append(t);
       }},
      {"control the sequence",
       [&] {
         Tween t = Tweens::Scale(node, 2.0f, 1.0f);
         Tweens::NewSequence().Append(t);
         // Once appended, a tween is controlled through its sequence only, so even its own handle
         // may not kill it.
         t.Kill();
       }},
      {"has ended",
       [&] {
         Sequence seq = Tweens::NewSequence();
         seq.Kill();
         seq.Append(Tweens::Scale(node, 2.0f, 1.0f));
       }},
      {"seconds", [&] { Tweens::NewSequence().Insert(-1, Tweens::Scale(node, 2.0f, 1.0f)); }},
      {"seconds", [&] { Tweens::NewSequence().AppendInterval(-0.25f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.call();
      // This records a failure without throwing, so the handler below is not entered and the
      // remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tween_test
