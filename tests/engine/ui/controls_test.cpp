// Controls: a button's tint through its states, toggles flipping and
// keeping a group to one, a slider clamping, rounding, moving its fill and
// handle and following a finger, and a grid layout placing its cells.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_image.h"
#include "tests/support/ui_fixture.h"

namespace ui_test {
namespace {

using namespace engine;

class Controls : public UiFixture {};

TEST_F(Controls, AButtonTintsItsGraphicForEachState) {
  Build([](engine::Scene& scene, Transform& canvas) {
    auto& node = Node(scene, "Button", &canvas, {300, 400}, {200, 100});
    node.GetGameObject().AddComponent<UIImage>();
    node.GetGameObject().AddComponent<Button>();
  });
  app.Step();
  auto tint = [&] { return Get<UIImage>("Button").GetCanvasRenderer().GetColor(); };
  EXPECT_EQ(tint(), Color::White());
  app.Down(0, {300, 400});
  app.Step();
  EXPECT_EQ(tint(), Get<Button>("Button").Colors().pressedColor);
  app.Up(0, {300, 400});
  app.Step();
  EXPECT_EQ(tint(), Color::White());  // the finger lifted, so it left too
  Get<Button>("Button").SetInteractable(false);
  // Read without a step in between: a change of state made in code must show at once.
  EXPECT_EQ(tint(), Get<Button>("Button").Colors().disabledColor);
  // Made interactable again first, so that the disabled colour below can only come from the
  // canvas's group.
  Get<Button>("Button").SetInteractable(true);
  // A group above taking interaction away disables the look as well.
  Get("Canvas").AddComponent<CanvasGroup>().SetInteractable(false);
  EXPECT_EQ(tint(), Get<Button>("Button").Colors().disabledColor);
}

TEST_F(Controls, AToggleFlipsOnClickAndShowsItsCheckMarkWhileOn) {
  Build([](engine::Scene& scene, Transform& canvas) {
    auto& node = Node(scene, "Toggle", &canvas, {300, 400}, {100, 100});
    node.GetGameObject().AddComponent<UIImage>();
    auto& check = Node(scene, "Check", &node, {50, 50}, {60, 60}).GetGameObject().AddComponent<UIImage>();
    auto& toggle = node.GetGameObject().AddComponent<Toggle>();
    toggle.SetCheckGraphic(&check);
  });
  app.Step();
  Toggle& toggle = Get<Toggle>("Toggle");
  std::vector<bool> values;
  toggle.OnValueChanged().AddListener([&](bool on) { values.push_back(on); });
  EXPECT_TRUE(toggle.IsOn());
  app.Tap({300, 400});
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_EQ(Get<UIImage>("Check").GetCanvasRenderer().GetAlpha(), 0);
  app.Tap({300, 400});
  EXPECT_EQ(Get<UIImage>("Check").GetCanvasRenderer().GetAlpha(), 1);
  toggle.SetIsOnWithoutNotify(false);
  toggle.SetIsOn(false);  // no change, no event
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

TEST_F(Controls, AToggleGroupKeepsOneOnUnlessSwitchingOffIsAllowed) {
  Build([](engine::Scene& scene, Transform& canvas) {
    auto& group = canvas.GetGameObject().AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      auto& node = Node(scene, "T" + std::to_string(i), &canvas, {100.0f + 200 * i, 400}, {100, 100});
      node.GetGameObject().AddComponent<UIImage>();
      auto& toggle = node.GetGameObject().AddComponent<Toggle>();
      toggle.SetIsOnWithoutNotify(i == 0);
      toggle.SetGroup(&group);
    }
  });
  app.Step();
  auto states = [&] {
    return std::vector<bool>{Get<Toggle>("T0").IsOn(), Get<Toggle>("T1").IsOn(), Get<Toggle>("T2").IsOn()};
  };
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
  app.Tap({500, 400});
  EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
  app.Tap({500, 400});  // the one that is on stays on
  EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
  Get<ToggleGroup>("Canvas").SetAllowSwitchOff(true);
  app.Tap({500, 400});
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
}

class SliderTest : public Controls {
 protected:
  // A 400x40 slider centred at (540, 300): fill area and handle area both span it.
  void BuildSlider() {
    Build([](engine::Scene& scene, Transform& canvas) {
      auto& root = Node(scene, "Slider", &canvas, {540, 300}, {400, 40});
      root.GetGameObject().AddComponent<UIImage>();
      auto& fillArea = *scene.CreateObject<RectTransform>("Fill Area", &root).GetNode<RectTransform>();
      fillArea.SetAnchorMin({0, 0});
      fillArea.SetAnchorMax({1, 1});
      fillArea.SetSizeDelta({0, 0});
      auto& fill = *scene.CreateObject<RectTransform>("Fill", &fillArea).GetNode<RectTransform>();
      fill.SetSizeDelta({0, 0});
      fill.GetGameObject().AddComponent<UIImage>();
      auto& handleArea = *scene.CreateObject<RectTransform>("Handle Area", &root).GetNode<RectTransform>();
      handleArea.SetAnchorMin({0, 0});
      handleArea.SetAnchorMax({1, 1});
      handleArea.SetSizeDelta({0, 0});
      auto& handle = *scene.CreateObject<RectTransform>("Handle", &handleArea).GetNode<RectTransform>();
      // The 20 is added around the point where the slider puts the anchors, so the handle's centre
      // marks the value.
      handle.SetSizeDelta({20, 0});
      handle.GetGameObject().AddComponent<UIImage>();
      auto& slider = root.GetGameObject().AddComponent<Slider>();
      slider.SetFillRect(&fill);
      slider.SetHandleRect(&handle);
    });
    app.Step();
  }
};

TEST_F(SliderTest, TheFillEndsAndTheHandleStandsAtTheValue) {
  BuildSlider();
  Slider& slider = Get<Slider>("Slider");
  slider.SetValue(0.25f);
  app.Step();
  auto fill = RectOf("Fill").GetWorldCorners();
  // The slider is 400 wide around x 540, so it runs from 340 to 740, and 0.25 ends the fill at 340
  // + 100 = 440.
  EXPECT_NEAR(fill[0].x, 340, 1e-3f);
  EXPECT_NEAR(fill[2].x, 440, 1e-3f);  // a quarter of the way along 400
  EXPECT_NEAR(RectOf("Handle").Position().x, 440, 1e-3f);
  // The value stays 0.25 but is now measured from the right edge: 740 - 100 = 640.
  slider.SetDirection(Slider::Direction::RightToLeft);
  app.Step();
  fill = RectOf("Fill").GetWorldCorners();
  EXPECT_NEAR(fill[0].x, 640, 1e-3f);
  EXPECT_NEAR(fill[2].x, 740, 1e-3f);
}

TEST_F(SliderTest, ValuesAreClampedAndRoundedAndOnlyChangesAreRaised) {
  BuildSlider();
  Slider& slider = Get<Slider>("Slider");
  std::vector<float> values;
  slider.OnValueChanged().AddListener([&](float v) { values.push_back(v); });
  slider.SetValue(-0.3f);  // below the minimum, where it already is
  slider.SetValue(1.7f);
  // Neither this nor the switch to whole numbers alters the value of 1, so neither raises an
  // event.
  slider.SetMaxValue(10);
  slider.SetWholeNumbers(true);
  // Rounds to 5 and raises the second event; the 4.9 after it also rounds to 5 and raises none.
  slider.SetValue(4.6f);
  slider.SetValue(4.9f);
  EXPECT_EQ(values, (std::vector<float>{1, 5}));
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);
}

TEST_F(SliderTest, AFingerSetsTheValueWhereItPressesAndDrags) {
  BuildSlider();
  Slider& slider = Get<Slider>("Slider");
  app.Down(0, {440, 300});
  app.Step();
  // (440 - 340) / 400 = 0.25: the press alone sets the value, before any drag.
  EXPECT_NEAR(slider.Value(), 0.25f, 1e-4f);
  app.Move(0, {640, 310});
  app.Step();
  EXPECT_NEAR(slider.Value(), 0.75f, 1e-4f);
  // This point is off the slider and would give 4.15, but the drag still belongs to the slider and
  // the value stops at 1.
  app.Move(0, {2000, 310});  // past the end
  app.Step();
  app.Up(0, {2000, 310});
  app.Step();
  EXPECT_FLOAT_EQ(slider.Value(), 1);
}

// One row of the table: the settings and the corners they must give. Children 0 and 1 show the
// direction of filling, and child 4 shows where the cells wrap.
struct GridCase {
  // Becomes the end of the test's name, so gtest needs it unique and made of letters, digits or
  // underscores.
  const char* name;
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  GridLayoutGroup::Constraint constraint;
  // Lower-left corners of children 0, 1 and 4 in the group's space (its lower-left at (0, 0)).
  Vector2 first, second, fifth;
};

class GridLayout : public UiFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayout, PlacesCellsFromTheStartCornerAlongTheStartAxis) {
  const GridCase& c = GetParam();
  Build([&](engine::Scene& scene, Transform& canvas) {
    // 330 wide and 230 high: three 100x100 cells across with 10 between, two down, inside padding 10/5.
    auto& grid = Node(scene, "Grid", &canvas, {165, 115}, {330, 230});
    auto& layout = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    // Left 10 and top 5. Across, 10 + 3 * 100 + 2 * 10 fills the 330; the upper row starts at 230
    // - 5 - 100 = 125 and the lower at 125 - 110 = 15.
    layout.SetPadding({10, 0, 5, 0});
    layout.SetSpacing({10, 10});
    layout.SetStartCorner(c.corner);
    layout.SetStartAxis(c.axis);
    layout.SetConstraint(c.constraint);
    // Set in every case, but the Flexible ones still expect three columns; only FixedColumnCount
    // is held to 2.
    layout.SetConstraintCount(2);
    for (int i = 0; i < 6; ++i) Node(scene, "Cell" + std::to_string(i), &grid, {0, 0}, {1, 1});
  });
  app.Step();
  auto lowerLeft = [&](int i) { return RectOf("Cell" + std::to_string(i)).GetWorldCorners()[0].XY(); };
  ExpectNear(lowerLeft(0), c.first);
  ExpectNear(lowerLeft(1), c.second);
  // Counting from 0, child 4 is the middle cell of the second row when rows hold three, the top of
  // the third column when columns hold two, and the start of the third row with two fixed columns,
  // at 15 - 110 = -95, below the grid's edge.
  ExpectNear(lowerLeft(4), c.fifth);
  ExpectNear(RectOf("Cell3").Size(), {100, 100});
}

