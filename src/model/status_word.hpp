// The run status word as the parallel pile loops share it: the first code
// stored wins, and every thread reads it without a data race.
#pragma once

#include <atomic>
#include <cstdint>

namespace quorl::model {

// Stores code unless the word already holds one.
inline void storeStatus(std::int32_t& status, std::int32_t code) {
  std::int32_t none = 0;
  std::atomic_ref<std::int32_t>(status).compare_exchange_strong(none, code);
}

inline std::int32_t loadStatus(std::int32_t& status) { return std::atomic_ref<std::int32_t>(status).load(); }

}  // namespace quorl::model
