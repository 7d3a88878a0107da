#include "widgets/multifunctional_check_box.h"

#include "engine/content/type_registry.h"
#include "widgets/widget_sound.h"

void MultifunctionalCheckBox::OnPointerClick(engine::PointerEventData& eventData) {
  if (EnableSound) widgets::PlayClickSound(ClickedAudio);
  engine::Toggle::OnPointerClick(eventData);
}

void MultifunctionalCheckBox::Register(engine::TypeRegistry& types) {
  types.Component<MultifunctionalCheckBox>("MultifunctionalCheckBox")
      .Base<engine::Toggle>()
      .Field("EnableSound", &MultifunctionalCheckBox::EnableSound)
      .Field("ClickedAudio", &MultifunctionalCheckBox::ClickedAudio);
}
