/*
 * Fetches a grid cell's rectangle and image on Awake, adding an image only when the object has
 * none, so one set in the scene is kept.
 */
#include "games/backpack/ui_place_check.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

void UIPlaceCheck::Awake() {
  UIRect = &GetGameObject().RequireNode<engine::RectTransform>();
  Image = GetComponent<engine::UIImage>();
  if (Image == nullptr) Image = &GetGameObject().AddComponent<engine::UIImage>();
}

void UIPlaceCheck::Register(engine::TypeRegistry& types) { types.Component<UIPlaceCheck>("UIPlaceCheck"); }
