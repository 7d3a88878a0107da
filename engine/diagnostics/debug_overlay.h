#pragma once
// The debug overlay: drawn over everything in screen pixels, at the top
// left, from what the frame profiler measured. It shows frames per second,
// a graph of the last 120 frame times against the 16.7 ms line, the time of
// each frame phase, the draw calls and heap allocations of the last frame,
// the running scene's object count, name and build index. Its text is
// written and laid out again twice a second (every 30 frames), from the
// averages of those frames, so it stays readable; the graph follows every
// frame. The text is drawn as UI texts are, a quad per glyph out of the
// default font's glyph atlas, so a refresh makes no surface and no picture.
//
// It costs nothing while hidden: it is then neither a draw source nor a
// sink of the profiler. Shown, it allocates nothing per frame: its buffers
// and glyph run keep their capacity, and the glyphs it shows stay in the atlas.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/diagnostics/frame_profiler.h"
#include "engine/render/draw_source.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace engine {

class DebugOverlay : public DrawSource, public FrameSink {
 public:
  static constexpr int kGraphFrames = 120;
  static constexpr int kRefreshFrames = 30;
  static constexpr float kBudgetSeconds = 1.0f / 60.0f;

  explicit DebugOverlay(FrameProfiler& profiler);
  ~DebugOverlay() override;
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  void Show(bool shown);
  void Toggle() { Show(!_shown); }
  bool Shown() const { return _shown; }

  // The lines the text shows now (for tests and a console).
  const char* Text() const { return _text.data(); }

  void FrameMeasured(const FrameSample& sample) override;
  void Collect(DrawContext& context) override;

 private:
  // Writes the text from the sums and starts new ones.
  void Refresh();
  // Writes `_text` from the sums so far and lays it out.
  void WriteText();
  // Lays `_text` out at `_pixelSize` into `_run`.
  void LayOutText();
  void Quad(float x, float y, float width, float height, Color32 colour, float u0 = 0, float v0 = 0, float u1 = 1,
            float v1 = 1);

  FrameProfiler& _profiler;
  bool _shown = false;
  std::shared_ptr<Font> _font;
  std::shared_ptr<Texture> _white;
  GlyphRun _run;  // the text's glyphs, pointing into the atlas of `_font`, which the overlay keeps alive
  int _pixelSize = 0;

  std::array<float, kGraphFrames> _frameTimes{};  // seconds, a ring
  int _next = 0;
  int _filled = 0;
  double _lastStart = -1;

  // Sums since the last refresh.
  int _summed = 0;
  double _sumFrameTimes = 0;
  std::array<double, kFramePhaseCount> _sumPhases{};
  long _lastAllocations = 0;
  std::array<char, 512> _text{};
  bool _textDirty = true;

  std::vector<Vertex> _vertices;
  std::vector<std::uint32_t> _indices;
  std::uint32_t _firstVertex = 0;  // of the draw the next quads join, which counts its indices from there
};

}  // namespace engine
