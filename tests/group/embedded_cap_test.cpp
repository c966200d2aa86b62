// The soil on an embedded cap in three dimensions: the passive load of the
// load model by hand, and the cap on soil springs as a rigid virtual pile
// in an elastic subgrade, where the trapezoid rule integrates a constant
// modulus exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "group/embedded_cap.hpp"
#include "model/status_codes.hpp"
#include "pile/lateral_test_support.hpp"

namespace quorl::group {
namespace {

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

Vec6 vec(std::initializer_list<double> v) {
  Vec6 r;
  r.fill(0.0);
  int i = 1;
  for (const double x : v) r(i++) = x;
  return r;
}

// ---- Load model: the passive load by hand ---------------------------------

// q = 30 kN/m at the pile heads, X0 = 0, CAPTHK = 1.2:
//   e = 0.8 <= CAPTHK: a triangle, FP = q e / 2 = 12,
//     MP = q/2 (e/3 - X0) e = 15 * 0.26667 * 0.8 = 3.2, resultant at
//     -MP / FP = -e / 3 = -0.26667;
//   e = 2 > CAPTHK: top value f = (2 - 1.2) 30 / 2 = 12 over 1.2,
//     FP = (30 + 12) / 2 * 1.2 = 25.2,
//     MP = (0.6 * 12 + 0.5 * 18 * 0.4) * 1.2 = (7.2 + 3.6) * 1.2 = 12.96,
//     resultant -12.96 / 25.2 = -0.51429 (the trapezoid's centroid
//     1.2 (30 + 2 * 12) / (3 (30 + 12)) = 0.51429 above the bottom).
TEST(PassiveLoad, TriangleAndTrapezoidByHand) {
  struct Case {
    double g, FP, MP, position;
  };
  for (const Case& c : {Case{-0.8, 12.0, 3.2, -0.8 / 3.0}, Case{-2.0, 25.2, 12.96, -12.96 / 25.2}}) {
    const PassiveLoad L = passiveLoad(c.g, 30.0, 1.2, 0.0);
    EXPECT_NEAR(L.FP, c.FP, 1e-12) << c.g;
    EXPECT_NEAR(L.MP, c.MP, 1e-12) << c.g;
    EXPECT_NEAR(-L.MP / L.FP, c.position, 1e-12) << c.g;
  }
  EXPECT_NEAR(-12.96 / 25.2, -0.5142857, 1e-7);
  // The cap bottom at X0 = 0.5 moves the resultant with it: 0.5 - 0.8 / 3.
  const PassiveLoad L = passiveLoad(-0.8, 30.0, 1.2, 0.5);
  EXPECT_NEAR(-L.MP / L.FP, 0.5 - 0.8 / 3.0, 1e-12);
  // Ground at or below the pile heads (to -1e-6): nothing.
  for (const double g : {0.0, -9.0e-7, 0.3}) {
    const PassiveLoad Z = passiveLoad(g, 30.0, 1.2, 0.0);
    EXPECT_EQ(Z.FP, 0.0) << g;
    EXPECT_EQ(Z.MP, 0.0) << g;
  }
}

// U2 = 0.01, U3 = 0.04: r = 0.01 / 0.05 = 0.2, and the cap movement is the
// length sqrt(0.01^2 + 0.04^2) = sqrt(0.0017) = 0.0412311, not
// sqrt(|U2| + |U3|) = 0.2236.
TEST(PassiveLoad, SplitByTheDirectionOfMovement) {
  const Vec6 U = vec({0.0, 0.01, 0.04});
  const CapDirection d = capDirection(U);
  ASSERT_TRUE(d.moving);
  EXPECT_NEAR(d.r, 0.2, 1e-15);
  EXPECT_NEAR(capMovement(U), 0.0412311, 1e-7);

  // Signs: the load opposes the movement, a zero component counts as
  // positive.  FP = 12, MP = 3.2 (the triangle above).
  const PassiveLoad L{12.0, 3.2};
  struct Case {
    double U2, U3, Fy, Fz;
  };
  for (const Case& c : {Case{0.01, 0.04, -2.4, -9.6}, Case{-0.01, 0.04, 2.4, -9.6}, Case{0.01, -0.04, -2.4, 9.6},
                        Case{0.02, 0.0, -12.0, 0.0}, Case{0.0, -0.02, 0.0, 12.0}}) {
    Vec6 Fp;
    splitPassive(L, capDirection(vec({0.0, c.U2, c.U3})), Fp);
    EXPECT_NEAR(Fp(2), c.Fy, 1e-12) << c.U2 << " " << c.U3;
    EXPECT_NEAR(Fp(3), c.Fz, 1e-12) << c.U2 << " " << c.U3;
    EXPECT_EQ(Fp(1), 0.0);
    EXPECT_EQ(Fp(4), 0.0);
    // The moments of the split forces about the origin, each acting at the
    // resultant's X = -MP / FP: Mz = X FY, My = -X FZ.
    const double X = -L.MP / L.FP;
    EXPECT_NEAR(Fp(6), X * Fp(2), 1e-12);
    EXPECT_NEAR(Fp(5), -X * Fp(3), 1e-12);
  }
  // No horizontal movement: no load.
  Vec6 Fp;
  splitPassive(L, capDirection(vec({0.3, 0.0, 0.0, 0.01, 0.02, 0.0})), Fp);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Fp(i), 0.0) << i;
}

// ---- Spring model ----------------------------------------------------------

// A cap 1.2 m thick (SI units) with its top at X = -1.2 and its bottom at
// the pile heads, X = 0, in an elastic subgrade from X = -2 down: the
// ground 0.8 above the cap top, so that every node of the cap carries a
// spring.  The subgrade modulus k = E / b with the cap width b (the plan
// diagonal in three dimensions) gives the modulus Es = k b = E = 1000
// kN/m^2 at every node.
class CapSprings : public pile::LateralJob {
 protected:
  static constexpr double E = 1000.0;
  static constexpr double t = 1.2;
  static constexpr double b = 2.5;
  int c = 0;  // the cap's slot

