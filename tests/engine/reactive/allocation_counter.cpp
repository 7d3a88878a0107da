// This test program counts its heap allocations with the shared counter.
#include "tests/engine/reactive/allocation_counter.h"

#include "tests/support/allocation_counter.h"

namespace reactive_test {
std::size_t AllocationCount() { return static_cast<std::size_t>(test_support::Allocations()); }
}  // namespace reactive_test
