#pragma once
// TweenRecord: the pooled state of one tween or sequence. Records live in
// the TweenManager's chunks and never move; callers only ever hold a Tween
// or Sequence handle (slot and serial), never a record.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_callback.h"
#include "engine/tween/tween_options.h"
#include "engine/tween/tween_value.h"

namespace engine {

// How a tweener turns eased progress into a value.
enum class TweenBlend : std::uint8_t { Lerp, Slerp, Punch };

// The property a tweener drives. `target` is the typed object (a Transform,
// a component); `userGet`/`userSet` are the caller's accessors for tweens
// made with Tweens::To, erased to one pointer type and cast back by the
// thunks that Tweens::To instantiates. Built-in accessors ignore them.
using TweenRawFn = void (*)();
using TweenReadFn = TweenValue (*)(void* target, TweenRawFn userGet);
// The value goes by value: four floats travel in registers.
using TweenWriteFn = void (*)(void* target, TweenRawFn userSet, TweenValue value);

struct alignas(64) TweenRecord {
  // The first two cache lines hold everything a frame of a running tween reads.
  bool killed = false;
  bool nested = false;  // plays inside a sequence, which drives it
  bool paused = false;
  bool started = false;  // start values captured
  bool isSequence = false;
  bool relative = false;
  bool complete = false;  // a nested tween at its end in this pass of its sequence
  TweenBlend blend = TweenBlend::Lerp;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  int loops = 1;       // -1: endless
  int loop = 0;        // loops finished so far
  float position = 0;  // seconds into the current loop (a nested tween: into its whole span)
  float duration = 0;  // one loop; a sequence: its timeline
  float rate = 0;      // a tweener: 1 / duration, progress per second inside a loop
  float delay = 0;
  float delayElapsed = 0;
  LifeToken* life = nullptr;  // retained; the object whose death ends the tween
  void* target = nullptr;
  TweenWriteFn write = nullptr;
  TweenValue from{};
  TweenValue to{};  // a punch: the punch vector
  TweenRawFn userSet = nullptr;
  TweenRecord* firstChild = nullptr;  // a sequence: its tweens in insertion order
  int vibrato = 0;
  float elasticity = 0;

  // Read once, when the tween starts.
  TweenReadFn read = nullptr;
  TweenRawFn userGet = nullptr;

  // Identity.
  std::uint64_t serial = 0;  // 0 while the record is free
  std::uint32_t slot = 0;
  const void* identity = nullptr;  // what KillTweensOf compares: a Transform or an Object

  // Sequence timeline.
  TweenRecord* parent = nullptr;
  TweenRecord* lastChild = nullptr;
  TweenRecord* next = nullptr;
  TweenRecord* previous = nullptr;
  float startInParent = 0;  // where a nested tween begins on its sequence's timeline
  float lastInsert = 0;     // a sequence: where Join places the next tween
  float timeline = 0;       // a sequence: the timeline position last applied

  TweenCallback onComplete;

  bool TargetAlive() const { return !life || life->alive; }
  bool Endless() const { return loops < 0; }
  // Seconds from start to end, delay excluded; only meaningful when finite.
  float Span() const { return duration * static_cast<float>(loops); }
};

}  // namespace engine
