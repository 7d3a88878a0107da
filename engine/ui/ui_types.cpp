/*
 * Gathers the registration of the UI's types behind one call. RegisterUiTypes first brings in the
 * render types, then the pieces several components share, then the components themselves. The
 * sequence puts a type ahead of those built on it or pointing to it, and new entries should keep
 * to that.
 */
#include "engine/ui/ui_types.h"

#include "engine/content/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/hold_button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_image.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& types) {
  // The function's own address serves as the key, so a repeated call on the same registry returns
  // here without registering anything twice.
  if (!types.FirstRegistration(&RegisterUiTypes)) return;
  // Images name sprites, materials and textures.
  RegisterRenderTypes(types);
  RectTransform::Register(types);
  // The element type of the call lists inside UI events, so it goes ahead of the controls that own
  // such events.
  PersistentCall::Register(types);
  // Text and LayoutGroup both align by it.
  types.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                        {"UpperCenter", TextAnchor::UpperCenter},
                                        {"UpperRight", TextAnchor::UpperRight},
                                        {"MiddleLeft", TextAnchor::MiddleLeft},
                                        {"MiddleCenter", TextAnchor::MiddleCenter},
                                        {"MiddleRight", TextAnchor::MiddleRight},
                                        {"LowerLeft", TextAnchor::LowerLeft},
                                        {"LowerCenter", TextAnchor::LowerCenter},
                                        {"LowerRight", TextAnchor::LowerRight}});
  Canvas::Register(types);
  CanvasScaler::Register(types);
  CanvasGroup::Register(types);
  // UIImage and Text name Graphic as their base, so it precedes them.
  Graphic::Register(types);
  UIImage::Register(types);
  RawImage::Register(types);
  Text::Register(types);
  Selectable::Register(types);
  Button::Register(types);
  HoldButton::Register(types);
  // Toggle holds a handle to its group, so the group type comes first.
  ToggleGroup::Register(types);
  Toggle::Register(types);
  Slider::Register(types);
  LayoutGroup::Register(types);
  GridLayoutGroup::Register(types);
  Joystick::Register(types);
}

}  // namespace engine
