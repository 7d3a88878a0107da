#pragma once
// A camera (component): orthographic or perspective projection from its
// node, the part of the screen it draws to, how it clears, which layers it
// sees, and conversions between world, viewport and screen points.
//
// The camera looks along its node's forward (+z); screen points are pixels
// with the origin at the lower-left; a screen or viewport point's z is the
// distance from the camera along its forward.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/ray.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2_int.h"
#include "engine/core/math/vector3.h"
#include "engine/render/draw_list.h"

namespace engine {

class TypeRegistry;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  Camera() = default;
  Camera(const Camera&) = default;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* Main();

  bool Orthographic() const { return _orthographic; }
  void SetOrthographic(bool on) { _orthographic = on; }
  // Half the view's height in world units (orthographic).
  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  // Vertical field of view in degrees (perspective).
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  // Width over height of the designed frame the view keeps whole, 0 for
  // none: on a screen narrower than it the view grows in height (a larger
  // orthographic size, a wider vertical angle) so the frame's full width
  // stays in view; on wider screens the designed height holds and more
  // shows at the sides. The size and angle above stay the designed ones.
  float KeptFrameAspect() const { return _keptFrameAspect; }
  void SetKeptFrameAspect(float aspect) { _keptFrameAspect = aspect; }
  // Half the view's height in world units at `depth` in front of the camera, the kept frame applied.
  float ViewHalfHeightAt(float depth) const { return HalfHeightOn(depth, Aspect()); }
  float NearClipPlane() const { return _near; }
  void SetNearClipPlane(float d) { _near = d; }
  float FarClipPlane() const { return _far; }
  void SetFarClipPlane(float d) { _far = d; }

  Color BackgroundColor() const { return _background; }
  void SetBackgroundColor(Color c) { _background = c; }
  CameraClearFlags ClearFlags() const { return _clearFlags; }
  void SetClearFlags(CameraClearFlags f) { _clearFlags = f; }
  // Cameras draw in rising depth order.
  float Depth() const { return _depth; }
  void SetDepth(float d) { _depth = d; }
  // Bit n set: objects on layer n are drawn.
  std::uint32_t CullingMask() const { return _cullingMask; }
  void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (_cullingMask >> layer) & 1u; }

  // The part of the screen drawn to, from (0, 0) to (1, 1).
  Rect ViewportRect() const { return _rect; }
  void SetViewportRect(Rect r) { _rect = r; }
  // The same in pixels of the current screen.
  PixelRect PixelRectangle() const;
  float Aspect() const;

  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;
  Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(Vector2 screen) const;

  // Fills in a draw pass for this camera on a screen of the given size.
  PassSettings MakePass(Vector2Int screenSize) const;

  // Makes the type and its fields known to scene files (render_types.cpp).
  static void Register(TypeRegistry& types);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  PixelRect PixelRectOn(Vector2Int screenSize) const;
  float AspectOn(Vector2Int screen) const;
  Matrix4x4 ProjectionFor(float aspect) const;
  float HalfHeightOn(float depth, float aspect) const;
  // The camera's place as matrices, from camera space to the world and back,
  // made again only when its node's world version moves: every touch asks
  // for rays and points through them.
  struct Pose {
    const Transform* node = nullptr;
    std::uint32_t version = 0;
    Matrix4x4 toWorld, toCamera;
  };
  const Pose& CurrentPose() const;

  mutable Pose _pose;
  bool _orthographic = false;
  float _orthographicSize = 5;
  float _fieldOfView = 60;
  float _keptFrameAspect = 0;
  float _near = 0.3f;
  float _far = 1000;
  Color _background{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
  float _depth = 0;
  std::uint32_t _cullingMask = 0xffffffffu;
  Rect _rect{0, 0, 1, 1};
};

}  // namespace engine
