/*
 * Grows the pile slots on demand and takes ownership of the thread workspaces once; the slots sit
 * in a deque, so appending leaves references to earlier ones valid.
 */
#include "model/pile_state.hpp"

#include <stdexcept>
#include <utility>

namespace quorl::model {

PileState& PileStore::pile(int p) {
  if (p < 1 || p > kPileSlots) throwTableIndex(p, 1, kPileSlots);
  ensurePiles(p);
  return piles_[static_cast<std::size_t>(p - 1)];
}

const PileState& PileStore::pile(int p) const {
  if (p < 1 || p > kPileSlots) throwTableIndex(p, 1, kPileSlots);
  // A const store cannot grow, so an unmade slot in range reads as the shared unmade_.
  if (p > static_cast<int>(piles_.size())) return unmade_;
  return piles_[static_cast<std::size_t>(p - 1)];
}

void PileStore::ensurePiles(int n) {
  if (n > kPileSlots) throwTableIndex(n, 1, kPileSlots);
  // With 2 slots made, n = 5 appends slots 3 to 5.
  while (static_cast<int>(piles_.size()) < n) {
    PileState& s = piles_.emplace_back();
    s.diag.reserve(kWarningBytes);
    // Read after the append, the size is the slot's 1-based number.
    s.diag.pile = static_cast<int>(piles_.size());
  }
}

void PileStore::holdWorkspaces(std::unique_ptr<ThreadWorkspaces> w) {
  // Replacing them would leave the references to the old ones dangling.
  if (works_) throw std::logic_error("the pile store holds its thread workspaces already");
  works_ = std::move(w);
}

}  // namespace quorl::model
