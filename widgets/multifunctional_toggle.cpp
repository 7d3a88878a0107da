#include "widgets/multifunctional_toggle.h"

#include "engine/content/type_registry.h"
#include "widgets/widget_sound.h"

void MultifunctionalToggle::OnPointerClick(engine::PointerEventData& eventData) {
  if (EnableSound) {
    const bool turningOn = !IsOn();
    widgets::PlayClickSound(turningOn && !widgets::IsMissing(OnSoundClip) ? OnSoundClip : OffSoundClip);
  }
  engine::Toggle::OnPointerClick(eventData);
}

void MultifunctionalToggle::Register(engine::TypeRegistry& types) {
  types.Component<MultifunctionalToggle>("MultifunctionalToggle")
      .Base<engine::Toggle>()
      .Field("EnableSound", &MultifunctionalToggle::EnableSound)
      .Field("OnSoundClip", &MultifunctionalToggle::OnSoundClip)
      .Field("OffSoundClip", &MultifunctionalToggle::OffSoundClip);
}
