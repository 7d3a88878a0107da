#pragma once
// The one count every path to the heap adds to: the platform's hook into the
// C library calls it for each allocation it sees.
namespace engine::detail {

void CountAllocation() noexcept;

}  // namespace engine::detail
