#pragma once
// A small scene built in code that shows the framework at work without any
// rendering: tap to start, then touch and drag the marker about; lifting the
// finger ends the round; Space pauses and resumes; a tap on the end screen
// goes back to the start.
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "framework/game_manager.h"
#include "framework/generic_game_state.h"

namespace app {

class DemoGame : public GameSystem::GameManager<GameSystem::GenericGameState> {
 public:
  engine::Handle<engine::GameObject> Marker;  // follows the finger while playing
  float PixelsPerUnit = 100;

  float PlayTime() const { return _playTime; }
  float DraggedPixels() const { return _draggedPixels; }
  int Rounds() const { return _rounds; }

 protected:
  void Start() override;

 private:
  void Change(GameSystem::GenericGameState state) { GetStateMachine().ChangeState(state); }

  float _playTime = 0;
  float _draggedPixels = 0;
  int _rounds = 0;
};

// Builds the demo scene: the driver and its marker.
void BuildDemoScene(engine::Scene& scene);

}  // namespace app
