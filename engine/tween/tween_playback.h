#pragma once
// TweenPlayback: where a tween or sequence is in time and what that writes
// to its targets. Pure record logic, no pool: the TweenManager decides which
// records play; this file decides what playing means.
//
// Start values are captured when a tween first plays (after its delay; inside
// a sequence, when the sequence's timeline first reaches it), so a tween that
// follows another on the same property starts where the first one ended.
#include "engine/tween/tween_record.h"

namespace engine {

class TweenPlayback {
 public:
  // Moves a top-level tween on by `dt` seconds of game time, its delay first.
  // True when this call brought it to its end (the end values are written;
  // the caller completes it). Never true for endless loops.
  static bool Advance(TweenRecord& r, float dt);
  // Back to the start values (when it has started) and to time 0.
  static void GotoStart(TweenRecord& r, bool includeDelay);
  // To the values of its end: after the last loop, or the end of a forward
  // pass for endless loops. Starts the tween first when it has not.
  static void GotoEnd(TweenRecord& r);
  // False once the target of the tween, or of any tween in the sequence, is destroyed.
  static bool TargetsAlive(const TweenRecord& r);
  // Runs a completion callback; an exception goes to the error log.
  static void Invoke(TweenCallback& callback);
};

}  // namespace engine
