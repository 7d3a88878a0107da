// The malloc-level allocation count. Every path to the heap ends in the
// malloc family, whether it starts in our operator new, in libstdc++ or in
// a C library, so that is where the count is taken.
//
// A plain build replaces the malloc family itself (glibc supports that: its
// own functions call the replacement too) and forwards to glibc's
// allocator through its __libc_ entry points. Under the address sanitizer
// the sanitizer owns malloc; its allocation hook sees every allocation it
// makes instead.
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace test_support {
namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_newAllocations{0};
// Constant-initialised, so reaching it from inside malloc never allocates.
constinit thread_local long t_allocations = 0;
inline void Count() {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  ++t_allocations;
}
}  // namespace

long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
long ThreadAllocations() { return t_allocations; }
long NewAllocations() { return g_newAllocations.load(std::memory_order_relaxed); }

}  // namespace test_support

// g++ says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROTOTYPES_COUNT_THROUGH_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(PROTOTYPES_COUNT_THROUGH_SANITIZER)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) { test_support::Count(); }
void OnFree(const volatile void*) {}
// Installed before main, so allocations made by static constructors after this one count as well.
[[maybe_unused]] const int g_hooks = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

#else

// glibc declares the malloc family noexcept; musl (the web build's C library) does not, and a definition must match.
#if defined(__GLIBC__)
#define PROTOTYPES_LIBC_NOEXCEPT noexcept
#else
#define PROTOTYPES_LIBC_NOEXCEPT
#endif
// Emscripten's allocator has every __libc_ entry point but memalign, which it names its own way.
#if defined(__EMSCRIPTEN__)
#define __libc_memalign emscripten_builtin_memalign
#endif

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) PROTOTYPES_LIBC_NOEXCEPT {
  test_support::Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) PROTOTYPES_LIBC_NOEXCEPT {
  test_support::Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) PROTOTYPES_LIBC_NOEXCEPT {
  test_support::Count();
  return __libc_realloc(p, size);
}
void free(void* p) PROTOTYPES_LIBC_NOEXCEPT { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) PROTOTYPES_LIBC_NOEXCEPT {
  test_support::Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) PROTOTYPES_LIBC_NOEXCEPT { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) PROTOTYPES_LIBC_NOEXCEPT {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(std::size_t size) PROTOTYPES_LIBC_NOEXCEPT { return memalign(4096, size); }
void* pvalloc(std::size_t size) PROTOTYPES_LIBC_NOEXCEPT { return memalign(4096, (size + 4095) / 4096 * 4096); }
}

#endif

// operator new and delete over malloc and free, counted on their own as well:
// every form is replaced, since a library that allocated through a form left
// out would get the runtime's allocator and then free through ours, which the
// address sanitizer rightly reports as a mismatch.
namespace test_support {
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
