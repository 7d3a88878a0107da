// Cost of one Signal emission to 1, 10 and 100 handlers, next to
// boost::signals2 and a plain loop over std::function: the two ends our
// streams sit between. Every handler bumps a counter the optimiser must keep.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/reactive/event_stream.h"

namespace {

struct Counter {
  std::uint64_t value = 0;
  void operator()() { benchmark::DoNotOptimize(++value); }
};

void SignalEmit(benchmark::State& state) {
  Counter counter;
  engine::Signal signal;
  for (int i = 0; i < state.range(0); ++i) signal.Subscribe([&counter] { counter(); });
  for (auto _ : state) signal.Emit();
  benchmark::DoNotOptimize(counter.value);
}

void BoostSignals2Emit(benchmark::State& state) {
  Counter counter;
  boost::signals2::signal<void()> signal;
  for (int i = 0; i < state.range(0); ++i) signal.connect([&counter] { counter(); });
  for (auto _ : state) signal();
  benchmark::DoNotOptimize(counter.value);
}

void PlainLoopEmit(benchmark::State& state) {
  Counter counter;
  std::vector<std::function<void()>> handlers;
  for (int i = 0; i < state.range(0); ++i) handlers.emplace_back([&counter] { counter(); });
  for (auto _ : state)
    for (auto& handler : handlers) handler();
  benchmark::DoNotOptimize(counter.value);
}

}  // namespace

BENCHMARK(SignalEmit)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BoostSignals2Emit)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(PlainLoopEmit)->Arg(1)->Arg(10)->Arg(100);

BENCHMARK_MAIN();
