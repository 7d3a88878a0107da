/*
 * Converts points between world, viewport and screen space and builds the view and projection a
 * render pass needs. World points go through a cached pose into view space, then are scaled by the
 * visible half-height, which the projection matrix also uses, so conversions and rendering agree.
 * Screen conversions use the unrounded camera rectangle, while the pass viewport is rounded to
 * whole pixels. A camera is registered with the current RenderSystem from OnEnable to OnDisable.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

Vector2Int CurrentScreen() { return RenderSystem::Current().ScreenSize(); }

// The camera's rectangle in pixels, unrounded, for exact conversions.
Rect ScreenRect(Rect normal, Vector2Int screen) {
  return {normal.x * screen.x, normal.y * screen.y, normal.width * screen.x, normal.height * screen.y};
}

}  // namespace

Camera* Camera::Main() {
  for (Camera* c : RenderSystem::Current().Cameras())
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::OnEnable() { RenderSystem::Current().AddCamera(*this); }
void Camera::OnDisable() { RenderSystem::Current().RemoveCamera(*this); }

// Rounds the edges and derives the size from them, so cameras sharing an edge neither overlap nor
// leave a gap. On a screen 5 pixels wide split in half, the shared edge 2.5 rounds to 3 for both,
// giving widths 3 and 2; rounding each width would give 3 and 3.
PixelRect Camera::PixelRectOn(Vector2Int screen) const {
  Rect r = ScreenRect(_rect, screen);
  int x0 = static_cast<int>(std::lround(r.XMin())), y0 = static_cast<int>(std::lround(r.YMin()));
  int x1 = static_cast<int>(std::lround(r.XMax())), y1 = static_cast<int>(std::lround(r.YMax()));
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Camera::PixelRectangle() const { return PixelRectOn(CurrentScreen()); }

float Camera::AspectOn(Vector2Int screen) const {
  Rect r = ScreenRect(_rect, screen);
  return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::Aspect() const { return AspectOn(CurrentScreen()); }

const Camera::Pose& Camera::CurrentPose() const {
  const Transform& t = GetTransform();
  const std::uint32_t version = t.WorldVersion();
  // The matrices, inverse included, are rebuilt only when the transform's address or world version
  // differs from the cached one. Callers get a reference to the cache, which a later call may
  // overwrite.
  if (_pose.node != &t || _pose.version != version) {
    // Looking along +z in the world is looking along -z in GL's view space.
    _pose.toWorld = Matrix4x4::TRS(t.Position(), t.Rotation(), {1, 1, -1});
    _pose.toCamera = _pose.toWorld.Inverse();
    _pose.node = &t;
    _pose.version = version;
  }
  return _pose;
}

Matrix4x4 Camera::WorldToCameraMatrix() const { return CurrentPose().toCamera; }

float Camera::HalfHeightOn(float depth, float aspect) const {
  // On a screen narrower than the kept aspect, the height grows so that the designed width still
  // fits. With a kept aspect of 2, an orthographic size of 5 and a screen aspect of 1, the
  // half-height becomes 10 and the half-width 10, which is 5 * 2. Wider screens, or a kept aspect
  // of 0, change nothing.
  const float grown = _keptFrameAspect > 0 && aspect > 0 && aspect < _keptFrameAspect ? _keptFrameAspect / aspect : 1;
  const float designed = _orthographic ? _orthographicSize : depth * std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
  return designed * grown;
}

// Both branches map the near plane to depth -1 and the far plane to 1. The perspective one copies
// -z into w, so the later divide by w shrinks distant things.
Matrix4x4 Camera::ProjectionFor(float aspect) const {
  Matrix4x4 p;
  const float n = _near, f = _far;
  if (_orthographic) {
    const float top = HalfHeightOn(0, aspect), right = top * aspect;
    p.At(0, 0) = 1 / right;
    p.At(1, 1) = 1 / top;
    p.At(2, 2) = -2 / (f - n);
    p.At(2, 3) = -(f + n) / (f - n);
  } else {
    const float cot = 1 / HalfHeightOn(1, aspect);
    p.At(0, 0) = cot / aspect;
    p.At(1, 1) = cot;
    p.At(2, 2) = (f + n) / (n - f);
    p.At(2, 3) = 2 * f * n / (n - f);
    p.At(3, 2) = -1;
    p.At(3, 3) = 0;
  }
  return p;
}

Matrix4x4 Camera::ProjectionMatrix() const { return ProjectionFor(Aspect()); }

// View space has x right, y up and the camera looking down -z; the viewport
// half-extents at distance d are (halfHeight * aspect, halfHeight).
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 view = WorldToCameraMatrix().MultiplyPoint(world);
  const float depth = -view.z;
  const float aspect = Aspect();
  float halfHeight = HalfHeightOn(depth, aspect);
  // Under perspective a point level with the camera has depth 0 and so no half-height; the tiny
  // value avoids dividing by zero. Points behind the camera have a negative depth and come out
  // mirrored in x and y, so check z before using them.
  if (halfHeight == 0) halfHeight = Mathf::Epsilon;
  return {view.x / (halfHeight * aspect) * 0.5f + 0.5f, view.y / halfHeight * 0.5f + 0.5f, depth};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float depth = viewport.z;
  const float aspect = Aspect();
  const float halfHeight = HalfHeightOn(depth, aspect);
  Vector3 view{(viewport.x - 0.5f) * 2 * halfHeight * aspect, (viewport.y - 0.5f) * 2 * halfHeight, -depth};
  return CurrentPose().toWorld.MultiplyPoint(view);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  Rect r = ScreenRect(_rect, CurrentScreen());
  return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  Rect r = ScreenRect(_rect, CurrentScreen());
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, _near});
  if (_orthographic) return {nearPoint, GetTransform().Forward()};
  // Perspective rays fan out from the camera's position through the near-plane point, so the near
  // distance must not be 0 or the direction would vanish.
  return {nearPoint, nearPoint - GetTransform().Position()};
}

PassSettings Camera::MakePass(Vector2Int screenSize) const {
  PassSettings pass;
  pass.viewport = PixelRectOn(screenSize);
  pass.viewProjection = ProjectionFor(AspectOn(screenSize)) * WorldToCameraMatrix();
  pass.clearColor = _clearFlags == CameraClearFlags::SolidColor;
  pass.clearColorValue = _background;
  // Depth is cleared for every flag except Nothing, so a camera that keeps the colour already
  // drawn can still draw over it.
  pass.clearDepth = _clearFlags != CameraClearFlags::Nothing;
  return pass;
}

}  // namespace engine
