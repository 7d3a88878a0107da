// The backpack's tray in a portrait and a landscape window: a piece pressed
// out of the tray, dragged over the grid and let go there leaves every other
// piece of the tray where it lay.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "tests/app/sizes/scene_runs.h"

namespace {

using namespace sizes_test;

class BackpackTray : public SizesWindow<::testing::TestWithParam<ScreenSize>> {};

// Each piece of the tray with the lower-left corner it shows, in screen pixels.
std::vector<std::pair<const engine::Transform*, engine::Vector2>> TrayPlaces(SceneRun& run) {
  std::vector<std::pair<const engine::Transform*, engine::Vector2>> places;
  for (const engine::Transform* piece : run.Scene().Find("Pile")->GetTransform().Children())
    places.emplace_back(piece, dynamic_cast<const engine::RectTransform&>(*piece).GetWorldCorners()[0].XY());
  return places;
}

void ExpectInPlace(const std::vector<std::pair<const engine::Transform*, engine::Vector2>>& before,
                   const std::vector<std::pair<const engine::Transform*, engine::Vector2>>& now,
                   const engine::Transform* lifted, const char* moment) {
  SCOPED_TRACE(moment);
  ASSERT_EQ(now.size() + 1, before.size()) << "one piece is out of the tray";
  for (const auto& [piece, at] : now) {
    const engine::Transform* const which = piece;  // a lambda may not capture a structured binding (clang)
    const auto was = std::find_if(before.begin(), before.end(), [&](const auto& b) { return b.first == which; });
    ASSERT_NE(was, before.end());
    EXPECT_NE(piece, lifted);
    EXPECT_NEAR(at.x, was->second.x, 0.01f) << piece->GetGameObject().Name();
    EXPECT_NEAR(at.y, was->second.y, 0.01f) << piece->GetGameObject().Name();
  }
}

TEST_P(BackpackTray, APieceLiftedOutOfTheTrayLeavesTheOthersWhereTheyLay) {
  const std::vector<SceneCase> cases = SceneCases();
  const auto backpack = std::find_if(cases.begin(), cases.end(), [](const SceneCase& c) { return c.name == "Backpack"; });
  ASSERT_NE(backpack, cases.end());
  SceneRun run(*window, GetParam(), *backpack);
  run.Step(10);
  const auto before = TrayPlaces(run);
  ASSERT_EQ(before.size(), 14u) << "every starting piece in the tray";

  // The first piece: every other one was laid out after it.
  const auto corners = dynamic_cast<const engine::RectTransform&>(*before.front().first).GetWorldCorners();
  const engine::Vector2 from = ((corners[0] + corners[2]) * 0.5f).XY();
  const engine::Vector2 to = run.ScreenCentreOf("Board");
  run.App().Down(0, from);
  run.Step(5);
  const auto held = TrayPlaces(run);
  ASSERT_EQ(held.size() + 1, before.size()) << "the press lifts a piece";
  const engine::Transform* lifted = nullptr;
  for (const auto& place : before)
    if (std::none_of(held.begin(), held.end(), [&](const auto& h) { return h.first == place.first; }))
      lifted = place.first;
  ExpectInPlace(before, held, lifted, "held");

  for (int step = 1; step <= 10; ++step) {
    run.App().Move(0, from + (to - from) * (step / 10.0f));
    run.Step(2);
  }
  run.App().Up(0, to);
  run.Step(5);
  ExpectInPlace(before, TrayPlaces(run), lifted, "dropped over the grid");
  EXPECT_EQ(run.App().Log().ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BackpackTray, ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
