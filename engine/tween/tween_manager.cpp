#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/tween/tween_playback.h"

namespace engine {

namespace {

// Serials are unique across every manager of the process, so a handle kept
// from one app can never match a record of the next one.
std::uint64_t g_nextSerial = 0;

void RequireUnstarted(const TweenRecord& sequence, const char* operation) {
  if (sequence.started || sequence.delayElapsed > 0)
    throw std::logic_error(std::string("Sequence.") + operation + ": the sequence has already started playing");
}

void RequireSeconds(float seconds, const char* operation) {
  if (!(seconds >= 0) || !std::isfinite(seconds))
    throw std::invalid_argument(std::string("Sequence.") + operation + ": seconds must be 0 or more, got " +
                                std::to_string(seconds));
}

}  // namespace

TweenManager::TweenManager(const FrameClock& clock) : _clock(clock) { Grow(); }

TweenManager::~TweenManager() {
  for (auto& chunk : _chunks)
    for (std::size_t i = 0; i < kChunkSize; ++i)
      if (chunk[i].life) chunk[i].life->Release();
}

std::unique_ptr<TweenManager> TweenManager::Create(Context& app) { return std::make_unique<TweenManager>(app.GetClock()); }

TweenManager& TweenManager::Current() { return Context::Current().Get<TweenManager>(); }

TweenManager* TweenManager::Find() { return Context::HasCurrent() ? Context::Current().Find<TweenManager>() : nullptr; }

void TweenManager::AfterUpdate() {
  const float dt = _clock.deltaTime;
  const std::size_t count = _active.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenRecord& r = *_active[i];
    if (r.killed || r.nested) continue;
    if (!TweenPlayback::TargetsAlive(r)) {
      MarkKilled(r);  // quietly: no value written, no callback
      continue;
    }
    if (r.paused) continue;
    bool finished = false;
    try {
      finished = !TweenPlayback::StepInsideLoop(r, dt) && TweenPlayback::Advance(r, dt);
    } catch (...) {
      LogCaughtException("tween", std::current_exception());
      MarkKilled(r);
      continue;
    }
    if (finished && !r.killed) {
      MarkKilled(r);
      TweenPlayback::Invoke(r.onComplete);
    }
  }
  Compact();
}

std::size_t TweenManager::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(_active.begin(), _active.end(), [](const TweenRecord* r) { return !r->killed && !r->nested; }));
}

TweenRecord& TweenManager::Acquire() {
  if (_free.empty()) Grow();
  TweenRecord* r = _free.back();
  _free.pop_back();
  r->serial = ++g_nextSerial;
  _active.push_back(r);
  return *r;
}

TweenRecord* TweenManager::Resolve(std::uint32_t slot, std::uint64_t serial) {
  if (serial == 0 || slot >= Capacity()) return nullptr;
  TweenRecord& r = _chunks[slot / kChunkSize][slot % kChunkSize];
  return r.serial == serial && !r.killed ? &r : nullptr;
}

void TweenManager::Kill(TweenRecord& r, bool complete) {
  if (r.killed) return;
  if (!TweenPlayback::TargetsAlive(r)) {
    MarkKilled(r);
    return;
  }
  if (complete) TweenPlayback::GotoEnd(r);
  if (r.killed) return;  // a callback on the way to the end killed it
  MarkKilled(r);
  if (complete) TweenPlayback::Invoke(r.onComplete);
}

void TweenManager::Rewind(TweenRecord& r, bool includeDelay) {
  if (r.killed) return;
  if (!TweenPlayback::TargetsAlive(r)) {
    MarkKilled(r);
    return;
  }
  TweenPlayback::GotoStart(r, includeDelay);
  r.paused = true;
}

int TweenManager::KillTweensOf(const void* identity, bool complete) {
  int killed = 0;
  const std::size_t count = _active.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenRecord& r = *_active[i];
    if (r.killed || r.nested || r.identity != identity) continue;
    Kill(r, complete);
    ++killed;
  }
  return killed;
}

