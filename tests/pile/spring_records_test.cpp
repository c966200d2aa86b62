// The axial and torsional blocks of the graphics file.
//
// A driven pile (property 1: 40 long, diameter 12, tip area 113.1) in one
// soft clay layer from X = -10 to 100 with the input side friction
// fmax = 1.5, cohesion c = 2, strain e50 = 0.01 and no input tip
// resistance, English units; 4 plot segments (h = 10).  The ground line
// lies 10 below the head, at station 2.
//   - Driven pile in clay: the t-z curve is TZCLAY's, whose last point is
//     0.93 fmax at 10 in; a half segment carries t pi D h / 2 with pi in
//     single precision.
//   - The tip: clay, capacity 9 c A = 9 x 2 x 113.1 = 2035.8, a parabola
//     that reaches it at wf = 8 Dtip e50 = 0.96 and keeps it to 10 wf =
//     9.6: at 10 in the tip force is the capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "model/single.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "pile/spring_records.hpp"
#include "report/units.hpp"
#include "soil/soil_test_support.hpp"

namespace quorl::pile {
namespace {

using model::sp;

constexpr double kPi = sp(3.14159265f);
constexpr double kFmax = 1.5;
constexpr double kD = 12.0;
constexpr double kH = 10.0;
constexpr double kQtip = 9.0 * 2.0 * 113.1;

struct Station {
  double x = 0;
  std::vector<double> header;
  std::vector<std::vector<double>> rows;  // (n, movement, force)
};

class SpringRecords : public test::SoilJob {
 protected:
  std::int32_t status = 0;

  void SetUp() override {
    SoilJob::SetUp();
    job->con.TOL14 = 1e-14;
    job->opt.IUNITS = 1;
    job->opt.KANALYS = 3;
    report::UNITLABEL(*job, 1);
    diameter(kD);
    auto& R = job->props;
    R.PRLEN(1) = 40.0;
    R.PRINC(1) = 8;
    R.PRNSEC(1) = 1;
    R.PRTYPE(1) = 1;

    auto& S = job->soil;
    job->fdn.NLAYIN = 1;
    S.NLAYWK = 1;
    S.LAYTYPE(1) = 1;
    S.ZLTOP(1) = -10.0;
    S.ZLBOT(1) = 100.0;
    S.ZLTOP(2) = 100.0;
    depths({-10.0, 100.0});
    values(S.SLGAM, {0.04, 0.04});
    values(S.SLSTR, {2.0, 2.0});
    values(S.SLE50, {0.01, 0.01});
    values(S.SLFMAX, {kFmax, kFmax});
    values(S.SLQMAX, {0.0, 0.0});
    values(S.SLPHI, {0.0, 0.0});

    auto& P = job->piles;
    P.NPILES = 1;
    P.PPROP(1) = 1;
    P.XHEAD(1) = P.XPILE(1) = 0.0;
    P.PGROUND(1) = 10.0;
    job->optin.NGRSTA = 4;
    job->opt.IGRAFBIN = 0;
    EXPECT_TRUE(job->io.open(unit::GRAFFILE, (dir / "job.gra").string()));
  }

  void diameter(double D) {
    auto& T = job->SECTAB;
    T.SXTOP(1, 1) = 0.0;
    T.SXBOT(1, 1) = 40.0;
    T.SXTOP(1, 2) = 48.0;
    T.SDTOP(1, 1) = T.SDBOT(1, 1) = D;
    T.SATOP(1, 1) = T.SABOT(1, 1) = 113.1;
  }

