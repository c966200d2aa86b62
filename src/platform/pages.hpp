// The sizes of the system's memory pages, and the first writing of fresh
// room on several threads.
#pragma once

#include <cstddef>

namespace quorl::platform {

// The large page the system maps where a block asks for one (MADV_HUGEPAGE).
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// The size of the system's page; 4096 when the system does not tell it.
std::size_t pageBytes();

// Writes the first byte of every page of the fresh room [block, block +
// bytes) on up to `threads` threads (a parallel region of the OpenMP
// runtime), so that the system zeroes and maps its pages side by side
// instead of one after the other on the thread that first fills the room.
// The room is handed out in runs of one large page (2 MB), one run at a
// time to the thread that asks next, so that no two threads fault one
// large page.  Only for room that holds nothing yet (fresh zero pages, or
// room no object has been made in): the byte written is 0, and nothing
// outside the room is written.  A room of one run is written on the
// calling thread alone.  On the calling thread, never inside a parallel
// region.
void touchPages(int threads, void* block, std::size_t bytes);

}  // namespace quorl::platform
