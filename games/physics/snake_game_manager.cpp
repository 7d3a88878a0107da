#include "games/physics/snake_game_manager.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/keyboard.h"
#include "engine/physics3d/collider.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/joystick.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/text.h"
#include "games/physics/snake_controller.h"

namespace {

using State = GameSystem::GenericGameState;

// Eating goes by name and the total by tag, so a fruit needs both. The name only has to contain
// this text: "Strawberry (3)" matches.
constexpr const char* kFruitName = "Strawberry";
constexpr const char* kFruitTag = "Obstacle";
// The head falling below this height has left the level.
constexpr float kFallHeight = -2.0f;
constexpr float kRetrySeconds = 2.0f;
// A stick direction shorter than this (squared) is at rest.
constexpr float kStickAtRest = 1e-10f;
constexpr engine::Vector3 kEatPunch{0.4f, 0.4f, 0.4f};
constexpr float kEatPunchSeconds = 0.2f;

}  // namespace

void SnakeGameManager::Start() {
  GameSystem::State& start = GetStateMachine().GetState(State::Start);
  GameSystem::State& end = GetStateMachine().GetState(State::End);

  _head->TriggerEnter()
      .Where([](engine::Collider* const& other) {
        return other->GetGameObject().Name().find(kFruitName) != std::string::npos;
      })
      .Subscribe([this](engine::Collider* const& other) { EatFood(other); });
  start.OnTick.Where([this] { return _joystick->Direction().SqrMagnitude() >= kStickAtRest; }).Subscribe([this] {
    _controller->RotateHead(_joystick->Direction());
  });
  start.OnTick.Where([] { return engine::Input::GetKey("Space"); }).Subscribe([this] { _controller->UpHead(); });
  start.OnTick.Where([this] { return _pressed; }).Subscribe([this] { _controller->UpHead(); });
  start.OnTick.Where([] { return engine::Input::GetKey("J"); }).Subscribe([this] { _controller->MoveForward(); });
  start.OnTick.Where([this] { return _cnt == _fruitCnt || _head->GetTransform().Position().y < kFallHeight; })
      .Subscribe([this] { GetStateMachine().ChangeState(State::End); });
  end.OnEnter.Subscribe([this] { ShowEnd(); });
  end.OnEnter.Delay(kRetrySeconds).Subscribe([this] { RetryScene(); });

  std::vector<engine::GameObject*> fruit;
  GetGameObject().GetScene().FindGameObjectsWithTag(kFruitTag, fruit);
  _fruitCnt = static_cast<int>(fruit.size());
  if (engine::GameObject* templ = _eat.Get())
    for (int i = 0; i < _fruitCnt; ++i) _eatBursts.emplace_back(engine::Instantiate(*templ, nullptr));
  engine::TweenManager::Current();  // the eat punch's, made now
  _text->SetText(fmt::format("0/{0}", _fruitCnt));
}

void SnakeGameManager::EatFood(engine::Collider* collider) {
  engine::Transform& head = _head->GetTransform();
  // A punch still running would hand its swollen scale to the next one as
  // its rest: finish it first, so every punch swings about the head's own size.
  _eatPunch.Kill(true);
  _eatPunch = engine::Tweens::PunchScale(head, kEatPunch, kEatPunchSeconds, 1, 1.0f);
  engine::GameObject* effect =
      _cnt < static_cast<int>(_eatBursts.size()) ? _eatBursts[static_cast<std::size_t>(_cnt)].Get() : nullptr;
  // A strawberry that was not counted (no tag) has no burst made for it.
  if (!effect && _eat) effect = &engine::Instantiate(*_eat.Get(), nullptr);
  if (effect) {
    // Placed before it wakes, so that the burst starts at the head.
    effect->GetTransform().SetPosition(head.Position());
    effect->GetTransform().SetRotation(engine::Quaternion::Identity());
    effect->SetActive(true);
  }
  engine::Destroy(collider->GetGameObject());
  ++_cnt;
  ShowCount();
  engine::Log::Info("snake ate '{}': {}/{}", collider->GetGameObject().Name(), _cnt, _fruitCnt);
}

void SnakeGameManager::ShowEnd() {
  // Both at once (the last strawberry eaten on the way down) counts as the win.
  const bool allEaten = _cnt == _fruitCnt;
  if (engine::GameObject* message = (allEaten ? _allEatenMessage : _fellOffMessage).Get()) message->SetActive(true);
  engine::Log::Info("snake level over: {}", allEaten ? "every strawberry eaten" : "fell off");
}

void SnakeGameManager::ShowCount() { _text->SetText(fmt::format("{0}/{1}", _cnt, _fruitCnt)); }

void SnakeGameManager::Register(engine::TypeRegistry& types) {
  types.Component<SnakeGameManager>("SnakeGameManager")
      .Field("_joystick", &SnakeGameManager::_joystick)
      .Field("_head", &SnakeGameManager::_head)
      .Field("_text", &SnakeGameManager::_text)
      .Field("_eat", &SnakeGameManager::_eat)
      .Field("_controller", &SnakeGameManager::_controller)
      .Field("_allEatenMessage", &SnakeGameManager::_allEatenMessage)
      .Field("_fellOffMessage", &SnakeGameManager::_fellOffMessage)
      .Field("_cnt", &SnakeGameManager::_cnt)
      .Field("_fruitCnt", &SnakeGameManager::_fruitCnt)
      .Field("_pressed", &SnakeGameManager::_pressed);
  engine::CallableMethods::Register("SetPressed", &SnakeGameManager::SetPressed);
}
