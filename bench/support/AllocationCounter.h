// Heap allocation counting for benchmarks. Linking bench_support replaces the global operator new of the
// benchmark executable with one that counts every call, so a benchmark can report allocations per frame,
// per step or per solve.
#pragma once

namespace bench {

/// Allocations made through operator new (and CountAllocation) since the process started.
long long AllocationCount();
/// Counts one allocation made elsewhere (for libraries with their own allocation hooks).
void CountAllocation();

}  // namespace bench
