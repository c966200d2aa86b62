// The two-dimensional sample job with an input axial curve through the
// analysis loop and the engine's own services: every case and the
// combination are solved, and the reports do not depend on the thread
// count.
#include <gtest/gtest.h>

#include <string>

#include "control/caseloop_test_support.hpp"
#include "control/services.hpp"

namespace quorl::control {
namespace {

std::string sample() {
  return test::readFile(std::filesystem::path(QUORL_TEST_DATA_DIR) / ".." / ".." / "examples" /
                        "two_piles_2d_axial_curve.inp");
}

class Solve2DLoop : public test::LoopJob {
 protected:
  // Runs the sample with every analysis asking for `threads` threads.
  void runWith(int threads) {
    ASSERT_NO_FATAL_FAILURE(prepare(sample()));
    job->timing.NPROCS = 4;
    for (int i = 1; i <= job->loads.NLCASE; ++i) job->loads.LCINT(i, 3) = threads;
    for (int m = 1; m <= job->loads.NLCOMB; ++m) job->loads.CMINT(m, 3) = threads;
    runLoop(engineServices());
    job->io.closeAll();
  }
};

TEST_F(Solve2DLoop, EveryAnalysisCompletes) {
  runWith(1);
  EXPECT_EQ(status, 0);
  const std::string stat = file(".sta");
  int completed = 0;
  for (std::size_t at = stat.find("    1 ANALYSIS COMPLETED\n"); at != std::string::npos;
       at = stat.find("    1 ANALYSIS COMPLETED\n", at + 1))
    ++completed;
  EXPECT_EQ(completed, 3);
  // The load at the origin of each analysis is the applied load: case 1
  // (80000, 10000, 120000), case 2 (40000, 4000, 50000) and the
  // combination 1.2 x case 1 + 1.6 x case 2 = (160000, 18400, 224000).
  const std::string res = file(".out");
  EXPECT_NE(res.find("                80000.0           10000.0       1.20000E+05 \n"), std::string::npos);
  EXPECT_NE(res.find("                40000.0           4000.00           50000.0 \n"), std::string::npos);
  EXPECT_NE(res.find("            1.60000E+05           18400.0       2.24000E+05 \n"), std::string::npos);
  // Each pile of case 1 carries 40000 on the first branch of the axial
  // curve (100000 at 0.1): the cap settles 0.04.
  EXPECT_NE(res.find("              0.0400000 "), std::string::npos);
}

TEST_F(Solve2DLoop, ReportsAreTheSameAtOneAndTwoThreads) {
  const char* exts[] = {".out", ".sum", ".rdat", ".itr", ".csum", ".sta"};
  std::string one[6], three[6];
  runWith(1);
  ASSERT_EQ(status, 0);
  for (int k = 0; k < 6; ++k) one[k] = file(exts[k]);
  runWith(3);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(job->timing.NTHUSED, 2);  // two piles: at most one thread each
  for (int k = 0; k < 6; ++k) {
    three[k] = file(exts[k]);
    EXPECT_EQ(one[k], three[k]) << exts[k];
  }
}

}  // namespace
}  // namespace quorl::control
