#include "engine/ui/canvas_system.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"

namespace engine {

CanvasSystem::CanvasSystem() {
  _willRender = RenderSystem::Get().WillRender.Subscribe([this] { UpdateCanvases(); });
}

CanvasSystem::~CanvasSystem() { _willRender.Dispose(); }

CanvasSystem& CanvasSystem::Get() {
  App& app = App::Current();
  if (auto* system = app.Find<CanvasSystem>()) return *system;
  return app.Add(std::make_unique<CanvasSystem>());
}

void CanvasSystem::Add(Canvas& canvas) {
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void CanvasSystem::Remove(Canvas& canvas) { std::erase(_canvases, &canvas); }

void CanvasSystem::UpdateCanvases() {
  // By index: a rebuild may enable another canvas.
  for (std::size_t i = 0; i < _canvases.size(); ++i) _canvases[i]->UpdateCanvas(_scratch);
}

void CanvasSystem::TopmostFirst(std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* c : _canvases)
    if (c->IsRootCanvas()) out.push_back(c);
  auto rank = [&](const Canvas* c) { return std::find(_canvases.begin(), _canvases.end(), c) - _canvases.begin(); };
  std::sort(out.begin(), out.end(), [&](const Canvas* a, const Canvas* b) {
    const Camera* ca = a->EventCamera();
    const Camera* cb = b->EventCamera();
    if ((ca == nullptr) != (cb == nullptr)) return ca == nullptr;
    if (ca && cb && ca->Depth() != cb->Depth()) return ca->Depth() > cb->Depth();
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() > b->SortingOrder();
    return rank(a) > rank(b);
  });
}

}  // namespace engine
