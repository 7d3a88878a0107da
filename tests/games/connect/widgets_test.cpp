// The number and floating-text widgets: timer formatting (zero-padded,
// negative fields kept), numbers and strings, and floating texts that rise,
// fade, go back to their pool and come out white again; the pool is filled
// and laid out while the scene starts, so play makes no text of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "games/connect/number_ui.h"
#include "games/connect/text_ui_panel.h"
#include "tests/games/connect/connect_test_support.h"

namespace {

constexpr const char* kWidgets = R"({"objects": [
  {"name": "Canvas", "node": {"kind": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Counter", "node": {"kind": "RectTransform"},
     "components": [{"type": "Text"}, {"type": "NumberUI", "_text": {"ref": "Canvas/Counter"}}]},
    {"name": "Panel", "node": {"kind": "RectTransform", "sizeDelta": [400, 400]},
     "components": [{"type": "TextUIPanel", "_textTemplate": {"ref": "Canvas/Panel/Template"}}],
     "children": [{"name": "Template", "active": false, "node": {"kind": "RectTransform"},
                   "components": [{"type": "Text", "color": [1, 1, 1, 1]}]}]}]}]})";

class WidgetsTest : public ::testing::Test {
 protected:
  WidgetsTest() {
    app.LoadText(kWidgets);
    counter = app.Scene().FindObjectOfType<NumberUI>();
    counterText = app.Scene().Find("Counter")->GetComponent<engine::Text>();
    panel = app.Scene().FindObjectOfType<TextUIPanel>();
    app.Step(2);  // the panel's pool is laid out in the first frame and back in the pool by the second
  }
  // The panel's floating texts (the template aside), shown or not.
  std::vector<engine::Text*> Instances() {
    std::vector<engine::Text*> texts;
    // The first child is the template; copies keep its name.
    const auto& children = panel->GetTransform().Children();
    for (std::size_t i = 1; i < children.size(); ++i)
      texts.push_back(children[i]->GetGameObject().GetComponent<engine::Text>());
    return texts;
  }
  std::vector<engine::Text*> Shown() {
    std::vector<engine::Text*> texts;
    for (engine::Text* t : Instances())
      if (t->GetGameObject().ActiveSelf()) texts.push_back(t);
    return texts;
  }

  connect_test::ConnectApp app;
  NumberUI* counter = nullptr;
  engine::Text* counterText = nullptr;
  TextUIPanel* panel = nullptr;
};

TEST_F(WidgetsTest, TimerTextShowsMinutesAndSecondsZeroPadded) {
  const std::pair<int, const char*> cases[] = {{0, "00:00"},     {5, "00:05"},    {59, "00:59"},
                                               {60, "01:00"},    {75, "01:15"},   {600, "10:00"},
                                               {6000, "100:00"}, {-1, "-01:-01"}, {-61, "-02:-01"}};
  for (const auto& [time, shown] : cases) {
    counter->SetTimerText(time);
    EXPECT_EQ(counterText->GetText(), shown) << time;
  }
}

TEST_F(WidgetsTest, NumbersAndStringsAreShownAsGiven) {
  counter->SetText(4500);
  EXPECT_EQ(counterText->GetText(), "4500");
  counter->SetText(-20);
  EXPECT_EQ(counterText->GetText(), "-20");
  counter->SetText("GO");
  EXPECT_EQ(counterText->GetText(), "GO");
}

TEST_F(WidgetsTest, AFloatingTextRisesFadesAndReturnsToThePool) {
  panel->GenerateParticle({12, 30, 0}, "300");
  ASSERT_EQ(Shown().size(), 1u);
  engine::Text& text = *Shown()[0];
  EXPECT_TRUE(text.GetGameObject().ActiveSelf());
  EXPECT_EQ(text.GetText(), "300");
  EXPECT_EQ(text.GetTransform().LocalPosition(), engine::Vector3(12, 30, 0));

  // Quintic ease-in: still nearly opaque half way, while the rise is well under way.
  app.StepSeconds(0.25f);
  EXPECT_GT(text.GetColor().a, 0.9f);
  EXPECT_GT(text.GetTransform().LocalPosition().y, 35.0f);
  app.StepSeconds(0.2f);
  EXPECT_LT(text.GetColor().a, 0.5f);
  EXPECT_LT(text.GetColor().r, 0.5f);  // it darkens as it goes
  app.StepSeconds(0.1f);
  EXPECT_FALSE(text.GetGameObject().ActiveSelf());
  EXPECT_NEAR(text.GetTransform().LocalPosition().y, 40.0f, 1e-4f);
  EXPECT_EQ(text.GetTransform().LocalPosition().x, 12.0f);
  EXPECT_EQ(text.GetColor(), engine::Color::White());
}

TEST_F(WidgetsTest, OverlappingTextsUseTwoInstancesAndALaterOneReusesThem) {
  panel->GenerateParticle({0, 0, 0}, "100");
  app.StepSeconds(0.2f);
  panel->GenerateParticle({50, 0, 0}, "200");
  ASSERT_EQ(Shown().size(), 2u);
  app.StepSeconds(0.6f);
  EXPECT_TRUE(Shown().empty());

  panel->GenerateParticle({0, 0, 0}, "300");
  const auto instances = Instances();
  ASSERT_EQ(instances.size(), static_cast<std::size_t>(TextUIPanel::kWorkingSize)) << "no copy made in play";
  int shown = 0;
  for (engine::Text* t : instances) {
    if (!t->GetGameObject().ActiveSelf()) continue;
    ++shown;
    EXPECT_EQ(t->GetText(), "300");
    EXPECT_EQ(t->GetColor(), engine::Color::White());
  }
  EXPECT_EQ(shown, 1);
}

TEST(TextUIPanelStart, ThePoolIsMadeAndLaidOutBeforePlayAndItsTextsComeBackAsTheTemplateHasThem) {
  connect_test::ConnectApp app;
  app.LoadText(kWidgets);
  auto* panel = app.Scene().FindObjectOfType<TextUIPanel>();
  const auto& children = panel->GetTransform().Children();
  app.Step();
  ASSERT_EQ(children.size(), static_cast<std::size_t>(TextUIPanel::kWorkingSize) + 1);
  for (std::size_t i = 1; i < children.size(); ++i) {
    const auto* text = children[i]->GetGameObject().GetComponent<engine::Text>();
    EXPECT_GE(text->LayoutCount(), 1) << "laid out in the first frame";
    EXPECT_EQ(text->GetColor().a, 0.0f) << "and not seen";
  }
  app.Step();
  for (std::size_t i = 1; i < children.size(); ++i) {
    const auto* text = children[i]->GetGameObject().GetComponent<engine::Text>();
    EXPECT_FALSE(text->GetGameObject().ActiveSelf());
    EXPECT_EQ(text->GetColor(), engine::Color::White());
  }
  // A chain longer than the working size still gets all its texts.
  for (int i = 0; i <= TextUIPanel::kWorkingSize; ++i) panel->GenerateParticle({0, 0, 0}, std::to_string(i));
  EXPECT_EQ(children.size(), static_cast<std::size_t>(TextUIPanel::kWorkingSize) + 2);
}

}  // namespace