  void SetUp() override {
    LateralJob::SetUp();
    job->opt.IUNITS = 2;
    report::UNITLABEL(*job, -1);
    job->opt.KANALYS = 3;
    job->opt.ICAPOPT = 2;
    auto& ci = job->capin;
    ci.ICAPSPR = 1;
    ci.NCAPINC = 4;
    ci.CAPTHK = t;
    ci.CAPWID = 1.5;
    ci.CAPLEN = 2.0;
    ci.CAPDIAG = b;
    auto& P = job->piles;
    P.NPILES = 1;
    c = 2;
    P.XPILE(c) = P.XHEAD(c) = -t;
    P.YPILE(c) = P.ZPILE(c) = 0.0;
    P.PALPHA(c) = 0.0;
    P.PBETA(c) = std::numbers::pi / 2.0;
    P.PNPILE(c) = 1.0;
    layer(12, -2.0, 100.0, E / b, 0.0);
    // The rows of the virtual pile, as the solver's entry sets them.
    EXPECT_EQ(prepareCapPile(*job), 0);
  }

  // One soil layer of type `code` from X = top to bottom with the subgrade
  // modulus k and the strength s; the cap's ground line at its top.
  void layer(std::int32_t code, double top, double bottom, double k, double s) {
    auto& S = job->soil;
    S.NLAYWK = 1;
    S.LAYTYPE(1) = code;
    S.ZLTOP(1) = top;
    S.ZLBOT(1) = bottom;
    S.ZLTOP(2) = bottom;
    depths({top, bottom});
    values(S.SLK, {k, k});
    values(S.SLSTR, {s, s});
    pile::prepareNodeTables(*job);
    job->piles.PGROUND(c) = top - job->piles.XPILE(c);
  }

