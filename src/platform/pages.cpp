#include "platform/pages.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdint>


namespace quorl::platform {

std::size_t pageBytes() {
  const long size = ::sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

void touchPages(int threads, void* block, std::size_t bytes) {
  if (block == nullptr || bytes == 0) return;
  constexpr std::uintptr_t kRun = kLargePageBytes;
  const std::uintptr_t page = pageBytes();
  const auto from = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t to = from + bytes;
  // Run r covers [base + r kRun, base + (r + 1) kRun) of the room.
  const std::uintptr_t base = from & ~(kRun - 1);
  const auto runs = static_cast<long>((to - base + kRun - 1) / kRun);
  // No more threads than runs: a small room is written on the calling
  // thread alone.
  const int n = static_cast<int>(std::min<long>(runs, std::max(1, threads)));
#pragma omp parallel num_threads(n)
  {
    // The runs one at a time to the thread that asks next: a thread the
    // system holds up leaves the rest to the others.
#pragma omp for schedule(dynamic, 1) nowait
    for (long r = 0; r < runs; ++r) {
      const std::uintptr_t first = std::max(from, base + static_cast<std::uintptr_t>(r) * kRun);
      const std::uintptr_t last = std::min(to, base + static_cast<std::uintptr_t>(r + 1) * kRun);
      // The run's first byte, then the first byte of every page that
      // begins inside it.
      for (std::uintptr_t at = first; at < last; at = (at + page) & ~(page - 1))
        *reinterpret_cast<volatile char*>(at) = 0;
    }
  }
}

}  // namespace quorl::platform
