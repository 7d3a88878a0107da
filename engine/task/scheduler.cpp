#include "engine/task/scheduler.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Frame times are floats; a wait of 2 s must not miss the frame at 1.9999999 s.
constexpr double kDueSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  // Held work goes first: releasing it frees coroutines, which may still schedule.
  auto held = std::move(_held);
  held.clear();
  for (auto& e : _entries)
    if (e.owner) e.owner->Release();
  _entries.clear();
}

void Scheduler::After(float seconds, std::function<void()> action, LifeToken* owner) {
  if (owner) owner->Retain();
  _entries.push_back({_now + std::max(0.0f, seconds), _frame, std::move(action), owner});
}

void Scheduler::Post(std::function<void()> action, LifeToken* owner) {
  if (owner) owner->Retain();
  // Counted as scheduled in an earlier frame, so this frame's run takes it.
  _entries.push_back({_now, _frame - 1, std::move(action), owner});
}

void Scheduler::ReleaseOverWork() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _held.size(); ++i) {
    if (_held[i]->IsOver()) _released.push_back(std::move(_held[i]));
    else if (kept++ != i) _held[kept - 1] = std::move(_held[i]);
  }
  if (_released.empty()) return;
  _held.resize(kept);
  // Released from a list of their own, since what they free may hold new work.
  _released.clear();
}

void Scheduler::Run() {
  ReleaseOverWork();
  const double now = _now;
  const long frame = _frame;
  // Only what existed when the run began; work scheduled by a callback waits at least a frame.
  const std::size_t count = _entries.size();
  bool anyDone = false;
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = _entries[i];
    if (!e.action) continue;
    bool ownerGone = e.owner && !e.owner->alive;
    if (!ownerGone && (e.scheduledInFrame >= frame || e.due > now + kDueSlack)) continue;
    auto action = std::move(e.action);  // the vector may grow while it runs
    e.action = nullptr;
    anyDone = true;
    LifeToken* owner = e.owner;
    if (!owner || owner->alive) {
      try {
        action();
      } catch (...) {
        LogCaughtException("scheduled call", std::current_exception());
      }
    }
    if (owner) owner->Release();
    _entries[i].owner = nullptr;
  }
  if (anyDone) std::erase_if(_entries, [](const Entry& e) { return !e.action; });
}

Scheduler& Scheduler::Current() { return Context::Current().Get<Scheduler>(); }

}  // namespace engine
