#pragma once
// TutorialSampleCanvas: a small tutorial that walks the player through three
// buttons and one screen area by moving the guard layer's hole each time the
// highlighted control is clicked, logging every step. The current step is
// simply the layer's target; nothing else is kept.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "widgets/guard_layer_image.h"

namespace engine {
class TypeRegistry;
}

namespace PellowUtil {

class TutorialSampleCanvas : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& types);

  engine::Handle<GuardLayerImage> tutorialLayerImage;
  engine::Handle<engine::Button> button1;
  engine::Handle<engine::Button> button2;
  engine::Handle<engine::Button> button3;  // clickable once the hole around area1 holds it
  engine::Handle<engine::GameObject> area1;

 protected:
  // Points the layer at button1 and wires the walk; listeners are never removed.
  void Start() override;
};

}  // namespace PellowUtil