  // The block just written: its header, then per station the station
  // record, the curve header and the rows.
  std::vector<Station> block(std::vector<double>& head) {
    job->io.closeAll();
    std::istringstream in(test::readFile(dir / "job.gra"));
    const auto next = [&]() {
      std::string line;
      std::getline(in, line);
      std::istringstream f(line);
      std::vector<double> r;
      double v;
      while (f >> v) r.push_back(v);
      return r;
    };
    head = next();
    std::vector<Station> out;
    for (int i = 1; i <= static_cast<int>(head.at(1)); ++i) {
      Station s;
      s.x = next().at(1);
      s.header = next();
      for (int j = 1; j <= static_cast<int>(s.header.at(1)); ++j) s.rows.push_back(next());
      out.push_back(s);
    }
    std::string rest;
    EXPECT_FALSE(std::getline(in, rest)) << "the block ends with the file";
    return out;
  }
};

// 8 significant digits of the formatted file.
void expectClose(double a, double b) { EXPECT_NEAR(a, b, 1e-7 * std::fabs(b) + 1e-12); }

TEST_F(SpringRecords, AxialStationsCarryTheirHalfSegmentsAndTheTip) {
  status = AXRESP(*job, 1);
  EXPECT_EQ(status, 0);
  std::vector<double> head;
  const auto st = block(head);
  EXPECT_EQ(head, (std::vector<double>{1, 5, 2}));
  ASSERT_EQ(st.size(), 5u);
  // Station 1: its segment's middle (X = 5) lies above the ground line.
  EXPECT_EQ(st[0].header, (std::vector<double>{0, 0}));
  EXPECT_TRUE(st[0].rows.empty());
  for (int i = 2; i <= 5; ++i) {
    EXPECT_EQ(st[static_cast<std::size_t>(i - 1)].x, kH * (i - 1));
    EXPECT_EQ(st[static_cast<std::size_t>(i - 1)].header, (std::vector<double>{1, 19}));
  }
  // Rows 1 to 9 mirror rows 11 to 19, except the tip's, whose compression
  // rows add the tip force; row 10 is the origin.
  for (int i = 2; i <= 5; ++i) {
    const auto& r = st[static_cast<std::size_t>(i - 1)].rows;
    EXPECT_EQ(r[9][1], 0.0);
    EXPECT_EQ(r[9][2], 0.0);
    for (int n = 1; n <= 9; ++n) {
      EXPECT_EQ(r[static_cast<std::size_t>(n - 1)][1], -r[static_cast<std::size_t>(19 - n)][1]);
      if (i < 5)
        EXPECT_EQ(r[static_cast<std::size_t>(n - 1)][2], -r[static_cast<std::size_t>(19 - n)][2]);
      else
        EXPECT_LT(-r[static_cast<std::size_t>(n - 1)][2], r[static_cast<std::size_t>(19 - n)][2]);
    }
  }
  // Row 19 at 10 in: 0.93 fmax pi D per unit of embedded length, 30 from
  // the ground line at X = 10 to the tip, plus the tip capacity; the first
  // station in the soil carries half a segment, the next ones a whole one.
  const double perLength = sp(0.93f) * kFmax * kPi * kD;
  expectClose(st[1].rows[18][2], perLength * kH / 2.0);
  expectClose(st[2].rows[18][2], perLength * kH);
  double sum = 0.0;
  for (const auto& s : st)
    if (!s.rows.empty()) sum += s.rows[18][2];
  expectClose(sum, perLength * 30.0 + kQtip);
  EXPECT_EQ(st[4].rows[18][1], 10.0);
}

// The torsional block: the same side friction on the radius r = D / 2 at
// the rotations z / r; doubling D gives four times the torque at half the
// rotation (TZCLAY's movements do not depend on D).
TEST_F(SpringRecords, TorsionIsTheSideFrictionOnTheRadius) {
  EXPECT_EQ(AXRESP(*job, 1), 0);
  std::vector<double> head;
  const auto axial = block(head);
  ASSERT_TRUE(job->io.open(unit::GRAFFILE, (dir / "job.gra").string()));
  EXPECT_EQ(TORRESP(*job, 1), 0);
  const auto torsion = block(head);
  EXPECT_EQ(head, (std::vector<double>{1, 5, 3}));
  diameter(2.0 * kD);
  ASSERT_TRUE(job->io.open(unit::GRAFFILE, (dir / "job.gra").string()));
  EXPECT_EQ(TORRESP(*job, 1), 0);
  const auto doubled = block(head);
  ASSERT_EQ(torsion.size(), 5u);
  ASSERT_EQ(doubled.size(), 5u);
  EXPECT_EQ(torsion[0].header, (std::vector<double>{0, 0}));
  for (int i = 2; i <= 4; ++i) {
    const auto& a = axial[static_cast<std::size_t>(i - 1)].rows;
    const auto& t = torsion[static_cast<std::size_t>(i - 1)].rows;
    const auto& d = doubled[static_cast<std::size_t>(i - 1)].rows;
    for (int n = 1; n <= 19; ++n) {
      const auto k = static_cast<std::size_t>(n - 1);
      expectClose(t[k][1], a[k][1] / (kD / 2.0));
      expectClose(t[k][2], a[k][2] * kD / 2.0);
      expectClose(d[k][1], t[k][1] / 2.0);
      expectClose(d[k][2], 4.0 * t[k][2]);
    }
  }
  // The tip carries no torque of its own: the last half segment only,
  // symmetric about row 10.
  const auto& tip = torsion[4].rows;
  for (int n = 1; n <= 9; ++n)
    EXPECT_EQ(tip[static_cast<std::size_t>(n - 1)][2], -tip[static_cast<std::size_t>(19 - n)][2]);
  expectClose(tip[18][2], torsion[3].rows[18][2] / 2.0);
}

// A failed tip check (no strain at 50 %) keeps its code, writes its
// warning, and leaves the tip station with the header 0, 0; the side
// stations keep their curves.
TEST_F(SpringRecords, ATipWithoutE50EndsTheTipStationOnly) {
  values(job->soil.SLE50, {0.0, 0.0});
  // Sand as the tip's soil would give no check: soil type 6 (vuggy
  // limestone) has no default e50.
  job->soil.LAYTYPE(1) = 6;
  status = AXRESP(*job, 1);
  EXPECT_EQ(status, status::LS_CURVE_NO_E50);
  std::vector<double> head;
  const auto st = block(head);
  ASSERT_EQ(st.size(), 5u);
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(st[static_cast<std::size_t>(i - 1)].rows.size(), 19u);
  EXPECT_EQ(st[4].header, (std::vector<double>{0, 0}));
  EXPECT_NE(results().find("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"), std::string::npos);
}

// With the ground line less than half a segment above the tip (X = 37, the
// last middle at 35 above it) the tip station's own middle (45) lies in the
// ground, but no segment does: every station writes 0, 0, in both blocks.
TEST_F(SpringRecords, ATipWithoutASegmentInTheGroundHasNoCurve) {
  job->piles.PGROUND(1) = 37.0;
  for (auto routine : {&AXRESP, &TORRESP}) {
    ASSERT_TRUE(job->io.open(unit::GRAFFILE, (dir / "job.gra").string()));
    EXPECT_EQ(routine(*job, 1), 0);
    std::vector<double> head;
    const auto st = block(head);
    ASSERT_EQ(st.size(), 5u);
    for (const auto& s : st) EXPECT_EQ(s.header, (std::vector<double>{0, 0}));
  }
}

// The depth of the side-friction estimates is measured from the pile's
// ground line, below its head: a head at X = 50 with its ground 10 below
// it has the estimate of the clay (alpha c) at the same depth as the pile
// above, not 50 deeper.
TEST_F(SpringRecords, EstimatesMeasureTheDepthBelowTheHeadsGround) {
  values(job->soil.SLFMAX, {0.0, 0.0});
  values(job->soil.SLSTR, {2.0, 2.0 + 110.0 * 0.1});  // cohesion rising with X
  EXPECT_EQ(AXRESP(*job, 1), 0);
  std::vector<double> head;
  const auto a = block(head);
  auto& P = job->piles;
  P.XHEAD(1) = P.XPILE(1) = 50.0;
  ASSERT_TRUE(job->io.open(unit::GRAFFILE, (dir / "job.gra").string()));
  EXPECT_EQ(AXRESP(*job, 1), 0);
  const auto b = block(head);
  ASSERT_EQ(a.size(), 5u);
  ASSERT_EQ(b.size(), 5u);
  // Same stations in the soil, at the same depths below the ground line.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(a[static_cast<std::size_t>(i - 1)].header, b[static_cast<std::size_t>(i - 1)].header);
  // Station 2's segment middle lies 5 below the ground line in both: the
  // estimate alpha c with alpha = 0.5 (c / (z gamma))**-0.25 at z = 5 and
  // the cohesion c = 2 + 0.1 (X + 10) at the middle (X = 15, then 65).
  const double c = 2.0 + 0.1 * (15.0 + 10.0);
  const double alpha = 0.5 * std::pow(c / (5.0 * 0.04), -0.25);
  expectClose(a[1].rows[18][2], sp(0.93f) * alpha * c * kPi * kD * kH / 2.0);
  const double c2 = 2.0 + 0.1 * (65.0 + 10.0);
  const double alpha2 = 0.5 * std::pow(c2 / (5.0 * 0.04), -0.25);
  expectClose(b[1].rows[18][2], sp(0.93f) * alpha2 * c2 * kPi * kD * kH / 2.0);
}

}  // namespace
}  // namespace quorl::pile
