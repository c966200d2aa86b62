// The per-DOF flexibility runs: the headings of a DOF point and the records
// of a DOF without load, the tables of a point read back from the step
// file as the solver writes it, and the stiffness summary inverted from the
// flexibility columns, with the components that were not estimated.
#include "stiffness/flexibility.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "group/solver_records.hpp"
#include "model/status_codes.hpp"
#include "platform/edit_format.hpp"
#include "stiffness/stiffness_test_support.hpp"

namespace quorl::stiffness {
namespace {

// The text t right-aligned in w columns.
std::string f(int w, const std::string& t) { return std::string(static_cast<std::size_t>(w) - t.size(), ' ') + t; }

// The numbers of a line.
std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  for (double x; in >> x;) v.push_back(x);
  return v;
}

class Flexibility : public test::StiffnessJob {
 protected:
  void SetUp() override {
    StiffnessJob::SetUp();
    ASSERT_TRUE(job->io.open(unit::FLEXSCR, path(unit::FLEXSCR)));
  }
  int ndof() const { return job->opt.KANALYS == 2 ? 3 : 6; }

  // One flexibility column as the solver writes it.
  void column(int level, const std::vector<double>& v) {
    std::vector<platform::FmtItem> items{level};
    for (double x : v) items.emplace_back(x);
    job->io.write(unit::FLEXSCR, "(5X,I5,2X,1P,7(G18.8,3X))", items);
  }
  // The stiffness matrices of the results data file, one per level.
  std::vector<std::vector<std::vector<double>>> summaryMatrices() {
    const auto l = lines(file(unit::RESDATA));
    std::vector<std::vector<std::vector<double>>> out;
    for (std::size_t i = 0; i < l.size(); ++i) {
      if (l[i].find("   N:") == std::string::npos) continue;
      std::vector<std::vector<double>> K;
      for (int r = 0; r < ndof(); ++r) {
        auto v = numbers(l[i + 2 + static_cast<std::size_t>(r)]);
        v.erase(v.begin());
        K.push_back(v);
      }
      out.push_back(K);
    }
    return out;
  }
};

// ---- DOFHEAD

// A DOF without load in three dimensions: its heading, the note, two status
// lines per level, the unit vector of the DOF per level in the flexibility
// file and the negated levels in the results data file.
TEST_F(Flexibility, ADofWithoutLoadIsSkipped) {
  Vec6 P;
  P.fill(3.0);
  P(5) = 0.0;
  std::int32_t skip = -1;
  DOFHEAD(*job, 5, 2, P, skip);
  EXPECT_EQ(skip, 1);
  const std::string report =
      "\n     DOF   : 5 (MOMENT Y)\n\n             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO\n";
  EXPECT_EQ(file(unit::RESFILE), report);
  EXPECT_EQ(file(unit::SUMFILE), report);
  EXPECT_EQ(file(unit::RESDATA),
            "     CAP FLEX., 5, MOMENT Y\n"
            "        -1            0.00000000 \n"
            "        -2            0.00000000 \n");
  const std::string skipped = "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n";
  EXPECT_EQ(file(unit::STATFILE),
            "      DOF :     5 POINT :     1\n" + skipped + "      DOF :     5 POINT :     2\n" + skipped);
  const auto flex = lines(file(unit::FLEXSCR));
  ASSERT_EQ(flex.size(), 2u);
  EXPECT_EQ(numbers(flex[0]), (std::vector<double>{1, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(numbers(flex[1]), (std::vector<double>{2, 0, 0, 0, 0, 1, 0}));
}

// The single-precision 1e-12: 5e-13 counts as no load, 1e-12 as a load.
// Two dimensions: the third DOF is the moment about Z.
TEST_F(Flexibility, TheThirdTwoDimensionalDofIsTheMoment) {
  job->opt.KANALYS = 2;
  Vec6 P;
  P.fill(1.0);
  std::int32_t skip = -1;
  P(3) = 1.0e-12;
  DOFHEAD(*job, 3, 1, P, skip);
  EXPECT_EQ(skip, 0);
  P(3) = -5.0e-13;
  DOFHEAD(*job, 3, 1, P, skip);
  EXPECT_EQ(skip, 1);
  EXPECT_EQ(file(unit::RESDATA),
            "     CAP FLEX., 3, MOMENT Z\n     CAP FLEX., 3, MOMENT Z\n"
            "        -1            0.00000000 \n");
  const auto flex = lines(file(unit::FLEXSCR));
  ASSERT_EQ(flex.size(), 1u);
  EXPECT_EQ(numbers(flex[0]), (std::vector<double>{1, 0, 0, 1}));
  EXPECT_EQ(file(unit::RESFILE).substr(0, 27), "\n     DOF   : 3 (MOMENT Z)\n");
}

// ---- FNDSTFTAB

class StepTables : public Flexibility {
 protected:
  std::int32_t flag = 1;
  void SetUp() override {
    Flexibility::SetUp();
    ASSERT_TRUE(job->io.open(unit::DOFSCR, path(unit::DOFSCR)));
  }
  // Level k of DOF d as the solver records it: converged with the load P
  // and the cap displacement U, or failed at its first step.
  void level(int d, int k, double P, const std::vector<double>& U) {
    job->loop.IPOINT = d;
    job->loop.ISUBSTEP = k;
    group::flexRecords(group::Solution(*job), P, U, false);
  }
  void failedLevel(int d, int k) {
    job->loop.IPOINT = d;
    job->loop.ISUBSTEP = k;
    group::flexFailed(group::Solution(*job), ndof());
  }
  void tables(int d, int NLEV) {
    status = 0;
    FNDSTFTAB(*job, 2, d, NLEV, flag, status);
  }
};

// Two dimensions, DOF 1, three levels of which the second did not
// converge: its rows say so in both tables, and its results data record
// carries the negated level.
TEST_F(StepTables, TwoDimensionalLevelWithoutConvergence) {
  job->opt.KANALYS = 2;
  level(1, 1, 10.0, {0.002, 0.0003, -0.00005});
  failedLevel(1, 2);
  level(1, 3, 20.0, {0.004, 0.0006, -0.0001});
  tables(1, 3);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(flag, 0);
  EXPECT_FALSE(job->io.isOpen(unit::DOFSCR));
  auto loadRow = [](int N, const char* P) { return "     " + f(5, std::to_string(N)) + "       " + f(14, P) + " \n"; };
  auto values = [](int lead, const char* a, const char* b, const char* c) {
    return std::string(static_cast<std::size_t>(lead), ' ') + f(14, a) + "    " + f(14, b) + "    " + f(14, c) +
           "     \n";
  };
  const std::string noConvergence = "         2     NO CONVERGENCE ON PILE CAP\n";
  const std::string units = "                   M/ KN             M/ KN           RAD/ KN\n";
  const std::string coefficients = "\n         N         S11            S21            S31\n" + units +
                                   "         1       " + values(0, "2.00000E-04", "3.00000E-05", "-5.00000E-06") +
                                   noConvergence + "         3       " +
                                   values(0, "2.00000E-04", "3.00000E-05", "-5.00000E-06");
  EXPECT_EQ(file(unit::RESFILE),
            "\n         N       FORCE, KN     VERT. DISP, M    HOR. DISP Y, M    ROTATION Z,RAD\n" +
                loadRow(1, "10.0000") + values(10, "2.00000E-03", "3.00000E-04", "-5.00000E-05") + noConvergence +
                loadRow(3, "20.0000") + values(10, "4.00000E-03", "6.00000E-04", "-1.00000E-04") + coefficients);
  EXPECT_EQ(file(unit::SUMFILE), coefficients);
  const auto data = lines(file(unit::RESDATA));
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(numbers(data[0]), (std::vector<double>{1, 10.0, 0.002, 0.002, 0.0003, -0.00005}));
  EXPECT_EQ(numbers(data[1]), (std::vector<double>{-2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(numbers(data[2])[0], 3);
}

// Three dimensions, DOF 5: a moment, its coefficients S15 to S65 with the
// units of length and of rotation per moment.
TEST_F(StepTables, ThreeDimensionalMomentDof) {
  level(5, 1, 2.0, {0.0, 1e-4, 0.0, 0.0, 2e-5, 0.0});
  tables(5, 1);
  ASSERT_EQ(status, 0);
  const auto r = lines(file(unit::RESFILE));
  ASSERT_GE(r.size(), 9u);
  EXPECT_EQ(r[1], "         N  MOMENT, M- KN");
  EXPECT_EQ(r[2],
            "               DISP X, M      DISP Y, M      DISP Z, M      ROT X,RAD      ROT Y,RAD      ROT Z,RAD");
  std::string header = "         N";
  for (int j = 1; j <= 6; ++j) header += std::string(j == 1 ? 9 : 12, ' ') + "S" + std::to_string(j) + "5";
  EXPECT_EQ(r[6], header);
  EXPECT_EQ(r[7],
            "               M/ M- KN       M/ M- KN       M/ M- KN      RAD/ M- KN     RAD/ M- KN     RAD/ M- KN");
  EXPECT_EQ(numbers(r[8]), (std::vector<double>{1, 0, 5e-5, 0, 0, 1e-5, 0}));
  const auto s = lines(file(unit::SUMFILE));
  ASSERT_EQ(s.size(), 4u);
  header = "         N";
  for (int j = 1; j <= 6; ++j) header += std::string(j == 1 ? 9 : 12, ' ') + "S" + std::to_string(j) + "5";
  EXPECT_EQ(s[1], header);
}

TEST_F(StepTables, OutsideADofPointNothingHappens) {
  level(1, 1, 2.0, {1, 2, 3, 4, 5, 6});
  flag = 1;
  status = 0;
  FNDSTFTAB(*job, 0, 1, 1, flag, status);
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(job->io.isOpen(unit::DOFSCR));
  EXPECT_EQ(file(unit::RESFILE), "");
}

// Fewer levels in the file than the point ran: a fault of the run that
// names the file.
TEST_F(StepTables, AShortStepFileEndsTheRun) {
  level(2, 1, 2.0, {1, 2, 3, 4, 5, 6});
  tables(2, 2);
  EXPECT_EQ(status, status::INTERNAL);
  EXPECT_EQ(job->faultDetail, (std::vector<std::string>{"    DOFSCR " + path(unit::DOFSCR) + " CANNOT BE READ BACK:",
                                                        "    RECORD 3 IS MISSING"}));
  EXPECT_EQ(flag, 0);
  EXPECT_FALSE(job->io.isOpen(unit::DOFSCR));
}

// ---- STFSUM

// A flexibility of three DOFs (no value exactly 1.0, which would mark its
// DOF as not estimated).
const std::vector<std::vector<double>> kF = {{2.0, 0.5, 0.25}, {0.5, 4.0, 0.5}, {0.25, 0.5, 2.0}};

TEST_F(Flexibility, WithoutTheSummarySwitchNothingIsWritten) {
  job->opt.KANALYS = 2;
  for (int d = 0; d < 3; ++d) column(1, kF[static_cast<std::size_t>(d)]);
  STFSUM(*job, 0, 0, 1, status);
  EXPECT_TRUE(job->io.isOpen(unit::FLEXSCR));
  EXPECT_EQ(file(unit::RESFILE), "");
  EXPECT_EQ(file(unit::RESDATA), "");
}

// Three levels: level N reads record N of each DOF's block, and its matrix
// is the inverse of those columns.
TEST_F(Flexibility, EachLevelInvertsItsColumns) {
  job->opt.KANALYS = 2;
  job->loop.FACPT(1) = 0.25;
  job->loop.FACPT(2) = 0.5;
  job->loop.FACPT(3) = 1.0;
  for (int d = 0; d < 3; ++d)
    for (int N = 1; N <= 3; ++N) {
      std::vector<double> c = kF[static_cast<std::size_t>(d)];
      for (double& x : c) x *= N;
      column(N, c);
    }
  STFSUM(*job, 1, 0, 3, status);
  ASSERT_EQ(status, 0);
  const auto K = summaryMatrices();
  ASSERT_EQ(K.size(), 3u);
  for (std::size_t N = 0; N < 3; ++N)
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j) {
        double s = 0.0;
        for (std::size_t m = 0; m < 3; ++m) s += K[N][i][m] * kF[m][j] * static_cast<double>(N + 1);
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-7) << N << ": " << i << "," << j;
      }
  const std::string r = file(unit::RESFILE);
  EXPECT_EQ(r.rfind("\n\n     * PILE CAP STIFFNESS ESTIMATION *\n\n       N:    1  FACTOR :    0.2500\n      DOF     " +
                        f(9, "1") + std::string(9, ' ') + f(9, "2"),
                    0),
            0u);
  EXPECT_NE(r.find("\n       N:    2  FACTOR :    0.5000\n      DOF     " + f(9, "1")), std::string::npos);
  EXPECT_EQ(r.find("WARNING"), std::string::npos);
  EXPECT_EQ(file(unit::RUNFILE), "     * PILE CAP STIFFNESS ESTIMATION *\n");
  EXPECT_FALSE(job->io.isOpen(unit::FLEXSCR));
}

// The diagonal switch: each term 1 / F(d, d), no coupling.
TEST_F(Flexibility, DiagonalTermsOnly) {
  job->opt.KANALYS = 2;
  job->loop.FACPT(1) = 1.0;
  for (int d = 0; d < 3; ++d) column(1, kF[static_cast<std::size_t>(d)]);
  STFSUM(*job, 1, 1, 1, status);
  const auto K = summaryMatrices();
  ASSERT_EQ(K.size(), 1u);
  EXPECT_EQ(K[0], (std::vector<std::vector<double>>{{0.5, 0, 0}, {0, 0.25, 0}, {0, 0, 0.5}}));
  const auto r = lines(file(unit::RESFILE));
  const std::string gap(15, ' ');
  EXPECT_EQ(r[5], std::string(20, ' ') + "K11" + gap + "K22" + gap + "K33");
  // The row's format takes 12 columns, then 12 blanks stand before the terms.
  EXPECT_EQ(r[6],
            std::string(24, ' ') + f(14, "0.50000") + "    " + f(14, "0.25000") + "    " + f(14, "0.50000") + "     ");
}

// A DOF without an estimate (its column the unit vector): named in the
// warning, and the matrix is the inverse of the whole flexibility, that
// column included: its column of the stiffness is the unit vector, its row
// carries the coupling of the other columns.  Three dimensions, DOF 5; the
// inverse worked in exact fractions (Gauss-Jordan on the 6 x 6 matrix):
// row 5 is -22/155, -1/31, -1/30, -2/25, 1, -1/10.
TEST_F(Flexibility, ADofWithoutEstimateIsInvertedWithTheOthers) {
  job->loop.FACPT(1) = 1.0;
  const std::vector<std::vector<double>> F6 = {{2, 0.5, 0, 0, 0.3, 0}, {0.5, 4, 0, 0, 0.2, 0}, {0, 0, 3, 0, 0.1, 0},
                                               {0, 0, 0, 5, 0.4, 0},   {0, 0, 0, 0, 1, 0},     {0, 0, 0, 0, 0.6, 6}};
  for (const auto& c : F6) column(1, c);
  STFSUM(*job, 1, 0, 1, status);
  ASSERT_EQ(status, 0);
  const auto K = summaryMatrices()[0];
  const std::vector<std::vector<double>> expected = {
      {16.0 / 31, -2.0 / 31, 0, 0, 0, 0},
      {-2.0 / 31, 8.0 / 31, 0, 0, 0, 0},
      {0, 0, 1.0 / 3, 0, 0, 0},
      {0, 0, 0, 1.0 / 5, 0, 0},
      {-22.0 / 155, -1.0 / 31, -1.0 / 30, -2.0 / 25, 1, -1.0 / 10},
      {0, 0, 0, 0, 0, 1.0 / 6}};
  for (std::size_t i = 0; i < 6; ++i)
    for (std::size_t j = 0; j < 6; ++j)
      EXPECT_NEAR(K[i][j], expected[i][j], 1e-8) << i + 1 << "," << j + 1;
  const std::string warning =
      "\n     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K55  \n"
      "     WERE NOT ESTIMATED SINCE THERE WAS NO CONVERGENCE ON PILE CAP OR APPLIED FORCE AT CAP IS ZERO\n"
      "     VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)\n\n";
  EXPECT_NE(file(unit::RESFILE).find(warning), std::string::npos);
  EXPECT_NE(file(unit::SUMFILE).find(warning), std::string::npos);
}

// Two DOFs without estimate, and a level whose flexibility is singular:
// every DOF is named then, and the identity printed.
TEST_F(Flexibility, SkippedAndSingularLevelsNameTheirComponents) {
  job->opt.KANALYS = 2;
  job->loop.FACPT(1) = 0.5;
  job->loop.FACPT(2) = 1.0;
  for (const auto& c :
       std::vector<std::vector<double>>{{1, 0, 0}, {1, 0, 0}, {0, 2, 1}, {0, 2, 1}, {0, 0, 1}, {0, 4, 2}})
    column(1, c);
  STFSUM(*job, 1, 0, 2, status);
  ASSERT_EQ(status, 0);
  const std::string r = file(unit::RESFILE);
  EXPECT_NE(r.find("     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K11, K33  \n"), std::string::npos);
  EXPECT_NE(r.find("     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K11, K22, K33  \n"), std::string::npos);
  const auto K = summaryMatrices();
  ASSERT_EQ(K.size(), 2u);
  // Level 1: F = (1, 0, 0; 0, 2, 0; 0, 1, 1) by rows, whose inverse keeps
  // the coupling of the second column in the third row.
  EXPECT_EQ(K[0], (std::vector<std::vector<double>>{{1, 0, 0}, {0, 0.5, 0}, {0, -0.5, 1}}));
  EXPECT_EQ(K[1], (std::vector<std::vector<double>>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
}

TEST_F(Flexibility, AShortFlexibilityFileEndsTheRun) {
  job->opt.KANALYS = 2;
  for (int d = 0; d < 2; ++d) column(1, kF[static_cast<std::size_t>(d)]);
  STFSUM(*job, 1, 0, 1, status);
  EXPECT_EQ(status, status::INTERNAL);
  EXPECT_EQ(job->faultDetail, (std::vector<std::string>{"    FLEXSCR " + path(unit::FLEXSCR) + " CANNOT BE READ BACK:",
                                                        "    RECORD 3 IS MISSING"}));
}

}  // namespace
}  // namespace quorl::stiffness
