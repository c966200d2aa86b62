// Generated pile-head curves and the axial force distribution that works on
// them: a closed-form tip-only pile, the equilibrium of the distribution,
// the distribution reproducing the curve at its points, the curves of a pile
// and its soil shifted together and of one job in English and SI units, and
// the statuses that stop the generation.
//
// Each job is one driven pile of one solid circular section, built directly
// in the tables the echo fills, with the profile's values given at the top
// and the bottom of each layer.
#include <gtest/gtest.h>

#include <bit>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "echo/echo_curves.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "pile/axforce.hpp"
#include "pile/head_curves.hpp"
#include "pile/load_transfer.hpp"
#include "soil/soil_test_support.hpp"
#include "support/serial_calls.hpp"
#include "support/soil_layers.hpp"
#include "model/single.hpp"

namespace quorl::pile {
namespace {

using quorl::model::sp;
constexpr double kPi = 3.14159265358979323846;
constexpr std::int32_t kEnglish = 1, kSI = 2;
namespace st = model::soiltype;

// A soil layer: type, top and bottom X, and its values (the same at both
// ends): unit weight, strength, friction angle in degrees, strain at 50 %
// stress, ultimate unit side friction and tip resistance.
using Layer = test::SoilLayer;

// The pile: length, segments, diameter, modulus, head coordinate.
struct PileData {
  double L = 10.0;
  int N = 20;
  double D = 0.5;
  double E = 2e7;
  double head = 0.0;
  std::int32_t type = 1;  // driven
};

class CurveJob : public test::SoilJob {
 protected:
  void SetUp() override {
    SoilJob::SetUp();
    ASSERT_TRUE(job->io.open(unit::AXCURVES, (dir / "job.axc").string()));
    ASSERT_TRUE(job->io.open(unit::LSTABLE, (dir / "job.lst").string()));
    ASSERT_TRUE(job->io.open(unit::ECHOFILE, (dir / "job.echo").string()));
    ASSERT_TRUE(job->io.open(unit::PLOTFILE, (dir / "job.plot").string()));
    job->opt.IUNITS = kSI;
    job->opt.KANALYS = 3;
  }

  void setPile(const PileData& p) {
    auto& P = job->piles;
    P.NPILES = 1;
    P.PPROP(1) = 1;
    P.XPILE(1) = p.head;
    P.XHEAD(1) = p.head;
    P.PGROUND(1) = 0.0;
    P.PFAXL(1) = 1.0;
    P.KAXCURV(1) = 0;
    P.KTQCURV(1) = 0;
    job->fdn.NPROPIN = 1;
    auto& R = job->props;
    R.PRLEN(1) = p.L;
    R.PRINC(1) = p.N;
    R.PRNSEC(1) = 1;
    R.PRTYPE(1) = p.type;
    auto& T = job->SECTAB;
    const double A = kPi * p.D * p.D / 4.0;
    const double GJ = p.E / 2.6 * kPi * std::pow(p.D, 4) / 32.0;
    T.SXTOP(1, 1) = 0.0;
    T.SXTOP(1, 2) = p.L;
    T.SXBOT(1, 1) = p.L;
    T.SEMOD(1, 1) = p.E;
    T.SDTOP(1, 1) = T.SDBOT(1, 1) = p.D;
    T.SATOP(1, 1) = T.SABOT(1, 1) = A;
    T.SGJTOP(1, 1) = T.SGJBOT(1, 1) = GJ;
  }

  void setSoil(std::initializer_list<test::SoilLayer> layers) { test::setSoilLayers(*job, layers); }

  void generate() {
    echo::generateAxialCurves(*job, status);
    if (status == 0 && job->opt.KANALYS == 3) echo::generateTorsionCurves(*job, status);
  }

  // AXFORCE of pile 1 with the distribution, on the calling thread.
  double distributed(double x) {
    job->ctl.KAXDIST = 1;
    movement.fill(7.0);
    force.fill(-7.0);
    double N = -1.0;
    test::onPile(*job, job->work.pile(1), status, [&](model::PileState& s) {
      AXFORCE({{*job, 1, s, {}}, pile::work(job->work, 0), nullptr}, x, N, movement, force);
    });
    return N;
  }

  int N() const { return job->props.PRINC(1); }
  double headForce() const { return force(4); }
  double tipForce() const { return force(4 + N()); }

