#pragma once
// Helpers for the task tests: a component to own routines, and a counter
// of live coroutine locals that tells whether frames were freed.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/support/test_app.h"

namespace task_test {

struct Host : engine::Component {};

// Lives in a coroutine frame: the count drops when the frame is freed.
class FrameProbe {
 public:
  explicit FrameProbe(int& live) : _live(live) { ++_live; }
  FrameProbe(const FrameProbe&) = delete;
  FrameProbe& operator=(const FrameProbe&) = delete;
  ~FrameProbe() { --_live; }

 private:
  int& _live;
};

inline Host& LoadHost(test_support::TestApp& app, const std::string& name = "Host") {
  app.Load([name](engine::Scene& scene) { scene.CreateObject(name).AddComponent<Host>(); });
  return *app.Scene().Find(name)->GetComponent<Host>();
}

inline long Frame() { return engine::Time::FrameCount(); }

}  // namespace task_test
