#include "engine/diagnostics/debug_overlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/ui/glyph_atlas.h"

namespace engine {

namespace {
constexpr Color32 kPanel{10, 12, 20, 200};
constexpr Color32 kGraphBack{40, 44, 60, 220};
constexpr Color32 kWithinBudget{90, 220, 120, 255};
constexpr Color32 kOverBudget{240, 90, 80, 255};
constexpr Color32 kBudgetLine{255, 255, 255, 200};
constexpr Color32 kTextColour{235, 240, 255, 255};
// A frame paced by vertical sync lands a little either side of the budget; only a clear miss shows red.
constexpr float kOverBudgetSeconds = DebugOverlay::kBudgetSeconds * 1.1f;
// Short names so each line of phases fits the panel.
constexpr std::array<const char*, kFramePhaseCount> kShortNames{"input", "physics", "update", "tweens",
                                                                "late",  "canvas",  "draw",   "end"};
}  // namespace

DebugOverlay::DebugOverlay(FrameProfiler& profiler)
    : _profiler(profiler), _font(Font::Default()), _white(Texture::Solid(Color32::White(), "overlay white")) {
  // 4 quads of panel and line, one per graph bar, and one per glyph of the longest text the buffer holds, so a
  // refresh that writes longer numbers never grows them.
  const std::size_t quads = kGraphFrames + 4 + _text.size();
  _vertices.reserve(quads * 4);
  _indices.reserve(quads * 6);
  _run.glyphs.reserve(_text.size());
}

DebugOverlay::~DebugOverlay() { Show(false); }

void DebugOverlay::Show(bool shown) {
  if (shown == _shown) return;
  _shown = shown;
  if (shown) {
    RenderSystem::Current().AddSource(*this, DrawSpace::Overlay);
    _profiler.AddSink(*this);
    // Drawn before the first frame is measured too, so the panel has its text and its size from the first frame on;
    // that frame's measure writes it again at once.
    if (_text[0] == '\0') WriteText();
    _textDirty = true;
  } else {
    if (Context::HasCurrent()) RenderSystem::Current().RemoveSource(*this);
    _profiler.RemoveSink(*this);
  }
}

void DebugOverlay::FrameMeasured(const FrameSample& sample) {
  // The time a frame takes for the player runs from one frame's start to the next's.
  const double frameTime = _lastStart < 0 ? sample.seconds : sample.startSeconds - _lastStart;
  _lastStart = sample.startSeconds;
  _frameTimes[_next] = static_cast<float>(frameTime);
  _next = (_next + 1) % kGraphFrames;
  _filled = std::min(_filled + 1, kGraphFrames);
  _sumFrameTimes += frameTime;
  for (int i = 0; i < kFramePhaseCount; ++i) _sumPhases[i] += sample.phases[i].seconds;
  _lastAllocations = sample.allocations;
  if (++_summed >= kRefreshFrames || _textDirty) Refresh();
}

void DebugOverlay::Refresh() {
  WriteText();
  _summed = 0;
  _sumFrameTimes = 0;
  _sumPhases.fill(0);
  _textDirty = false;
}

void DebugOverlay::WriteText() {
  const int frames = std::max(_summed, 1);
  const double average = _sumFrameTimes / frames;
  const double fps = average > 0 ? 1.0 / average : 0;
  auto ms = [&](int phase) { return _sumPhases[phase] / frames * 1000.0; };
  Context& context = Context::Current();
  SceneDirector& scenes = context.GetScenes();
  const bool hasScene = scenes.HasActiveScene();
  const long drawCalls = static_cast<long>(RenderSystem::Current().LastFrame().Batches().size());
  char allocations[24];
  if (_profiler.HasAllocationCounts())
    *fmt::format_to_n(allocations, sizeof allocations - 1, "{}", _lastAllocations).out = '\0';
  else *fmt::format_to_n(allocations, sizeof allocations - 1, "n/a").out = '\0';
  const auto written = fmt::format_to_n(
      _text.data(), _text.size() - 1,
      "{:.1f} fps  {:.2f} ms\n"
      "{} {:.2f}  {} {:.2f}\n"
      "{} {:.2f}  {} {:.2f}\n"
      "{} {:.2f}  {} {:.2f}\n"
      "{} {:.2f}  {} {:.2f} ms\n"
      "draw calls {}  heap {}\n"
      "objects {}\n"
      "{} #{}",
      fps, average * 1000.0, kShortNames[0], ms(0), kShortNames[1], ms(1), kShortNames[2], ms(2), kShortNames[3], ms(3),
      kShortNames[4], ms(4), kShortNames[5], ms(5), kShortNames[6], ms(6), kShortNames[7], ms(7), drawCalls,
      allocations, hasScene ? static_cast<long>(scenes.ActiveScene().ObjectCount()) : 0L,
      hasScene ? std::string_view(scenes.ActiveScene().Name()) : std::string_view("(no scene)"),
      hasScene ? scenes.ActiveScene().BuildIndex() : -1);
  *written.out = '\0';
  _pixelSize = std::max(12, RenderSystem::Current().ScreenSize().y / 64);
  LayOutText();
}

void DebugOverlay::LayOutText() {
  if (!_font) return;
  TextLayout layout;
  layout.pixelSize = _pixelSize;
  _font->LayOut(std::string_view(_text.data()), layout, _run);
}

void DebugOverlay::Quad(float x, float y, float width, float height, Color32 colour, float u0, float v0, float u1,
                        float v1) {
  const auto base = static_cast<std::uint32_t>(_vertices.size()) - _firstVertex;
  _vertices.push_back({{x, y, 0}, colour, {u0, v0}});
  _vertices.push_back({{x + width, y, 0}, colour, {u1, v0}});
  _vertices.push_back({{x + width, y + height, 0}, colour, {u1, v1}});
  _vertices.push_back({{x, y + height, 0}, colour, {u0, v1}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(base + i);
}

void DebugOverlay::Collect(DrawContext& context) {
  const Material* material = RenderAssets::Current().DefaultMaterial("UI/Default");
  if (!material) return;
  // Another text that brought new glyphs in may have grown the atlas, which moves every glyph in it.
  if (_run.atlas && _run.atlasGeneration != _run.atlas->Generation()) LayOutText();
  const Vector2Int screen = RenderSystem::Current().ScreenSize();
  const float unit = static_cast<float>(std::max(12, screen.y / 64));  // the text's pixel size
  const float margin = unit * 0.5f;
  const float textWidth = static_cast<float>(_run.width);
  const float textHeight = static_cast<float>(_run.height);
  const float graphHeight = unit * 4;
  const float width = std::max(textWidth, static_cast<float>(kGraphFrames) * unit / 8) + 2 * margin;
  const float height = textHeight + graphHeight + 3 * margin;
  const float left = margin;
  const float top = static_cast<float>(screen.y) - margin;
  const float bottom = top - height;

  _vertices.clear();
  _indices.clear();
  _firstVertex = 0;
  Quad(left, bottom, width, height, kPanel);
  // The graph: one bar per frame, oldest on the left; the budget line halfway up, so twice the budget fills it.
  const float graphLeft = left + margin, graphBottom = bottom + margin, graphWidth = width - 2 * margin;
  Quad(graphLeft, graphBottom, graphWidth, graphHeight, kGraphBack);
  const float bar = graphWidth / kGraphFrames;
  for (int i = 0; i < _filled; ++i) {
    const int index = (_next - _filled + i + kGraphFrames) % kGraphFrames;
    const float t = _frameTimes[index];
    const float h = std::min(t / (2 * kBudgetSeconds), 1.0f) * graphHeight;
    const int slot = kGraphFrames - _filled + i;
    Quad(graphLeft + slot * bar, graphBottom, std::max(bar - 1, 1.0f), h,
         t > kOverBudgetSeconds ? kOverBudget : kWithinBudget);
  }
  Quad(graphLeft, graphBottom + graphHeight / 2 - 1, graphWidth, 2, kBudgetLine);
  context.list.Add(std::span(_vertices), std::span(_indices), DrawSettings{material, _white.get(), 32767, 0});
  if (!_run.atlas) return;

  // The glyphs, placed from the text's top-left corner with y down; the atlas's rows run bottom up, as texture
  // coordinates do, so a glyph's lower edge takes its lower texture coordinate.
  const std::size_t firstText = _indices.size();
  _firstVertex = static_cast<std::uint32_t>(_vertices.size());
  const float textLeft = left + margin, textTop = graphBottom + graphHeight + margin + textHeight;
  for (const PlacedGlyph& g : _run.glyphs) {
    const float glyphHeight = static_cast<float>(g.height);
    Quad(textLeft + static_cast<float>(g.x), textTop - static_cast<float>(g.y) - glyphHeight,
         static_cast<float>(g.width), glyphHeight, kTextColour, g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y);
  }
  context.list.Add(std::span(_vertices).subspan(_firstVertex), std::span(_indices).subspan(firstText),
                   DrawSettings{material, _run.atlas->GetTexture().get(), 32767, 0});
}

}  // namespace engine
