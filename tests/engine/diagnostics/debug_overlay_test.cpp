// The debug overlay: what its text says about the frames and the scene, that
// it joins the frame only while shown, and that a shown overlay allocates
// nothing per frame, the frames that write and lay its text out again included.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/diagnostics/debug_overlay.h"
#include "engine/diagnostics/heap_counter.h"
#include "engine/render/render_system.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

// Each frame takes 20 ms on this clock: a profiler reads it twice per phase mark at most, so count frames instead.
double g_now = 0;
double FrameClock() { return g_now; }

class DebugOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetHeapAllocationCounter(&engine::Allocations);
    engine::RenderSystem::Current();
    app.Load(
        [](engine::Scene& s) {
          for (int i = 0; i < 5; ++i) s.CreateObject("Thing");
        },
        "Overlaid");
  }
  void TearDown() override { engine::SetHeapAllocationCounter(nullptr); }
  // Frames of 20 ms each on the profiler's clock.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      g_now += 0.020;
      app.Step();
    }
  }
  test_support::TestApp app;
};

TEST_F(DebugOverlayTest, ItsTextTellsFrameRatePhasesDrawCallsHeapObjectsAndTheScene) {
  engine::FrameProfiler profiler(app.App(), &FrameClock);
  engine::DebugOverlay overlay(profiler);
  overlay.Show(true);
  Frames(engine::DebugOverlay::kRefreshFrames + 1);
  const std::string text = overlay.Text();
  EXPECT_NE(text.find("50.0 fps  20.00 ms"), std::string::npos) << text;
  for (const char* phase : {"input", "physics", "update", "tweens", "late", "canvas", "draw", "end"})
    EXPECT_NE(text.find(phase), std::string::npos) << phase;
  EXPECT_NE(text.find("draw calls "), std::string::npos) << text;
  EXPECT_NE(text.find("heap "), std::string::npos) << text;
  EXPECT_EQ(text.find("heap n/a"), std::string::npos) << "the counter is there";
  EXPECT_NE(text.find("objects 5"), std::string::npos) << text;
  EXPECT_NE(text.find("Overlaid #0"), std::string::npos) << text;
  // Its two draws (panel and graph, text) are the last of the frame's list.
  EXPECT_GE(engine::RenderSystem::Current().LastFrame().ItemCount(), 2u);
}

// Bars over the 16.7 ms budget by more than vertical sync's jitter are red, the others green.
TEST_F(DebugOverlayTest, TheGraphShowsFramesOverTheBudgetInRed) {
  engine::FrameProfiler profiler(app.App(), &FrameClock);
  engine::DebugOverlay overlay(profiler);
  overlay.Show(true);
  auto barsOf = [](engine::Color32 colour) {
    int vertices = 0;
    for (const engine::Vertex& v : engine::RenderSystem::Current().LastFrame().Vertices())
      vertices += v.color.r == colour.r && v.color.g == colour.g && v.color.b == colour.b && v.color.a == colour.a;
    return vertices / 4;
  };
  const engine::Color32 red{240, 90, 80, 255}, green{90, 220, 120, 255};
  for (int i = 0; i < 10; ++i) {
    g_now += 1.0 / 60 + 0.0003;  // on time, give or take
    app.Step();
  }
  EXPECT_EQ(barsOf(red), 0);
  EXPECT_GE(barsOf(green), 9);
  for (int i = 0; i < 5; ++i) {
    g_now += 0.040;  // a clear miss
    app.Step();
  }
  EXPECT_GE(barsOf(red), 4);
}

TEST_F(DebugOverlayTest, HiddenItIsNeitherDrawnNorToldOfFrames) {
  engine::FrameProfiler profiler(app.App(), &FrameClock);
  Frames(1);
  const std::size_t without = engine::RenderSystem::Current().LastFrame().ItemCount();
  engine::DebugOverlay overlay(profiler);
  overlay.Show(true);
  Frames(1);
  EXPECT_EQ(engine::RenderSystem::Current().LastFrame().ItemCount(), without + 2);
  overlay.Toggle();
  EXPECT_FALSE(overlay.Shown());
  const std::string before = overlay.Text();
  Frames(engine::DebugOverlay::kRefreshFrames * 2);
  EXPECT_EQ(engine::RenderSystem::Current().LastFrame().ItemCount(), without);
  EXPECT_EQ(overlay.Text(), before);
}

