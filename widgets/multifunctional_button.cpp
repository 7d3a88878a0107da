/*
 * Adds motion, sound and a loading state to the engine's button. Awake stores the node's scale,
 * and the pulse built in Start and the press feedback both multiply that stored value rather than
 * the current one. The pulse, the pop-up and the loading spin each keep a handle, through which
 * later calls rewind or kill them; press tweens keep none and are found by their node. Pulse,
 * pop-up and press all write the same node's scale, so a change to one has to consider the others.
 */
#include "widgets/multifunctional_button.h"

#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "widgets/widget_sound.h"

using engine::Ease;
using engine::Tweens;

// The stored scale stays at 1, 1, 1 and the loading flag at false, even if the original is
// loading; the copy's own Awake reads its scale.
MultifunctionalButton::MultifunctionalButton(const MultifunctionalButton& other)
    : engine::Button(other),
      LabelText(other.LabelText),
      EnableSound(other.EnableSound),
      ClickedAudio(other.ClickedAudio),
      EnableAutoScaleAnimation(other.EnableAutoScaleAnimation),
      AutoScaleExpandedMultiplier(other.AutoScaleExpandedMultiplier),
      AutoScaleExpandDuration(other.AutoScaleExpandDuration),
      AutoScaleShrinkedMultiplier(other.AutoScaleShrinkedMultiplier),
      AutoScaleShrinkDuration(other.AutoScaleShrinkDuration),
      AutoScaleInterval(other.AutoScaleInterval),
      EnablePressedAnimation(other.EnablePressedAnimation),
      PressedScaleMultiplier(other.PressedScaleMultiplier),
      PressedAnimDuration(other.PressedAnimDuration),
      LoadingImage(other.LoadingImage),
      LoadRotDuration(other.LoadRotDuration) {}

void MultifunctionalButton::Awake() {
  // Read before any tween of this button exists, so the value is the scale the node was set up
  // with, not one from the middle of a pulse.
  _defaultScaleCache = GetTransform().LocalScale();
  engine::Button::Awake();
}

void MultifunctionalButton::Start() {
  engine::Button::Start();
  if (EnableSound) widgets::PreloadClickSound(ClickedAudio);
  if (!EnableAutoScaleAnimation) return;
  engine::Transform& node = GetTransform();
  // The jump to the low point comes first, so every loop starts from there.
  _autoScaleAnimSeq = Tweens::NewSequence();
  // At the default settings and a node scale of 1, a loop jumps to 0.9, grows to 1.05 in 0.3
  // seconds, shrinks back to 0.9 in 0.4 and then waits for the interval. It ends where the next
  // one begins, so the restart does not show.
  _autoScaleAnimSeq.Append(Tweens::Scale(node, _defaultScaleCache * AutoScaleShrinkedMultiplier, 0))
      .Append(Tweens::Scale(node, _defaultScaleCache * AutoScaleExpandedMultiplier, AutoScaleExpandDuration)
                  .SetEase(Ease::InOutQuad))
      .Append(Tweens::Scale(node, _defaultScaleCache * AutoScaleShrinkedMultiplier, AutoScaleShrinkDuration)
                  .SetEase(Ease::InOutQuad))
      .AppendInterval(AutoScaleInterval)
      .SetLoops(-1, engine::LoopType::Restart);
}

void MultifunctionalButton::PlayPopUpAnimation(float delay) {
  engine::Transform& node = GetTransform();
  // Set at once rather than by the tween, so the button is already hidden while the delay runs.
  node.SetLocalScale(engine::Vector3::Zero());
  // An earlier pop-up that is still running would write the same scale as the new one.
  _popupAnimTween.Kill(false);
  _popupAnimTween = Tweens::NewSequence();
  // OutBack shoots a little past the end value before it settles, which gives the pop.
  _popupAnimTween.Append(Tweens::Scale(node, engine::Vector3::One(), 0.2f).SetEase(Ease::OutBack).SetDelay(delay));
}

void MultifunctionalButton::SetText(const std::string& text) {
  if (engine::Text* label = LabelText.Get()) label->SetText(text);
}

void MultifunctionalButton::StopAnimation() { _autoScaleAnimSeq.Rewind(true); }

