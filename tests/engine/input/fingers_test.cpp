// Touch events from queued raw touches: down, an update every frame for
// every touching finger, up; keys held and pressed for one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/fingers.h"
#include "engine/input/keyboard.h"
#include "tests/support/test_app.h"

namespace {

using engine::Finger;

// Loads an empty scene and writes each touch event down as one line of text, so a test can compare
// kinds, order and positions in a single list.
class FingersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Load([](engine::Scene&) {});
    engine::Touch::OnFingerDown().Subscribe([this](const Finger& f) { Record("down", f); });
    engine::Touch::OnFingerUpdate().Subscribe([this](const Finger& f) { Record("update", f); });
    engine::Touch::OnFingerUp().Subscribe([this](const Finger& f) { Record("up", f); });
  }
  // Gives lines such as "down 0 10": the event, the finger's index and x cut to a whole number. y
  // is left out, so a test that cares about it must look at the Finger itself.
  void Record(const char* what, const Finger& f) {
    events.push_back(std::string(what) + " " + std::to_string(f.Index) + " " +
                     std::to_string(static_cast<int>(f.ScreenPosition.x)));
  }
  test_support::TestApp app;
  std::vector<std::string> events;
};

// The first frame gives both a down and an update, and the last touching frame an update at the
// final position before the up. The fifth step adds nothing, as the finger is gone by then.
TEST_F(FingersTest, DownUpdatesEveryFrameWhileTouchingThenUp) {
  app.Down(0, {10, 20});
  app.Step();
  app.Step();
  app.Move(0, {30, 20});
  app.Step();
  app.Up(0, {40, 20});
  app.Step();
  app.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"down 0 10", "update 0 10", "update 0 10", "update 0 30", "update 0 40",
                                              "up 0 40"}));
}

TEST_F(FingersTest, FingersKeepTheirStartAndTheirOwnIndex) {
  Finger seen;
  // Copies the finger out of the event, so that it can be examined after the step is over.
  engine::Touch::OnFingerUp().Subscribe([&](const Finger& f) { seen = f; });
  app.Down(0, {1, 1});
  app.Down(1, {100, 200});
  app.Step();
  // Moving between down and up shows that the start position stays at (100, 200) while the current
  // one follows the finger.
  app.Move(1, {150, 250});
  app.Step();
  app.Up(1, {160, 260});
  app.Step();
  EXPECT_EQ(seen.Index, 1);
  EXPECT_EQ(seen.StartScreenPosition, (engine::Vector2{100, 200}));
  EXPECT_EQ(seen.ScreenPosition, (engine::Vector2{160, 260}));
  EXPECT_EQ(app.App().GetFingers().Active().size(), 1u);  // finger 0 still touches
}

TEST_F(FingersTest, StrayUpsAndRepeatedDownsAreIgnored) {
  app.Up(3, {5, 5});
  app.Down(0, {1, 1});
  // Finger 0 is already down, so this is dropped together with its position: x is still 1 in the
  // update, not 9.
  app.Down(0, {9, 9});
  app.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"down 0 1", "update 0 1"}));
}

TEST_F(FingersTest, AKeyIsDownForOneFrameAndHeldUntilReleased) {
  app.Key("Space", true);
  app.Step();
  EXPECT_TRUE(engine::Input::GetKeyDown("Space"));
  EXPECT_TRUE(engine::Input::GetKey("Space"));
  // No key event is queued for this frame, so the press has passed while the key still counts as
  // held.
  app.Step();
  EXPECT_FALSE(engine::Input::GetKeyDown("Space"));
  EXPECT_TRUE(engine::Input::GetKey("Space"));
  app.Key("Space", false);
  app.Step();
  // In the frame of the release the key already no longer counts as held.
  EXPECT_TRUE(engine::Input::GetKeyUp("Space"));
  EXPECT_FALSE(engine::Input::GetKey("Space"));
  EXPECT_FALSE(engine::Input::GetKey("Escape"));
}

}  // namespace