  // The reaction at the cap top in the cap's axes.
  struct Reaction {
    double Vy = 0, Vz = 0, Mz = 0, My = 0;
  };
  // The status word keeps the status of the first step that failed.
  Reaction reaction(double uy, double thz, double uz, double thy, bool block = false) {
    Reaction r;
    status = prepareCapPile(*job);
    if (status != 0) return r;
    EvaluationStatus e = placeCapNodes(Solution(*job));
    if (!e.failed()) {
      const CapReaction cap = CAPSPRDST(Solution(*job), uy, thz, uz, thy, {}, block);
      e.add(cap.evaluation);
      r = {cap.Vy, cap.Vz, cap.Mz, cap.My};
    }
    status = e.status;
    return r;
  }
};

// The cap's property and section, written at every evaluation of its
// springs, advance the revision of the input tables only when they change:
// the piles' records of their curves stand through the iterations and are
// made anew after a change of the cap.
TEST_F(CapSprings, TheCapAdvancesTheInputRevisionOnlyWhenItChanges) {
  ASSERT_EQ(prepareCapPile(*job), 0);
  const std::uint64_t first = job->inputRevision;
  reaction(0.01, 0.0, 0.0, 0.0);
  reaction(0.02, 0.0, 0.0, 0.0);
  EXPECT_EQ(job->inputRevision, first);
  job->capin.CAPDIAG = 3.0;
  ASSERT_EQ(prepareCapPile(*job), 0);
  EXPECT_GT(job->inputRevision, first);
  const std::uint64_t wider = job->inputRevision;
  job->capin.NCAPINC = 6;
  ASSERT_EQ(prepareCapPile(*job), 0);
  EXPECT_GT(job->inputRevision, wider);
}

// Uniform modulus E over the thickness: the trapezoid weights (h/2, h, ...,
// h/2) at the arms (h/4, h, 2h, ..., (n - 1) h + 3h/4) integrate a constant
// exactly, for any number of segments:
//   translation uy: Vy = -E uy t = -1000 * 0.01 * 1.2 = -12 kN,
//     Mz = -E uy t^2 / 2 = -1000 * 0.01 * 1.44 / 2 = -7.2 kN m;
//   the same along z: Vz = -12, My = +7.2 (My = -sum x FZ);
//   rotation thz with uy = 0 and one segment: node 1 does not move, node 2
//     moves h thz with weight h/2 at the arm 3h/4:
//     Vy = -E h thz h / 2 = -1000 * 0.012 * 0.6 = -7.2,
//     Mz = -E h thz (h / 2)(3h / 4) = -1000 * 0.012 * 0.6 * 0.9 = -6.48.
TEST_F(CapSprings, UniformModulusIsIntegratedExactly) {
  for (const int n : {1, 2, 4, 12}) {
    job->capin.NCAPINC = n;
    const Reaction y = reaction(0.01, 0.0, 0.0, 0.0);
    ASSERT_EQ(status, 0) << n;
    EXPECT_NEAR(y.Vy, -12.0, 1e-10) << n;
    EXPECT_NEAR(y.Mz, -7.2, 1e-10) << n;
    EXPECT_EQ(y.Vz, 0.0);
    EXPECT_EQ(y.My, 0.0);
    const Reaction z = reaction(0.0, 0.0, 0.01, 0.0);
    EXPECT_NEAR(z.Vz, -12.0, 1e-10) << n;
    EXPECT_NEAR(z.My, 7.2, 1e-10) << n;
  }
  job->capin.NCAPINC = 1;
  const Reaction r = reaction(0.0, 0.01, 0.0, 0.0);
  EXPECT_NEAR(r.Vy, -7.2, 1e-10);
  EXPECT_NEAR(r.Mz, -6.48, 1e-10);
}

// Equal translations uy = uz = 0.01: the modulus is taken at the resultant
// deflection sqrt(2) 0.01 = 0.0141421.  With the strength s = 0.012 k the
// line ends at y = 0.012, where p = s b = 0.012 E = 12 kN/m; beyond it
// Es = 12 / 0.0141421 = 848.53 and py = pz = Es 0.01 = 8.48528, so
// Vy = Vz = -8.48528 * 1.2 = -10.1823 (at the deflection 0.01 alone the
// spring would still be linear: -12).
TEST_F(CapSprings, EqualTranslationsTakeTheModulusAtTheResultant) {
  layer(12, -2.0, 100.0, E / b, 0.012 * E / b);
  const Reaction r = reaction(0.01, 0.0, 0.01, 0.0, true);
  ASSERT_EQ(status, 0);
  const double expected = -12.0 / std::sqrt(2.0) * t;
  EXPECT_NEAR(r.Vy, expected, 1e-9);
  EXPECT_NEAR(r.Vz, expected, 1e-9);
  EXPECT_NEAR(r.Vy, -10.1823, 1e-4);
  // The block shows py = pz at every node.
  const std::string res = results();
  EXPECT_EQ(count(res, " RES      8.4852814E+00   8.4852814E+00\n"), 5) << res;
}

// The reaction moved to the origin: the cap top at X = -1.2 carries
// (Vy, Mz) = (-12, -7.2) for U2 = 0.01, so at the origin
// Mz = -7.2 + X Vy = -7.2 + (-1.2)(-12) = 7.2.  The tangent of this linear
// spring, by differences: dFs2/dU2 = -E t = -1200, dFs6/dU2 = 7.2 / 0.01 =
// 720; a rotation thz moves the cap top by X thz = -1.2 thz and tilts it,
// so dFs2/dthz = -E (X t + t^2 / 2) = -1000 (-1.44 + 0.72) = 720 = dFs6/dU2.
TEST_F(CapSprings, ReactionAndTangentAtTheOrigin) {
  Vec6 Fs;
  ASSERT_EQ(CAPSPRVEC(Solution(*job), Fs, vec({0.0, 0.01})).status, 0);
  EXPECT_NEAR(Fs(2), -12.0, 1e-10);
  EXPECT_NEAR(Fs(6), 7.2, 1e-10);
  for (const int i : {1, 3, 4, 5}) EXPECT_NEAR(Fs(i), 0.0, 1e-12) << i;
  Mat6x6 Ks;
  ASSERT_EQ(CAPSPRSTF(Solution(*job), Ks, vec({0.0, 0.01})).status, 0);
  auto K = [&](int i, int j) { return Ks(6 * (j - 1) + i); };
  EXPECT_NEAR(K(2, 2), -E * t, 1e-5 * E * t);
  EXPECT_NEAR(K(6, 2), 720.0, 1e-5 * 720.0);
  EXPECT_NEAR(K(2, 6), 720.0, 1e-4 * 720.0);
  EXPECT_NEAR(K(3, 3), -E * t, 1e-5 * E * t);
  EXPECT_NEAR(K(1, 1), 0.0, 1e-9);
}

// A cap whose bottom lies below the deepest layer (its bottom at X = 0,
// the soil ending at -0.5): the fatal message of a pile below the soil,
// with the cap thickness as the length, on the results file and the run
// log, status 3, and no reaction.
TEST_F(CapSprings, CapBelowTheDeepestLayerIsFatal) {
  layer(12, -2.0, -0.5, E / b, 0.0);
  Vec6 Fs;
  Fs.fill(1.0);
  EXPECT_EQ(CAPSPRVEC(Solution(*job), Fs, vec({0.0, 0.01})).status, status::BELOW_DEEPEST_LAYER);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Fs(i), 0.0) << i;
  const std::string msg =
      "\n\n\n     **** FATAL ERROR ****\n     THE PILE LENGTH,   0.12E+01(  M), EXTENDS BELOW THE\n"
      "     BOTTOM OF THE DEEPEST LAYER.\n";
  EXPECT_EQ(count(results(), msg), 1);
  EXPECT_EQ(count(runLog(), msg), 1);
}

