// How the desktop counts at the malloc level. A plain build replaces glibc's
// malloc family and forwards to glibc's allocator through its __libc_ entry
// points. Under the address sanitizer the sanitizer owns malloc; its
// allocation hook sees every allocation it makes instead.
#include <cstddef>

#include "engine/platform/allocation_counter/detail/count_allocation.h"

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
void OnMalloc(const volatile void*, std::size_t) { engine::detail::CountAllocation(); }
void OnFree(const volatile void*) {}
// Installed before main, so allocations made by static constructors after this one count as well.
[[maybe_unused]] const int g_hooks = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

#else

#define PROTOTYPES_LIBC_NOEXCEPT noexcept
#define PROTOTYPES_LIBC_MEMALIGN __libc_memalign
#include "engine/platform/allocation_counter/detail/replace_malloc.h"

#endif
