/*
 * Takes screen points into a rectangle's plane and space, and world points back to the screen. The
 * tests build on each other: the containment test needs the local point, which needs the world
 * point where the line of sight meets the plane. A failure at the first step passes up as false,
 * with the output left unwritten.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/core/math/ray.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  // Overlays: world units are pixels and the view runs along +z.
  Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray({screenPoint.x, screenPoint.y, 0}, Vector3::Forward());
  const Vector3 normal = rect.Rotation() * Vector3::Forward();
  const float facing = Vector3::Dot(ray.direction, normal);
  if (std::fabs(facing) < 1e-6f) return false;
  // Ray and plane: the offset to the plane along its normal, divided by how fast the ray closes on
  // it. The sign is not checked, so an unrotated overlay node at z = -5 is met at distance -5.
  const float distance = Vector3::Dot(rect.Position() - ray.origin, normal) / facing;
  worldPoint = ray.GetPoint(distance);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  localPoint = rect.InverseTransformPoint(world).XY();
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  // The order matters: `local` is set only when the conversion succeeds.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.GetRect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
  return camera ? camera->WorldToScreenPoint(worldPoint).XY() : worldPoint.XY();
}

}  // namespace engine
