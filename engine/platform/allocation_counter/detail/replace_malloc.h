#pragma once
// The malloc family replaced over the C library's own allocator, counted.
// The C library's functions call the replacement too (glibc and musl both
// support that), so every allocation made in the process is seen. Included
// by exactly one source of each platform that hooks this way, after it
// defines how its C library declares these functions
// (PROTOTYPES_LIBC_NOEXCEPT) and what its allocator calls memalign
// (PROTOTYPES_LIBC_MEMALIGN).
#include <cerrno>
#include <cstddef>

#include "engine/platform/allocation_counter/detail/count_allocation.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* PROTOTYPES_LIBC_MEMALIGN(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) PROTOTYPES_LIBC_NOEXCEPT {
  engine::detail::CountAllocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) PROTOTYPES_LIBC_NOEXCEPT {
  engine::detail::CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) PROTOTYPES_LIBC_NOEXCEPT {
  engine::detail::CountAllocation();
  return __libc_realloc(p, size);
}
void free(void* p) PROTOTYPES_LIBC_NOEXCEPT { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) PROTOTYPES_LIBC_NOEXCEPT {
  engine::detail::CountAllocation();
  return PROTOTYPES_LIBC_MEMALIGN(alignment, size);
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