// User p-y jobs (IUSRPY = 1): the user curves are not applied to the cap,
// whose virtual pile has node depths only and no soil layer: every modulus
// is 0, and the springs add neither load nor stiffness, for any cap
// displacement; even a cap reaching below the deepest layer (which without
// user curves is fatal, above) is not compared with it.
TEST_F(CapSprings, UserCurveJobsGiveTheCapNoSprings) {
  job->opt.IUSRPY = 1;
  job->piles.PPYCRV(1) = 1;
  for (const bool deep : {false, true}) {
    if (deep) layer(12, -2.0, -0.5, E / b, 0.0);
    for (const Vec6& U : {vec({0.0, 0.01}), vec({0.0, -0.02, 0.03, 0.0, 1e-3, 2e-3})}) {
      Vec6 Fs;
      Fs.fill(1.0);
      const EvaluationStatus e = CAPSPRVEC(Solution(*job), Fs, U);
      ASSERT_EQ(e.status, 0);
      EXPECT_FALSE(e.notClosed);
      for (int i = 1; i <= 6; ++i) EXPECT_EQ(Fs(i), 0.0) << i;
      Mat6x6 Ks;
      ASSERT_EQ(CAPSPRSTF(Solution(*job), Ks, U).status, 0);
      for (int i = 1; i <= 36; ++i) EXPECT_EQ(Ks(i), 0.0) << i;
    }
  }
  const auto& s = job->work.pile(job->piles.NPILES + 1);
  for (int l = 1; l <= job->soil.NLAYWK; ++l) EXPECT_EQ(s.NDLAYF(l), 0) << l;
  EXPECT_EQ(count(results(), "FATAL ERROR"), 0);
}

