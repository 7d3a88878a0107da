/*
 * Turns the frame observer's callbacks into one FrameSample per frame by subtracting clock and
 * allocation readings taken at each boundary. FrameBegins opens the sample, PhaseBegins closes the
 * open phase and starts another, and FrameEnds closes the last one, places the unmarked phases and
 * hands the result to the sinks. Phases have no end call, so the time between two marks belongs to
 * the earlier one.
 */
#include "engine/diagnostics/frame_profiler.h"

#include <algorithm>
#include <chrono>

#include "engine/diagnostics/heap_counter.h"

namespace engine {

namespace {
HeapAllocationCounter g_counter = nullptr;
}  // namespace

void SetHeapAllocationCounter(HeapAllocationCounter counter) { g_counter = counter; }
HeapAllocationCounter GetHeapAllocationCounter() { return g_counter; }

double FrameProfiler::SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The counter is copied here, so one set afterwards does not reach this profiler.
FrameProfiler::FrameProfiler(Context& context, Clock clock)
    : _context(context), _clock(clock), _counter(GetHeapAllocationCounter()) {
  _sinks.reserve(4);
  _context.SetFrameObserver(this);
}

FrameProfiler::~FrameProfiler() {
  // Another observer may have taken the place since; that one is left alone.
  if (_context.GetFrameObserver() == this) _context.SetFrameObserver(nullptr);
}

void FrameProfiler::AddSink(FrameSink& sink) { _sinks.push_back(&sink); }
void FrameProfiler::RemoveSink(FrameSink& sink) {
  _sinks.erase(std::remove(_sinks.begin(), _sinks.end(), &sink), _sinks.end());
}

void FrameProfiler::FrameBegins(long frame) {
  const long allocations = Allocations();
  const double now = _clock();
  _current = FrameSample{};
  _current.frame = frame;
  _current.startSeconds = now;
  _marked.fill(false);
  _inFrame = true;
  // Time before the first mark counts in the frame's total but in no phase.
  _openPhase = -1;
  _phaseStart = now;
  _phaseAllocations = allocations;
  _frameAllocations = allocations;
}

void FrameProfiler::CloseOpenPhase(double now, long allocations) {
  if (_openPhase < 0) return;
  PhaseSample& p = _current.phases[_openPhase];
  // Added up, not assigned: a phase marked twice for 2 ms and 3 ms reads 5 ms.
  p.seconds += now - _phaseStart;
  p.allocations += allocations - _phaseAllocations;
}

void FrameProfiler::PhaseBegins(FramePhase phase) {
  if (!_inFrame) return;  // set up in the middle of a frame: measure from the next one
  const long allocations = Allocations();
  const double now = _clock();
  CloseOpenPhase(now, allocations);
  const int index = static_cast<int>(phase);
  PhaseSample& p = _current.phases[index];
  if (!_marked[index]) p.startSeconds = now;
  _marked[index] = true;
  _openPhase = index;
  _phaseStart = now;
  _phaseAllocations = allocations;
}

void FrameProfiler::FrameEnds() {
  if (!_inFrame) return;
  const long allocations = Allocations();
  const double now = _clock();
  CloseOpenPhase(now, allocations);
  // A phase nobody marked (no render system, say) takes no time, where it would have come.
  for (int i = 0; i < kFramePhaseCount; ++i)
    if (!_marked[i])
      _current.phases[i].startSeconds =
          i == 0 ? _current.startSeconds : _current.phases[i - 1].startSeconds + _current.phases[i - 1].seconds;
  _current.seconds = now - _current.startSeconds;
  _current.allocations = allocations - _frameAllocations;
  _inFrame = false;
  _openPhase = -1;
  // Stored before the sinks run, so LastFrame() already gives this frame inside FrameMeasured.
  _last = _current;
  for (std::size_t i = 0; i < _sinks.size(); ++i) _sinks[i]->FrameMeasured(_last);
}

}  // namespace engine
