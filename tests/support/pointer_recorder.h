#pragma once
// A component that notes every pointer event it gets as "<object>:<event>"
// (drags with their x movement: "<object>:drag 12"), for tests of which
// object a touch reaches and in what order its events come.
#include <string>
#include <vector>

#include "engine/ui/event_system.h"

namespace test_support {

class PointerRecorder : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  // What every recorder noted, in order; a test clears it when it starts.
  static std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
  }

  void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
  void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
  void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
  void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }
  void OnBeginDrag(engine::PointerEventData&) override { Note("begin"); }
  void OnDrag(engine::PointerEventData& d) override { Note("drag " + std::to_string(static_cast<int>(d.delta.x))); }
  void OnEndDrag(engine::PointerEventData&) override { Note("end"); }

 private:
  void Note(const std::string& what) { Events().push_back(GetGameObject().Name() + ":" + what); }
};

}  // namespace test_support
