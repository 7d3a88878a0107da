// The counting replacements of the global operator new and delete. This file
// replaces every form of the global operator new and delete
// (plain, array, sized, nothrow, aligned) with counting versions over
// malloc and free. Every form matters: a library that allocates through a
// form left out would get the runtime's allocator and then free through
// ours, which the address sanitizer rightly reports as a mismatch.
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace test_support {

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

long Allocations() { return g_allocations.load(std::memory_order_relaxed); }


inline void* CountedAllocate(std::size_t size, std::size_t alignment = 0) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
inline void* CountedAllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
  if (void* p = CountedAllocate(size, alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace test_support

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) { return test_support::CountedAllocateOrThrow(size); }
void* operator new[](std::size_t size) { return test_support::CountedAllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return test_support::CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return test_support::CountedAllocate(size); }
void* operator new(std::size_t size, std::align_val_t a) {
  return test_support::CountedAllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return test_support::CountedAllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return test_support::CountedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return test_support::CountedAllocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
