/*
 * Plays a small round game by hanging handlers on four states of a state machine. Start subscribes
 * them, and from then on releases lead from Start to Playing to End and back, while Space switches
 * between Playing and Pause. The handlers share the play time, the dragged distance and the round
 * count.
 */
#include "app/demo_game.h"

#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/keyboard.h"

namespace app {

using GameSystem::GenericGameState;

void DemoGame::Start() {
  auto& machine = GetStateMachine();
  auto& start = machine.GetState(GenericGameState::Start);
  auto& playing = machine.GetState(GenericGameState::Playing);
  auto& pause = machine.GetState(GenericGameState::Pause);
  auto& end = machine.GetState(GenericGameState::End);

  // A tap (its release) starts the round, so the same finger lifting does not end it at once.
  start.OnReleased.Subscribe([this](const engine::Finger&) {
    // The totals are cleared here and not on entering Playing, because resuming from Pause enters
    // Playing too and would wipe them.
    _playTime = 0;
    _draggedPixels = 0;
    // _rounds grows only when a round ends, so the round now starting is one more.
    engine::Log::Info("demo: round {} started", _rounds + 1);
    Change(GenericGameState::Playing);
  });
  start.OnEnter.Subscribe([] { engine::Log::Info("demo: tap to start"); });

  playing.OnTick.Subscribe([this] {
    // Only ticks of Playing add up, so paused time is left out.
    _playTime += engine::Time::DeltaTime();
    if (engine::Input::GetKeyDown("Space")) Change(GenericGameState::Pause);
  });
  playing.OnDrag.Subscribe([this](const engine::Finger& f) {
    _draggedPixels += f.ScreenDelta().Magnitude();
    // Without a marker the drag still counts. At 100 pixels per unit a finger at (540, 960) puts
    // the marker at (5.4, 9.6).
    if (auto* marker = Marker.Get())
      marker->GetTransform().SetPosition(engine::Vector3(f.ScreenPosition / PixelsPerUnit));
  });
  playing.OnReleased.Subscribe([this](const engine::Finger&) { Change(GenericGameState::End); });

  pause.OnEnter.Subscribe([] { engine::Log::Info("demo: paused"); });
  pause.OnExit.Subscribe([] { engine::Log::Info("demo: resumed"); });
  pause.OnTick.Subscribe([this] {
    if (engine::Input::GetKeyDown("Space")) Change(GenericGameState::Playing);
  });

  end.OnEnter.Subscribe([this] {
    // Raised before logging, so this line shows the same number as the round's start.
    ++_rounds;
    engine::Log::Info("demo: round {} over: dragged {:.0f} px in {:.2f} s", _rounds, _draggedPixels, _playTime);
  });
  end.OnReleased.Subscribe([this](const engine::Finger&) { Change(GenericGameState::Start); });
}

void BuildDemoScene(engine::Scene& scene) {
  auto& marker = scene.CreateObject("Marker");
  auto& driver = scene.CreateObject("DemoGame").AddComponent<DemoGame>();
  driver.Marker = marker;
}

}  // namespace app
