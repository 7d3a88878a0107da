#pragma once
// The canvas update: the app's list of enabled canvases, updated (placed,
// laid out, rebuilt) every frame when the render system is about to draw,
// before anything is collected. Added to the app by the first canvas. The
// first update of a scene also puts the glyphs of its hidden texts into
// their atlases, so showing one during play rasterises nothing.
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/reactive/subscription.h"
#include "engine/render/vertex_helper.h"

namespace engine {

class Canvas;
class Scene;
class Text;

class CanvasSystem : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Canvases;

  CanvasSystem();
  ~CanvasSystem() override;
  CanvasSystem(const CanvasSystem&) = delete;
  CanvasSystem& operator=(const CanvasSystem&) = delete;

  // The current app's canvas update, added (and hooked to the render system) on first use.
  static CanvasSystem& Current();

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Enabled root canvases, the one drawn on top first: overlays (higher
  // sorting order first, then the later one), then the others (nearer the
  // screen first: higher camera depth, then sorting order). Fills `out`.
  void TopmostFirst(std::vector<Canvas*>& out);

  void UpdateCanvases();

 private:
  // Puts the glyphs of the scene's texts that are not shown yet into their atlases.
  void PrepareHiddenTexts(Scene& scene);

  struct Rank {
    Canvas* canvas;
    bool overlay;
    float cameraDepth;
    int sortingOrder;
    std::size_t enabled;  // position in _canvases
    bool operator==(const Rank&) const = default;
  };

  // Enabled canvases, in the order they were enabled.
  std::vector<Canvas*> _canvases;
  std::vector<Rank> _keys;        // this call's, in the order of _canvases
  std::vector<Rank> _sortedKeys;  // the keys _ranks was sorted from
  std::vector<Rank> _ranks;       // topmost first
  Subscription _willRender;
  const Scene* _preparedScene = nullptr;  // the active scene when PrepareHiddenTexts last ran
  std::vector<Text*> _preparing;          // scratch of PrepareHiddenTexts
  VertexHelper _scratch;  // shared by every rebuild, so rebuilding allocates only while meshes grow
};

}  // namespace engine