TEST_F(UiFixture, AGridThatKeepsChildSizesCentresEachChildOnItsCellAtItsOwnSize) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    // Two 100x100 cells across, the grid at the canvas's lower-left; children larger and smaller than a cell.
    auto& grid = Node(scene, "Grid", &canvas, {100, 50}, {200, 100});
    auto& layout = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    layout.SetKeepChildSizes(true);
    Node(scene, "Wide", &grid, {0, 0}, {300, 40});
    Node(scene, "Small", &grid, {0, 0}, {20, 60});
  });
  app.Step();
  app.Step();  // laid out again from the sizes it kept: nothing drifts
  ExpectNear(RectOf("Wide").Size(), {300, 40});
  ExpectNear(RectOf("Wide").GetWorldCorners()[0].XY(), {-100, 30});  // centred on (50, 50)
  ExpectNear(RectOf("Small").Size(), {20, 60});
  ExpectNear(RectOf("Small").GetWorldCorners()[0].XY(), {140, 20});  // centred on (150, 50)

  // The layout is made again only after something changed: a child moved or resized by hand goes back to its cell.
  RectOf("Wide").SetLocalPosition({500, 500, 0});
  RectOf("Small").SetSizeDelta({40, 40});
  app.Step();
  ExpectNear(RectOf("Wide").GetWorldCorners()[0].XY(), {-100, 30});
  ExpectNear(RectOf("Small").GetWorldCorners()[0].XY(), {130, 30});  // 40 x 40, centred on (150, 50)
  // A setting changed by code counts too.
  Get<GridLayoutGroup>("Grid").SetStartCorner(GridLayoutGroup::Corner::UpperRight);
  app.Step();
  ExpectNear(RectOf("Small").GetWorldCorners()[0].XY(), {30, 30});  // the second child now in the left cell
}

