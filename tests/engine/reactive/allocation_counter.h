#pragma once
// Counts heap allocations made through operator new in this test program,
// so tests can check that a steady-state path allocates nothing.
#include <cstddef>

namespace reactive_test {

std::size_t AllocationCount();

// Allocations made while `body` runs.
template <class Body>
std::size_t AllocationsDuring(Body&& body) {
  const std::size_t before = AllocationCount();
  body();
  return AllocationCount() - before;
}

}  // namespace reactive_test
