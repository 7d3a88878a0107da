// This test program counts its heap allocations with the shared counter.
#include "tests/engine/reactive/allocation_counter.h"

#include "bench/support/allocation_counter.h"

namespace reactive_test {
std::size_t AllocationCount() { return static_cast<std::size_t>(bench_support::Allocations()); }
}  // namespace reactive_test
