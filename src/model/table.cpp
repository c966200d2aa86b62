#include "model/table.hpp"

#include <sys/mman.h>

#include <cstdint>

#include "platform/pages.hpp"

namespace quorl {
namespace {

std::string outside(long index, long first, long last) {
  return ": index " + std::to_string(index) + " outside " + std::to_string(first) + ".." + std::to_string(last);
}

}  // namespace

void throwTableIndex(long index, long first, long last) {
  throw TableIndexError(nullptr, "(" + std::to_string(index) + ")" + outside(index, first, last));
}

void throwTableIndex(const void* table, int dims, int which, long i, long j, long k, long first, long last) {
  const long at[3] = {i, j, k};
  std::string indices = "(";
  for (int d = 0; d < dims; ++d) indices += (d > 0 ? ", " : "") + std::to_string(at[d]);
  throw TableIndexError(table, indices + ")" + outside(at[which - 1], first, last));
}

namespace detail {

void* zeroedPages(std::size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void* zeroedRowPages(std::size_t bytes) {
  constexpr std::size_t kHuge = platform::kLargePageBytes;
  if (bytes < kHuge) return zeroedPages(bytes);
  // A mapping one large page longer than the block, cut to the block from
  // its first 2 MB boundary on: what lies before and after is unmapped.
  const std::size_t page = platform::pageBytes();
  const std::size_t length = (bytes + page - 1) / page * page;
  void* raw = ::mmap(nullptr, length + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHuge - 1) & ~(std::uintptr_t{kHuge} - 1);
  const std::size_t head = aligned - start;
  if (head > 0) ::munmap(raw, head);
  if (kHuge - head > 0) ::munmap(reinterpret_cast<void*>(aligned + length), kHuge - head);
  void* block = reinterpret_cast<void*>(aligned);
  // Only a hint: without large pages the block is one of small pages.
  (void)::madvise(block, length, MADV_HUGEPAGE);
  return block;
}

void releasePages(void* block, std::size_t bytes) noexcept {
  if (block) ::munmap(block, bytes);
}

}  // namespace detail

}  // namespace quorl
