// The UI's tween shortcuts: a canvas group's alpha and a graphic's colour
// or alpha over time, killed with their component's tweens, quiet once the
// component is gone.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"
#include "tests/support/ui_fixture.h"

namespace ui_test {
namespace {

using namespace engine;

constexpr float kDt = 1.0f / 64;  // sums exactly in binary floats

class UiTweensTest : public UiFixture {
 protected:
  void SetUp() override {
    Build([](engine::Scene& scene, Transform& canvas) {
      auto& panel = Node(scene, "Panel", &canvas, {540, 960}, {100, 100});
      panel.GetGameObject().AddComponent<CanvasGroup>();
      panel.GetGameObject().AddComponent<UIImage>();
    });
  }
  void Play(float seconds) { app.Step(static_cast<int>(seconds / kDt + 0.5f), kDt); }
};

TEST_F(UiTweensTest, AGroupFadesToItsAlphaOverTheDuration) {
  CanvasGroup& group = Get<CanvasGroup>("Panel");
  UiTweens::Fade(group, 0.9f, 0.25f).SetEase(Ease::Linear);
  group.SetAlpha(0.5f);  // the tween reads its start in its first frame
  Play(0.125f);
  EXPECT_NEAR(group.Alpha(), 0.7f, 0.02f);
  Play(0.25f);
  EXPECT_FLOAT_EQ(group.Alpha(), 0.9f);
}

TEST_F(UiTweensTest, AGraphicsColourAndAlphaTweenAndStopWithItsTweens) {
  UIImage& image = Get<UIImage>("Panel");
  UiTweens::Color(image, Color::Clear(), 0.5f).SetEase(Ease::Linear);
  Play(0.25f);
  EXPECT_NEAR(image.GetColor().g, 0.5f, 0.02f);
  EXPECT_NEAR(image.GetColor().a, 0.5f, 0.02f);
  EXPECT_EQ(Tweens::KillTweensOf(image), 1);
  const Color stopped = image.GetColor();
  Play(0.5f);
  EXPECT_EQ(image.GetColor(), stopped);

  image.SetColor(Color::White());
  UiTweens::Fade(image, 0, 0.5f);
  Play(0.5f);
  EXPECT_EQ(image.GetColor(), (Color{1, 1, 1, 0}));
}

TEST_F(UiTweensTest, ATweenOfADestroyedGroupEndsQuietly) {
  CanvasGroup& group = Get<CanvasGroup>("Panel");
  bool completed = false;
  UiTweens::Fade(group, 0, 0.5f).OnComplete([&] { completed = true; });
  Play(0.125f);
  Destroy(Get("Panel"));
  Play(1);
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace ui_test