// The ground at the cap bottom: no node lies in the soil, no reaction and
// no message.
TEST_F(CapSprings, CapAboveTheGroundHasNoReaction) {
  layer(12, 0.0, 100.0, E / b, 0.0);
  Vec6 Fs;
  ASSERT_EQ(CAPSPRVEC(Solution(*job), Fs, vec({0.0, 0.01})).status, 0);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Fs(i), 0.0) << i;
  EXPECT_EQ(count(results(), "WARNING"), 0);
}

// Every reaction of the virtual pile writes its block: an iteration's
// terms, 13 (one for the force at U, twelve for the tangent).  The first,
// at U, in the layout of the block: per node slot s its modulus and
// spacing, deflections, reactions and the force and moment summed over the
// nodes above it, then the totals before their change of sign (12 and 7.2
// for U2 = 0.01; one segment: slots 4 and 5).
TEST_F(CapSprings, EveryReactionWritesItsBlock) {
  job->capin.NCAPINC = 1;
  ASSERT_EQ(prepareCapPile(*job), 0);
  Vec6 F;
  F.fill(0.0);
  Mat6x6 K;
  K.fill(0.0);
  CapPassiveData table;
  ASSERT_EQ(embeddedCap3D(Solution(*job), vec({0.0, 0.01}), F, K, table).status, 0);
  EXPECT_NEAR(F(2), -12.0, 1e-10);
  EXPECT_NEAR(K(6 * 1 + 2), -E * t, 1e-5 * E * t);
  const std::string res = results();
  EXPECT_EQ(count(res, "REACTIONS CAP"), 13);
  const std::string block =
      "\n REACTIONS CAP\n"
      "     4   1.0000000E+03   1.2000000E+00\n"
      " DISP     1.0000000E-02   0.0000000E+00\n"
      " RES      1.0000000E+01   0.0000000E+00\n"
      " FORCE    0.0000000E+00   0.0000000E+00\n"
      " MOMENT   0.0000000E+00   0.0000000E+00\n"
      "     5   1.0000000E+03   1.2000000E+00\n"
      " DISP     1.0000000E-02   0.0000000E+00\n"
      " RES      1.0000000E+01   0.0000000E+00\n"
      " FORCE    6.0000000E+00   0.0000000E+00\n"
      " MOMENT   1.8000000E+00   0.0000000E+00\n"
      " FORCE    1.2000000E+01   0.0000000E+00\n"
      " MOMENT   7.2000000E+00   0.0000000E+00\n";
  EXPECT_EQ(res.find("\n REACTIONS CAP\n"), res.find(block)) << res;
}

