// The foundation matrix at the origin: piles of known head stiffness moved
// to the origin by hand, the records of a level, the target line of every
// target degree of freedom, no piles at all, and the same bytes at any
// thread count.
#include "stiffness/captstf.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "stiffness/stiffness_test_support.hpp"

namespace quorl::stiffness {
namespace {

double at(const pile::Mat6& K, int i, int j) { return K(6 * (j - 1) + i); }

class Captstf : public test::StiffnessJob {
 protected:
  pile::Mat6 K;
  Vec6 load, disp;

  void SetUp() override {
    StiffnessJob::SetUp();
    K.fill(-7.0);
    load.fill(0.0);
    disp.fill(0.0);
  }
  // A pile of one segment with only an axial secant k (no lateral springs).
  void axialPile(int p, double k, double X, double Y, double Z) {
    property(1, 1, 1.0, 1.0, 1.0);
    pile(p, 1, X, Y, Z);
    job->springs.SPKAX(p) = k;
  }
  void run(int NLEV = 2, int point = 1, double factor = 0.5) {
    status = 0;
    CAPTSTF(*job, status, 0, NLEV, point, factor, load, disp, K);
  }
  void expectMatrix(int ndof, const std::vector<std::vector<double>>& expected, double tol) {
    for (int i = 1; i <= ndof; ++i)
      for (int j = 1; j <= ndof; ++j)
        EXPECT_NEAR(at(K, i, j), expected[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)], tol)
            << i << "," << j;
  }
};

// Two dimensions: a vertical row of two identical piles at the origin gives
// twice the head matrix (the one-segment pile: 14.4, 2.4, 2.4 and the
// axial secant 7); the entries outside the 3 x 3 block keep what they held.
TEST_F(Captstf, TwoDimensionalRowOfIdenticalPiles) {
  job->opt.KANALYS = 2;
  property(1, 1, 1.0, 1.0, 1.0);
  pile(1, 1);
  job->piles.PNPILE(1) = 2.0;
  job->springs.SPNODE(1, 0) = job->springs.SPNODE(1, 1) = 12.0;
  job->springs.SPKAX(1) = 7.0;
  run();
  ASSERT_EQ(status, 0);
  expectMatrix(3, {{14.0, 0.0, 0.0}, {0.0, 28.8, 4.8}, {0.0, 4.8, 4.8}}, 1e-12);
  EXPECT_EQ(at(K, 4, 4), -7.0);
  EXPECT_EQ(at(K, 1, 5), -7.0);
}

// A vertical pile at X = 0, Y = 2 with only an axial stiffness k: the
// moment arm -2 of its axial force about the origin.
TEST_F(Captstf, TwoDimensionalAxialPileOffTheOrigin) {
  job->opt.KANALYS = 2;
  axialPile(1, 5.0, 0.0, 2.0, 0.0);
  run();
  expectMatrix(3, {{5.0, 0.0, -10.0}, {0.0, 0.0, 0.0}, {-10.0, 0.0, 20.0}}, 1e-12);
}

// Three dimensions: a pile along the X axis with its head at (0.5, 2, 3)
// and only an axial stiffness k gives k t t' with t = (1, 0, 0, 0, 3, -2),
// the head's axial displacement per unit cap displacement.
TEST_F(Captstf, ThreeDimensionalAxialPile) {
  axialPile(1, 4.0, 0.5, 2.0, 3.0);
  run();
  ASSERT_EQ(status, 0);
  const double t[] = {1.0, 0.0, 0.0, 0.0, 3.0, -2.0};
  std::vector<std::vector<double>> e(6, std::vector<double>(6));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) e[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = 4.0 * t[i] * t[j];
  expectMatrix(6, e, 1e-12);
}

// No piles: no work, a zero matrix, and every record still written.
TEST_F(Captstf, NoPilesGiveAZeroMatrixAndEveryRecord) {
  run();
  ASSERT_EQ(status, 0);
  for (int i = 1; i <= 36; ++i) EXPECT_EQ(K(i), 0.0) << i;
  EXPECT_EQ(file(unit::STFDUMP), "     NPILES=    0\n");
  const auto capk = lines(file(unit::CAPKFILE));
  ASSERT_EQ(capk.size(), 7u);
  EXPECT_EQ(capk[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int i = 1; i <= 6; ++i) {
    std::string zeros = "     ";
    for (int j = 0; j < 6; ++j) zeros += "            0.00000";
    EXPECT_EQ(capk[static_cast<std::size_t>(i)], zeros + " ");
  }
}

// The text t right-aligned in w columns.
std::string f(int w, const std::string& t) { return std::string(static_cast<std::size_t>(w) - t.size(), ' ') + t; }

// The records of a level of a two-dimensional job under the load basis: no
// target line; the level's heading, load and displacement, then the matrix,
// on the results, summary and results data files.  Every field by the rule
// of PRTREAL: fixed point with d + 1 significant digits from 10^(3 - d) up
// to 10^d (0.025 has k = -2, still fixed), exponent form outside.
TEST_F(Captstf, RecordsOfALevel) {
  job->opt.KANALYS = 2;
  axialPile(1, 5.0, 0.0, 2.0, 0.0);
  load(1) = 100.0;
  load(2) = -2.5;
  load(3) = 0.0;
  disp(1) = 0.025;
  disp(2) = 1.5e-6;
  disp(3) = -0.0004;
  run(2, 1, 0.5);
  auto row15 = [](const char* a, const char* b, const char* c) { return f(15, a) + f(15, b) + f(15, c) + " \n"; };
  EXPECT_EQ(file(unit::RESFILE), "   LOAD" + row15("100.000", "-2.50000", "0.00000") + "   DISP" +
                                     row15("0.0250000", "1.50000E-06", "-4.00000E-04") +
                                     "\n          * EQUIVALENT STIFFNESS MATRIX AT ORIGIN *\n"
                                     "    DOF          1              2              3\n"
                                     "      1" +
                                     row15("5.00000", "0.00000", "-10.0000") + "      2" +
                                     row15("0.00000", "0.00000", "0.00000") + "      3" +
                                     row15("-10.0000", "0.00000", "20.0000"));
  const std::string s = file(unit::SUMFILE);
  EXPECT_EQ(s.substr(0, s.find("   LOAD")), "\n       N:    1  FACTOR :    0.5000\n");
  EXPECT_NE(
      s.find("\n          * EQV. STIFFNESS MATRIX AT ORIGIN *\n    DOF          1              2              3\n"),
      std::string::npos);
  auto row18 = [](int gap, const char* a, const char* b, const char* c) {
    const std::string g(static_cast<std::size_t>(gap), ' ');
    return f(18, a) + g + f(18, b) + g + f(18, c) + g + " \n";
  };
  EXPECT_EQ(file(unit::RESDATA),
            "        1   N:    1  FACTOR :    0.5000\n"
            "       * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *\n"
            "       " +
                row18(5, "100.000000", "-2.50000000", "0.00000000") +
                "       * DISPLACEMENT OF PILE CAP AT ORIGIN *\n"
                "       " +
                row18(5, "0.0250000000", "1.50000000E-06", "-4.00000000E-04") + std::string(14, ' ') +
                row18(4, "5.00000000", "0.00000000", "20.0000000") + "         1    " +
                row18(4, "5.00000000", "0.00000000", "-10.0000000") + "         2    " +
                row18(4, "0.00000000", "0.00000000", "0.00000000") + "         3    " +
                row18(4, "-10.0000000", "0.00000000", "20.0000000"));
}

// The target line under a target-deflection basis: the degree of freedom's
// label and target, the computed value, and the length label after
// displacements (after the computed value also for a degree of freedom of
// 0 or less).
struct Target {
  std::int32_t kanalys;
  double dof;
  const char* line;
};

class CaptstfTarget : public Captstf, public ::testing::WithParamInterface<Target> {};

TEST_P(CaptstfTarget, LineOfTheTargetDof) {
  const Target& t = GetParam();
  job->opt.KANALYS = t.kanalys;
  auto& F = job->loop.FACPT;
  F(1) = 0.5;
  F(2) = 1.0;
  F(3) = 1.0;  // basis
  F(4) = t.dof;
  job->grp.DEFTARG = 0.01;
  job->grp.DEFCOMP = 0.0101;
  PRTTARGET(*job, unit::RESFILE, 2);
  EXPECT_EQ(file(unit::RESFILE), std::string(t.line) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Dofs, CaptstfTarget,
    ::testing::Values(Target{3, 1.0, "       DISPLACEMENT X,  TARGET =  1.00000E-02  M , COMPUTED =    0.0101000  M "},
                      Target{2, 2.9, "       DISPLACEMENT Y,  TARGET =  1.00000E-02  M , COMPUTED =    0.0101000  M "},
                      Target{3, 3.0, "       DISPLACEMENT Z,  TARGET =  1.00000E-02  M , COMPUTED =    0.0101000  M "},
                      Target{2, 3.0, "           ROTATION Z,  TARGET =  1.00000E-02 , COMPUTED =    0.0101000 "},
                      Target{3, 4.0, "           ROTATION X,  TARGET =  1.00000E-02 , COMPUTED =    0.0101000 "},
                      Target{3, 5.0, "           ROTATION Y,  TARGET =  1.00000E-02 , COMPUTED =    0.0101000 "},
                      Target{3, 6.0, "           ROTATION Z,  TARGET =  1.00000E-02 , COMPUTED =    0.0101000 "},
                      Target{3, 7.0, " , COMPUTED =    0.0101000 "}, Target{3, 0.0, " , COMPUTED =    0.0101000  M "}));

TEST_F(Captstf, NoTargetLineUnderTheLoadBasis) {
  job->loop.FACPT(3) = 0.0;
  job->loop.FACPT(4) = 1.0;
  PRTTARGET(*job, unit::RESFILE, 2);
  EXPECT_EQ(file(unit::RESFILE), "");
}

// Sixty piles, battered in every direction, of three properties with bending
// stiffness that varies along them: the matrix and every file the same at
// 1, 2 and 8 threads.
TEST_F(Captstf, SameBytesAtAnyThreadCount) {
  for (int prop = 1; prop <= 3; ++prop) property(prop, 10 * prop, 5.0 * prop, 1e5, 4e4 * prop);
  const int n = 60;
  for (int p = 1; p <= n; ++p) {
    pile(p, 1 + p % 3, 0.1 * (p % 4), 1.5 * (p % 7) - 4.0, 1.2 * (p % 5) - 2.5);
    auto& P = job->piles;
    P.PALPHA(p) = 0.3 * p;
    P.PBETA(p) = 1.2 + 0.01 * p;
    P.PCONY(p) = 1 + p % 3;
    P.PCONZ(p) = 1 + (p / 3) % 3;
    P.PSPRY(p) = P.PSPRZ(p) = 1e4;
    auto& S = job->springs;
    S.SPKAX(p) = 1e5 + p;
    S.SPKTOR(p) = 1e3 + p;
    S.SPFAX(p) = 10.0 * p;
    for (int k = 0; k <= job->props.PRINC(P.PPROP(p)); ++k) S.SPNODE(p, k) = 100.0 + 3.0 * k + p;
  }
  std::vector<std::string> before;
  for (int u : {unit::STFDUMP, unit::CAPKFILE, unit::RESFILE, unit::SUMFILE, unit::RESDATA}) {
    job->io.flush(u);
    before.push_back(test::readFile(path(u)));
  }
  std::vector<std::vector<std::string>> runs;
  std::vector<std::vector<double>> matrices;
  for (std::int32_t threads : {1, 2, 8}) {
    for (int u : {unit::STFDUMP, unit::CAPKFILE, unit::RESFILE, unit::SUMFILE, unit::RESDATA}) job->io.truncate(u);
    job->ctl.NTHREQ = threads;
    status = 0;
    CAPTSTF(*job, status, 1, 2, 1, 0.5, load, disp, K);
    ASSERT_EQ(status, 0);
    std::vector<std::string> files;
    for (int u : {unit::STFDUMP, unit::CAPKFILE, unit::RESFILE, unit::SUMFILE, unit::RESDATA}) {
      job->io.flush(u);
      files.push_back(test::readFile(path(u)));
    }
    runs.push_back(files);
    matrices.emplace_back(K.raw(), K.raw() + 36);
  }
  EXPECT_EQ(job->timing.NTHUSED, 8);
  for (std::size_t r = 1; r < runs.size(); ++r) {
    EXPECT_EQ(matrices[r], matrices[0]) << r;
    for (std::size_t f = 0; f < runs[r].size(); ++f) EXPECT_EQ(runs[r][f], runs[0][f]) << r << " " << f;
  }
  // The matrix of a linear elastic foundation is symmetric.
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j < i; ++j) EXPECT_NEAR(at(K, i, j), at(K, j, i), 1e-9 * std::fabs(at(K, i, i))) << i << "," << j;
}

}  // namespace
}  // namespace quorl::stiffness
