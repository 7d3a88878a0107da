#pragma once
// The renderer's place in the frame (an engine subsystem). After the
// LateUpdates it raises WillRender (canvases rebuild there), then fills the
// draw list: one pass per enabled camera in depth order, asking every world
// source the camera sees, then one overlay pass in screen pixels; then the
// backend draws it. Logic tests run on the null backend; the app installs
// the GL backend with SetBackend. The first render of a scene gets every
// material its renderers draw with ready first (see Prepare).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/vector2_int.h"
#include "engine/core/subsystem.h"
#include "engine/reactive/event_stream.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_source.h"
#include "engine/render/image.h"
#include "engine/render/render_backend.h"
#include "engine/render/sprite_pool.h"

namespace engine {

class Context;

class Camera;
class Light;
class Renderer;
class Scene;
class SpriteRenderer;

class RenderSystem : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Rendering;

  explicit RenderSystem(std::unique_ptr<RenderBackend> backend);

  // The current app's render system, added with a null backend of 1080x1920 when there is none.
  static RenderSystem& Current();
  static std::unique_ptr<RenderSystem> Create(Context& app);

  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& Backend() { return *_backend; }
  // The frame size in pixels; the size of the screen for cameras and overlays.
  Vector2Int ScreenSize() const { return _backend->FrameSize(); }

  // Cameras and sources register while enabled. Sources are asked in the order they came.
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  const std::vector<Camera*>& Cameras() const { return _cameras; }
  void AddSource(DrawSource& source, DrawSpace space);
  void RemoveSource(DrawSource& source);
  // A sprite renderer is a world source whose quad lives in the sprite pool; returns its slot.
  std::uint32_t AddSprite(SpriteRenderer& renderer);
  // Makes room for `count` sprite renderers beyond those enabled now, in the
  // system's lists and in every frame's draw list until the scene unloads,
  // so that enabling that many more at once (a game's pieces appearing)
  // allocates nothing.
  void ReserveSprites(std::size_t count);
  SpritePool& Sprites() { return _sprites; }
  // Lights register while enabled; the first one lights every camera pass.
  void AddLight(Light& light);
  void RemoveLight(Light& light);
  // Light that reaches every face alike, whatever its facing.
  Color AmbientLight() const { return _ambient; }
  void SetAmbientLight(Color c) { _ambient = c; }
  // What a camera pass is lit with now: the first light (or none) and the ambient.
  PassLighting CurrentLighting() const;

  // Raised at the start of every render, before anything is collected.
  Signal WillRender;

  // Collects and draws one frame. The app calls it after the LateUpdates.
  void Render();
  // Off: frames are still collected (canvases rebuild, the list fills) but
  // not drawn. Software GL draws a portrait frame in tens of milliseconds, so
  // headless runs draw only the frames they keep as screenshots.
  void SetDrawing(bool drawing) { _drawing = drawing; }
  void AfterLateUpdate() override { Render(); }
  // The spare sprites are the loading scene's own.
  void BeforeSceneUnload(Scene& /*scene*/) override { _sourceRoom = 0; }

  // The list of the last frame, for tests and tools.
  const DrawList& LastFrame() const { return _list; }
  // Copies the last drawn frame into `into`. Throws with the null backend.
  void ReadPixels(Image& into) { _backend->ReadPixels(into); }
  Image ReadPixels();

 private:
  struct Source {
    DrawSource* source;
    DrawSpace space;
    std::uint32_t sprite = SpritePool::kNoSlot;  // the slot of a sprite renderer
  };

  // Reads, makes and builds what the scene's renderers draw with, the
  // inactive ones too (the templates of effects that play later).
  void Prepare(Scene& scene);

  std::unique_ptr<RenderBackend> _backend;
  const Scene* _preparedScene = nullptr;  // the active scene when Prepare last ran
  std::vector<Renderer*> _preparing;      // scratch of Prepare
  // What the prepared scene's renderers may add later in each camera's pass,
  // made room for once its first frame is drawn; cleared then.
  std::size_t _laterVertices = 0;
  std::size_t _laterIndices = 0;
  bool _drawing = true;
  std::vector<Camera*> _cameras;
  std::vector<Camera*> _drawOrder;
  std::vector<Source> _sources;
  SpritePool _sprites;
  // The sources the draw list keeps room for, as ReserveSprites asked, and those the last frame drew.
  std::size_t _sourceRoom = 0;
  std::size_t _sourcesDrawnLast = 0;
  std::vector<Light*> _lights;
  Color _ambient = PassLighting{}.ambient;
  DrawList _list;
};

}  // namespace engine
