#pragma once
// Measures every frame of an app by its phases: when each began, how long
// it took and how many heap allocations it made. It is the app's frame
// observer while it lives; the debug overlay and the trace writer read what
// it measured through FrameSink. Measuring allocates nothing.
#include <array>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/frame_phase.h"

namespace engine {

struct PhaseSample {
  double startSeconds = 0;  // on the profiler's clock, when the phase was first marked this frame
  double seconds = 0;       // time spent in it this frame (a phase marked twice adds up)
  long allocations = 0;     // heap allocations made in it; 0 without a counter
};

struct FrameSample {
  long frame = 0;
  double startSeconds = 0;
  double seconds = 0;  // from the start of this frame's Step to its end
  long allocations = 0;
  std::array<PhaseSample, kFramePhaseCount> phases{};

  const PhaseSample& Phase(FramePhase phase) const { return phases[static_cast<int>(phase)]; }
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void FrameMeasured(const FrameSample& sample) = 0;
};

class FrameProfiler : public FrameObserver {
 public:
  // Seconds on a steady clock; tests give a clock of their own.
  using Clock = double (*)();
  static double SteadySeconds();

  // Becomes `context`'s frame observer until destroyed.
  explicit FrameProfiler(Context& context, Clock clock = &SteadySeconds);
  ~FrameProfiler() override;
  FrameProfiler(const FrameProfiler&) = delete;
  FrameProfiler& operator=(const FrameProfiler&) = delete;

  // Sinks hear of each measured frame in the order they were added; a sink must outlive the profiler or be removed.
  void AddSink(FrameSink& sink);
  void RemoveSink(FrameSink& sink);
  bool HasAllocationCounts() const { return _counter != nullptr; }

  // The last frame that ended (frame 0 before any).
  const FrameSample& LastFrame() const { return _last; }

  void FrameBegins(long frame) override;
  void PhaseBegins(FramePhase phase) override;
  void FrameEnds() override;

 private:
  void CloseOpenPhase(double now, long allocations);
  long Allocations() const { return _counter ? _counter() : 0; }

  Context& _context;
  Clock _clock;
  long (*_counter)();
  std::vector<FrameSink*> _sinks;
  FrameSample _current;
  FrameSample _last;
  std::array<bool, kFramePhaseCount> _marked{};
  bool _inFrame = false;
  int _openPhase = -1;
  double _phaseStart = 0;
  long _phaseAllocations = 0;
  long _frameAllocations = 0;
};

}  // namespace engine
