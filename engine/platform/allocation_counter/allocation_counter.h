#pragma once
// Counts heap allocations, for the debug overlay's and the traces' figures
// per frame and for the "no heap allocation in a steady frame" checks of the
// tests and benchmarks. A program that counts links the
// `engine_allocation_counter` library (objects, not an archive, so its
// replacements are always in): it counts at the malloc level (every malloc,
// calloc, realloc and aligned allocation, on every thread), so the C
// libraries below us (SDL, SDL_ttf, FreeType, HarfBuzz, stb, Mesa) count as
// much as our own operator new does. How it reaches the C library is each
// platform's own (desktop/, web/).
namespace engine {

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

}  // namespace engine
