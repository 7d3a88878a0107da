#pragma once
// The pointer events a component can take: implement the interface and the
// event system calls it on the component when the event reaches its object
// (a UI graphic's object or a 2D collider's, or the nearest parent of it
// that has a handler). Only enabled components on active objects are called.
#include "engine/ui/pointer_event_data.h"

namespace engine {

#define ENGINE_POINTER_HANDLER(Interface, Method)         \
  class Interface {                                       \
   public:                                                \
    virtual void Method(PointerEventData& eventData) = 0; \
                                                          \
   protected:                                             \
    ~Interface() = default;                               \
  };

// A finger went down on the object.
ENGINE_POINTER_HANDLER(IPointerDownHandler, OnPointerDown)
// The finger that pressed the object lifted, wherever it is now.
ENGINE_POINTER_HANDLER(IPointerUpHandler, OnPointerUp)
// A finger went down and up on the same object, without dragging in between.
ENGINE_POINTER_HANDLER(IPointerClickHandler, OnPointerClick)
// A touching finger came over the object (at the press, or moving onto it).
ENGINE_POINTER_HANDLER(IPointerEnterHandler, OnPointerEnter)
// The finger left the object, or lifted.
ENGINE_POINTER_HANDLER(IPointerExitHandler, OnPointerExit)
// A touching finger moved while over the object.
ENGINE_POINTER_HANDLER(IPointerMoveHandler, OnPointerMove)
// The finger that pressed the object moved past the drag threshold.
ENGINE_POINTER_HANDLER(IBeginDragHandler, OnBeginDrag)
// Every move of a finger dragging the object.
ENGINE_POINTER_HANDLER(IDragHandler, OnDrag)
// The dragging finger lifted.
ENGINE_POINTER_HANDLER(IEndDragHandler, OnEndDrag)

#undef ENGINE_POINTER_HANDLER

}  // namespace engine
