// Heap allocations of the whole program, counted by replaced global
// allocation functions (bench/alloc_count.cpp, linked into every benchmark
// that reports allocations per call).
#pragma once

#include <cstdint>

namespace quorl::bench {

// Allocations made by the program so far.
std::int64_t allocations();

}  // namespace quorl::bench
