// The status of a loop over piles in a status word, as a caller that keeps
// one takes it: the lowest failing pile's status, when the word holds none
// yet.
#pragma once

#include <cstdint>

#include "pile/pile_loop.hpp"

namespace quorl::test {

inline pile::PileLoopSummary intoStatus(std::int32_t& status, pile::PileLoopSummary s) {
  if (status == 0) status = s.status;
  return s;
}

}  // namespace quorl::test
