#include "model/table.hpp"

#include <sys/mman.h>

#include <cstring>

namespace quorl {

void throwTableIndex(long index, long first, long last) {
  throw TableIndexError("table index " + std::to_string(index) + " outside " +
                        std::to_string(first) + ".." + std::to_string(last));
}

namespace {

// The fresh storage of the object being built on this thread.
struct FreshRange {
  const char* begin = nullptr;
  const char* end = nullptr;
};
thread_local FreshRange t_fresh;

}  // namespace

namespace detail {

void zeroUnlessFresh(void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  if (c >= t_fresh.begin && c + n <= t_fresh.end) return;
  std::memset(p, 0, n);
}

}  // namespace detail

namespace fresh {

void* allocate(std::size_t n) {
  void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void release(void* p, std::size_t n) noexcept {
  if (p) ::munmap(p, n);
}

void beginObject(void* p, std::size_t n) noexcept {
  t_fresh.begin = static_cast<const char*>(p);
  t_fresh.end = t_fresh.begin + n;
}

void endObject() noexcept { t_fresh = FreshRange{}; }

}  // namespace fresh

}  // namespace quorl
