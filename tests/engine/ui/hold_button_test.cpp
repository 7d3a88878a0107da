// The hold button: onPress when a finger goes down on it, onRelease when
// that finger lifts wherever it is; a second finger changes nothing; a
// button disabled or made not interactable while held lets go; one not
// interactable takes no press.
#include "engine/ui/hold_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_image.h"
#include "tests/support/ui_fixture.h"

namespace ui_test {
namespace {

// The button is 200 by 200 around kCentre, so it spans 200 to 400 on both axes; the touch
// positions in the tests are on or off it by that measure.
class HoldButtonTest : public UiFixture {
 protected:
  static constexpr Vector2 kCentre{300, 300};
  void SetUp() override {
    Build([](engine::Scene& scene, engine::Transform& canvas) {
      auto& node = Node(scene, "Hold", &canvas, kCentre, {200, 200});
      node.GetGameObject().AddComponent<engine::UIImage>();
      node.GetGameObject().AddComponent<engine::HoldButton>();
    });
    // Both listeners append to one list, so comparing the whole list checks the order and the
    // number of calls at once. They are added after Build because Button() finds the node by name.
    Button().OnPress().AddListener([this] { calls.push_back("press"); });
    Button().OnRelease().AddListener([this] { calls.push_back("release"); });
    app.Step();
  }
  engine::HoldButton& Button() { return Get<engine::HoldButton>("Hold"); }
  std::vector<std::string> calls;
};

TEST_F(HoldButtonTest, PressesWhenTheFingerGoesDownAndReleasesWhenItLiftsEvenOffTheButton) {
  app.Down(0, kCentre);
  app.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"press"}));
  EXPECT_TRUE(Button().IsHeld());
  // Far outside the button's 200 to 400 span: leaving it must not release, even over several
  // steps.
  app.Move(0, {900, 1500});
  app.Step(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"press"}));
  app.Up(0, {900, 1500});
  app.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
  EXPECT_FALSE(Button().IsHeld());
}

TEST_F(HoldButtonTest, ASecondFingerNeitherPressesAgainNorReleases) {
  app.Down(0, kCentre);
  app.Step();
  // (320, 320) is still on the button, so this touch is ignored for being second, not for missing.
  app.Down(1, kCentre + Vector2{20, 20});
  app.Step();
  app.Up(1, kCentre + Vector2{20, 20});
  app.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"press"}));
  app.Up(0, kCentre);
  app.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
}

TEST_F(HoldButtonTest, LetsGoWhenDisabledOrMadeNotInteractableWhileHeld) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below can't capture anything.
    void (*takeAway)(engine::HoldButton&);
  };
  const Case cases[] = {
      {"disabled", [](engine::HoldButton& b) { b.SetEnabled(false); }},
      {"not interactable", [](engine::HoldButton& b) { b.SetInteractable(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one button, and the first leaves it disabled, so the list and both flags
    // are reset each time round.
    calls.clear();
    Button().SetEnabled(true);
    Button().SetInteractable(true);
    app.Down(0, kCentre);
    app.Step();
    // Finger 0 is still down, so the release can only come from this change.
    c.takeAway(Button());
    app.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
    // Lifting afterwards must not add a second release, and it frees finger 0 for the next case.
    app.Up(0, kCentre);
    app.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
  }
}

TEST_F(HoldButtonTest, TakesNoPressWhileNotInteractable) {
  Button().SetInteractable(false);
  app.Down(0, kCentre);
  app.Step();
  app.Up(0, kCentre);
  app.Step();
  // An empty list also rules out a release without a press.
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace ui_test
