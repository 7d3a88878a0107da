// The scene driver base: the machine it builds on Awake, the initial state,
// the forwarded engine calls and a scene reload that leaves no old handler.
#include "framework/game_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "framework/generic_game_state.h"
#include "tests/support/test_app.h"

namespace {

using GameSystem::GameManager;
using GameSystem::GenericGameState;

// What every driver of a test writes; one list, read after the frames ran.
std::vector<std::string> g_log;

// Logs what reaches its Start state, each line led by the number of the driver that wrote it, so
// that lines of an old and a new driver can be told apart after a reload.
class GenericDriver : public GameManager<GenericGameState> {
 public:
  // The count runs on across tests and is not reset, so tests compare with a driver's own
  // generation and not with a fixed number.
  GenericDriver() { generation = ++s_made; }
  static inline int s_made = 0;
  int generation = 0;

  // Takes a plain number and casts it unchecked; whether the value is known is left to the
  // machine.
  void ChangeState(int num) { GetStateMachine().ChangeState(static_cast<GenericGameState>(num)); }
  void Retry() { RetryScene(); }

 protected:
  void Start() override {
    auto& machine = GetStateMachine();
    // The handlers capture this text by value. A handler that outlived its driver would still log
    // the old number without touching the destroyed object.
    std::string g = std::to_string(generation);
    machine.GetState(GenericGameState::Start).OnEnter.Subscribe([g] { g_log.push_back(g + " Start.Enter"); });
    machine.GetState(GenericGameState::Start).OnTick.Subscribe([g] { g_log.push_back(g + " Start.Tick"); });
    machine.GetState(GenericGameState::Start).OnPhysicsTick.Subscribe([g] { g_log.push_back(g + " Start.Physics"); });
    machine.GetState(GenericGameState::Start).OnLateTick.Subscribe([g] { g_log.push_back(g + " Start.Late"); });
    machine.GetState(GenericGameState::Start).OnPressed.Subscribe([g](const engine::Finger&) {
      g_log.push_back(g + " Start.Pressed");
    });
  }
};

// Values listed out of order, the lowest one negative: the driver still starts there.
enum class Screen { Result = 2, Title = -1, Play = 0 };
// Two names for one value: a machine cannot be built over it.
enum class Twice { First = 0, Second = 0, Third = 1 };

}  // namespace

// A specialization must stand in a namespace that encloses GameSystem, which is why the unnamed
// namespace is closed here and reopened below. It also has to come before the first use of
// GameManager<Screen>.
template <>
struct GameSystem::EnumValues<Screen> : GameSystem::EnumValueList<Screen::Result, Screen::Title, Screen::Play> {};
template <>
struct GameSystem::EnumValues<Twice> : GameSystem::EnumValueList<Twice::First, Twice::Second, Twice::Third> {};

namespace {

// Adds nothing to the base, so its test sees the base's own choice of the initial state.
class ScreenDriver : public GameManager<Screen> {};
class TwiceDriver : public GameManager<Twice> {};

class GameManagerTest : public ::testing::Test {
 protected:
  // The log is a global that outlives each test, so lines from an earlier test are dropped first.
  GameManagerTest() { g_log.clear(); }

  // Returns the log and leaves it empty, so each check sees only the lines written since the last
  // call.
  static std::vector<std::string> TakeLog() { return std::exchange(g_log, {}); }

  // Each instance is a plain function that Load can take as its scene builder; the retry test
  // relies on the reload building a driver again.
  template <class Driver>
  static void BuildWith(engine::Scene& scene) {
    scene.CreateObject("Driver").AddComponent<Driver>();
  }

