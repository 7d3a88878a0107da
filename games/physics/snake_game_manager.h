#pragma once
// SnakeGameManager: the scene driver of the rope snake level. The whole level
// is played in Start: the stick steers, Space or the climb button lifts the
// head, J slithers, the head's trigger eats strawberries. The level ends (End)
// when as many things were eaten as were tagged "Obstacle" when it began, or
// when the head drops below -2, and shows which of the two happened (an
// inactive message object of the scene turned on); two seconds later it loads
// again. Everything is wired once, in Start; the order of the tick
// subscriptions is the order in which a frame's pushes happen.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"
#include "framework/game_manager.h"
#include "framework/generic_game_state.h"

namespace engine {
class Collider;
class Joystick;
class Text;
class TypeRegistry;
}  // namespace engine

class SnakeController;

class SnakeGameManager : public GameSystem::GameManager<GameSystem::GenericGameState> {
 public:
  // The climb button: true while it is held.
  void SetPressed(bool pressed) { _pressed = pressed; }

  // What the level shows, for its checks and for tests.
  int EatenCount() const { return _cnt; }
  int FruitCount() const { return _fruitCnt; }
  bool IsPressed() const { return _pressed; }

  static void Register(engine::TypeRegistry& types);

 protected:
  void Start() override;

 private:
  void EatFood(engine::Collider* collider);
  void ShowCount();
  void ShowEnd();

  // Set in the scene.
  engine::Handle<engine::Joystick> _joystick;
  engine::Handle<engine::Collider> _head;
  engine::Handle<engine::Text> _text;
  engine::Handle<engine::GameObject> _eat;  // an inactive template, copied where a fruit is eaten
  engine::Handle<SnakeController> _controller;
  // Inactive until the level ends this way; either may be left out.
  engine::Handle<engine::GameObject> _allEatenMessage;
  engine::Handle<engine::GameObject> _fellOffMessage;

  // The level's own.
  int _cnt = 0;
  int _fruitCnt = 0;
  bool _pressed = false;
  engine::Tween _eatPunch;  // the head's punch of the last meal
  // A burst per strawberry, copied from `_eat` when the level loads and
  // still inactive: eating one shows its burst rather than copying the template then.
  std::vector<engine::Handle<engine::GameObject>> _eatBursts;
};