void MultifunctionalButton::SetLoadingState(bool isLoading) {
  IsLoading = isLoading;
  engine::UIImage* indicator = LoadingImage.Get();
  if (indicator) {
    indicator->GetGameObject().SetActive(isLoading);
  } else if (!_warnedNoLoadingImage) {
    engine::Log::Warning("'{}': MultifunctionalButton.SetLoadingState: no LoadingImage to show",
                         GetGameObject().Name());
    _warnedNoLoadingImage = true;
  }
  // Applies with or without an indicator, so a button lacking one still blocks input while
  // loading.
  SetInteractable(!isLoading);
  // Back to the angle the spin started from; the rewound spin is then let go,
  // so a button that loads again and again does not keep paused spins alive.
  _loadingImageRotTween.Rewind(true);
  _loadingImageRotTween.Kill(false);
  // Nothing past this point runs when loading ends, and the pulse is not started again: only Start
  // builds it.
  if (!isLoading) return;
  StopAnimation();
  if (!indicator) return;
  engine::Transform& spinner = indicator->GetTransform();
  // The angle is brought into 0 to 360 first, as fmod keeps the sign of its input: -90 becomes
  // 270, and the spin then ends at 270 - 360 = -90, exactly one turn lower.
  float z = std::fmod(spinner.LocalEulerAngles().z, 360.0f);
  if (z < 0) z += 360.0f;
  // A whole turn backwards from where it stands, not the shortest way (which would be no turn at all).
  _loadingImageRotTween =
      Tweens::RotateLocal(spinner, {0, 0, z - 360.0f}, LoadRotDuration, engine::RotateMode::FullTurn)
          .SetEase(Ease::Linear)
          .SetLoops(-1, engine::LoopType::Restart);
}

// Works from the stored scale, so quick repeated presses do not add up: a node at scale 2 goes to
// 1.76 when pressed at 0.88 and back to 2 on release. Tweens already on the node are killed first,
// as they would compete for its scale.
void MultifunctionalButton::ScaleTo(float multiplier) {
  engine::Transform& node = GetTransform();
  Tweens::KillTweensOf(node, false);
  Tweens::Scale(node, _defaultScaleCache * multiplier, PressedAnimDuration);
}

void MultifunctionalButton::OnPointerDown(engine::PointerEventData& eventData) {
  engine::Button::OnPointerDown(eventData);
  if (EnablePressedAnimation) ScaleTo(PressedScaleMultiplier);
}

void MultifunctionalButton::OnPointerUp(engine::PointerEventData& eventData) {
  engine::Button::OnPointerUp(eventData);
  if (EnablePressedAnimation) ScaleTo(1.0f);
}

void MultifunctionalButton::OnPointerClick(engine::PointerEventData& eventData) {
  // Started before the base handler, so the sound does not depend on what the click sets off.
  if (EnableSound) widgets::PlayClickSound(ClickedAudio);
  engine::Button::OnPointerClick(eventData);
}

// IsLoading is left out, being run-time state rather than a setting.
void MultifunctionalButton::Register(engine::TypeRegistry& types) {
  using B = MultifunctionalButton;
  types.Component<B>("MultifunctionalButton")
      .Base<engine::Button>()
      .Field("LabelText", &B::LabelText)
      .Field("EnableSound", &B::EnableSound)
      .Field("ClickedAudio", &B::ClickedAudio)
      .Field("EnableAutoScaleAnimation", &B::EnableAutoScaleAnimation)
      .Field("AutoScaleExpandedMultiplier", &B::AutoScaleExpandedMultiplier)
      .Field("AutoScaleExpandDuration", &B::AutoScaleExpandDuration)
      .Field("AutoScaleShrinkedMultiplier", &B::AutoScaleShrinkedMultiplier)
      .Field("AutoScaleShrinkDuration", &B::AutoScaleShrinkDuration)
      .Field("AutoScaleInterval", &B::AutoScaleInterval)
      .Field("EnablePressedAnimation", &B::EnablePressedAnimation)
      .Field("PressedScaleMultiplier", &B::PressedScaleMultiplier)
      .Field("PressedAnimDuration", &B::PressedAnimDuration)
      .Field("LoadingImage", &B::LoadingImage)
      .Field("LoadRotDuration", &B::LoadRotDuration);
}
