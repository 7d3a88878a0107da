// The malloc-level allocation count and the counting operator new. Every
// path to the heap ends in the malloc family, whether it starts in our
// operator new, in libstdc++ or in a C library, so that is where the count
// is taken: the platform's hook into the C library (desktop/, web/) adds to
// it.
#include "engine/platform/allocation_counter/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/platform/allocation_counter/detail/count_allocation.h"

namespace engine {
namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_newAllocations{0};
// Constant-initialised, so reaching it from inside malloc never allocates.
constinit thread_local long t_allocations = 0;
}  // namespace

void detail::CountAllocation() noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  ++t_allocations;
}

long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
long ThreadAllocations() { return t_allocations; }
long NewAllocations() { return g_newAllocations.load(std::memory_order_relaxed); }

}  // namespace engine

// operator new and delete over malloc and free, counted on their own as well:
// every form is replaced, since a library that allocated through a form left
// out would get the runtime's allocator and then free through ours, which the
// address sanitizer rightly reports as a mismatch.
namespace engine {
namespace {
inline void* CountedAllocate(std::size_t size, std::size_t alignment = 0) noexcept {
  g_newAllocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
inline void* CountedAllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
  if (void* p = CountedAllocate(size, alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace
}  // namespace engine

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) { return engine::CountedAllocateOrThrow(size); }
void* operator new[](std::size_t size) { return engine::CountedAllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return engine::CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return engine::CountedAllocate(size); }
void* operator new(std::size_t size, std::align_val_t a) {
  return engine::CountedAllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return engine::CountedAllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return engine::CountedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return engine::CountedAllocate(size, static_cast<std::size_t>(a));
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
