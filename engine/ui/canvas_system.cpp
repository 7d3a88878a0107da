#include "engine/ui/canvas_system.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text.h"

namespace engine {

CanvasSystem::CanvasSystem() {
  _willRender = RenderSystem::Current().WillRender.Subscribe([this] { UpdateCanvases(); });
}

CanvasSystem::~CanvasSystem() { _willRender.Dispose(); }

CanvasSystem& CanvasSystem::Current() { return Context::Current().Get<CanvasSystem>(); }

void CanvasSystem::Add(Canvas& canvas) {
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) != _canvases.end()) return;
  _canvases.push_back(&canvas);
  // The order's lists grow with the canvases, not on the first touch that asks for it.
  _keys.reserve(_canvases.size());
  _sortedKeys.reserve(_canvases.size());
  _ranks.reserve(_canvases.size());
}

void CanvasSystem::Remove(Canvas& canvas) { std::erase(_canvases, &canvas); }

void CanvasSystem::UpdateCanvases() {
  // By index: a rebuild may enable another canvas.
  const std::uint64_t growths = GlyphAtlas::Growths();
  for (std::size_t i = 0; i < _canvases.size(); ++i) _canvases[i]->UpdateCanvas(_scratch);
  // After the update, which gives each canvas its scale.
  SceneDirector& scenes = Context::Current().GetScenes();
  if (scenes.HasActiveScene() && &scenes.ActiveScene() != _preparedScene) PrepareHiddenTexts(scenes.ActiveScene());
  // A glyph atlas that grew moved the texture coordinates of texts laid out before it did.
  if (GlyphAtlas::Growths() != growths)
    for (std::size_t i = 0; i < _canvases.size(); ++i) _canvases[i]->RebuildOutdated(_scratch);
}

void CanvasSystem::PrepareHiddenTexts(Scene& scene) {
  // A newly loaded scene is built while the one before still lives, so it
  // never has the address of the scene last prepared.
  _preparedScene = &scene;
  for (Canvas* canvas : _canvases) {
    if (!canvas->IsRootCanvas() || &canvas->GetGameObject().GetScene() != &scene) continue;
    _preparing.clear();
    canvas->GetGameObject().GetComponentsInChildren(_preparing, true);
    // The shown ones were laid out by the update just made.
    for (Text* text : _preparing)
      if (!text->GetGameObject().ActiveInHierarchy()) text->PrepareGlyphs(canvas->ScaleFactor());
  }
}

void CanvasSystem::TopmostFirst(std::vector<Canvas*>& out) {
  // Keys first: a canvas's camera is looked up once, not at every comparison.
  // Sorted again only when a key changed since the last time: canvases come
  // and go and change their settings rarely, and fingers ask on every move.
  _keys.clear();
  for (std::size_t i = 0; i < _canvases.size(); ++i) {
    Canvas* c = _canvases[i];
    if (!c->IsRootCanvas()) continue;
    const Camera* camera = c->EventCamera();
    _keys.push_back({c, camera == nullptr, camera ? camera->Depth() : 0.0f, c->SortingOrder(), i});
  }
  out.clear();
  if (_keys == _sortedKeys) {
    for (const Rank& r : _ranks) out.push_back(r.canvas);
    return;
  }
  _sortedKeys = _keys;
  _ranks = _keys;
  std::sort(_ranks.begin(), _ranks.end(), [](const Rank& a, const Rank& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.enabled > b.enabled;
  });
  for (const Rank& r : _ranks) out.push_back(r.canvas);
}

}  // namespace engine
