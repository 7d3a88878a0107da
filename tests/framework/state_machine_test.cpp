// The state machine: routing to the current state, enter and exit order,
// re-entrant changes, the shared pressed flag and the touch subscriptions.
#include "framework/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_app.h"

namespace {

using GameSystem::StateMachine;

// The numeric values matter: error messages give them as keys, and A, being 0, is the current
// value before Initialize.
enum class Phase { A, B, C };

// The switch has no default, so a compiler can warn when an enumerator is left out. The last
// return serves values outside the enumeration.
const char* Name(Phase p) {
  switch (p) {
    case Phase::A: return "A";
    case Phase::B: return "B";
    case Phase::C: return "C";
  }
  return "?";
}

class StateMachineTest : public ::testing::Test {
 protected:
  // Adds the states but does not initialize the machine, so each test chooses the first state and
  // can subscribe before it is entered.
  StateMachineTest() {
    for (Phase p : {Phase::A, Phase::B, Phase::C}) machine.AddState(p);
  }

  // Records every stream of the given states as "A.Tick", "B.Pressed#0", ...
  void RecordStates(std::initializer_list<Phase> phases) {
    for (Phase p : phases) {
      std::string n = Name(p);
      GameSystem::State& s = machine.GetState(p);
      auto signal = [&](engine::Signal& stream, const char* what) {
        // The label is built once and kept by value, because the loop's name string is gone by the
        // time the handler runs. The captured fixture owns both the machine and the log.
        stream.Subscribe([this, label = n + "." + what] { log.push_back(label); });
      };
      auto finger = [&](engine::Stream<engine::Finger>& stream, const char* what) {
        stream.Subscribe([this, label = n + "." + what](const engine::Finger& f) {
          log.push_back(label + "#" + std::to_string(f.Index));
        });
      };
      signal(s.OnEnter, "Enter");
      signal(s.OnExit, "Exit");
      signal(s.OnTick, "Tick");
      signal(s.OnPhysicsTick, "PhysicsTick");
      signal(s.OnLateTick, "LateTick");
      finger(s.OnPressed, "Pressed");
      finger(s.OnReleased, "Released");
      finger(s.OnDrag, "Drag");
      finger(s.OnFlicked, "Flicked");
    }
  }

  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  test_support::TestApp app;  // first: the machine subscribes to this app's fingers
  // Members are destroyed in reverse order, so the machine drops its touch subscriptions while the
  // app still exists.
  StateMachine<Phase> machine;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(StateMachineTest, InitializeEntersOnceAndLaterSubscribersMissTheFirstEnter) {
  machine.GetState(Phase::B).OnEnter.Subscribe([this] { log.push_back("early B.Enter"); });
  machine.Initialize(Phase::B);
  EXPECT_EQ(machine.GetCurrentState(), Phase::B);
  // Subscribed after Initialize, so the recorder gets the tick but not the enter that has already
  // been emitted; only the early handler logs that.
  RecordStates({Phase::B});
  machine.Tick();
  EXPECT_EQ(TakeLog(), (Log{"early B.Enter", "B.Tick"}));
}

TEST_F(StateMachineTest, TicksAndFingersReachOnlyTheCurrentState) {
  machine.Initialize(Phase::A);
  RecordStates({Phase::A, Phase::B, Phase::C});
  engine::Finger finger{3};
  for (Phase current : {Phase::A, Phase::C}) {
    SCOPED_TRACE(Name(current));
    // In the first round A is already current and nothing happens. In the second the change logs
    // an exit and an enter, which the next line throws away.
    machine.ChangeState(current);
    TakeLog();
    machine.Tick();
    machine.PhysicsTick();
    machine.LateTick();
    machine.Flick(finger);
    app.Down(3, {1, 1});
    app.Up(3, {1, 1});
    // Only the finger lines come from this step: no driver owns the machine, so the app does not
    // tick it. A finger that goes down and up within one frame still gives a press, one drag and a
    // release.
    app.Step();
    std::string n = Name(current);
    EXPECT_EQ(TakeLog(), (Log{n + ".Tick", n + ".PhysicsTick", n + ".LateTick", n + ".Flicked#3", n + ".Pressed#3",
                              n + ".Drag#3", n + ".Released#3"}));
  }
}

TEST_F(StateMachineTest, ChangeToTheCurrentStateEmitsNothing) {
  machine.Initialize(Phase::A);
  RecordStates({Phase::A});
  // Neither Exit nor Enter is emitted. To enter the same state again, a caller needs Initialize or
  // a detour through another state.
  machine.ChangeState(Phase::A);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(StateMachineTest, ExitSeesTheOldStateAndEnterTheNewOne) {
  machine.Initialize(Phase::A);
  // The handlers ask the machine during the call, which shows that the current value is switched
  // between the exit and the enter.
  machine.GetState(Phase::A).OnExit.Subscribe(
      [this] { log.push_back(std::string("exit sees ") + Name(machine.GetCurrentState())); });
  machine.GetState(Phase::C).OnEnter.Subscribe(
      [this] { log.push_back(std::string("enter sees ") + Name(machine.GetCurrentState())); });
  machine.ChangeState(Phase::C);
  EXPECT_EQ(TakeLog(), (Log{"exit sees A", "enter sees C"}));
  EXPECT_EQ(machine.GetCurrentState(), Phase::C);
}

TEST_F(StateMachineTest, ChangeInsideTickLetsTheOldStatesRemainingTickHandlersRun) {
  machine.Initialize(Phase::A);
  // Has to be subscribed before the recorder: the handlers run in that order, and the test is
  // about the one that follows the change.
  machine.GetState(Phase::A).OnTick.Subscribe([this] { machine.ChangeState(Phase::B); });
  RecordStates({Phase::A, Phase::B});
  machine.Tick();
  // The change runs to its end inside the first handler, so exit and enter come first. Then A's
  // second tick handler still runs, and B gets no tick from this call.
  EXPECT_EQ(TakeLog(), (Log{"A.Exit", "B.Enter", "A.Tick"}));
  machine.Tick();
  EXPECT_EQ(TakeLog(), (Log{"B.Tick"}));
}

TEST_F(StateMachineTest, ValueNeverAddedIsAMissingKeyRaisedBeforeAnythingIsEmitted) {
  machine.Initialize(Phase::A);
  RecordStates({Phase::A});
  // The enumeration's underlying type is int, so 7 is a valid value of the type even though no
  // enumerator has it.
  const auto stray = static_cast<Phase>(7);
  try {
    machine.ChangeState(stray);
    FAIL() << "ChangeState accepted a value that was never added";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("missing key 7"), std::string::npos) << e.what();
  }
  // The target is looked up before the old state is left; otherwise A.Exit would be in the log and
  // the machine stuck between two states.
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(machine.GetCurrentState(), Phase::A);
  EXPECT_THROW(machine.GetState(stray), std::out_of_range);
  // A failed Initialize leaves the current state as it was, too.
  EXPECT_THROW(machine.Initialize(stray), std::out_of_range);
  EXPECT_EQ(machine.GetCurrentState(), Phase::A);
}

TEST_F(StateMachineTest, TicksAndFingersBeforeInitializeNeedTheZeroValueToBeAdded) {
  StateMachine<Phase> withoutZero;
  // Leaves out A on purpose. Before Initialize the current value is 0, so every call below looks
  // up a key that this machine lacks.
  withoutZero.AddState(Phase::B);
  engine::Finger finger;
  EXPECT_THROW(withoutZero.Tick(), std::out_of_range);
  EXPECT_THROW(withoutZero.LateTick(), std::out_of_range);
  EXPECT_THROW(withoutZero.Press(finger), std::out_of_range);
  EXPECT_THROW(withoutZero.Flick(finger), std::out_of_range);
}

TEST_F(StateMachineTest, AddingAValueTwiceIsADuplicateKey) {
  try {
    machine.AddState(Phase::B);
    FAIL() << "AddState accepted a value twice";
  } catch (const std::invalid_argument& e) {
    // Key 1 is the value of B, which the fixture's constructor has already added.
    EXPECT_NE(std::string(e.what()).find("duplicate key 1"), std::string::npos) << e.what();
  }
}

TEST_F(StateMachineTest, OneFingerPressesDragsEveryFrameAndReleases) {
  machine.Initialize(Phase::A);
  RecordStates({Phase::A});
  app.Down(0, {10, 10});
  app.Step();
  EXPECT_EQ(TakeLog(), (Log{"A.Pressed#0", "A.Drag#0"}));
  app.Step();  // not moved: the update still drags
  EXPECT_EQ(TakeLog(), (Log{"A.Drag#0"}));
  app.Up(0, {12, 10});
  app.Step();
  // The update of the last frame comes before the release, so a lifted finger still drags once
  // more.
  EXPECT_EQ(TakeLog(), (Log{"A.Drag#0", "A.Released#0"}));
  app.Step();
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(StateMachineTest, LiftingAnyFingerStopsTheDragOfAll) {
  machine.Initialize(Phase::A);
  RecordStates({Phase::A});
  app.Down(0, {10, 10});
  app.Down(1, {50, 50});
  app.Step();
  EXPECT_EQ(TakeLog(), (Log{"A.Pressed#0", "A.Pressed#1", "A.Drag#0", "A.Drag#1"}));
  app.Up(0, {10, 10});
  app.Step();
  // In the frame of the lift both fingers are updated before the release is handled, so each drags
  // one last time. Then the release of finger 0 clears the flag that finger 1 depends on as well.
  EXPECT_EQ(TakeLog(), (Log{"A.Drag#0", "A.Drag#1", "A.Released#0"}));
  app.Move(1, {60, 60});
  app.Step(3);
  EXPECT_TRUE(TakeLog().empty()) << "finger 1 still touches but the shared flag is clear";
}

TEST_F(StateMachineTest, UpdateBeforeAnyDownDragsNothing) {
  machine.Initialize(Phase::A);
  RecordStates({Phase::A});
  // Calls Drag directly, without a touch, so only the pressed flag can hold the event back.
  machine.Drag(engine::Finger{0});
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(StateMachineTest, PressInAStateWithoutHandlersStillSetsTheFlag) {
  // C gets the press but has no recorder. The flag belongs to the machine and not to the state, so
  // it outlasts the change to A.
  machine.Initialize(Phase::C);
  RecordStates({Phase::A});
  app.Down(0, {10, 10});
  app.Step();
  machine.ChangeState(Phase::A);
  TakeLog();
  app.Step();
  // A drags without having seen a press itself, so a drag handler cannot rely on its own state's
  // OnPressed having run.
  EXPECT_EQ(TakeLog(), (Log{"A.Drag#0"}));
}

TEST_F(StateMachineTest, SecondInitializeEntersAgainButKeepsOneSubscriptionPerTouchEvent) {
  machine.Initialize(Phase::A);
  RecordStates({Phase::A});
  // Unlike ChangeState, Initialize enters even the state that is already current, and it does so
  // without an exit.
  machine.Initialize(Phase::A);
  EXPECT_EQ(TakeLog(), (Log{"A.Enter"}));
  EXPECT_EQ(engine::Touch::OnFingerDown().HandlerCount(), 1u);
  EXPECT_EQ(engine::Touch::OnFingerUp().HandlerCount(), 1u);
  EXPECT_EQ(engine::Touch::OnFingerUpdate().HandlerCount(), 1u);
  app.Down(0, {10, 10});
  app.Up(0, {10, 10});
  app.Step();
  // A second subscription to the touch events would show here as doubled lines.
  EXPECT_EQ(TakeLog(), (Log{"A.Pressed#0", "A.Drag#0", "A.Released#0"}));
}

TEST_F(StateMachineTest, AMachineThatStopsListeningOrGoesAwayLeavesNoTouchHandlers) {
  {
    // The fixture's own machine is not initialized yet, so the one handler counted below belongs
    // to this machine and must go with it at the end of the block.
    StateMachine<Phase> shortLived;
    shortLived.AddState(Phase::A);
    shortLived.Initialize(Phase::A);
    EXPECT_EQ(engine::Touch::OnFingerDown().HandlerCount(), 1u);
  }
  EXPECT_EQ(engine::Touch::OnFingerDown().HandlerCount(), 0u);
  machine.Initialize(Phase::A);
  RecordStates({Phase::A});
  machine.UnsubscribeTouch();
  EXPECT_EQ(engine::Touch::OnFingerUp().HandlerCount(), 0u);
  EXPECT_EQ(engine::Touch::OnFingerUpdate().HandlerCount(), 0u);
  app.Down(0, {10, 10});
  app.Step();
  EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
