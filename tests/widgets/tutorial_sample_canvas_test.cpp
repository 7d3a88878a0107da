// The tutorial canvas walking its guard layer: a click outside the hole is
// the layer's (logged once, nothing moves); the highlighted control's click
// moves the hole on; button3 answers only once the hole surrounds area1.
// And a tutorial frame where nothing changes rebuilds no mesh and allocates nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/tutorial_sample_canvas.h"

namespace widget_test {
namespace {

const std::string kButton1 = "Button1 がクリックされた";
const std::string kButton2 = "Button2 がクリックされた";
const std::string kButton3 = "Button3 がクリックされた";
const std::string kGuard = "ガード領域がクリックされた";

class TutorialCanvas : public WidgetFixture {
 protected:
  void SetUp() override {
    engine::SpriteSettings s;
    s.rect = {0, 0, 64, 64};
    s.border = {16, 16, 16, 16};
    auto sprite = MakeSprite(64, 64, s);
    Build([&](engine::Scene& scene, engine::Transform& canvas) {
      auto button = [&](const char* name, engine::Transform& parent, Vector2 at) -> engine::Button& {
        auto& node = Node(scene, name, &parent, at, {300, 120});
        node.GetGameObject().AddComponent<engine::UIImage>().SetSprite(sprite);
        return node.GetGameObject().AddComponent<engine::Button>();
      };
      auto& tutorial = canvas.GetGameObject().AddComponent<PellowUtil::TutorialSampleCanvas>();
      tutorial.button1 = &button("Button1", canvas, {300, 1500});
      tutorial.button2 = &button("Button2", canvas, {300, 1200});
      auto& area = Node(scene, "Area1", &canvas, {540, 500}, {800, 400});
      tutorial.area1 = &area.GetGameObject();
      tutorial.button3 = &button("Button3", area, {400, 200});  // the area's middle: (540, 500) on screen
      tutorial.tutorialLayerImage = &AddLayer(scene, canvas, {1080, 1920});
    });
    app.Step();
  }
  std::vector<std::string> Logged() {
    std::vector<std::string> lines;
    for (const auto& line : app.Log().Captured())
      if (line.level == engine::LogLevel::Info) lines.push_back(line.text);
    return lines;
  }
  std::string Target() { return Layer().targetObject ? Layer().targetObject->Name() : "none"; }

  const Vector2 button1{300, 1500}, button2{300, 1200}, button3{540, 500}, nowhere{900, 900};
};

TEST_F(TutorialCanvas, ClicksOutsideTheHoleAreTheLayersAndTheWalkGoesRoundInOrder) {
  struct Step {
    Vector2 tap;
    std::string logged;
    std::string holeAfter;
  } steps[] = {
      {button2, kGuard, "Button1"},                                  // outside the hole around button1
      {nowhere, kGuard, "Button1"},   {button3, kGuard, "Button1"},  // not yet inside a hole
      {button1, kButton1, "Button2"}, {button1, kGuard, "Button2"},   {button2, kButton2, "Area1"},
      {button3, kButton3, "Button1"}, {button1, kButton1, "Button2"},
  };
  EXPECT_EQ(Target(), "Button1");
  std::vector<std::string> expected;
  for (const Step& s : steps) {
    app.Tap(s.tap);
    expected.push_back(s.logged);
    EXPECT_EQ(Logged(), expected);
    EXPECT_EQ(Target(), s.holeAfter);
  }
}

TEST_F(TutorialCanvas, AFrameWhereNothingChangesRebuildsNoMeshAndAllocatesNothing) {
  app.Tap(button1);
  app.Step(3);
  const auto rebuilds = Layer().MeshRebuildCount();
  const long before = engine::Allocations();
  app.Step(10);
  EXPECT_EQ(engine::Allocations() - before, 0);
  EXPECT_EQ(Layer().MeshRebuildCount(), rebuilds);
  EXPECT_EQ(Get<engine::UIImage>("Button2").MeshRebuildCount(), 1u);
}

}  // namespace
}  // namespace widget_test
