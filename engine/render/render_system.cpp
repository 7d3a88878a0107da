#include "engine/render/render_system.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// Screen pixels to clip space, for the overlay pass.
Matrix4x4 PixelProjection(Vector2Int size) {
  // Pixel (0, 0) lands on clip (-1, -1) and the far corner on (1, 1): at width 1080, x = 540 gives
  // 540 * 2 / 1080 - 1 = 0. The z row flips the sign of depth.
  Matrix4x4 p;
  p.At(0, 0) = 2.0f / static_cast<float>(size.x);
  p.At(1, 1) = 2.0f / static_cast<float>(size.y);
  p.At(2, 2) = -1;
  p.At(0, 3) = -1;
  p.At(1, 3) = -1;
  return p;
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) { SetBackend(std::move(backend)); }

std::unique_ptr<RenderSystem> RenderSystem::Create(Context&) {
  return std::make_unique<RenderSystem>(std::make_unique<NullBackend>());
}

RenderSystem& RenderSystem::Current() { return Context::Current().Get<RenderSystem>(); }

// The check comes before the move, so a null argument throws and the old backend stays. Backend()
// and ScreenSize() rely on this and dereference without a test.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  if (!backend) throw std::invalid_argument("RenderSystem needs a backend");
  _backend = std::move(backend);
}

void RenderSystem::AddCamera(Camera& camera) {
  if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera) { std::erase(_cameras, &camera); }

// A source is known by its address; adding it again, even with another space, keeps the first
// entry.
void RenderSystem::AddSource(DrawSource& source, DrawSpace space) {
  for (auto& s : _sources)
    if (s.source == &source) return;
  _sources.push_back({&source, space});
}

void RenderSystem::ReserveSprites(std::size_t count) {
  _sprites.Reserve(count);
  _sources.reserve(_sources.size() + count);
  _sourceRoom = std::max(_sourceRoom, _sources.size() + count);
}

std::uint32_t RenderSystem::AddSprite(SpriteRenderer& renderer) {
  for (auto& s : _sources)
    if (s.source == &renderer) return s.sprite;
  const std::uint32_t slot = _sprites.Add(renderer);
  _sources.push_back({&renderer, DrawSpace::World, slot});
  return slot;
}

// Only AddSprite stores a slot, so an entry with one is a SpriteRenderer and the cast holds. The
// slot is given back together with the entry; an unknown source changes nothing.
void RenderSystem::RemoveSource(DrawSource& source) {
  std::erase_if(_sources, [&](const Source& s) {
    if (s.source != &source) return false;
    if (s.sprite != SpritePool::kNoSlot) _sprites.Remove(s.sprite, static_cast<const SpriteRenderer&>(source));
    return true;
  });
}

void RenderSystem::AddLight(Light& light) {
  if (std::find(_lights.begin(), _lights.end(), &light) == _lights.end()) _lights.push_back(&light);
}

void RenderSystem::RemoveLight(Light& light) { std::erase(_lights, &light); }

// Without lights, direction and color keep the PassLighting defaults. Intensity scales the color
// unclamped: (1, 0.5, 0) at intensity 2 becomes (2, 1, 0) with alpha 1.
PassLighting RenderSystem::CurrentLighting() const {
  PassLighting lighting;
  lighting.ambient = _ambient;
  if (_lights.empty()) return lighting;
  const Light& light = *_lights.front();
  lighting.direction = light.GetTransform().Forward().Normalized();
  const Color c = light.GetColor();
  const float i = light.Intensity();
  lighting.color = {c.r * i, c.g * i, c.b * i, 1};
  return lighting;
}

