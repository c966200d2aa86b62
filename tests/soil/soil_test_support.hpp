// Helpers of the soil tests: a job on the heap whose tables a test fills
// directly, with the results file and the run log open on temporary files.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "model/unit_table.hpp"
#include "model/job.hpp"
#include "support/fake_clock.hpp"
#include "support/temp_dir.hpp"

namespace quorl::test {

class SoilJob : public ::testing::Test {
 protected:
  TempDir dir;
  FakeClock clock{{0.0}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job = std::make_unique<model::Job>(clock);

  void SetUp() override {
    ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
    ASSERT_TRUE(job->io.open(unit::RUNFILE, (dir / "job.run").string()));
  }

  // The results file and the run log as written so far (closes them).
  std::string results() {
    job->io.closeAll();
    return readFile(dir / "job.out");
  }
  std::string runLog() {
    job->io.closeAll();
    return readFile(dir / "job.run");
  }

  // The profile points at these depths (both copies), the top of the first
  // layer at the first of them.
  void depths(std::initializer_list<double> z) {
    auto& S = job->soil;
    int p = 0;
    for (double v : z) {
      ++p;
      S.SLDEP(p) = v;
      S.SLDEP2(p) = v;
    }
    S.NSLPT(1) = p;
    S.NSLPT(2) = p;
    S.ZLTOP(1) = *z.begin();
  }
  // Values of one curve at the points 1, 2, ...
  static void values(model::ProfileCurve& c, std::initializer_list<double> v) {
    int p = 0;
    for (double x : v) c(++p) = x;
  }
};

}  // namespace quorl::test