TEST_F(UiFixture, APackingGridLaysChildrenSideBySideAndKeepsTheirPlacesWhenOneLeaves) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    // Three 100x100 cells across with 10 between, the grid's lower-left at (0, 0) and its top at 320.
    auto& grid = Node(scene, "Grid", &canvas, {160, 160}, {320, 320});
    auto& layout = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    layout.SetSpacing({10, 10});
    layout.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout.SetConstraintCount(3);
    layout.SetPackChildren(true);
    Node(scene, "Wide", &grid, {0, 0}, {210, 100});  // two cells across
    Node(scene, "Tall", &grid, {0, 0}, {100, 210});  // two cells down
    Node(scene, "Small", &grid, {0, 0}, {100, 100});
    Node(scene, "Tiny", &grid, {0, 0}, {50, 50});
  });
  app.Step();
  auto lowerLeft = [&](const char* name) { return RectOf(name).GetWorldCorners()[0].XY(); };
  // Row 0: Wide in columns 0-1, Tall in column 2 down through row 1; row 1: Small, then Tiny centred on its cell.
  const std::vector<std::pair<const char*, Vector2>> placed = {
      {"Wide", {0, 220}}, {"Tall", {220, 110}}, {"Small", {0, 110}}, {"Tiny", {135, 135}}};
  for (const auto& [name, at] : placed) ExpectNear(lowerLeft(name), at);
  ExpectNear(RectOf("Wide").Size(), {210, 100});
  ExpectNear(RectOf("Tiny").Size(), {50, 50});

  // The first child leaves: no other moves up into its cells.
  Transform& canvas = Get("Canvas").GetTransform();
  RectOf("Wide").SetParent(&canvas, true);
  app.Step();
  for (std::size_t i = 1; i < placed.size(); ++i) ExpectNear(lowerLeft(placed[i].first), placed[i].second);
  // Back in the group, it takes the first free place that fits it: the one it left.
  RectOf("Wide").SetParent(&Get("Grid").GetTransform(), true);
  app.Step();
  for (const auto& [name, at] : placed) ExpectNear(lowerLeft(name), at);
  // A newcomer too big for the free cells goes below the others.
  auto& big = Node(Scene(), "Big", &Get("Grid").GetTransform(), {0, 0}, {320, 100});
  app.Step();
  ExpectNear(big.GetWorldCorners()[0].XY(), {0, 0});
  for (const auto& [name, at] : placed) ExpectNear(lowerLeft(name), at);
}