// The rows of the virtual pile that prepareCapPile set (in SetUp, as the
// solver's entry does) are what the springs read: evaluations through the
// solution's const view of the job give the forces of the uniform subgrade
// as before and leave the rows as they were; rows that no longer fit the
// cap (its segments changed after they were set) are refused as a fault of
// the program, and set again they serve.
TEST_F(CapSprings, TheSpringsReadTheVirtualPileAsItWasSet) {
  const auto rows = [&] {
    const auto& R = job->props;
    const auto& S = job->SECTAB;
    const auto& P = job->piles;
    return std::vector<double>{static_cast<double>(R.PRINC(kCapProp)), R.PRLEN(kCapProp),
                               static_cast<double>(R.PRNSEC(kCapProp)), static_cast<double>(R.PRTYPE(kCapProp)),
                               S.SXTOP(kCapProp, 1), S.SXBOT(kCapProp, 1), S.SXTOP(kCapProp, 2),
                               S.SDTOP(kCapProp, 1), S.SDBOT(kCapProp, 1), job->nodes.HINC(kCapProp),
                               static_cast<double>(P.PPROP(c)), static_cast<double>(P.PPYCRV(c)),
                               static_cast<double>(P.PRFSET(c)), P.PFAC(c), P.YFAC(c)};
  };
  const std::vector<double> set = rows();
  EXPECT_EQ(set, (std::vector<double>{4.0, t, 1.0, 1.0, 0.0, t, static_cast<double>(1.2f) * t, b, b, t / 4.0,
                                      static_cast<double>(kCapProp), 0.0, 0.0, 1.0, 1.0}));

  const Solution sol(*job);
  static_assert(std::is_const_v<std::remove_reference_t<decltype(sol.job)>>);
  model::Evaluation ev;
  ev.pass = model::Pass::Record;
  Vec6 Fs;
  ASSERT_EQ(CAPSPRVEC(sol, Fs, vec({0.0, 0.01}), ev).status, 0);
  EXPECT_NEAR(Fs(2), -12.0, 1e-10);
  EXPECT_NEAR(Fs(6), 7.2, 1e-10);
  Mat6x6 Ks;
  ASSERT_EQ(CAPSPRSTF(sol, Ks, vec({0.0, 0.01}), ev).status, 0);
  EXPECT_NEAR(Ks(6 * 1 + 2), -E * t, 1e-5 * E * t);
  Vec6 F;
  F.fill(0.0);
  CapPassiveData table;
  ASSERT_EQ(embeddedCapForce3D(sol, vec({0.0, 0.01}), F, table, ev).status, 0);
  EXPECT_NEAR(F(2), -12.0, 1e-10);
  EXPECT_EQ(rows(), set);

  job->capin.NCAPINC = 2;
  EXPECT_THROW((void)CAPSPRVEC(sol, Fs, vec({0.0, 0.01})), std::logic_error);
  ASSERT_EQ(prepareCapPile(*job), 0);
  ASSERT_EQ(CAPSPRVEC(sol, Fs, vec({0.0, 0.01})).status, 0);
  EXPECT_NEAR(Fs(2), -12.0, 1e-10);
}

// Segments outside the virtual pile's node table are a data error, not an
// index outside a table.
TEST_F(CapSprings, SegmentsOutsideTheNodeTableAreADataError) {
  for (const std::int32_t n : {0, 101}) {
    job->capin.NCAPINC = n;
    job->faultDetail.clear();
    EXPECT_EQ(prepareCapPile(*job), status::DATA_ERROR) << n;
    ASSERT_EQ(job->faultDetail.size(), 2u) << n;
    EXPECT_NE(job->faultDetail[0].find("SEGMENTS (NCAPINC)"), std::string::npos) << n;
  }
}

}  // namespace
}  // namespace quorl::group
