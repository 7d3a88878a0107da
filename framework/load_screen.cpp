#include "framework/load_screen.h"

#include "engine/task/routine.h"

namespace GameSystem {

namespace {
constexpr const char* kLoadingText = "Now Loading";
}

void LoadScreen::Start() {
  loadingText = kLoadingText;
  _dotCount = 0;
  engine::StartRoutine(*this, DotRoutine());
}

// A routine of this component: it ends when the component is destroyed, so `this` stays valid in it.
engine::Task<void> LoadScreen::DotRoutine() {
  for (;;) {
    loadingText = kLoadingText;
    for (int i = 0; i < _dotCount; ++i) loadingText += ".";
    if (++_dotCount == 4) _dotCount = 0;
    co_await engine::WaitSeconds(dotIncrementTime);
  }
}

}  // namespace GameSystem
