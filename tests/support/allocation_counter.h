#pragma once
// Counts heap allocations in a test or benchmark program, for the "no heap
// allocation in a steady frame" checks. Link the `allocation_counter`
// library: its one source counts at the malloc level (every malloc, calloc,
// realloc and aligned allocation, on every thread), so the C libraries
// below us (SDL, SDL_ttf, FreeType, HarfBuzz, stb, Mesa) count as much as
// our own operator new does. Calling Allocations() is what pulls it into
// the program.
namespace test_support {

// Allocations made so far, by any code on any thread.
long Allocations();

// Of those, the ones made by the calling thread: what a frame itself costs,
// without what a library's own threads (OpenAL's mixer, a GL driver's
// workers) allocate on their own schedule.
long ThreadAllocations();

// Of those, the ones made through operator new: the C++ code's own, without
// what C libraries allocate for themselves (a GL driver, say).
long NewAllocations();

// Allocations made while `body` runs.
template <class Body>
long AllocationsDuring(Body&& body) {
  const long before = Allocations();
  body();
  return Allocations() - before;
}

}  // namespace test_support
