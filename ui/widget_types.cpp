/*
 * Registers five widget component types with a type registry, asking FirstRegistration with its
 * own address first, so that a repeated call on the same registry returns early instead of
 * registering them again.
 */
#include "ui/widget_types.h"

#include "engine/content/type_registry.h"
#include "ui/guard_layer_image.h"
#include "ui/multifunctional_button.h"
#include "ui/multifunctional_check_box.h"
#include "ui/multifunctional_toggle.h"
#include "ui/tutorial_sample_canvas.h"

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
