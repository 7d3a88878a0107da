#pragma once
// What a virtual camera asks of the real camera's projection: the
// orthographic size (half the view's height in world units), the vertical
// field of view in degrees, and the clip planes. The camera keeps its own
// choice of orthographic or perspective.
namespace engine {

struct LensSettings {
  float OrthographicSize = 5;
  float FieldOfView = 60;
  float NearClipPlane = 0.3f;
  float FarClipPlane = 1000;
  bool operator==(const LensSettings&) const = default;
};

}  // namespace engine
