// Size-class free lists behind btAlignedAlloc. Every block carries a small
// header in front of it that names its class, so a block returns to the list
// it came from. Blocks are kept for the life of the process: the memory held
// is the peak Bullet ever used, rounded up to powers of two.
#include "engine/physics3d/detail/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine::detail {
namespace {

// Bullet asks for 16 bytes of alignment; the header takes that much in
// front, so the block stays aligned.
constexpr std::size_t kHeader = 16;
constexpr int kMinClassBits = 4;   // 16 bytes
constexpr int kMaxClassBits = 26;  // 64 MiB; anything larger goes straight to the system
constexpr int kClasses = kMaxClassBits - kMinClassBits + 1;
constexpr std::uint32_t kUnpooled = 0xffffffffu;

struct Header {
  void* raw;  // what the system gave us
  std::uint32_t sizeClass;
  std::uint32_t unused;
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
  FreeBlock* next;
};

// Plain data with constant initialisation: it outlives every static
// destructor that might still free a Bullet object.
constinit FreeBlock* g_free[kClasses] = {};
constinit std::mutex g_mutex;

int ClassOf(std::size_t size) {
  int bits = kMinClassBits;
  while (bits <= kMaxClassBits && (std::size_t{1} << bits) < size) ++bits;
  return bits <= kMaxClassBits ? bits - kMinClassBits : -1;
}

void* Allocate(std::size_t size, int alignment) {
  const std::size_t align = alignment > static_cast<int>(kHeader) ? static_cast<std::size_t>(alignment) : kHeader;
  const int sizeClass = align == kHeader ? ClassOf(size) : -1;
  void* user = nullptr;
  if (sizeClass >= 0) {
    {
      std::lock_guard lock(g_mutex);
      if (FreeBlock* block = g_free[sizeClass]) {
        g_free[sizeClass] = block->next;
        user = block;
      }
    }
    const std::size_t capacity = std::size_t{1} << (sizeClass + kMinClassBits);
    if (!user) {
      void* raw = std::aligned_alloc(kHeader, kHeader + capacity);
      if (!raw) return nullptr;
      user = static_cast<char*>(raw) + kHeader;
      *reinterpret_cast<Header*>(raw) = {raw, static_cast<std::uint32_t>(sizeClass), 0};
    }
    // Bullet's own allocator hands out zeroed memory; a reused block starts the same way.
    std::memset(user, 0, size);
    return user;
  }
  // Over-aligned or huge: its own block, with the header just in front.
  const std::size_t total = (align + size + align - 1) / align * align;
  void* raw = std::aligned_alloc(align, total);
  if (!raw) return nullptr;
  user = static_cast<char*>(raw) + align;
  *reinterpret_cast<Header*>(static_cast<char*>(user) - kHeader) = {raw, kUnpooled, 0};
  std::memset(user, 0, size);
  return user;
}

void Free(void* user) {
  if (!user) return;
  const Header header = *reinterpret_cast<Header*>(static_cast<char*>(user) - kHeader);
  if (header.sizeClass == kUnpooled) {
    std::free(header.raw);
    return;
  }
  std::lock_guard lock(g_mutex);
  auto* block = static_cast<FreeBlock*>(user);
  block->next = g_free[header.sizeClass];
  g_free[header.sizeClass] = block;
}

bool Install() {
  btAlignedAllocSetCustomAligned(Allocate, Free);
  return true;
}

// Before main, so no Bullet block can exist that these lists did not hand out.
const bool g_installed = Install();

}  // namespace

void UseBulletMemory() { (void)g_installed; }

}  // namespace engine::detail
