#include "model/pile_state.hpp"

namespace quorl::model {

PileStore::PileStore(int threads) : piles_(std::make_unique<Table<PileState, kPileSlots>>()) {
  for (int p = 1; p <= kPileSlots; ++p) {
    pile(p).diag.reserve(kWarningBytes);
    pile(p).diag.pile = p;
  }
  ensureThreads(threads);
}

void PileStore::ensureThreads(int n) {
  if (n > threads()) works_.resize(static_cast<std::size_t>(n));
}

}  // namespace quorl::model
