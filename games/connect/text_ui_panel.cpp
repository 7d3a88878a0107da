#include "games/connect/text_ui_panel.h"

#include <stdexcept>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace {

constexpr float kRise = 10.0f;
constexpr float kLifetime = 0.5f;

}  // namespace

void TextUIPanel::Awake() {
  _rectTransform = GetGameObject().GetNode<engine::RectTransform>();
  if (!_rectTransform)
    throw std::logic_error("TextUIPanel on '" + GetGameObject().Name() + "' needs a RectTransform node");
}

void TextUIPanel::Start() {
  _pool = std::make_unique<TextUIObjectPool>(_textTemplate, *_rectTransform);
  // Points are written in digits; the sign in case they ever show one.
  _warming.reserve(kWorkingSize);
  for (int i = 0; i < kWorkingSize; ++i) {
    engine::Text* text = _pool->Rent();
    _shownColor = text->GetColor();
    text->SetText("+0123456789");
    text->SetColor(engine::Color::Clear());
    _warming.emplace_back(text);
  }
  _warmFrames = 1;
}

void TextUIPanel::Update() {
  if (_warming.empty()) return;
  // The first frame's canvas update lays them out; they go back before the second one draws.
  if (_warmFrames-- > 0) return;
  // Back in reverse, so the pool hands them out in the order they stand under the panel.
  for (auto it = _warming.rbegin(); it != _warming.rend(); ++it) {
    const engine::Handle<engine::Text>& text = *it;
    if (!text) continue;
    _pool->Return(text.Get());
    text->SetColor(_shownColor);
  }
  _warming.clear();
}

void TextUIPanel::GenerateParticle(engine::Vector3 position, const std::string& text) {
  engine::Text* instance = _pool->Rent();
  instance->SetText(text);
  instance->GetTransform().SetLocalPosition(position);
  engine::Handle<engine::Text> rented(instance);
  engine::Tweens::NewSequence()
      .Append(engine::Tweens::MoveLocalY(instance->GetTransform(), kRise, kLifetime).SetRelative())
      .Join(engine::UiTweens::Color(*instance, engine::Color::Clear(), kLifetime).SetEase(engine::Ease::InQuint))
      .OnComplete([this, rented] {
        if (!rented) return;
        _pool->Return(rented.Get());
        rented->SetColor(engine::Color::White());
      });
}

void TextUIPanel::Register(engine::TypeRegistry& types) {
  types.Component<TextUIPanel>("TextUIPanel").Field("_textTemplate", &TextUIPanel::_textTemplate).Required();
}
