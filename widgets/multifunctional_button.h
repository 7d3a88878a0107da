#pragma once
// MultifunctionalButton: the app's button with feel. On top of the engine's
// button it can pulse endlessly to draw the eye, shrink while pressed, pop
// up from nothing, spin a loading indicator while it waits, play a click
// sound and set its caption. Everything is configured by scene fields; the
// motion runs in the tween library and the sound through the shared
// SoundEffectPlayer.
//
// Every scale is the node's scale at creation times a multiplier, except
// the pop-up, which always settles at unit scale.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/core/math/vector3.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"

namespace engine {
class Text;
class UIImage;
class TypeRegistry;
}  // namespace engine

class MultifunctionalButton : public engine::Button {
 public:
  MultifunctionalButton() = default;
  // A copy takes the settings, not the running tweens of the original.
  MultifunctionalButton(const MultifunctionalButton& other);

  // Hides the button at scale 0 and grows it back to unit scale after `delay` seconds.
  void PlayPopUpAnimation(float delay);
  void SetButtonEnabled(bool enabled) { SetInteractable(enabled); }
  // Does nothing without a LabelText.
  void SetText(const std::string& text);
  // Stops the pulse and puts back the scale the node had when the pulse started.
  void StopAnimation();
  // While loading the button is not interactable, the pulse stops and the indicator spins.
  // A button without a LoadingImage says so once, at the first call.
  void SetLoadingState(bool isLoading);

  // The tweens this button runs (inactive handles when there are none).
  const engine::Sequence& AutoScaleSequence() const { return _autoScaleAnimSeq; }
  const engine::Sequence& PopUpSequence() const { return _popupAnimTween; }
  const engine::Tween& LoadingSpin() const { return _loadingImageRotTween; }
  engine::Vector3 DefaultScale() const { return _defaultScaleCache; }

  static void Register(engine::TypeRegistry& types);

  engine::Handle<engine::Text> LabelText;
  bool EnableSound = false;
  engine::Handle<engine::AudioClip> ClickedAudio;
  bool EnableAutoScaleAnimation = false;
  float AutoScaleExpandedMultiplier = 1.05f;
  float AutoScaleExpandDuration = 0.3f;
  float AutoScaleShrinkedMultiplier = 0.9f;
  float AutoScaleShrinkDuration = 0.4f;
  float AutoScaleInterval = 0;
  bool EnablePressedAnimation = false;
  float PressedScaleMultiplier = 0.88f;
  float PressedAnimDuration = 0.2f;
  engine::Handle<engine::UIImage> LoadingImage;
  float LoadRotDuration = 1;
  // Written by SetLoadingState for other code to read.
  bool IsLoading = false;

 protected:
  void Awake() override;
  void Start() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 private:
  void ScaleTo(float multiplier);

  engine::Vector3 _defaultScaleCache{1, 1, 1};
  engine::Sequence _autoScaleAnimSeq;
  engine::Sequence _popupAnimTween;
  engine::Tween _loadingImageRotTween;
  bool _warnedNoLoadingImage = false;
};
