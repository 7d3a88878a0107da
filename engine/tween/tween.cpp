/*
 * Controls tweens through small handles that hold a slot and a serial instead of a pointer. Each
 * call asks the manager for the record again, then edits it directly or passes it to the manager
 * for rewinding, killing and inserting. Control and setter calls quietly skip a record that no
 * longer resolves, while sequence building throws.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/tween/tween_manager.h"

namespace engine {

TweenHandle::TweenHandle(const TweenRecord& r) : _slot(r.slot), _serial(r.serial) {}

TweenRecord* TweenHandle::Resolve() const {
  TweenManager* manager = TweenManager::Find();
  return manager ? manager->Resolve(_slot, _serial) : nullptr;
}

// Null passes through without an error, so controlling an ended tween does nothing; only a live
// tween nested in a sequence throws.
TweenRecord* TweenHandle::ResolveTopLevel(const char* operation) const {
  TweenRecord* r = Resolve();
  if (r && r->nested)
    throw std::logic_error(std::string("Tween.") + operation +
                           ": this tween plays inside a sequence; control the sequence instead");
  return r;
}

bool TweenHandle::IsActive() const { return Resolve() != nullptr; }

bool TweenHandle::IsPlaying() const {
  const TweenRecord* r = Resolve();
  // Pause and Play refuse nested tweens, so the parent's flag gives the answer.
  if (r && r->nested) r = r->parent;
  return r && !r->paused;
}

void TweenHandle::Pause() {
  if (TweenRecord* r = ResolveTopLevel("Pause")) r->paused = true;
}

void TweenHandle::Play() {
  if (TweenRecord* r = ResolveTopLevel("Play")) r->paused = false;
}

void TweenHandle::Restart() {
  if (TweenRecord* r = ResolveTopLevel("Restart")) {
    TweenManager::Current().Rewind(*r, true);
    r->paused = false;
  }
}

void TweenHandle::Rewind(bool includeDelay) {
  if (TweenRecord* r = ResolveTopLevel("Rewind")) TweenManager::Current().Rewind(*r, includeDelay);
}

void TweenHandle::Kill(bool complete) {
  if (TweenRecord* r = ResolveTopLevel("Kill")) TweenManager::Current().Kill(*r, complete);
}

void TweenHandle::SetLoopsOf(int loops, LoopType type) {
  // Checked before the lookup, so 0 or -2 throws even when the tween has ended.
  if (loops == 0 || loops < -1)
    throw std::invalid_argument("Tween.SetLoops: loops must be -1 (endless) or 1 or more, got " +
                                std::to_string(loops));
  if (TweenRecord* r = ResolveTopLevel("SetLoops")) {
    r->loops = loops;
    r->loopType = type;
  }
}

void TweenHandle::SetDelayOf(float seconds) {
  // The negated comparison also catches NaN, which `seconds < 0` would let through.
  if (!(seconds >= 0) || !std::isfinite(seconds))
    throw std::invalid_argument("Tween.SetDelay: seconds must be 0 or more, got " + std::to_string(seconds));
  if (TweenRecord* r = ResolveTopLevel("SetDelay")) r->delay = seconds;
}

void TweenHandle::OnCompleteOf(TweenCallback callback) {
  // Uses the plain lookup, so a tween inside a sequence can still have its own callback.
  if (TweenRecord* r = Resolve()) r->onComplete = std::move(callback);
}

Tween& Tween::SetEase(Ease ease) {
  // The enum's base type is unsigned, so only the upper bound needs a test: InOutBounce is 30 and
  // passes, 31 throws.
  if (static_cast<int>(ease) >= kEaseCount)
    throw std::invalid_argument("Tween.SetEase: no ease numbered " + std::to_string(static_cast<int>(ease)));
  if (TweenRecord* r = Resolve()) r->ease = ease;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenRecord* r = Resolve()) {
    if (r->started) throw std::logic_error("Tween.SetRelative: the tween has already started playing");
    r->relative = relative;
  }
  return *this;
}

// Returns a reference, so a missing record has to throw here.
TweenRecord& Sequence::Building(const char* operation) const {
  TweenRecord* r = Resolve();
  if (!r) throw std::logic_error(std::string("Sequence.") + operation + ": the sequence has ended or was never made");
  return *r;
}

TweenRecord& Sequence::Child(const Tween& tween, const char* operation) const {
  TweenRecord* r = tween.Resolve();
  if (!r) throw std::logic_error(std::string("Sequence.") + operation + ": the tween has ended or was never made");
  return *r;
}

Sequence& Sequence::Append(const Tween& tween) {
  TweenRecord& s = Building("Append");
  // The current duration is the insert position: in a sequence 2 seconds long, the tween goes in
  // at 2.
  TweenManager::Current().Insert(s, Child(tween, "Append"), s.duration);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  TweenRecord& s = Building("Join");
  TweenManager::Current().Insert(s, Child(tween, "Join"), s.lastInsert);
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
  // C++ leaves the order of these two lookups open, so if both have ended, either error may be
  // thrown.
  TweenManager::Current().Insert(Building("Insert"), Child(tween, "Insert"), at);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenManager::Current().AppendInterval(Building("AppendInterval"), seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  TweenManager::Current().PrependInterval(Building("PrependInterval"), seconds);
  return *this;
}

}  // namespace engine
