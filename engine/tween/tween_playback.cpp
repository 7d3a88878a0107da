#include "engine/tween/tween_playback.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/math/mathf.h"

namespace engine {

namespace {

// A punch swings the property away from where it started and lets it ring
// back to rest. With t the eased progress from 0 to 1:
//
//   value(t) = start + punch * (1 - t) * w(sin(2 * pi * vibrato * t))
//   w(s)     = s when s >= 0, elasticity * s when s < 0
//
// (1 - t) fades the swing out; vibrato counts the full swings (out along the
// punch, then back past the start); elasticity scales the swings back past
// the start against the swings out (0: never past the start; 1: the same
// sine under the same fade, so each swing back reaches a little less far
// than the swing out before it, and every swing less far than the last).
// At t = 1 both the fade and the sine are zero, and the end writes the start
// value itself rather than a sum that could round: a punch always comes to
// rest exactly where it started.
TweenValue Punch(const TweenRecord& r, float t) {
  if (t >= 1.0f) return r.from;
  float swing = std::sin(2.0f * Mathf::PI * static_cast<float>(r.vibrato) * t);
  if (swing < 0) swing *= r.elasticity;
  const float k = (1.0f - t) * swing;
  TweenValue out;
  for (int i = 0; i < 4; ++i) out.v[i] = r.from.v[i] + r.to.v[i] * k;
  return out;
}

TweenValue Blend(const TweenRecord& r, float e) {
  if (r.blend == TweenBlend::Punch) return Punch(r, e);
  if (r.blend == TweenBlend::Slerp) {
    // The ends are the stored rotations themselves, never a rounded mix.
    if (e == 0.0f) return r.from;
    if (e == 1.0f) return r.to;
    using Q = TweenValueTraits<Quaternion>;
    return Q::Pack(Quaternion::Slerp(Q::Unpack(r.from), Q::Unpack(r.to), e));
  }
  return TweenPlayback::Lerp(r.from, r.to, e);
}

void Startup(TweenRecord& r) {
  r.started = true;
  if (r.isSequence) return;
  r.from = r.read(r.target, r.userGet);
  if (!r.relative) return;
  if (r.blend == TweenBlend::Lerp) {
    for (int i = 0; i < 4; ++i) r.to.v[i] += r.from.v[i];
  } else if (r.blend == TweenBlend::Slerp) {
    using Q = TweenValueTraits<Quaternion>;
    r.to = Q::Pack((Q::Unpack(r.to) * Q::Unpack(r.from)).Normalized());
  }
}

bool Backward(const TweenRecord& r, int loop) { return r.loopType == LoopType::Yoyo && loop % 2 == 1; }

// A tweener's value `position` seconds into loop `loop`. `backward` settles
// what an instant (zero-duration) tween shows: its start when played
// backwards, its end otherwise.
void ApplyTweener(TweenRecord& r, int loop, float position, bool backward) {
  if (!r.started) Startup(r);
  float p = r.duration > 0 ? position / r.duration : (backward ? 0.0f : 1.0f);
  if (Backward(r, loop)) p = 1.0f - p;
  r.write(r.target, r.userSet, Blend(r, EvaluateEase(r.ease, p)));
}

// A tween inside a sequence, `local` seconds into its span (its own loops included).
void GotoNested(TweenRecord& c, float local, bool backward) {
  int loop = 0;
  float position = 0;
  if (c.duration > 0) {
    loop = std::min(static_cast<int>(local / c.duration), c.loops - 1);
    position = local - static_cast<float>(loop) * c.duration;
  } else if (!backward) {
    loop = c.loops - 1;
  }
  ApplyTweener(c, loop, position, backward);
  c.position = local;
  if (backward) {
    c.complete = false;
  } else if (local >= c.Span() && !c.complete) {
    c.complete = true;
    TweenPlayback::Invoke(c.onComplete);
  }
}

// Moves a sequence's timeline to `to`. Every nested tween whose span meets the
// stretch travelled is brought to its value at `to`: in order of start time
// going forwards, so a tween that follows another on the same property is
// applied after it and starts where it ended, and in reverse order going
// backwards, so a rewind undoes the tweens last to first and leaves each
// property at the value it had before.
void MoveSequence(TweenRecord& s, float to, bool backward) {
  const float from = s.timeline;
  s.timeline = to;
  if (!backward) {
    for (TweenRecord* c = s.firstChild; c && !s.killed; c = c->next) {
      const float start = c->startInParent, end = start + c->Span();
      if (start <= to && end >= from) GotoNested(*c, to >= end ? c->Span() : std::max(0.0f, to - start), false);
    }
  } else {
    for (TweenRecord* c = s.lastChild; c && !s.killed; c = c->previous) {
      const float start = c->startInParent, end = start + c->Span();
      if (start <= from && end >= to) GotoNested(*c, to >= end ? c->Span() : std::max(0.0f, to - start), true);
    }
  }
}

float TimelineAt(const TweenRecord& r, int loop, float position) {
  return Backward(r, loop) ? r.duration - position : position;
}

void ApplyAt(TweenRecord& r, int loop, float position) {
  if (r.isSequence) MoveSequence(r, TimelineAt(r, loop, position), Backward(r, loop));
  else ApplyTweener(r, loop, position, false);
}

// A frame longer than several loops skips the loops in between instead of
// playing each; a yoyo sequence skips them in pairs so it keeps its direction.
void SkipWholeLoops(TweenRecord& r) {
  if (r.position < 2.0f * r.duration) return;
  int whole = static_cast<int>(r.position / r.duration) - 1;
  if (!r.Endless()) whole = std::min(whole, r.loops - 1 - r.loop);
  if (r.isSequence && r.loopType == LoopType::Yoyo) whole -= whole % 2;
  if (whole <= 0) return;
  r.loop += whole;
  r.position -= static_cast<float>(whole) * r.duration;
}

}  // namespace

bool TweenPlayback::Advance(TweenRecord& r, float dt) {
  if (r.delayElapsed < r.delay) {
    r.delayElapsed += dt;
    if (r.delayElapsed < r.delay) return false;
    dt = r.delayElapsed - r.delay;
    r.delayElapsed = r.delay;
  }
  if (!r.started) Startup(r);
  if (r.duration <= 0) {
    // An instant tween sits at its end; with endless loops it stays there.
    ApplyAt(r, r.Endless() ? 0 : r.loops - 1, r.duration);
    return !r.Endless();
  }

  r.position += dt;
  SkipWholeLoops(r);
  bool finished = false;
  while (r.position >= r.duration) {
    if (!r.Endless() && r.loop >= r.loops - 1) {
      r.position = r.duration;
      finished = true;
      break;
    }
    if (r.isSequence) {
      // Finish this pass, then (restarting) rewind every nested tween for the next one.
      MoveSequence(r, TimelineAt(r, r.loop, r.duration), Backward(r, r.loop));
      if (r.loopType == LoopType::Restart && !r.killed) MoveSequence(r, 0, true);
      if (r.killed) return false;
    }
    r.position -= r.duration;
    ++r.loop;
    // Endless loops only need the parity of the count; keep it from overflowing.
    if (r.Endless() && r.loop >= 2) r.loop -= 2;
  }
  ApplyAt(r, r.loop, r.position);
  return finished;
}

void TweenPlayback::GotoStart(TweenRecord& r, bool includeDelay) {
  if (r.started) {
    if (r.isSequence) MoveSequence(r, 0, true);
    else ApplyTweener(r, 0, 0, true);
  }
  r.loop = 0;
  r.position = 0;
  if (includeDelay) r.delayElapsed = 0;
}

void TweenPlayback::GotoEnd(TweenRecord& r) {
  if (!r.started) Startup(r);
  r.delayElapsed = r.delay;
  const int last = r.Endless() ? 0 : r.loops - 1;
  r.loop = last;
  r.position = r.duration;
  ApplyAt(r, last, r.duration);
}

void TweenPlayback::Invoke(TweenCallback& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (...) {
    LogCaughtException("tween completion callback", std::current_exception());
  }
}

}  // namespace engine
