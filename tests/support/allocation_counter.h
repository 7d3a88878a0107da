#pragma once
// Counts heap allocations in a test or benchmark program, for the "no heap
// allocation in a steady frame" checks. Link the `allocation_counter`
// library: its one source replaces every form of the global operator new and
// delete, and calling Allocations() is what pulls it into the program.
namespace test_support {

// Allocations made so far through any form of operator new.
long Allocations();

// Allocations made while `body` runs.
template <class Body>
long AllocationsDuring(Body&& body) {
  const long before = Allocations();
  body();
  return Allocations() - before;
}

}  // namespace test_support
