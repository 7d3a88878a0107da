#pragma once
// The animated "Now Loading" text of a loading screen: no dot, one, two,
// three, then none again, each shown for dotIncrementTime seconds of game
// time, until the screen's object is destroyed.
#include <string>

#include "engine/core/component.h"
#include "engine/task/task.h"

namespace GameSystem {

class LoadScreen : public engine::Component {
 public:
  // The text shown; a UI text reads it from here.
  std::string loadingText;
  // Seconds between two steps of the animation; set in the scene.
  float dotIncrementTime = 0;

 protected:
  void Start() override;

 private:
  engine::Task<void> DotRoutine();

  int _dotCount = 0;  // dots of the next step, 0 to 3
};

}  // namespace GameSystem
