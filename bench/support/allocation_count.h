#pragma once
// The count kept by allocation_counter.h's replacement of operator new.
#include <atomic>

namespace bench_support {
inline std::atomic<long> g_allocations{0};
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace bench_support
