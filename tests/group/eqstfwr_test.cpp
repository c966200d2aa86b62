// The per-pile records of the equivalent stiffness file, from springs put
// in the result store by hand; the fields worked by the rule of PRTREAL
// (d + 1 significant digits in fixed point: 500 in F17.6, 2000 in F17.5,
// 0 in Fw.8).
#include <gtest/gtest.h>

#include <string>

#include "group/eqstfwr.hpp"
#include "model/unit_table.hpp"
#include "soil/soil_test_support.hpp"

namespace quorl::group {
namespace {

class Eqstfwr : public test::SoilJob {
 protected:
  void SetUp() override {
    SoilJob::SetUp();
    ASSERT_TRUE(job->io.open(unit::EQSTFFILE, (dir / "job.eqk").string()));
    auto& P = job->piles;
    P.NPILES = 2;
    P.PPROP(1) = 1;
    P.PPROP(2) = 2;
    job->props.PRINC(1) = 2;
    job->props.PRINC(2) = 1;
    job->results.ensurePiles(2);
    auto& r = job->results.pile(1);
    r.EQFAX = 500.0;
    r.EQKAX = 2000.0;
    r.EQKTOR = 120.0;
    r.EQHINC = 60.0;
    const double dep[] = {0.0, 120.0, 240.0}, ky[] = {400.0, 400.0, 0.0}, kz[] = {0.0, 30.0, 3.5};
    for (int j = 0; j < 3; ++j) {
      r.EQNDEP(4 + j) = dep[j];
      r.EQNKY(4 + j) = ky[j];
      r.EQNKZ(4 + j) = kz[j];
    }
  }
  std::string file() {
    job->io.closeAll();
    return test::readFile(dir / "job.eqk");
  }
};

const std::string kPile2 =
    "* PILE GROUP *     2\n"
    "       * PILE TOP EQUIVALENT STIFFNESSES\n"
    "       0.00000000       0.00000000 \n"
    "       * EQUIVALENT STIFFNESSES ALONG PILE\n"
    "            0.00000000 \n"
    "            0.00000000       0.00000000 \n"
    "            0.00000000       0.00000000 \n";

TEST_F(Eqstfwr, TwoDimensionalRecords) {
  EQSTFWR2D(Solution(*job));
  EXPECT_EQ(file(),
            "* PILE GROUP *     1\n"
            "       * PILE TOP EQUIVALENT STIFFNESSES\n"
            "       500.000000       2000.00000 \n"
            "       * EQUIVALENT STIFFNESSES ALONG PILE\n"
            "            120.000000 \n"
            "            0.00000000       400.000000 \n"
            "            120.000000       400.000000 \n"
            "            240.000000       0.00000000 \n" +
                kPile2);
}

// Three dimensions: the torsional stiffness on the pile-top line, the
// spacing from EQHINC, the second modulus on each node line.
TEST_F(Eqstfwr, ThreeDimensionalRecords) {
  job->piles.NPILES = 1;
  EQSTFWR(Solution(*job));
  EXPECT_EQ(file(),
            "* PILE GROUP *     1\n"
            "       * PILE TOP EQUIVALENT STIFFNESSES\n"
            "       500.000000       2000.00000       120.000000 \n"
            "       * EQUIVALENT STIFFNESSES ALONG PILE\n"
            "            60.0000000 \n"
            "            0.00000000       400.000000       0.00000000 \n"
            "            120.000000       400.000000       30.0000000 \n"
            "            240.000000       0.00000000       3.50000000 \n");
}

}  // namespace
}  // namespace quorl::group