TEST_F(DebugOverlayTest, WithoutACounterTheHeapFigureSaysSoRatherThanZero) {
  engine::SetHeapAllocationCounter(nullptr);
  engine::FrameProfiler profiler(app.App(), &FrameClock);
  engine::DebugOverlay overlay(profiler);
  overlay.Show(true);
  Frames(2);
  EXPECT_NE(std::string(overlay.Text()).find("heap n/a"), std::string::npos) << overlay.Text();
}

TEST_F(DebugOverlayTest, AShownOverlayAllocatesNothingPerFrameItsTextRefreshesIncluded) {
  engine::FrameProfiler profiler(app.App(), &FrameClock);
  engine::DebugOverlay overlay(profiler);
  overlay.Show(true);
  // Until its graph is full the frame's draw list grows with it; then its buffers and glyph run keep their size.
  Frames(engine::DebugOverlay::kGraphFrames + engine::DebugOverlay::kRefreshFrames * 2);
  const long allocations =
      engine::AllocationsDuring([&] { Frames(engine::DebugOverlay::kRefreshFrames * 4 + 7); });
  EXPECT_EQ(allocations, 0);
}

// Another text bringing in glyphs may grow the atlas the overlay's glyphs point into; the next frame draws them
// from where they are now rather than from where they were.
TEST_F(DebugOverlayTest, WhenAnotherTextGrowsTheAtlasTheGlyphsFollowTheirNewPlaces) {
  engine::FrameProfiler profiler(app.App(), &FrameClock);
  engine::DebugOverlay overlay(profiler);
  overlay.Show(true);
  Frames(2);  // the text the first frame measured, drawn
  const engine::Color32 textColour{235, 240, 255, 255};
  auto textCoordinates = [&] {
    std::vector<engine::Vector2> uvs;
    for (const engine::Vertex& v : engine::RenderSystem::Current().LastFrame().Vertices())
      if (v.color == textColour) uvs.push_back(v.uv);
    return uvs;
  };
  const std::vector<engine::Vector2> before = textCoordinates();
  ASSERT_FALSE(before.empty());

  // Cyrillic and Greek letters at the overlay's size until the atlas grows.
  const std::shared_ptr<engine::Font> font = engine::Font::Default();
  engine::TextLayout layout;
  layout.pixelSize = std::max(12, engine::RenderSystem::Current().ScreenSize().y / 64);
  engine::GlyphRun run;
  font->LayOut("0", layout, run);
  ASSERT_NE(run.atlas, nullptr);
  engine::GlyphAtlas& atlas = *run.atlas;
  const engine::Vector2 oldSize = atlas.TextureSize();
  const std::uint64_t generation = atlas.Generation();
  for (char32_t c = 0x391; c < 0x500 && atlas.Generation() == generation; ++c) {
    const char letter[] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), '\0'};
    font->LayOut(letter, layout, run);
  }
  ASSERT_NE(atlas.Generation(), generation) << "the atlas never grew";
  const engine::Vector2 newSize = atlas.TextureSize();

  Frames(1);  // no refresh: the same text, laid out again only for the atlas
  const std::vector<engine::Vector2> after = textCoordinates();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_NEAR(after[i].x, before[i].x * oldSize.x / newSize.x, 1e-6f) << i;
    EXPECT_NEAR(after[i].y, before[i].y * oldSize.y / newSize.y, 1e-6f) << i;
  }
}

TEST_F(DebugOverlayTest, NothingMeasuresTheFrameUntilAToolAsks) {
  EXPECT_EQ(app.App().GetFrameObserver(), nullptr);
  {
    engine::FrameProfiler profiler(app.App(), &FrameClock);
    EXPECT_EQ(app.App().GetFrameObserver(), &profiler);
  }
  EXPECT_EQ(app.App().GetFrameObserver(), nullptr);
}

}  // namespace
