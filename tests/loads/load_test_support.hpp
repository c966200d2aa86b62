// Helpers of the tests of the load tables: a job on the heap whose tables a
// test fills directly, and the load combinations written member by member.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/job.hpp"
#include "support/fake_clock.hpp"

namespace quorl::test {

class LoadTablesJob : public ::testing::Test {
 protected:
  FakeClock clock{{0.0}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job = std::make_unique<model::Job>(clock);

  // Combination m with (case, factor) members.
  void combination(int m, const std::vector<std::pair<int, double>>& members) {
    auto& L = job->loads;
    L.NLCOMB = std::max(L.NLCOMB, m);
    L.CMINT(m, 8) = static_cast<std::int32_t>(members.size());
    for (std::size_t j = 0; j < members.size(); ++j) {
      L.CMINT(m, 41 + static_cast<int>(j)) = members[j].first;
      L.CMREAL(m, 9 + static_cast<int>(j)) = members[j].second;
    }
  }
};

}  // namespace quorl::test
