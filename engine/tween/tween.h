#pragma once
// Tween and Sequence: what game code keeps of a running tween. A handle is a
// slot and a serial number, not a pointer: once its tween has finished or
// been killed the handle reads as inactive and every call on it does
// nothing, however long it is kept. A default handle refers to no tween.
//
// Settings chain and apply to a tween that has not started yet; delay,
// loops and completion callback are shared by tweens and sequences, ease and
// relative values belong to single tweens. A tween placed in a sequence is
// played by it: pause, play, rewind or kill the sequence, not the tween.
#include <cstdint>

#include "engine/tween/ease.h"
#include "engine/tween/tween_callback.h"
#include "engine/tween/tween_options.h"

namespace engine {

struct TweenRecord;

class TweenHandle {
 public:
  // Still running or paused: neither finished nor killed.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;

  void Pause();
  void Play();
  // Back to the start and playing again; the delay is waited out again.
  void Restart();
  // Back to the start values and paused; with includeDelay the delay is waited out again on Play.
  void Rewind(bool includeDelay = true);
  // Ends the tween. complete = false leaves every value where it is and runs
  // no callback; complete = true first jumps to the end values and then runs
  // the completion callback.
  void Kill(bool complete = false);

 protected:
  TweenHandle() = default;
  explicit TweenHandle(const TweenRecord& r);

  TweenRecord* Resolve() const;
  // The record for a control call; null when the tween has ended; throws
  // when the tween plays inside a sequence.
  TweenRecord* ResolveTopLevel(const char* operation) const;
  void SetLoopsOf(int loops, LoopType type);
  void SetDelayOf(float seconds);
  void OnCompleteOf(TweenCallback callback);

 private:
  std::uint32_t _slot = 0;
  std::uint64_t _serial = 0;
};

// The chaining setters, typed for each handle so chains keep their type.
template <class Self>
class TweenSettings : public TweenHandle {
 public:
  // loops: how many times to play (-1 endless); Yoyo plays every other loop backwards.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    SetLoopsOf(loops, type);
    return static_cast<Self&>(*this);
  }
  // Seconds of game time to wait before the first loop.
  Self& SetDelay(float seconds) {
    SetDelayOf(seconds);
    return static_cast<Self&>(*this);
  }
  // Runs once, on the main thread, after the end values are written.
  Self& OnComplete(TweenCallback callback) {
    OnCompleteOf(std::move(callback));
    return static_cast<Self&>(*this);
  }

 protected:
  using TweenHandle::TweenHandle;
};

class Tween final : public TweenSettings<Tween> {
 public:
  Tween() = default;

  // The default is Ease::OutQuad (punches: Ease::Linear).
  Tween& SetEase(Ease ease);
  // The end value counts from the start value: ends at start + end.
  Tween& SetRelative(bool relative = true);

 private:
  friend class Tweens;
  friend class Sequence;
  explicit Tween(const TweenRecord& r) : TweenSettings(r) {}
};

// Tweens on one timeline. A tween's own delay places it later on the
// timeline. Built before it first plays (in the frame it is made).
class Sequence final : public TweenSettings<Sequence> {
 public:
  Sequence() = default;

  // At the end of the timeline so far.
  Sequence& Append(const Tween& tween);
  // At the same time as the tween (or interval) added last.
  Sequence& Join(const Tween& tween);
  // At `at` seconds into the timeline.
  Sequence& Insert(float at, const Tween& tween);
  // A pause at the end of the timeline so far.
  Sequence& AppendInterval(float seconds);
  // A pause before everything on the timeline so far.
  Sequence& PrependInterval(float seconds);

 private:
  friend class Tweens;
  explicit Sequence(const TweenRecord& r) : TweenSettings(r) {}
  TweenRecord& Building(const char* operation) const;
  TweenRecord& Child(const Tween& tween, const char* operation) const;
};

}  // namespace engine
