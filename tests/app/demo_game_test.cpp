// The headless demo scene, driven by the committed input script the way
// `make run` drives it without a display.
#include <gtest/gtest.h>

#include "app/demo_game.h"
#include "app/input_script.h"
#include "engine/core/transform.h"
#include "tests/support/test_app.h"

namespace {

using GameSystem::GenericGameState;

TEST(DemoGame, TheCommittedScriptPlaysOneRoundWithAPause) {
  test_support::TestApp app;
  app.Load(&app::BuildDemoScene, "Demo");
  auto* demo = app.Scene().FindObjectOfType<app::DemoGame>();
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->GetStateMachine().GetCurrentState(), GenericGameState::Start);

  auto script = app::InputScript::Load(std::string(PROTOTYPES_ASSETS_DIR) + "/input/demo.json");
  bool sawPause = false;
  for (long frame = 1; frame <= 120; ++frame) {
    script.Feed(frame, app.App());
    app.Step();
    sawPause |= demo->GetStateMachine().GetCurrentState() == GenericGameState::Pause;
  }
  EXPECT_TRUE(sawPause);
  EXPECT_EQ(demo->GetStateMachine().GetCurrentState(), GenericGameState::End);
  EXPECT_EQ(demo->Rounds(), 1);
  EXPECT_GT(demo->DraggedPixels(), 1000);
  // The marker ends where the finger lifted, in world units.
  auto end = app.Scene().Find("Marker")->GetTransform().Position();
  EXPECT_NEAR(end.x, 9.0f, 1e-4f);
  EXPECT_NEAR(end.y, 15.0f, 1e-4f);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

}  // namespace
