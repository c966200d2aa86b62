/*
 * Queries sysconf on every call, testing its signed result before the cast.
 */
#include "platform/pages.hpp"

#include <unistd.h>

namespace quorl::platform {

std::size_t pageBytes() {
  const long size = ::sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

}  // namespace quorl::platform
