#pragma once
// A state of a game: nothing but the streams that the state machine emits
// while this state is current (or when it is entered or left). Game code
// subscribes to them once; a state never emits by itself.
#include "engine/input/finger.h"
#include "engine/reactive/event_stream.h"

namespace GameSystem {

struct State {
  engine::Signal OnEnter;
  engine::Signal OnPhysicsTick;
  engine::Signal OnTick;
  engine::Signal OnLateTick;
  engine::Signal OnExit;
  engine::Stream<engine::Finger> OnReleased;
  engine::Stream<engine::Finger> OnDrag;
  engine::Stream<engine::Finger> OnFlicked;
  engine::Stream<engine::Finger> OnPressed;
};

}  // namespace GameSystem
