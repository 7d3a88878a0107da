#pragma once
// Where the profiling tools read the process's count of heap allocations.
// Counting needs the malloc family and the global operator new replaced,
// which only a program can do (the app and the test programs that count
// link engine_allocation_counter, of engine/platform); that program hands its
// counter in here. Without one, the tools show no
// allocation figures rather than wrong ones.
namespace engine {

using HeapAllocationCounter = long (*)();

// Process-wide, as operator new is; null: no counter.
void SetHeapAllocationCounter(HeapAllocationCounter counter);
HeapAllocationCounter GetHeapAllocationCounter();

}  // namespace engine
