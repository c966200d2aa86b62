// The sizes of the system's memory pages.
#pragma once

#include <cstddef>

namespace quorl::platform {

// The large page the system maps where a block asks for one (MADV_HUGEPAGE).
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// The size of the system's page; 4096 when the system does not tell it.
std::size_t pageBytes();

}  // namespace quorl::platform
