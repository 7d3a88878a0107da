#pragma once
// Work waiting for game time or for the next frame: coroutine resumptions,
// delayed stream handlers and delayed calls. Everything runs on the main
// loop, after the frame's Updates. Work whose owner has been destroyed is
// dropped without running. It also holds long-lived work (the routines of
// components) until that work is over.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Scheduler {
 public:
  // The current app's scheduler.
  static Scheduler& Current();

  ~Scheduler();

  // Runs `action` once `seconds` of game time have passed. Zero or less
  // waits for the next frame: nothing scheduled runs within the frame that scheduled it.
  void After(float seconds, std::function<void()> action, LifeToken* owner = nullptr);
  void NextFrame(std::function<void()> action, LifeToken* owner = nullptr) { After(0, std::move(action), owner); }
  // Runs `action` at the next run of scheduled work, which is later in this
  // frame when that run has not happened yet: for work that something outside
  // the frame's timing released (a completion source set by a button press).
  void Post(std::function<void()> action, LifeToken* owner = nullptr);
  // Room for `more` entries beyond those waiting now, made ahead (when a scene
  // loads) so that work scheduled later in play finds it.
  void Reserve(std::size_t more) { _entries.reserve(_entries.size() + more); }

  // Work the scheduler keeps alive until it says it is over.
  class Held {
   public:
    virtual ~Held() = default;
    virtual bool IsOver() const = 0;
  };
  // Keeps `work` until it is over. Work that is over is released at the
  // start of a run, when none of the scheduled work is running, or by Clear.
  void Hold(std::shared_ptr<Held> work) { _held.push_back(std::move(work)); }
  std::size_t HeldCount() const { return _held.size(); }

  // The app sets the clock at the start of every frame, before anything can schedule.
  void SetClock(double now, long frame) {
    _now = now;
    _frame = frame;
  }
  // Runs what is due at the clock's time.
  void Run();
  std::size_t PendingCount() const { return _entries.size(); }
  void Clear();

 private:
  struct Entry {
    double due;
    long scheduledInFrame;
    std::function<void()> action;
    LifeToken* owner;
  };

  void ReleaseOverWork();

  std::vector<Entry> _entries;
  std::vector<std::shared_ptr<Held>> _held;
  std::vector<std::shared_ptr<Held>> _released;  // kept for its capacity
  double _now = 0;
  long _frame = 0;
};

}  // namespace engine