  test_support::TestApp app;
};

using Log = std::vector<std::string>;

TEST_F(GameManagerTest, DriverStartsInTheLowestValue) {
  app.Load(BuildWith<GenericDriver>);
  EXPECT_EQ(app.Scene().FindObjectOfType<GenericDriver>()->GetStateMachine().GetCurrentState(),
            GenericGameState::Start);
  // Title is -1 and so comes before Play at 0, although the enumeration lists it second and names
  // Result first.
  app.Load(BuildWith<ScreenDriver>);
  EXPECT_EQ(app.Scene().FindObjectOfType<ScreenDriver>()->GetStateMachine().GetCurrentState(), Screen::Title);
  EXPECT_EQ(GameSystem::EnumValues<Screen>::Values, (std::array{Screen::Title, Screen::Play, Screen::Result}));
}

TEST_F(GameManagerTest, InitialEnterHandlerFromStartRunsOnlyOnTheNextEntry) {
  app.Load(BuildWith<GenericDriver>);
  auto* driver = app.Scene().FindObjectOfType<GenericDriver>();
  EXPECT_TRUE(TakeLog().empty()) << "the first enter happened in Awake, before Start subscribed";
  // The driver has to leave Start and come back, because a change to the current state emits
  // nothing. The state in between has no handlers here, so one line results.
  driver->ChangeState(1);
  driver->ChangeState(0);
  EXPECT_EQ(TakeLog(), (Log{std::to_string(driver->generation) + " Start.Enter"}));
}

TEST_F(GameManagerTest, ForwardsPhysicsStepFrameAndAfterFrameFromTheFirstFrame) {
  app.Load(BuildWith<GenericDriver>);
  std::string g = std::to_string(app.Scene().FindObjectOfType<GenericDriver>()->generation);
  app.Step(1, 0.02f);  // exactly one physics step
  // Comparing the whole log also shows that no enter or press slipped in and that each call
  // arrived once.
  EXPECT_EQ(TakeLog(), (Log{g + " Start.Physics", g + " Start.Tick", g + " Start.Late"}));
}

TEST_F(GameManagerTest, EnumerationWithTwoNamesForOneValueFailsInAwake) {
  // Load returns normally although Awake fails, so the failure has to be looked up in the log.
  app.Load(BuildWith<TwiceDriver>);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "duplicate key 0")) << "the error reaches the log";
}

TEST_F(GameManagerTest, RetrySceneRunsAFreshDriverAndNoOldHandler) {
  app.Load(BuildWith<GenericDriver>, "Level");
  auto* first = app.Scene().FindObjectOfType<GenericDriver>();
  // Copied now because the first driver is gone once the reload has been applied; the pointer must
  // not be used after the step.
  const int firstGeneration = first->generation;
  // Moves away from Start first, so that finding Start again below proves a newly built machine
  // and not a state carried over.
  first->ChangeState(2);
  first->Retry();
  TakeLog();
  app.Step();  // the load applies at the end of this frame

  auto* second = app.Scene().FindObjectOfType<GenericDriver>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(app.Scene().Name(), "Level");
  // Numbers are compared instead of addresses, since a new object may be given the memory of the
  // old one.
  EXPECT_NE(second->generation, firstGeneration);
  EXPECT_EQ(second->GetStateMachine().GetCurrentState(), GenericGameState::Start);
  // A count of 2 would mean that the old driver's machine is still listening next to the new one.
  EXPECT_EQ(engine::Touch::OnFingerDown().HandlerCount(), 1u);
  EXPECT_EQ(engine::Touch::OnFingerUp().HandlerCount(), 1u);
  EXPECT_EQ(engine::Touch::OnFingerUpdate().HandlerCount(), 1u);

  TakeLog();
  app.Down(0, {5, 5});
  app.Step();
  // The same frame also logs ticks, so only the press lines are kept; a surviving old handler
  // would add a second one.
  Log pressed;
  for (const std::string& line : TakeLog())
    if (line.ends_with("Pressed")) pressed.push_back(line);
  EXPECT_EQ(pressed, (Log{std::to_string(second->generation) + " Start.Pressed"}));
}

TEST_F(GameManagerTest, DestroyedDriverStopsListeningToFingers) {
  app.Load(BuildWith<GenericDriver>);
  // Only the component is destroyed, and that takes effect in the course of the next frame, hence
  // the step before the counts are read.
  engine::Destroy(*app.Scene().FindObjectOfType<GenericDriver>());
  app.Step();
  EXPECT_EQ(engine::Touch::OnFingerDown().HandlerCount(), 0u);
  EXPECT_EQ(engine::Touch::OnFingerUp().HandlerCount(), 0u);
  EXPECT_EQ(engine::Touch::OnFingerUpdate().HandlerCount(), 0u);
}

}  // namespace