void TweenManager::Insert(TweenRecord& sequence, TweenRecord& child, float at) {
  RequireUnstarted(sequence, "Insert");
  RequireSeconds(at, "Insert");
  if (child.nested) throw std::logic_error("Sequence.Insert: that tween already plays inside a sequence");
  if (child.started || child.delayElapsed > 0)
    throw std::logic_error("Sequence.Insert: that tween has already started playing on its own");
  if (child.Endless())
    throw std::logic_error("Sequence.Insert: a tween with endless loops cannot play inside a sequence");
  child.nested = true;
  _needsCompaction = true;
  child.parent = &sequence;
  child.paused = false;
  // The tween's own delay becomes its place on the timeline.
  child.startInParent = at + child.delay;
  child.delay = 0;
  // The children stay in the order of their start times (ties in insertion
  // order), which is the order a pass over the timeline applies them in: a
  // tween inserted before an earlier one still starts from the value that
  // one ends on, and never writes over it at the hand-over.
  TweenRecord* after = sequence.lastChild;
  while (after && after->startInParent > child.startInParent) after = after->previous;
  TweenRecord* before = after ? after->next : sequence.firstChild;
  child.previous = after;
  child.next = before;
  (after ? after->next : sequence.firstChild) = &child;
  (before ? before->previous : sequence.lastChild) = &child;
  sequence.lastInsert = at;
  sequence.duration = std::max(sequence.duration, child.startInParent + child.Span());
}

void TweenManager::AppendInterval(TweenRecord& sequence, float seconds) {
  RequireUnstarted(sequence, "AppendInterval");
  RequireSeconds(seconds, "AppendInterval");
  sequence.lastInsert = sequence.duration;
  sequence.duration += seconds;
}

void TweenManager::PrependInterval(TweenRecord& sequence, float seconds) {
  RequireUnstarted(sequence, "PrependInterval");
  RequireSeconds(seconds, "PrependInterval");
  sequence.duration += seconds;
  for (TweenRecord* c = sequence.firstChild; c; c = c->next) {
    c->startInParent += seconds;
    // Rounding must never leave a tween ending after its sequence.
    sequence.duration = std::max(sequence.duration, c->startInParent + c->Span());
  }
  sequence.lastInsert = 0;
}

void TweenManager::Grow() {
  const auto first = static_cast<std::uint32_t>(Capacity());
  auto& chunk = _chunks.emplace_back(std::make_unique<TweenRecord[]>(kChunkSize));
  _free.reserve(Capacity());
  _active.reserve(Capacity());
  // Lowest slots on top of the free list, so records are used in order.
  for (std::size_t i = kChunkSize; i-- > 0;) {
    chunk[i].slot = first + static_cast<std::uint32_t>(i);
    _free.push_back(&chunk[i]);
  }
}

void TweenManager::MarkKilled(TweenRecord& r) {
  r.killed = true;
  _needsCompaction = true;
  for (TweenRecord* c = r.firstChild; c; c = c->next) c->killed = true;
}

void TweenManager::Release(TweenRecord& r) {
  for (TweenRecord* c = r.firstChild; c;) {
    TweenRecord* next = c->next;
    Release(*c);
    c = next;
  }
  if (r.life) r.life->Release();
  const std::uint32_t slot = r.slot;
  r = TweenRecord{};
  r.slot = slot;
  _free.push_back(&r);
}

void TweenManager::Compact() {
  if (!_needsCompaction) return;
  _needsCompaction = false;
  std::size_t kept = 0;
  for (TweenRecord* r : _active) {
    if (r->serial == 0 || r->nested) continue;  // released with its sequence, or played by one
    if (r->killed) {
      Release(*r);
      continue;
    }
    _active[kept++] = r;
  }
  _active.resize(kept);
}

}  // namespace engine