void RenderSystem::Prepare(Scene& scene) {
  // A newly loaded scene is built while the one before still lives, so it
  // never has the address of the scene last prepared.
  _preparedScene = &scene;
  _preparing.clear();
  for (GameObject* root : scene.RootObjects()) root->GetComponentsInChildren(_preparing, true);
  _laterVertices = _laterIndices = 0;
  for (const Renderer* renderer : _preparing) {
    if (const Material* material = renderer->MaterialForDrawing()) _backend->Prepare(*material);
    const Renderer::Geometry later = renderer->MostDrawnLater();
    _laterVertices += later.vertices;
    _laterIndices += later.indices;
  }
  // Room for every renderer of the scene to join, the inactive templates' too.
  _sources.reserve(_sources.size() + _preparing.size());
}

void RenderSystem::Render() {
  if (Context::HasCurrent()) {
    SceneDirector& scenes = Context::Current().GetScenes();
    if (scenes.HasActiveScene() && &scenes.ActiveScene() != _preparedScene) Prepare(scenes.ActiveScene());
  }
  WillRender.Emit();
  if (Context::HasCurrent()) Context::Current().MarkPhase(FramePhase::Draw);
  const Vector2Int screen = ScreenSize();
  _list.Clear();
  _sprites.FollowSceneTrees();

  _drawOrder.assign(_cameras.begin(), _cameras.end());
  std::sort(_drawOrder.begin(), _drawOrder.end(), [&](const Camera* a, const Camera* b) {
    if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
    return std::find(_cameras.begin(), _cameras.end(), a) < std::find(_cameras.begin(), _cameras.end(), b);
  });
  // A world source adds at most a mesh copy a pass, whichever the camera culls.
  _list.ReserveMeshCopies(_sources.size() * _drawOrder.size());
  // And each sprite there is room for but the last frame did not draw a quad a pass.
  const std::size_t spare = _sourceRoom > _sourcesDrawnLast ? _sourceRoom - _sourcesDrawnLast : 0;
  _list.ReserveSpareQuads(spare * _drawOrder.size());
  _sourcesDrawnLast = _sources.size();
  const PassLighting lighting = CurrentLighting();
  for (Camera* camera : _drawOrder) {
    PassSettings pass = camera->MakePass(screen);
    pass.lighting = lighting;
    _list.BeginPass(pass);
    const Transform& t = camera->GetTransform();
    DrawContext context{_list, camera, t.Position(), t.Forward(), ViewFrustum(pass.viewProjection)};
    for (const Source& s : _sources) {
      if (s.space != DrawSpace::World) continue;
      if (s.sprite != SpritePool::kNoSlot) {
        if (camera->SeesLayer(_sprites.Layer(s.sprite))) _sprites.Collect(s.sprite, context);
      } else if (camera->SeesLayer(s.source->DrawLayer())) {
        s.source->Collect(context);
      }
    }
  }

  PassSettings overlay;
  overlay.viewProjection = PixelProjection(screen);
  overlay.viewport = {0, 0, screen.x, screen.y};
  // With no camera at all nothing else clears the frame.
  overlay.clearColor = _drawOrder.empty();
  overlay.clearColorValue = Color::Black();
  overlay.clearDepth = true;
  _list.BeginPass(overlay);
  DrawContext context{_list, nullptr, Vector3{0, 0, 0}, Vector3::Forward()};
  for (const Source& s : _sources)
    if (s.space == DrawSpace::Overlay) s.source->Collect(context);

  _list.Finish();
  if (_drawing) _backend->Draw(_list);
  // Once more for the next frame, now that the list knows what this one
  // held: the scene's first frame, which learns that the list holds meshes,
  // makes their room itself rather than leaving it to the first frame of play.
  _list.ReserveMeshCopies(_sources.size() * _drawOrder.size());
  // Likewise the room for what the scene draws only later, on top of what its first frame drew.
  if (_laterVertices + _laterIndices > 0) {
    _list.ReserveGeometry(_laterVertices * _drawOrder.size(), _laterIndices * _drawOrder.size());
    _laterVertices = _laterIndices = 0;
  }
}

Image RenderSystem::ReadPixels() {
  Image image;
  _backend->ReadPixels(image);
  return image;
}

}  // namespace engine
