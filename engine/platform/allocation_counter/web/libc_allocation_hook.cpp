// How the web build counts at the malloc level: it replaces musl's malloc
// family over Emscripten's allocator, which has every __libc_ entry point but
// memalign, which it names its own way. musl declares the family without
// noexcept, and a definition must match.
#define PROTOTYPES_LIBC_NOEXCEPT
#define PROTOTYPES_LIBC_MEMALIGN emscripten_builtin_memalign
#include "engine/platform/allocation_counter/detail/replace_malloc.h"
