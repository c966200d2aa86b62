// The equivalent springs read back from the equivalent stiffness file, as
// the stiffness pass writes it (the cap block by hand, the pile blocks by
// the file's own writer): the pile-top values, the node moduli turned into
// springs by the length of pile each node stands for, one spring per node
// in three dimensions, and a file that cannot be read back.
#include "stiffness/springs.hpp"

#include <gtest/gtest.h>

#include <string>

#include "group/eqstfwr.hpp"
#include "model/status_codes.hpp"
#include "stiffness/stiffness_test_support.hpp"

namespace quorl::stiffness {
namespace {

class EquivalentSprings : public test::StiffnessJob {
 protected:
  void SetUp() override {
    StiffnessJob::SetUp();
    ASSERT_TRUE(job->io.open(unit::EQSTFFILE, path(unit::EQSTFFILE)));
  }

  // Pile p of property p with n segments of h, its moduli m(k) (and mz(k)
  // in three dimensions) in the result store.
  void stored(int p, int n, double h, double fax, double kax, double ktor, const std::vector<double>& my,
              const std::vector<double>& mz = {}) {
    job->piles.NPILES = std::max(job->piles.NPILES, p);
    job->piles.PPROP(p) = p;
    job->props.PRINC(p) = n;
    job->results.ensurePiles(p);
    auto& r = job->results.pile(p);
    r.EQFAX = fax;
    r.EQKAX = kax;
    r.EQKTOR = job->opt.KANALYS == 2 ? h : ktor;
    r.EQHINC = h;
    for (int k = 0; k <= n; ++k) {
      r.EQNDEP(4 + k) = k * h;
      r.EQNKY(4 + k) = my[static_cast<std::size_t>(k)];
      r.EQNKZ(4 + k) = mz.empty() ? 0.0 : mz[static_cast<std::size_t>(k)];
    }
  }

  // The file as the stiffness pass leaves it, then read back.
  void writeAndRead() {
    auto& io = job->io;
    const int NDOF = job->opt.KANALYS == 2 ? 3 : 6;
    io.write(unit::EQSTFFILE, R"(("LOAD CASE : ",I5))", {1});
    io.write(unit::EQSTFFILE, R"((5X,"* EQV. STIFFNESS MATRIX AT ORIGIN *"))");
    for (int i = 1; i <= NDOF; ++i) io.write(unit::EQSTFFILE, R"((5X,6F19.5))", {1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    if (job->opt.KANALYS == 2)
      group::EQSTFWR2D(group::Solution(*job));
    else
      group::EQSTFWR(group::Solution(*job));
    io.close(unit::EQSTFFILE);
    status = 0;
    RDEQVSTF(*job, status);
  }
};

// One segment of h = 0.5: the head and the tip stand for h / 2 each, no
// interior node; a zero modulus gives no spring, a negative one a negative
// spring.  Two dimensions leave the torsional secant alone.
TEST_F(EquivalentSprings, TwoDimensionalPileOfOneSegment) {
  job->opt.KANALYS = 2;
  job->springs.SPKTOR(1) = 99.0;
  stored(1, 1, 0.5, -250.0, 2.0e5, 0.0, {400.0, 400.0});
  stored(2, 3, 2.0, 10.0, 3.0e4, 0.0, {0.0, 8.0, -12.0, 6.0});
  writeAndRead();
  ASSERT_EQ(status, 0);
  const auto& S = job->springs;
  EXPECT_EQ(S.SPFAX(1), -250.0);
  EXPECT_EQ(S.SPKAX(1), 2.0e5);
  EXPECT_EQ(S.SPKTOR(1), 99.0);
  EXPECT_EQ(S.SPNODE(1, 0), 100.0);
  EXPECT_EQ(S.SPNODE(1, 1), 100.0);
  EXPECT_EQ(S.SPNODE(2, 0), 0.0);
  EXPECT_EQ(S.SPNODE(2, 1), 16.0);
  EXPECT_EQ(S.SPNODE(2, 2), -24.0);
  EXPECT_EQ(S.SPNODE(2, 3), 6.0);
  EXPECT_FALSE(job->io.isOpen(unit::EQSTFFILE));
}

// Three dimensions: one spring per node, the larger modulus of the two
// planes compared with their signs: a negative and a zero modulus give no
// spring, two negative ones the larger (less negative) of them.  The
// torsional secant is read, a spacing in exponent form keeps its exponent
// and one in fixed point every digit of its field.
TEST_F(EquivalentSprings, ThreeDimensionalNodesTakeTheLargerModulus) {
  job->opt.KANALYS = 3;
  stored(1, 3, 1.23456789, 500.0, 2.0e5, 120.0, {2000.0, -3.0, 0.0, 7.0}, {5000.0, 0.0, -1.0, 7.0});
  stored(2, 2, 2.5e-12, 0.0, 0.0, 4.0, {1.0e3, 1.0e3, -6.0}, {0.0, 0.0, -4.0});
  writeAndRead();
  ASSERT_EQ(status, 0);
  const auto& S = job->springs;
  EXPECT_EQ(S.SPKTOR(1), 120.0);
  EXPECT_DOUBLE_EQ(S.SPNODE(1, 0), 5000.0 * 0.5 * 1.23456789);
  EXPECT_EQ(S.SPNODE(1, 1), 0.0);
  EXPECT_EQ(S.SPNODE(1, 2), 0.0);
  EXPECT_DOUBLE_EQ(S.SPNODE(1, 3), 7.0 * 0.5 * 1.23456789);
  EXPECT_DOUBLE_EQ(S.SPNODE(2, 1), 1.0e3 * 2.5e-12);
  EXPECT_DOUBLE_EQ(S.SPNODE(2, 2), -4.0 * 0.5 * 2.5e-12);
  EXPECT_EQ(S.SPKTOR(2), 4.0);
}

// The file is always the one just written: one that ends early, or holds
// no number where one is expected, ends the run naming the file.
TEST_F(EquivalentSprings, AFileThatCannotBeReadBackEndsTheRun) {
  job->opt.KANALYS = 2;
  stored(1, 2, 1.0, 1.0, 2.0, 0.0, {3.0, 3.0, 3.0});
  writeAndRead();
  ASSERT_EQ(status, 0);
  const std::string whole = test::readFile(path(unit::EQSTFFILE));
  const std::string name = "    EQSTFFILE " + path(unit::EQSTFFILE) + " CANNOT BE READ BACK:";
  // The last node record lost.
  test::writeFile(path(unit::EQSTFFILE), whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1));
  status = 0;
  RDEQVSTF(*job, status);
  EXPECT_EQ(status, status::INTERNAL);
  EXPECT_EQ(job->faultDetail, (std::vector<std::string>{name, "    RECORD 13 IS MISSING"}));
  EXPECT_FALSE(job->io.isOpen(unit::EQSTFFILE));
  // The axial stiffness of the pile-top record replaced by text.
  std::string bad = whole;
  const auto top = bad.find("* PILE TOP EQUIVALENT STIFFNESSES\n") + 34;
  bad.replace(top + 17, 17, "  not a number   ");
  test::writeFile(path(unit::EQSTFFILE), bad);
  status = 0;
  RDEQVSTF(*job, status);
  EXPECT_EQ(status, status::INTERNAL);
  EXPECT_EQ(job->faultDetail, (std::vector<std::string>{name, "    RECORD 8 HOLDS NO NUMBER WHERE ONE IS EXPECTED"}));
}

}  // namespace
}  // namespace quorl::stiffness
