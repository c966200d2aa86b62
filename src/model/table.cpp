#include "model/table.hpp"

#include <sys/mman.h>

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

void releasePages(void* block, std::size_t bytes) noexcept {
  if (block) ::munmap(block, bytes);
}

}  // namespace detail

}  // namespace quorl
