#pragma once
// Frame times and heap allocations of a benchmark's measured frames, one
// entry per frame, reported as the median, 99th percentile and worst frame
// (p50_us, p99_us, max_us, and the worst against the median, also without
// the first frame), the frame that was worst, and the allocations per frame
// (also without the first frame) and in the frame that allocated most. Reserved up front, so measuring allocates nothing.
// BENCH_SLOW_FRAMES=1 lists the frames slower than three medians.
// Needs the engine_allocation_counter library in the same program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/allocation_counter/allocation_counter.h"

namespace bench_support {

class FrameStats {
 public:
  explicit FrameStats(std::size_t frames) {
    _micros.reserve(frames);
    _allocations.reserve(frames);
  }
  template <class Body>
  void Measure(Body&& body) {
    const long allocationsBefore = engine::Allocations();
    const auto start = std::chrono::steady_clock::now();
    body();
    const auto end = std::chrono::steady_clock::now();
    _allocations.push_back(engine::Allocations() - allocationsBefore);
    _micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  void Report(benchmark::State& state) {
    if (_micros.empty()) return;
    std::vector<double> sorted = _micros;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = sorted.back();
    state.counters["worst_vs_median"] = sorted.back() / at(0.5);
    state.counters["worst_frame"] =
        static_cast<double>(std::max_element(_micros.begin(), _micros.end()) - _micros.begin());
    state.counters["frames_over_1ms"] =
        static_cast<double>(std::count_if(_micros.begin(), _micros.end(), [](double us) { return us > 1000; }));
    long total = 0, worst = 0;
    for (long a : _allocations) {
      total += a;
      worst = std::max(worst, a);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(total) / static_cast<double>(_allocations.size());
    state.counters["allocs_max_frame"] = static_cast<double>(worst);
    // The first frame often starts something (a round's drop of pieces); the frames after it are play.
    if (_micros.size() > 1) {
      const double worstAfterFirst = *std::max_element(_micros.begin() + 1, _micros.end());
      state.counters["max_after_first_us"] = worstAfterFirst;
      state.counters["worst_after_first_vs_median"] = worstAfterFirst / at(0.5);
    }
    if (_allocations.size() > 1)
      state.counters["allocs_per_frame_after_first"] =
          static_cast<double>(total - _allocations.front()) / static_cast<double>(_allocations.size() - 1);
    state.counters["frames"] = static_cast<double>(_micros.size());
    state.counters["first_us"] = _micros.front();
    state.counters["last_us"] = _micros.back();
    if (std::getenv("BENCH_SLOW_FRAMES"))
      for (std::size_t i = 0; i < _micros.size(); ++i)
        if (_micros[i] > 3 * sorted[sorted.size() / 2]) std::fprintf(stderr, "frame %zu: %.1f us\n", i, _micros[i]);
  }

 private:
  std::vector<double> _micros;
  std::vector<long> _allocations;
};

}  // namespace bench_support