  std::int32_t status = 0;
  model::NodeVec movement, force;
};

// One solid 0.5 m section, E = 2e7 kPa, L = 10 m, in elastic-subgrade soil
// (type 12) without strength, friction angle or side friction and with a
// tip resistance of 1000 kPa: the shaft carries nothing, so the head load
// is the tip load and the head movement the tip movement plus the elastic
// shortening.
//   A = pi 0.25^2 = 0.196350 m2, Qtip = 1000 A = 196.350 kN, AE = 3.92699e6 kN;
//   the sand-like q-w curve of a driven pile (friction angle 0, exponent
//   0.5): Q = Qtip (w / 0.05 D)^0.5, beyond Qtip past 0.05 D;
//   fifth tip movement wt = 0.05 in = 0.00127 m (both factors single
//   precision), a point of the q-w curve:
//   TL = 196.350 (0.00127 / 0.025)^0.5 = 44.2549 kN,
//   head movement 0.00127 + 44.2549 * 10 / 3.92699e6 = 1.38269e-3 m.
// In uplift the tip area is 1e-4: TL = 0.1 (0.00127 / 0.025)^0.5 = 0.0225389.
TEST_F(CurveJob, ClosedFormTipOnlyPile) {
  setPile({});
  setSoil({{st::ELASTIC_SUBGRADE, 0.0, 20.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1000.0}});
  generate();
  ASSERT_EQ(status, 0);
  const auto& C = job->curves;
  ASSERT_EQ(C.NAXPTG(1), 19);
  const double A = kPi * 0.0625, AE = 2e7 * A;
  const double wt = sp(0.05f) * sp(0.0254f);
  const double TL = 1000.0 * A * std::sqrt(wt / (sp(0.05f) * 0.5));
  EXPECT_NEAR(TL, 44.2549, 1e-4);
  EXPECT_NEAR(C.AXLOADG(1, 15), TL, 1e-9 * TL);
  EXPECT_NEAR(C.AXDISPG(1, 15), wt + TL * 10.0 / AE, 1e-12);
  EXPECT_NEAR(C.AXDISPG(1, 15), 1.38269e-3, 1e-8);
  EXPECT_EQ(C.AXTIPDG(1, 15), wt);
  EXPECT_EQ(C.AXTOPDG(1, 15), C.AXDISPG(1, 15));
  const double TLup = 1000.0 * sp(1e-4f) * std::sqrt(wt / (sp(0.05f) * 0.5));
  EXPECT_NEAR(C.AXLOADG(1, 5), -TLup, 1e-9 * TLup);
  EXPECT_NEAR(C.AXDISPG(1, 5), -(wt + TLup * 10.0 / AE), 1e-12);
  EXPECT_EQ(C.AXTIPDG(1, 5), -wt);
  // The ninth tip movement, 2 in = 0.0508 m, lies between the q-w curve's
  // points at 0.8 in (0.02032 m, Qtip (0.02032 / 0.025)^0.5 = 177.020 kN)
  // and 5 in (0.127 m, Qtip (0.127 / 0.025)^0.5 = 442.549 kN, the curve
  // not capped at Qtip):
  // 177.020 + (442.549 - 177.020) (0.0508 - 0.02032) / (0.127 - 0.02032)
  // = 252.885 kN.
  const double w9 = sp(0.8f) * sp(0.0254f), w10 = sp(5.0f) * sp(0.0254f), w19 = sp(2.0f) * sp(0.0254f);
  const double Q9 = 1000.0 * A * std::sqrt(w9 / (sp(0.05f) * 0.5));
  const double Q10 = 1000.0 * A * std::sqrt(w10 / (sp(0.05f) * 0.5));
  EXPECT_NEAR(C.AXLOADG(1, 19), Q9 + (Q10 - Q9) * (w19 - w9) / (w10 - w9), 1e-9 * 1000.0 * A);
  EXPECT_NEAR(C.AXLOADG(1, 19), 252.885, 1e-3);

  // The distribution at that head displacement: 44.255 kN all along the
  // pile, the movements from the tip's 0.00127 m to the head's.
  const double x = C.AXDISPG(1, 15);
  EXPECT_NEAR(distributed(x), TL, 1e-9 * TL);
  EXPECT_EQ(status, 0);
  for (int s = 4; s <= 4 + N(); ++s) EXPECT_NEAR(force(s), TL, 1e-9 * TL) << "slot " << s;
  EXPECT_NEAR(movement(4), x, 1e-12);
  EXPECT_NEAR(movement(4 + N()), wt, 1e-12);
  // Halfway down the pile the movement is halfway through the shortening.
  EXPECT_NEAR(movement(4 + N() / 2), wt + TL * 5.0 / AE, 1e-12);
  EXPECT_EQ(force(3), 0.0);
  EXPECT_EQ(force(5 + N()), 0.0);
  EXPECT_FALSE(job->work.pile(1).diag.axialNotConverged);

  // The axial factor scales the node forces, neither N nor the movements.
  job->piles.PFAXL(1) = 2.0;
  EXPECT_NEAR(distributed(x), TL, 1e-9 * TL);
  EXPECT_NEAR(force(4), 2.0 * TL, 2e-9 * TL);
  EXPECT_NEAR(force(4 + N()), 2.0 * TL, 2e-9 * TL);
  EXPECT_NEAR(movement(4), x, 1e-12);
  job->piles.PFAXL(1) = 1.0;

  // Between two points the tip movement is searched: the head reaches x
  // within 1e-4 of it, the shortening is the force over AE, and the tip
  // force is the q-w curve's at the tip movement (linear between its
  // points 0.005 in and 0.05 in here).
  const double between = 1.0e-3;
  const double Nb = distributed(between);
  EXPECT_NEAR(movement(4), between, 1e-4 * between);
  const double w = movement(4 + N());
  EXPECT_NEAR(movement(4) - w, Nb * 10.0 / AE, 1e-12);
  const double w4 = sp(0.01f) * sp(0.0254f), w5 = wt;
  const double Q = [&](double v) { return 1000.0 * A * std::sqrt(v / (sp(0.05f) * 0.5)); }(w4);
  EXPECT_GT(w, w4);
  EXPECT_LT(w, w5);
  EXPECT_NEAR(Nb, Q + (TL - Q) * (w - w4) / (w5 - w4), 1e-9 * TL);
  EXPECT_NEAR(headForce(), tipForce(), 1e-12);

  // The head table of the curve listing, fifth row of the compression
  // branch: top load, top movement, tip movement and tip load.
  job->io.closeAll();
  const std::string listing = test::readFile(dir / "job.axc");
  EXPECT_NE(listing.find("\n       0.4425494E+02  0.1382694E-02  0.1270000E-02  0.4425494E+02\n"), std::string::npos)
      << listing;
  // The load-movement tables: the property's header, and in the table of
  // that tip movement the tip row (segment 1 at 10 m) and the head row
  // (21 at 0 m).
  const std::string tables = test::readFile(dir / "job.lst");
  EXPECT_EQ(tables.rfind("\n     T-Z CURVES, PILE PROPERTY:    1\n\n", 0), 0u) << tables.substr(0, 200);
  const auto tip = tables.find("\n       1    10.000    0.4425494E+02       0.1270000E-02\n");
  ASSERT_NE(tip, std::string::npos) << tables;
  EXPECT_EQ(tables.find("      21     0.000    0.4425494E+02       0.1382694E-02\n", tip), tables.find("\n      21", tip) + 1);
}

// Soft clay with an input side friction of 20 kPa: once every segment has
// moved past 0.16 in the clay's t-z curve holds 0.93 fmax, so the shaft
// carries 0.93 * 20 * pi * D * L = 0.93 * 20 * 3.1416 * 0.5 * 10 = 292.169 kN
// (pi and 0.93 single precision) between the tip and the head, in
// compression and, with every value negative, in uplift.
TEST_F(CurveJob, DistributionEquilibrium) {
  setPile({});
  setSoil({{st::SOFT_CLAY, 0.0, 20.0, 8.0, 50.0, 0.0, 0.01, 20.0, 0.0}});
  generate();
  ASSERT_EQ(status, 0);
  const auto& C = job->curves;
  const double shaft = sp(0.93f) * 20.0 * sp(3.1416f) * 0.5 * 10.0;
  EXPECT_NEAR(shaft, 292.169, 1e-3);
  for (const int point : {19, 1}) {
    SCOPED_TRACE(point);
    const double x = C.AXDISPG(1, point);
    const double sign = point == 19 ? 1.0 : -1.0;
    const double Nh = distributed(x);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(Nh, C.AXLOADG(1, point), 1e-6 * std::abs(C.AXLOADG(1, point)));
    EXPECT_NEAR(headForce() - tipForce(), sign * shaft, 1e-9 * shaft);
    for (int s = 4; s <= 3 + N(); ++s) {
      // Every segment carries its share, and the movements grow towards the head.
      EXPECT_NEAR(force(s) - force(s + 1), sign * shaft / N(), 1e-9 * shaft) << "slot " << s;
      EXPECT_GT(sign * movement(s), sign * movement(s + 1)) << "slot " << s;
    }
  }
}

// The distribution reproduces the generated curve at each of its points:
// the head force at a curve point's displacement is the curve's load, the
// tip movement the one that point was built from (sand with estimated side
// friction and tip resistance).
TEST_F(CurveJob, DistributionReproducesTheCurve) {
  setPile({12.0, 24, 0.6, 2.5e7});
  setSoil({{st::SAND, 0.0, 30.0, 9.5, 0.0, 32.0}});
  generate();
  ASSERT_EQ(status, 0);
  const auto& C = job->curves;
  for (int i = 1; i <= 19; ++i) {
    if (i == 10) continue;
    SCOPED_TRACE(i);
    const double Nh = distributed(C.AXDISPG(1, i));
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(Nh, C.AXLOADG(1, i), 1e-6 * std::abs(C.AXLOADG(1, i)));
    EXPECT_NEAR(movement(4 + N()), C.AXTIPDG(1, i), 1e-6 * std::abs(C.AXTIPDG(1, i)));
    EXPECT_FALSE(job->work.pile(1).diag.axialNotConverged);
  }
}

// The generated curves of a job, its property's points in order.
struct Curves {
  double axialX[19], axialQ[19], twist[19], torque[19];
};

Curves curvesOf(const model::Job& job) {
  Curves c{};
  for (int i = 1; i <= 19; ++i) {
    c.axialX[i - 1] = job.curves.AXDISPG(1, i);
    c.axialQ[i - 1] = job.curves.AXLOADG(1, i);
    c.twist[i - 1] = job.curves.TQROTG(1, i);
    c.torque[i - 1] = job.curves.TQTORG(1, i);
  }
  return c;
}

// a and b agree within `rel` after scaling b's values by the factors, from
// point `first` on (the axial curve from point 20 on: not compared).
void expectSameCurves(const Curves& a, const Curves& b, double length, double force, double moment, double rel,
                      int first = 1) {
  for (int i = 0; i < 19; ++i) {
    const auto near = [&](double x, double y, const char* what) {
      EXPECT_NEAR(x, y, rel * std::abs(x)) << what << " point " << i + 1;
    };
    if (i + 1 >= first) {
      near(a.axialX[i], b.axialX[i] / length, "axial displacement");
      near(a.axialQ[i], b.axialQ[i] / force, "axial load");
    }
    near(a.twist[i], b.twist[i], "rotation");
    near(a.torque[i], b.torque[i] / moment, "torque");
  }
}

// Sand whose side friction and tip resistance are estimated from the depth
// below the ground line: the same pile and soil one metre lower give the
// same curves, since both frames move together.
TEST_F(CurveJob, ShiftedHeadAndSoil) {
  setPile({12.0, 24, 0.6, 2.5e7});
  setSoil({{st::SAND, 0.0, 30.0, 9.5, 0.0, 32.0}, {st::SOFT_CLAY, 30.0, 40.0, 8.0, 60.0, 0.0, 0.01}});
  generate();
  ASSERT_EQ(status, 0);
  const Curves here = curvesOf(*job);
  EXPECT_GT(here.axialQ[18], 100.0);
  EXPECT_GT(here.torque[18], 10.0);

  setPile({12.0, 24, 0.6, 2.5e7, 1.0});
  setSoil({{st::SAND, 1.0, 31.0, 9.5, 0.0, 32.0}, {st::SOFT_CLAY, 31.0, 41.0, 8.0, 60.0, 0.0, 0.01}});
  generate();
  ASSERT_EQ(status, 0);
  expectSameCurves(here, curvesOf(*job), 1.0, 1.0, 1.0, 0.005);
}

// One job in SI units and in English units: the same torque curves within
// 0.5 %.
//   1 m = 39.3701 in, 1 kN = 224.809 lb, 1 kPa = 0.145038 lb/in2,
//   1 kN/m3 = 224.809 / 39.3701^3 = 0.00368395 lb/in3.
// The torque curve's marches settle on rotations (1e-4 rad in both) and its
// stations at the top and the middle of the layer are the same; the pile
// ends above the third, 1.0 above the layer's bottom.  The axial curves
// differ: their segments settle to 1e-4 of the job's length unit (1e-4 m
// against 1e-4 in) and the second station of the layer lies 0.1 below its
// top (0.1 m against 0.1 in); they are not compared.
TEST_F(CurveJob, EnglishAndSIUnits) {
  setPile({12.0, 24, 0.6, 2.5e7});
  setSoil({{st::SAND, 0.0, 30.0, 9.5, 0.0, 32.0}});
  generate();
  ASSERT_EQ(status, 0);
  const Curves si = curvesOf(*job);

  constexpr double in = 39.3701, lb = 224.809, psi = 0.145038, pci = lb / (in * in * in);
  job->opt.IUNITS = kEnglish;
  setPile({12.0 * in, 24, 0.6 * in, 2.5e7 * psi});
  setSoil({{st::SAND, 0.0, 30.0 * in, 9.5 * pci, 0.0, 32.0}});
  generate();
  ASSERT_EQ(status, 0);
  expectSameCurves(si, curvesOf(*job), in, lb, lb * in, 0.005, 20);
}

// A driven pile's tip in clay or rock without a strain at 50 % stress, or
// without capacity, stops the generation with its status after the
// warning on the results file and the run log; the generated curves are
// not listed.  The torque curve has its own two codes (its axial curve is
// a user curve here) and checks the tips in user p-y soil (type 5) too;
// its capacity there is the clay's 9 c Atip whatever the input tip
// resistance, so a clay without cohesion stops it.  A tip in sand is not
// checked.
TEST_F(CurveJob, StatusesThatStopTheGeneration) {
  struct Case {
    const char* what;
    bool torsionOnly;
    Layer tip;
    std::int32_t status;
    const char* warning;
  };
  const Case cases[] = {
      {"vuggy limestone without E50", false, {st::VUGGY_LIMESTONE, 0.0, 20.0, 10.0}, status::LS_CURVE_NO_E50,
       "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"},
      {"soft clay without cohesion", false, {st::SOFT_CLAY, 0.0, 20.0, 8.0}, status::LS_CURVE_NO_COHESION,
       "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"},
      {"torque, vuggy limestone without E50", true, {st::VUGGY_LIMESTONE, 0.0, 20.0, 10.0},
       status::TORQUE_CURVE_NO_E50, "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"},
      {"torque, soft clay without cohesion", true, {st::SOFT_CLAY, 0.0, 20.0, 8.0}, status::TORQUE_CURVE_NO_COHESION,
       "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"},
      {"torque, user p-y soil without E50", true, {st::USER_PY, 0.0, 20.0, 8.0}, status::TORQUE_CURVE_NO_E50,
       "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"},
      {"torque, soft clay without cohesion, with a tip resistance", true,
       {st::SOFT_CLAY, 0.0, 20.0, 8.0, 0.0, 0.0, 0.0, 0.0, 1000.0}, status::TORQUE_CURVE_NO_COHESION,
       "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"},
      {"torque, sand", true, {st::SAND, 0.0, 20.0, 9.5, 0.0, 32.0}, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    job = std::make_unique<model::Job>(clock);
    SetUp();
    status = 0;
    setPile({});
    setSoil({c.tip});
    if (c.torsionOnly) job->piles.KAXCURV(1) = 1;
    generate();
    EXPECT_EQ(status, c.status);
    const std::string echo = (job->io.closeAll(), test::readFile(dir / "job.echo"));
    if (c.warning == nullptr) {
      EXPECT_NE(echo.find("TORQUE-ROTATION CURVES GENERATED INTERNALLY"), std::string::npos);
      continue;
    }
    const std::string record = "\n                             **** WARNING ****\n     " + std::string(c.warning) + "\n";
    EXPECT_NE(test::readFile(dir / "job.out").find(record), std::string::npos);
    EXPECT_NE(test::readFile(dir / "job.run").find(record), std::string::npos);
    EXPECT_EQ(echo.find("GENERATED INTERNALLY"), std::string::npos) << echo;
  }
}

// A section without torsional rigidity: the message, no status, and a
// torque curve of zero torques at the assumed rotations.
TEST_F(CurveJob, ZeroTorsionalRigidity) {
  setPile({});
  setSoil({{st::SAND, 0.0, 30.0, 9.5, 0.0, 32.0}});
  job->SECTAB.SGJTOP(1, 1) = job->SECTAB.SGJBOT(1, 1) = 0.0;
  generate();
  EXPECT_EQ(status, 0);
  const auto& C = job->curves;
  ASSERT_EQ(C.NTQPTG(1), 19);
  // The ninth rotation: 2 in (0.0508 m) of movement at the 0.25 m radius.
  EXPECT_NEAR(C.TQROTG(1, 19), sp(2.0f) * sp(0.0254f) / 0.25, 1e-12);
  for (int i = 1; i <= 19; ++i) EXPECT_EQ(C.TQTORG(1, i), 0.0) << i;
  EXPECT_GT(C.AXLOADG(1, 19), 0.0);
  EXPECT_NE(results().find("       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO"), std::string::npos);
}

}  // namespace
}  // namespace quorl::pile

namespace quorl::pile {
namespace {

// A head displacement beyond the last point of the load-transfer relation
// (here the relation made narrower than the curve) takes the tip movement
// of that point in one cycle, whatever head movement it gives.
TEST_F(CurveJob, DisplacementBeyondTheRelation) {
  setPile({});
  setSoil({{st::ELASTIC_SUBGRADE, 0.0, 20.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1000.0}});
  generate();
  ASSERT_EQ(status, 0);
  auto& C = job->curves;
  const double x = C.AXDISPG(1, 19);
  C.AXTOPDG(1, 19) = 0.5 * x;
  distributed(x);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(movement(4 + N()), C.AXTIPDG(1, 19));
  EXPECT_NEAR(movement(4), x, 1e-12);  // the march from the point's own tip movement
  EXPECT_FALSE(job->work.pile(1).diag.axialNotConverged);
  EXPECT_EQ(job->py.KSOLCOND, 0);
}

// A relation whose tip movements do not bracket the solution (the upper
// end's march stays below x): after 26 cycles the search stops with the
// last march's values and notes the pile condition 4, which never replaces
// a lateral solution that did not close (1) or a singular cap (2).
TEST_F(CurveJob, SearchThatDoesNotConverge) {
  setPile({});
  setSoil({{st::ELASTIC_SUBGRADE, 0.0, 20.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1000.0}});
  generate();
  ASSERT_EQ(status, 0);
  auto& C = job->curves;
  const double x = 0.5 * (C.AXDISPG(1, 14) + C.AXDISPG(1, 15));
  // The upper end's tip movement a tenth of the way from point 14 to 15.
  C.AXTIPDG(1, 15) = C.AXTIPDG(1, 14) + 0.1 * (C.AXTIPDG(1, 15) - C.AXTIPDG(1, 14));
  const double Nh = distributed(x);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(job->work.pile(1).diag.axialNotConverged);
  EXPECT_EQ(job->py.KSOLCOND, model::condition::AXIAL_SEARCH);
  // The last march: its tip below the bracket's upper end, its head short of x.
  EXPECT_LE(movement(4 + N()), C.AXTIPDG(1, 15));
  EXPECT_LT(movement(4), x);
  EXPECT_NEAR(Nh, force(4), 1e-12);
  EXPECT_GT(Nh, 0.0);

  for (const std::int32_t earlier : {model::condition::NOT_CLOSED, model::condition::SINGULAR_CAP}) {
    job->py.KSOLCOND = earlier;
    model::noteAxialSearchFailed(job->py);
    EXPECT_EQ(job->py.KSOLCOND, earlier);
  }
}

// The tip's capacity of a drilled shaft 10 m long in sand (unit weight 10)
// without an input tip resistance: below 30 degrees the nominal 0.1 (a
// force, not per unit of tip area), in SI and in the generic system; from
// 30 degrees 1530 kPa times A = pi 0.25^2 = 0.196350 m2 in SI, while the
// generic system keeps the input's 0.  A driven pile bears Nq gamma zt A:
// at 32 degrees (32 * 57.296 / 57.29578 = 32.00012 degrees) Nq = 20 + 20 *
// 2.00012 / 5 = 28.0005, 28.0005 * 10 * 10 * 0.196350 = 549.79.  A tip at
// the deepest bottom plus a rounding error is at that bottom.
TEST_F(CurveJob, TipCapacity) {
  const double A = kPi * 0.0625;
  struct Case {
    const char* what;
    std::int32_t units;
    std::int32_t pileType;
    double phiDeg;
    double bottom;
    double Qtip;
  };
  const double phi32 = 32.0 * kPi / 180.0 * sp(57.296f);
  const double nq32 = 20.0 + 20.0 * (phi32 - 30.0) / 5.0;
  const Case cases[] = {
      {"SI, 28 degrees", kSI, 2, 28.0, 20.0, sp(0.1f)},
      {"generic, 28 degrees", 3, 2, 28.0, 20.0, sp(0.1f)},
      {"generic, 32 degrees", 3, 2, 32.0, 20.0, 0.0},
      {"SI, 32 degrees", kSI, 2, 32.0, 20.0, sp(1530.0f) * A},
      {"SI, 28 degrees, tip at the bottom within rounding", kSI, 2, 28.0, 10.0 - 1e-12, sp(0.1f)},
      {"driven, generic, 32 degrees", 3, 1, 32.0, 20.0, nq32 * 10.0 * 10.0 * A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    job->opt.IUNITS = c.units;
    PileData p;
    p.type = c.pileType;
    setPile(p);
    setSoil({{st::SAND, 0.0, c.bottom, 10.0, 0.0, c.phiDeg}});
    TipState tip;
    status = 0;
    bool ok = false;
    {
      test::StatusWord d(*job, status);
      ok = tipRules(*job, 1, true, tip, d);
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(tip.Qtip, c.Qtip, 1e-9 * c.Qtip);
    EXPECT_LE(tip.Xt, c.bottom);
  }
}

// The tip capacity of a torque-rotation curve, for its checks: 9 c Atip in
// clay whatever the input tip resistance, zt Atip Nq gamma elsewhere with
// Nq = tan^2(pi/4 + phi/2) exp(pi tan phi) (pi = 3.1416 single precision;
// at 32 degrees 23.1771, times 10 * 10 * A = 455.081 kN), the input tip
// resistance times Atip in weak rock.  A = pi 0.25^2 = 0.196350 m2, a
// driven pile 10 m long, unit weight 10.
TEST_F(CurveJob, TorsionTipCapacity) {
  const double A = kPi * 0.0625;
  struct Case {
    const char* what;
    Layer layer;
    double Qtip;
  };
  const Case cases[] = {
      {"soft clay, c 50, tip resistance 1000", {st::SOFT_CLAY, 0.0, 20.0, 10.0, 50.0, 0.0, 0.01, 0.0, 1000.0},
       9.0 * 50.0 * A},
      {"sand, 32 degrees", {st::SAND, 0.0, 20.0, 10.0, 0.0, 32.0}, 455.081},
      {"weak rock, tip resistance 2000", {st::WEAK_ROCK, 0.0, 20.0, 10.0, 500.0, 20.0, 0.0, 0.0, 2000.0}, 2000.0 * A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setPile({});
    setSoil({c.layer});
    TipState tip;
    status = 0;
    bool ok = false;
    {
      test::StatusWord d(*job, status);
      ok = tipRules(*job, 1, true, tip, d) && torsionTipCapacity(*job, tip, d);
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(tip.Qtip, c.Qtip, 1e-5 * c.Qtip);
  }
}

// The stations of the axial curve: X = 0 and the top of the soil, then per
// layer its top + 0.1, the middle between that and the bottom, and its
// bottom - 1.0, the offsets in the job's length unit (metres here, both
// single precision), a thin layer's stations where the offsets put them.
// Above the origin the top of the soil is the second station.
TEST_F(CurveJob, StationDepths) {
  setPile({});
  const auto stations = [&] {
    model::TzStations s;
    status = 0;
    bool ok = false;
    {
      test::StatusWord d(*job, status);
      ok = stationCurves(*job, 1, Transfer::Axial, s, d);
    }
    EXPECT_TRUE(ok);
    return s;
  };
  setSoil({{st::SOFT_CLAY, 0.0, 3.0, 8.0, 50.0, 0.0, 0.01},
           {st::SAND, 3.0, 3.02, 9.0, 0.0, 32.0},
           {st::SOFT_CLAY, 3.02, 20.0, 8.0, 50.0, 0.0, 0.01}});
  model::TzStations s = stations();
  ASSERT_EQ(s.count, 11);
  const double top = sp(0.1f), bottom = sp(1.0f);
  const double expected[11] = {0.0,
                               0.0,
                               top,
                               (top + 3.0) / 2.0,
                               3.0 - bottom,
                               3.0 + top,
                               (3.0 + top + 3.02) / 2.0,
                               3.02 - bottom,
                               3.02 + top,
                               (3.02 + top + 20.0) / 2.0,
                               20.0 - bottom};
  for (int i = 1; i <= 11; ++i) EXPECT_DOUBLE_EQ(s.X(i), expected[i - 1]) << i;
  for (int i = 6; i <= 8; ++i) EXPECT_EQ(s.type(i), st::SAND) << i;
  EXPECT_EQ(s.fmax(1), sp(1e-6f));
  EXPECT_EQ(s.fmax(2), sp(1e-6f));

  setSoil({{st::SOFT_CLAY, -1.0, 20.0, 8.0, 50.0, 0.0, 0.01}});
  s = stations();
  ASSERT_EQ(s.count, 5);
  EXPECT_EQ(s.X(1), 0.0);
  EXPECT_EQ(s.X(2), -1.0);
  EXPECT_DOUBLE_EQ(s.X(3), -1.0 + top);
}

}  // namespace
}  // namespace quorl::pile

namespace quorl::pile {
namespace {

// The stiffness of a segment of length 1 along the pile: a at its top, b
// at its bottom.
model::StiffnessList unitSegmentStiffness(double a, double b) {
  model::StiffnessList k;
  k.count = 2;
  k.depth(1) = 0.0;
  k.depth(2) = 1.0;
  k.value(1) = a;
  k.value(2) = b;
  return k;
}

// A segment whose mid movement never settles stops after 100 passes with
// its last values.  One station with a falling curve, t = 16 at z = 0 and
// 0 from z = 2 on; one segment of length 1, area 1 and stiffness 1, from
// the bottom (force 0, movement 0): the mid movement is 0 + (t / 2) * 0.25
// = t / 8, so it swings between 0 (t = 16) and 2 (t = 0) for ever.  The
// last pass starts from 2 (an even number of swings from 0): t = 0, top
// force 0 and top movement 0.
TEST(LoadTransferMarch, SegmentThatDoesNotSettle) {
  model::TzStations tz;
  tz.count = 1;
  tz.X(1) = 0.0;
  for (int m = 1; m <= model::kTzPoints; ++m) {
    tz.z(1, m) = 2.0 * (m - 1);
    tz.t(1, m) = m == 1 ? 16.0 : 0.0;
  }
  model::StiffnessList k = unitSegmentStiffness(1.0, 1.0);
  const MarchSpec m{&tz, &k, 1.0, 1, 1.0, 1.0};
  const Segment g = marchSegment(m, 1, 0.0, 0.0);
  EXPECT_FALSE(g.settled);
  EXPECT_TRUE(g.stiff);
  EXPECT_EQ(g.Qt, 0.0);
  EXPECT_EQ(g.zt, 0.0);
  const MarchEnd end = march(m, 0.0, 0.0, [](int, double, double, double) {});
  EXPECT_FALSE(end.settled);

  // A stiffness of 0 is no segment to march: the march stops there.
  k.value(1) = k.value(2) = 0.0;
  EXPECT_FALSE(marchSegment(m, 1, 0.0, 0.0).stiff);
  EXPECT_FALSE(march(m, 0.0, 0.0, [](int, double, double, double) {}).stiff);
}

// A segment settles when its mid movement changes by at most 1e-4 of the
// job's length unit (radians for a rotation), whatever the movement's size.
// One station with the linear curve t = 4 z, one segment of length 1,
// area 1 and stiffness 1, from the bottom force 1 and movement 0: the
// mid movement z' = ((1 + (1 + 4 z)) / 2 + 1) / 4 = 0.5 + 0.5 z runs 0,
// 0.5, 0.75, ... towards 1, its change halving; the 14th change, 0.5^14 =
// 6.1e-5, is the first at most 1e-4, so the segment settles at z = 1 -
// 0.5^13 = 0.99987793: top force 1 + 4 z = 4.99951172 and top movement
// 1 + 2 z = 2.99975586 (against 5 and 3 at the fixed point).
TEST(LoadTransferMarch, SegmentSettlesWithinAnAbsoluteTolerance) {
  model::TzStations tz;
  tz.count = 1;
  tz.X(1) = 0.0;
  for (int m = 1; m <= model::kTzPoints; ++m) {
    tz.z(1, m) = m - 1.0;
    tz.t(1, m) = 4.0 * (m - 1.0);
  }
  model::StiffnessList k = unitSegmentStiffness(1.0, 1.0);
  const MarchSpec m{&tz, &k, 1.0, 1, 1.0, 1.0};
  const double z = 1.0 - std::ldexp(1.0, -13);
  const Segment g = marchSegment(m, 1, 1.0, 0.0);
  EXPECT_TRUE(g.settled);
  EXPECT_DOUBLE_EQ(g.Qt, 1.0 + 4.0 * z);
  EXPECT_DOUBLE_EQ(g.zt, 1.0 + 2.0 * z);
  EXPECT_NEAR(g.Qt, 4.99951172, 1e-8);
}

// Marches made together give, bit for bit, what each gives alone, rows
// and ends, with the segments' frames formed once or by every segment: here
// on two stations of falling curves over four segments, one march that
// never settles (from a tip at rest, as above) beside two that do.
TEST(LoadTransferMarch, MarchesTogetherAreTheMarchesAlone) {
  model::TzStations tz;
  tz.count = 2;
  tz.X(1) = 0.1;
  tz.X(2) = 0.9;
  for (int m = 1; m <= model::kTzPoints; ++m) {
    tz.z(1, m) = tz.z(2, m) = 2.0 * (m - 1);
    tz.t(1, m) = m == 1 ? 16.0 : 0.0;
    tz.t(2, m) = m == 1 ? 12.0 : 0.0;
  }
  model::StiffnessList k = unitSegmentStiffness(1.0, 3.0);
  MarchSpec m{&tz, &k, 1.0, 4, 16.0, 1.0};
  const double w[3] = {0.0, 0.7, 5.0}, Q[3] = {0.0, 1.0, -2.0};
  struct Row {
    double xb, Q, z;
  };
  std::vector<Row> alone[3], together[3];
  MarchEnd single[3];
  for (int i = 0; i < 3; ++i)
    single[i] = march(m, w[i], Q[i], [&](int, double xb, double Qs, double z) { alone[i].push_back({xb, Qs, z}); });
  EXPECT_FALSE(single[0].settled);
  EXPECT_TRUE(single[2].settled);
  SegmentFrame frames[4];
  segmentFrames(m, frames);
  for (const SegmentFrame* f : {static_cast<const SegmentFrame*>(nullptr), static_cast<const SegmentFrame*>(frames)}) {
    SCOPED_TRACE(f ? "frames formed once" : "frames of every segment");
    m.frames = f;
    MarchEnd end[3];
    for (auto& r : together) r.clear();
    marchTogether(m, 3, w, Q, end, [&](int i, int, double xb, double Qs, double z) { together[i].push_back({xb, Qs, z}); });
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(end[i].Q), std::bit_cast<std::uint64_t>(single[i].Q)) << i;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(end[i].z), std::bit_cast<std::uint64_t>(single[i].z)) << i;
      EXPECT_EQ(end[i].settled, single[i].settled) << i;
      EXPECT_EQ(end[i].stiff, single[i].stiff) << i;
      ASSERT_EQ(together[i].size(), 5u);
      ASSERT_EQ(alone[i].size(), 5u);
      for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(together[i][r].Q), std::bit_cast<std::uint64_t>(alone[i][r].Q));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(together[i][r].z), std::bit_cast<std::uint64_t>(alone[i][r].z));
        EXPECT_EQ(together[i][r].xb, alone[i][r].xb);
      }
    }
  }
}

}  // namespace
}  // namespace quorl::pile
