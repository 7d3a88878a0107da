#pragma once
// UIBackpackObject: the picture of one bag or item on the board. Its object
// carries a UI rectangle and a UI image: Awake gives a plain object both.
// Initialize shows a shape:
// its sprite over CellSize units per body cell of its bounding box. The UI's
// pointer notifications on the piece come out as three signals that the
// board subscribes to.
#include "engine/core/component.h"
#include "engine/reactive/event_stream.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class RectTransform;
class TypeRegistry;
class UIImage;
}  // namespace engine

class BackpackObject;

class UIBackpackObject : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerMoveHandler,
                         public engine::IPointerUpHandler {
 public:
  engine::UIImage* Image = nullptr;  // looked up (or added) on Awake, lives with the piece
  // The object's node, made a RectTransform on Awake when it was a plain one.
  engine::RectTransform* UIRect = nullptr;
  engine::Signal OnPointerUpEvent;
  engine::Signal OnPointerDownEvent;
  engine::Signal OnPointerMoveEvent;

  virtual void Initialize(const BackpackObject& backpackObject);

  // A finger went down on the piece.
  void OnPointerDown(engine::PointerEventData& eventData) override;
  // A touching finger moved over the piece.
  void OnPointerMove(engine::PointerEventData& eventData) override;
  // The finger that pressed the piece lifted, wherever it is now.
  void OnPointerUp(engine::PointerEventData& eventData) override;

  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override;
};
