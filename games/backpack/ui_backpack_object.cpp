/*
 * Gives a piece its rectangle and image, fits them to a shape and passes pointer notifications on
 * as signals without their event data.
 */
#include "games/backpack/ui_backpack_object.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "games/backpack/backpack_constants.h"
#include "games/backpack/backpack_object.h"

void UIBackpackObject::Awake() {
  UIRect = &GetGameObject().RequireNode<engine::RectTransform>();
  Image = GetComponent<engine::UIImage>();
  if (Image == nullptr) Image = &GetGameObject().AddComponent<engine::UIImage>();
}

// Needs Awake to have run: Image and UIRect are null before it.
void UIBackpackObject::Initialize(const BackpackObject& backpackObject) {
  Image->SetSprite(backpackObject.Sprite);
  // Measured from the Body cells, not Width x Height: a 10 x 10 map whose Bodies fill a 3 x 2
  // block gives 3 * CellSize by 2 * CellSize.
  const engine::Vector2Int size = backpackObject.GetSize();
  UIRect->SetSizeDelta({static_cast<float>(BackpackConstants::CellSize * size.x),
                        static_cast<float>(size.y * BackpackConstants::CellSize)});
}

void UIBackpackObject::OnPointerDown(engine::PointerEventData&) { OnPointerDownEvent.Emit(); }
void UIBackpackObject::OnPointerMove(engine::PointerEventData&) { OnPointerMoveEvent.Emit(); }
void UIBackpackObject::OnPointerUp(engine::PointerEventData&) { OnPointerUpEvent.Emit(); }

void UIBackpackObject::Register(engine::TypeRegistry& types) { types.Component<UIBackpackObject>("UIBackpackObject"); }
