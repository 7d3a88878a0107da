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
  // Most frames of most tweens: a running tween past its delay that stays
  // inside its current loop. Inline, for the tween loop; false (and nothing
  // done) for everything else, which Advance handles.
  static bool StepInsideLoop(TweenRecord& r, float dt) {
    if (!r.started || r.isSequence || r.blend != TweenBlend::Lerp || r.delayElapsed < r.delay) return false;
    const float position = r.position + dt;
    if (!(position < r.duration)) return false;
    r.position = position;
    float p = position * r.rate;
    if (r.loopType == LoopType::Yoyo && (r.loop & 1)) p = 1.0f - p;
    r.write(r.target, r.userSet, Lerp(r.from, r.to, EvaluateEase(r.ease, p)));
    return true;
  }
  // Exactly `from` at 0 and exactly `to` at 1.
  static TweenValue Lerp(const TweenValue& from, const TweenValue& to, float e) {
    TweenValue out;
    const float k = 1.0f - e;
    for (int i = 0; i < 4; ++i) out.v[i] = k * from.v[i] + e * to.v[i];
    return out;
  }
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
  static bool TargetsAlive(const TweenRecord& r) {
    if (!r.TargetAlive()) return false;
    if (!r.isSequence) return true;
    for (const TweenRecord* c = r.firstChild; c; c = c->next)
      if (!c->TargetAlive()) return false;
    return true;
  }
  // Runs a completion callback; an exception goes to the error log.
  static void Invoke(TweenCallback& callback);
};

}  // namespace engine
