#pragma once
// TweenManager: the engine subsystem that owns every tween record and plays
// the running ones with game time, after the frame's Updates. It is added to
// the current app the first time a tween is made.
//
// Records are pooled in fixed chunks that never move, so a frame of tweens,
// and a new tween once the pool has grown to the largest number alive at
// once, allocate nothing. A killed or finished record goes back to the pool
// at the end of the tween phase; until then nothing reuses it, so the loop
// and callbacks that run inside it never see a record change identity.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/subsystem.h"
#include "engine/tween/tween_record.h"

namespace engine {

class Context;

class TweenManager final : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Tweens;

  explicit TweenManager(const FrameClock& clock);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current app's manager, added to the app on first use (Context::Get). A
  // scene that tweens during play asks for it when it loads, so that the manager
  // and its first records are made then rather than on the frame of the first tween.
  static TweenManager& Current();
  static std::unique_ptr<TweenManager> Create(Context& app);
  // The current app's manager; null when there is no app or it never made a tween.
  static TweenManager* Find();

  // Plays every running tween by the frame's time, in the order they were
  // made. Tweens made by callbacks during this phase first play next frame.
  void AfterUpdate() override;

  // Tweens and sequences not yet finished or killed (those inside sequences not counted).
  std::size_t ActiveCount() const;
  // Records in the pool, in use or free.
  std::size_t Capacity() const { return _chunks.size() * kChunkSize; }

  // A fresh record, running from the next tween phase on.
  TweenRecord& Acquire();
  // The record of a handle; null once it finished or was killed.
  TweenRecord* Resolve(std::uint32_t slot, std::uint64_t serial);

  // Ends a tween; with `complete`, first jumps to its end values and then
  // runs its completion callback. A tween whose target is gone ends quietly.
  void Kill(TweenRecord& r, bool complete);
  // Back to the start values (the delay too when asked) and paused.
  void Rewind(TweenRecord& r, bool includeDelay);
  // Kills every top-level tween made on `identity` (a Transform or an Object); returns how many.
  int KillTweensOf(const void* identity, bool complete);

  // Sequence building, allowed only before the sequence first plays.
  void Insert(TweenRecord& sequence, TweenRecord& child, float at);
  void AppendInterval(TweenRecord& sequence, float seconds);
  void PrependInterval(TweenRecord& sequence, float seconds);

 private:
  static constexpr std::size_t kChunkSize = 256;

  void Grow();
  void MarkKilled(TweenRecord& r);
  void Release(TweenRecord& r);
  void Compact();

  const FrameClock& _clock;
  std::vector<std::unique_ptr<TweenRecord[]>> _chunks;
  std::vector<TweenRecord*> _free;
  // Top-level records in creation order; also, until the next compaction,
  // killed ones and ones since moved into a sequence.
  std::vector<TweenRecord*> _active;
  bool _needsCompaction = false;  // something in _active was killed or moved into a sequence
};

}  // namespace engine