using Corner = GridLayoutGroup::Corner;
using Axis = GridLayoutGroup::Axis;
using Constraint = GridLayoutGroup::Constraint;
// Columns start at x 10, 120 and 230 (padding 10, spacing 10); rows, from the top, at y 125, 15 and -95.
INSTANTIATE_TEST_SUITE_P(Cases, GridLayout,
                         ::testing::Values(GridCase{"RowsFromUpperLeft",
                                                    Corner::UpperLeft,
                                                    Axis::Horizontal,
                                                    Constraint::Flexible,
                                                    {10, 125},
                                                    {120, 125},
                                                    {120, 15}},
                                           GridCase{"RowsFromLowerRight",
                                                    Corner::LowerRight,
                                                    Axis::Horizontal,
                                                    Constraint::Flexible,
                                                    {230, 15},
                                                    {120, 15},
                                                    {120, 125}},
                                           GridCase{"ColumnsFromUpperLeft",
                                                    Corner::UpperLeft,
                                                    Axis::Vertical,
                                                    Constraint::Flexible,
                                                    {10, 125},
                                                    {10, 15},
                                                    {230, 125}},
                                           GridCase{"TwoFixedColumns",
                                                    Corner::UpperLeft,
                                                    Axis::Horizontal,
                                                    Constraint::FixedColumnCount,
                                                    {10, 125},
                                                    {120, 125},
                                                    {10, -95}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ui_test
