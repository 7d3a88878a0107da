#include "widgets/widget_types.h"

#include "engine/content/type_registry.h"
#include "widgets/guard_layer_image.h"
#include "widgets/multifunctional_button.h"
#include "widgets/multifunctional_check_box.h"
#include "widgets/multifunctional_toggle.h"
#include "widgets/tutorial_sample_canvas.h"

namespace widgets {

void RegisterWidgetTypes(engine::TypeRegistry& types) {
  if (!types.FirstRegistration(&RegisterWidgetTypes)) return;
  MultifunctionalButton::Register(types);
  MultifunctionalCheckBox::Register(types);
  MultifunctionalToggle::Register(types);
  PellowUtil::GuardLayerImage::Register(types);
  PellowUtil::TutorialSampleCanvas::Register(types);
}

}  // namespace widgets
