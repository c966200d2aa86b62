// The three-dimensional rigid-cap solution against hand work and physics:
// a group of linear piles whose cap displacement and pile forces follow
// from statics alone, equilibrium of the printed pile-top forces with the
// load, the same job turned by 90 degrees about the vertical axis, the
// outcomes of the status file, and reports that do not depend on the
// number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "group/group3d_test_support.hpp"

namespace quorl::group {
namespace {

// Four vertical pinned piles on linear axial springs k: the axial forces
// follow from statics, N = P1/4 + P5 Z / sum Z^2 - P6 Y / sum Y^2 with
// sum Z^2 = sum Y^2 = 4:
//   (1, 1): 100 + 25 - 50 = 75;  (1, -1): 100 - 25 - 50 = 25;
//   (-1, 1): 100 + 25 + 50 = 175; (-1, -1): 100 - 25 + 50 = 125,
// and the cap U1 = 400 / 4e5 = 1e-3, U5 = 100 / (4 k) = 2.5e-4, U6 = 200 /
// (4 k) = 5e-4, the other components 0.  The piles are linear, so the
// first iteration solves and the second finds nothing left to change.
TEST_F(Group3DJob, FourPinnedPilesCarryTheLoadByStatics) {
  ka = 1.0e5;
  linearAxial(ka);
  fourPinned();
  a3.Papp(1) = 400.0;
  a3.Papp(5) = 100.0;
  a3.Papp(6) = 200.0;
  solve3();
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(U(1), 1.0e-3, 1e-12);
  EXPECT_NEAR(U(5), 2.5e-4, 1e-12);
  EXPECT_NEAR(U(6), 5.0e-4, 1e-12);
  for (int k : {2, 3, 4}) EXPECT_NEAR(U(k), 0.0, 1e-13) << k;
  const double N[5] = {0.0, 75.0, 25.0, 175.0, 125.0};
  for (int p = 1; p <= 4; ++p) {
    EXPECT_NEAR(top(p)(7), N[p], 1e-7) << "pile " << p;
    EXPECT_NEAR(top(p)(20), N[p], 1e-7) << "pile " << p;
  }
  EXPECT_EQ(tables, 1);
  const std::string out = file(".out");
  EXPECT_NE(out.find("NUMBER OF GLOBAL ITERATIONS =    2"), std::string::npos) << out;
  EXPECT_EQ(file(".stat"), "    1 ANALYSIS COMPLETED\n");
}

// As the trial of a stiffness estimation the same group writes its cap
// matrix dF/dU: -4 k = -4.0e5 in X and the rotations about Y and Z (k
// Z^2 summed over the four piles), no table and no envelope.
TEST_F(Group3DJob, EstimationTrialWritesTheCapMatrix) {
  ka = 1.0e5;
  linearAxial(ka);
  fourPinned();
  a3.Papp(1) = 400.0;
  job->grp.KESTMODE = 1;
  job->grp.KESTATE = model::Kestate::LoadBasis;
  solve3();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(tables, 0);
  EXPECT_EQ(job->grp.KESTATE, model::Kestate::Finished);
  EXPECT_NEAR(a3.Uout(1), 1.0e-3, 1e-12);
  const auto rows = lines(file(".eqs"));
  ASSERT_GE(rows.size(), 7u);
  EXPECT_EQ(rows[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int i : {1, 5, 6}) {
    const auto v = numbers(rows[static_cast<std::size_t>(i)]);
    ASSERT_EQ(v.size(), 6u) << rows[static_cast<std::size_t>(i)];
    EXPECT_NEAR(v[static_cast<std::size_t>(i - 1)], -4.0e5, 1.0) << "row " << i;
  }
  EXPECT_EQ(file(".out").find("TABLE L"), std::string::npos);
}

// Equilibrium of a battered fixed-head group: the pile-top forces in
// global axes (columns 7 to 12), moved to the origin, balance the load
// (linear piles: to rounding).
TEST_F(Group3DJob, PileTopForcesBalanceTheLoad) {
  linearAxial(ka);
  add3(1, 40.0, 30.0, 2, 1.3, 0.4);
  add3(2, -40.0, 30.0, 2);
  add3(3, -40.0, -30.0, 1, 1.4, 2.5);
  add3(4, 40.0, -30.0, 2, 1.2, -1.0);
  const double P[7] = {0.0, 4.0e4, 3.0e3, -2.0e3, 5.0e4, 8.0e4, -6.0e4};
  for (int k = 1; k <= 6; ++k) a3.Papp(k) = P[k];
  solve3();
  ASSERT_EQ(status, 0);
  double sum[7] = {};
  for (int p = 1; p <= 4; ++p) {
    const auto& t = top(p);
    const double X = job->piles.XPILE(p), Y = job->piles.YPILE(p), Z = job->piles.ZPILE(p);
    const double F[3] = {t(7), t(8), t(9)};
    sum[1] += F[0];
    sum[2] += F[1];
    sum[3] += F[2];
    // M + r x F
    sum[4] += t(10) + Y * F[2] - Z * F[1];
    sum[5] += t(11) + Z * F[0] - X * F[2];
    sum[6] += t(12) + X * F[1] - Y * F[0];
  }
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(sum[k], P[k], 1e-9 * 8.0e4) << k;
}

// The same job turned by 90 degrees about the vertical axis: the heads
// (Y, Z) go to (-Z, Y), the azimuths grow by 90 degrees and the loads turn
// alike, (FY, FZ) to (-FZ, FY) and (MY, MZ) to (-MZ, MY).  The cap
// displacement turns the same way and every pile's rows in its own axes
// stay as they were.
TEST_F(Group3DJob, TurningTheJobAboutTheVerticalTurnsTheSolution) {
  kinkedAxial(ka, 2.0e-2);
  const double heads[4][2] = {{40.0, 30.0}, {-40.0, 30.0}, {-40.0, -30.0}, {40.0, -30.0}};
  const double beta[4] = {1.3, std::numbers::pi / 2, 1.4, 1.2};
  const double alpha[4] = {0.4, 0.0, 2.5, -1.0};
  const double P[7] = {0.0, 6.0e5, 3.0e3, -2.0e3, 5.0e4, 8.0e4, -6.0e4};
  auto build = [&](bool turned) {
    for (int p = 1; p <= 4; ++p) {
      const double y = heads[p - 1][0], z = heads[p - 1][1];
      const double az = alpha[p - 1] + (turned ? std::numbers::pi / 2 : 0.0);
      add3(p, turned ? -z : y, turned ? y : z, p == 3 ? 1 : 2, beta[p - 1], az);
    }
    for (int k = 1; k <= 6; ++k) a3.Papp(k) = P[k];
    if (turned) {
      a3.Papp(2) = -P[3];
      a3.Papp(3) = P[2];
      a3.Papp(5) = -P[6];
      a3.Papp(6) = P[5];
    }
  };
  build(false);
  solve3();
  ASSERT_EQ(status, 0);
  double U0[7];
  for (int k = 1; k <= 6; ++k) U0[k] = U(k);
  std::vector<model::NodeRecord> rows;
  std::vector<model::PileTopRow> tops;
  for (int p = 1; p <= 4; ++p) {
    rows.push_back(job->results.pile(p).NODRES);
    tops.push_back(top(p));
  }
  ASSERT_GT(std::fabs(U0[2]), 1e-6);
  ASSERT_GT(std::fabs(U0[3]), 1e-6);

  build(true);
  solve3();
  ASSERT_EQ(status, 0);
  const double scale = std::max({std::fabs(U0[1]), std::fabs(U0[2]), std::fabs(U0[3])});
  const double rscale = std::max({std::fabs(U0[4]), std::fabs(U0[5]), std::fabs(U0[6])});
  EXPECT_NEAR(U(1), U0[1], 1e-6 * scale);
  EXPECT_NEAR(U(2), -U0[3], 1e-6 * scale);
  EXPECT_NEAR(U(3), U0[2], 1e-6 * scale);
  EXPECT_NEAR(U(4), U0[4], 1e-6 * rscale);
  EXPECT_NEAR(U(5), -U0[6], 1e-6 * rscale);
  EXPECT_NEAR(U(6), U0[5], 1e-6 * rscale);
  for (int p = 1; p <= 4; ++p) {
    // Local columns of the pile top: displacements 14 to 19, forces 20 to 25.
    for (int c = 14; c <= 25; ++c) {
      const double v = tops[static_cast<std::size_t>(p - 1)](c);
      EXPECT_NEAR(top(p)(c), v, 1e-6 * (1.0 + std::fabs(v))) << "pile " << p << " column " << c;
    }
    const auto& before = rows[static_cast<std::size_t>(p - 1)];
    const auto& after = job->results.pile(p).NODRES;
    for (int c : {model::nodecol::DEFL_Y, model::nodecol::DEFL_Z, model::nodecol::MOMENT_Y,
                  model::nodecol::MOMENT_Z, model::nodecol::AXIAL_FORCE})
      for (int s = 4; s <= job->props.PRINC(1) + 4; s += 10) {
        const double v = before(s, c);
        EXPECT_NEAR(after(s, c), v, 1e-6 * (1.0 + std::fabs(v))) << "pile " << p << " slot " << s << " col " << c;
      }
  }
}

// The outcomes of the status file.
struct StatusCase {
  const char* name;
  std::string line;
};

class Group3DStatus : public Group3DJob, public ::testing::WithParamInterface<StatusCase> {};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

TEST_P(Group3DStatus, WritesTheOutcome) {
  const std::string name = GetParam().name;
  auto& c = job->ctl;
  if (name == "SingularAllHeadsAtTheOrigin") {
    // Pinned heads at one point carry no rotation of the cap.
    linearAxial(ka);
    add3(1, 0.0, 0.0, 1);
    add3(2, 0.0, 0.0, 1);
    job->piles.KTQCURV(1) = job->piles.KTQCURV(2) = 1;
    a3.Papp(1) = 1.0e3;
    a3.Papp(6) = 1.0e3;
  } else if (name == "PilesDoNotClose") {
    linearAxial(ka);
    fourPinned();
    a3.Papp(2) = 1.0e3;
    c.MAXITPILE = 1;
  } else {
    // Past the kink of the axial curve the second iteration still moves
    // the cap, which a limit of one iteration does not allow.
    kinkedAxial(ka, 1.0e-3);
    fourPinned();
    a3.Papp(1) = 4.0 * ka * 1.5e-3;
    c.MAXITCAP = 1;
    if (name == "NoStep") {
      c.FACMIN = 0.6;
    } else {
      c.FACINC = 0.5;
      c.FACMIN = 0.3;
    }
  }
  solve3();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(file(".stat"), GetParam().line);
  const bool results = name == "Partial";
  EXPECT_EQ(tables, results ? 1 : 0);
  EXPECT_EQ(file(".out").find("TABLE L") != std::string::npos, results);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Group3DStatus,
    ::testing::Values(StatusCase{"SingularAllHeadsAtTheOrigin", "    7 SINGULAR STIFFNESS MATRIX \n"},
                      StatusCase{"PilesDoNotClose", "    6 NO CONVERGENCE ON PILES   \n"},
                      StatusCase{"NoStep", "    3 NO CONVERGENCE ON PILE CAP\n"},
                      StatusCase{"Partial", "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD\n"}),
    [](const ::testing::TestParamInfo<StatusCase>& p) { return std::string(p.param.name); });

// The reports of a nonlinear battered group are the same byte for byte on
// one thread and on eight.
TEST_F(Group3DJob, ReportsDoNotDependOnTheThreadCount) {
  kinkedAxial(ka, 2.0e-2);
  for (int p = 1; p <= 12; ++p) {
    const double y = 30.0 * ((p - 1) % 4) - 45.0, z = 30.0 * ((p - 1) / 4) - 30.0;
    add3(p, y, z, p % 3 == 0 ? 1 : 2, p % 2 == 0 ? 1.3 : std::numbers::pi / 2, 0.7 * p);
  }
  const double P[7] = {0.0, 2.0e6, 5.0e4, -3.0e4, 1.0e5, 4.0e5, -2.0e5};
  job->ctl.KPRINT = 1;
  job->timing.NPROCS = 8;
  std::vector<std::string> outputs[2];
  for (int run = 0; run < 2; ++run) {
    job->ctl.NTHREQ = run == 0 ? 1 : 8;
    for (int k = 1; k <= 6; ++k) a3.Papp(k) = P[k];
    for (auto [u, ext] : {std::pair{unit::RESFILE, ".out"}, {unit::RUNFILE, ".run"}, {unit::SUMFILE, ".sum"},
                          {unit::RESDATA, ".dat"}, {unit::CAPSUMF, ".caps"}, {unit::ITERDUMP, ".dump"},
                          {unit::STATFILE, ".stat"}})
      ASSERT_TRUE(job->io.open(u, (dir / (std::string("job") + ext)).string())) << ext;
    for (int u : {unit::RESFILE, unit::RUNFILE, unit::SUMFILE, unit::RESDATA, unit::CAPSUMF, unit::ITERDUMP,
                  unit::STATFILE})
      job->io.truncate(u);
    solve3();
    ASSERT_EQ(status, 0);
    for (const char* ext : {".out", ".run", ".sum", ".dat", ".caps", ".dump", ".stat"})
      outputs[run].push_back(file(ext));
    EXPECT_EQ(outputs[run].back(), "    1 ANALYSIS COMPLETED\n");
  }
  ASSERT_GT(job->timing.NTHUSED, 1);
  for (std::size_t i = 0; i < outputs[0].size(); ++i) EXPECT_TRUE(outputs[0][i] == outputs[1][i]) << "file " << i;
}

// The iteration dump of a point of definition: per iteration the bordered
// solution ("DDUV "), and its sums over the step ("UDUV ") and over the
// analysis ("DUV  "), in which only the six displacement increments sum;
// their last six values are the constraint values of the current solution,
// those of "DDUV ".  A cap held at the point (0, 30, 0) to a settlement and
// a lateral movement while loaded, over two steps.
TEST_F(Group3DJob, PointDumpSumsOnlyTheDisplacements) {
  add3(1, 30.0, 30.0, 2);
  add3(2, 30.0, -30.0, 2);
  add3(3, -30.0, 30.0, 2);
  add3(4, -30.0, -30.0, 2);
  job->loads.LCSPEC(1) = 1;
  a3.Xpt(2) = 30.0;
  a3.flags(1) = 0;
  a3.flags(2) = 0;
  a3.Upt(1) = 0.01;
  a3.Upt(2) = 0.002;
  a3.Papp(3) = 500.0;
  job->ctl.FACINC = 0.5;
  ASSERT_TRUE(job->io.open(unit::ITERDUMP, (dir / "job.dump").string()));
  job->io.truncate(unit::ITERDUMP);
  solve3();
  ASSERT_EQ(status, 0);
  // The values of a dump vector: E13.5 fields after its five-character
  // label.
  auto values = [](const std::string& l) {
    std::vector<double> v;
    for (std::size_t at = 5; at + 13 <= l.size(); at += 13) v.push_back(std::stod(l.substr(at, 13)));
    return v;
  };
  std::vector<double> dd;
  int checked = 0;
  for (const std::string& l : lines(file(".dump"))) {
    if (l.rfind("DDUV ", 0) == 0) dd = values(l);
    if (l.rfind("UDUV ", 0) != 0 && l.rfind("DUV  ", 0) != 0) continue;
    const std::vector<double> sum = values(l);
    ASSERT_EQ(sum.size(), 12u) << l;
    ASSERT_EQ(dd.size(), 12u);
    for (std::size_t k = 6; k < 12; ++k) EXPECT_EQ(sum[k], dd[k]) << l;
    ++checked;
  }
  EXPECT_GE(checked, 8);
}

}  // namespace
}  // namespace quorl::group
