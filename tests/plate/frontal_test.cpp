// The frontal solver against a dense direct solve of the same assembled
// equations, its restraint codes and reactions, its front limit, its stop
// on a singular system, and its build for the processor of the run against
// its baseline build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/diagnostics.hpp"
#include "plate/fedload.hpp"
#include "plate/felocpt.hpp"
#include "plate/festiff.hpp"
#include "plate/frontal.hpp"
#include "plate/platefe.hpp"
#include "plate_mesh.hpp"
#include "plate_test_support.hpp"
#include "platform/units.hpp"
#include "support/temp_dir.hpp"

namespace quorl::plate {
namespace {

using test::Matrix;
using test::var;

// Dense solution of K u = f with the variables of prescribed[] at their
// values (partial pivoting over the others); the reactions are K u - f.
std::vector<double> denseSolve(const Matrix& K, const std::vector<double>& f, const std::vector<bool>& prescribed,
                               const std::vector<double>& value) {
  std::vector<double> rhs = f;
  for (std::size_t i = 0; i < K.size(); ++i)
    for (std::size_t j = 0; j < K.size(); ++j)
      if (prescribed[j]) rhs[i] -= K[i][j] * value[j];
  std::vector<double> u = test::solve(K, rhs, prescribed);
  for (std::size_t j = 0; j < K.size(); ++j)
    if (prescribed[j]) u[j] = value[j];
  return u;
}

double relativeError(const std::vector<double>& a, const std::vector<double>& b) {
  double worst = 0.0, scale = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    worst = std::max(worst, std::fabs(a[i] - b[i]));
    scale = std::max(scale, std::fabs(b[i]));
  }
  return worst / scale;
}

// A small deterministic pseudo-random sequence in [-1, 1).
struct Lcg {
  std::uint32_t s = 12345;
  double next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<double>(s >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
};

// A deck of NELEM 4-node elements on a strip of 2 x (NELEM + 1) nodes, the
// nodes numbered across the strip (node 2c + 1 at the bottom, 2c + 2 at
// the top of column c), with symmetric positive definite element matrices
// (A A^T + 24 I) and right-hand sides drawn from the sequence: the
// assembled system is positive definite without any restraint.
struct SyntheticSystem {
  PlateDeck deck;
  PlateContext ctx;
  Array2<double> ERESID, ESTORE, DSDIS;
  Array1<double> REACT;

  SyntheticSystem(int nelem, int nvfix)
      : deck(control(nelem, nvfix)),
        ctx(deck.c),
        ERESID(24, nelem),
        ESTORE(24 * 24, nelem),
        DSDIS(6, deck.c.NPOIN),
        REACT(6 * deck.c.NPOIN) {
    Lcg g;
    for (int e = 1; e <= nelem; ++e) {
      const int a = 2 * (e - 1) + 1;  // bottom node of the element's first column
      const int nodes[4] = {a, a + 2, a + 3, a + 1};
      for (int k = 1; k <= 4; ++k) deck.ELNODE(k, e) = nodes[k - 1];
      double A[24][24];
      for (auto& row : A)
        for (double& x : row) x = g.next();
      for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j) {
          double s = i == j ? 24.0 : 0.0;
          for (int m = 0; m < 24; ++m) s += A[i][m] * A[j][m];
          ESTORE(i * 24 + j + 1, e) = s;
        }
      for (int k = 1; k <= 24; ++k) ERESID(k, e) = g.next();
    }
  }

  static PlateControl control(int nelem, int nvfix) {
    PlateControl c;
    c.NPOIN = 2 * (nelem + 1);
    c.NELEM = nelem;
    c.NMATS = 1;
    c.NNODE = 4;
    c.NGAUS = 2;
    c.NVFIX = nvfix;
    return c;
  }

  // The global variable (0-based) of element e's variable k.
  std::size_t global(int e, int k) const { return var(deck.ELNODE((k - 1) / 6 + 1, e), (k - 1) % 6 + 1); }

  Matrix assembled() const {
    Matrix K = test::zeros(6 * deck.c.NPOIN);
    for (int e = 1; e <= deck.c.NELEM; ++e)
      for (int i = 1; i <= 24; ++i)
        for (int j = 1; j <= 24; ++j)
          K[global(e, i)][global(e, j)] += ESTORE((i - 1) * 24 + j, e);
    return K;
  }
  std::vector<double> loads() const {
    std::vector<double> f(static_cast<std::size_t>(6 * deck.c.NPOIN), 0.0);
    for (int e = 1; e <= deck.c.NELEM; ++e)
      for (int i = 1; i <= 24; ++i) f[global(e, i)] += ERESID(i, e);
    return f;
  }

  Fault solve(int maxfront = kMinFront) {
    FrontalWork work(deck.c, maxfront);
    return FRONTAL(ctx, deck, work, ERESID, ESTORE, DSDIS, REACT);
  }
  std::vector<double> solution() const {
    std::vector<double> u;
    for (int n = 1; n <= deck.c.NPOIN; ++n)
      for (int d = 1; d <= 6; ++d) u.push_back(DSDIS(d, n));
    return u;
  }
};

// Codes 1 (prescribed, some values not zero), 2 and 0 on a strip of four
// elements: the solution agrees with the dense solve to 1e-10, the
// prescribed variables return their values and their reactions K u - f,
// code 2 returns the solution times the given value, code 0 and a code
// of no other meaning (5) the given value, and the variables of nodes
// without a restraint record 0.
TEST(Frontal, AgreesWithADenseSolveUnderEveryRestraintCode) {
  SyntheticSystem s(4, 3);
  PlateDeck& d = s.deck;
  // Node 1 held in all six components (two of them displaced), node 6 held
  // in w only, node 9 with code 2 on u1, code 0 (given 7.5) on w and code
  // 5 (given -2) on the first rotation.
  d.NODF(1) = 1;
  d.NODF(2) = 6;
  d.NODF(3) = 9;
  for (int k = 1; k <= 6; ++k) {
    d.CODF(k, 1) = 1;
    d.CODF(k, 2) = k == 3 ? 1 : 0;
    d.CODF(k, 3) = k == 1 ? 2 : 0;
  }
  d.CODF(4, 3) = 5;
  d.FIXVAL(4, 3) = -2.0;
  d.FIXVAL(2, 1) = 0.25;
  d.FIXVAL(5, 1) = -0.5;
  d.FIXVAL(3, 2) = 0.125;
  d.FIXVAL(1, 3) = 3.0;
  d.FIXVAL(3, 3) = 7.5;
  ASSERT_FALSE(s.solve());

  const Matrix K = s.assembled();
  const std::vector<double> f = s.loads();
  std::vector<bool> held(K.size(), false);
  std::vector<double> value(K.size(), 0.0);
  for (int k = 1; k <= 6; ++k) held[var(1, k)] = true;
  held[var(6, 3)] = true;
  value[var(1, 2)] = 0.25;
  value[var(1, 5)] = -0.5;
  value[var(6, 3)] = 0.125;
  const std::vector<double> u = denseSolve(K, f, held, value);
  const std::vector<double> uf = s.solution();
  EXPECT_LT(relativeError(uf, u), 1e-10);
  for (std::size_t i = 0; i < K.size(); ++i) {
    if (!held[i]) continue;
    EXPECT_EQ(uf[i], value[i]) << "variable " << i + 1;
  }

  for (std::size_t i = 0; i < K.size(); ++i) {
    const int v = static_cast<int>(i) + 1;
    if (held[i]) {
      double r = -f[i];
      for (std::size_t j = 0; j < K.size(); ++j) r += K[i][j] * u[j];
      EXPECT_NEAR(s.REACT(v), r, 1e-10 * (std::fabs(r) + 1.0)) << "reaction of variable " << v;
    } else if (i == var(9, 1)) {
      EXPECT_NEAR(s.REACT(v), 3.0 * u[i], 1e-10 * std::fabs(u[i])) << "code 2";
    } else if (i == var(9, 3)) {
      EXPECT_EQ(s.REACT(v), 7.5) << "code 0 keeps the given value";
    } else if (i == var(9, 4)) {
      EXPECT_EQ(s.REACT(v), -2.0) << "code 5 keeps the given value";
    } else {
      EXPECT_EQ(s.REACT(v), 0.0) << "variable " << v;
    }
  }
  // The reactions and the loads balance the stiffness forces: the sum of
  // the reactions equals the sum over the held rows of K u - f (checked
  // above); here, that the free equations hold: (K u - f) is 0 off the
  // held rows.
  for (std::size_t i = 0; i < K.size(); ++i) {
    if (held[i]) continue;
    double r = -f[i];
    for (std::size_t j = 0; j < K.size(); ++j) r += K[i][j] * uf[j];
    EXPECT_NEAR(r, 0.0, 1e-10) << "residual of variable " << i + 1;
  }
}

// Two calls with the same arguments give identical results: the second
// starts its front, its restraints and its kept equations anew.
TEST(Frontal, ASecondCallIsIdentical) {
  SyntheticSystem s(5, 1);
  s.deck.NODF(1) = 4;
  for (int k = 1; k <= 6; ++k) {
    s.deck.CODF(k, 1) = 1;
    s.deck.FIXVAL(k, 1) = 0.1 * k;
  }
  FrontalWork work(s.deck.c, kMinFront);
  ASSERT_FALSE(FRONTAL(s.ctx, s.deck, work, s.ERESID, s.ESTORE, s.DSDIS, s.REACT));
  const std::vector<double> first = s.solution();
  std::vector<double> firstReact;
  for (int v = 1; v <= s.REACT.size(); ++v) firstReact.push_back(s.REACT(v));
  const std::size_t equations = work.equations().size();
  s.DSDIS.fill(99.0);
  s.REACT.fill(99.0);
  ASSERT_FALSE(FRONTAL(s.ctx, s.deck, work, s.ERESID, s.ESTORE, s.DSDIS, s.REACT));
  EXPECT_EQ(s.solution(), first);
  for (int v = 1; v <= s.REACT.size(); ++v) EXPECT_EQ(s.REACT(v), firstReact[static_cast<std::size_t>(v - 1)]);
  // One equation per variable of the 12 nodes, each call.
  EXPECT_EQ(equations, 72u);
  EXPECT_EQ(work.equations().size(), 72u);
}

// A structured mesh of 4-node elements, nx x ny, numbered row after row.
// At element (i, j) the front holds the corners of row j from column i on
// and those of row j + 1 up to column i + 1, while both rows are still
// needed: nx + 3 nodes at most once ny >= 2, a width of 6 (nx + 3).
// nx = 7: 60, the limit stays 60; nx = 8: 66, the limit 67; nx = 9: 72,
// the limit 73; one element: 24.
TEST(FrontLimit, WidthOfStructuredMeshesAndTheLimitItSets) {
  struct Case {
    int nx, ny, width, limit;
  };
  for (const Case k : {Case{1, 1, 24, 60}, Case{7, 3, 60, 60}, Case{8, 2, 66, 67}, Case{9, 4, 72, 73}}) {
    test::MeshLayout m;
    m.nx = k.nx;
    m.ny = k.ny;
    m.nnode = 4;
    m.corner = [](int i, int j) { return std::pair<double, double>(1.0 * i, 1.0 * j); };
    const PlateControl c = test::controlOf(m);
    PlateDeck deck(c);
    test::fillMesh(m, deck);
    EXPECT_EQ(frontWidth(deck), k.width) << k.nx << " x " << k.ny;
    EXPECT_EQ(MAXFRONT(frontWidth(deck)), k.limit) << k.nx << " x " << k.ny;
  }
  EXPECT_EQ(MAXFRONT(0), 60);
  EXPECT_EQ(MAXFRONT(61), 62);
  EXPECT_EQ(MAXFRONT(75), 76);
}

// The front of a mesh of width 72 fits a limit of 72 and every kept row is
// at most that long; a limit of 71 is a fault, not an overrun.
TEST(FrontLimit, AFrontWiderThanTheLimitIsAFault) {
  test::MeshLayout m;
  m.nx = 9;
  m.ny = 2;
  m.nnode = 4;
  m.ngaus = 2;
  m.corner = [](int i, int j) { return std::pair<double, double>(1.0 * i, 1.0 * j); };
  PlateControl c = test::controlOf(m);
  // Every node of the bottom row held in all components.
  c.NVFIX = 10;
  test::PlateRun run(m, c);
  for (int i = 0; i <= 9; ++i) {
    run.deck.NODF(i + 1) = test::fineNode(m, 2 * i, 0);
    for (int d = 1; d <= 6; ++d) run.deck.CODF(d, i + 1) = 1;
  }
  ASSERT_FALSE(run.stiffness());
  ASSERT_EQ(frontWidth(run.deck), 72);
  Array2<double> DSDIS(6, c.NPOIN);
  Array1<double> REACT(6 * c.NPOIN);
  FrontalWork fits(c, 72);
  ASSERT_FALSE(FRONTAL(run.ctx, run.deck, fits, run.ERESID, run.ESTORE, DSDIS, REACT));
  int longest = 0;
  for (const EliminatedEquation& eq : fits.equations()) longest = std::max(longest, eq.length);
  EXPECT_EQ(longest, 72);
  FrontalWork tight(c, 71);
  const Fault f = FRONTAL(run.ctx, run.deck, tight, run.ERESID, run.ESTORE, DSDIS, REACT);
  EXPECT_EQ(f.kind, FaultKind::FrontFull);
}

// The plate of four 8-node elements on point springs at the element
// centres, loaded at its centre node (solved directly in the plate solution
// tests): in-plane and drilling variables held with code 1 at 0.  The
// frontal solution agrees with the dense solve, and each spring carries
// P / 4 (w = P / (4k) at each point).  The centre nodes of the elements lie
// in no element: their entries of DSDIS are not written.
TEST(Frontal, SpringSupportedPlateAgreesWithTheDirectSolve) {
  test::MeshLayout m;
  m.nx = m.ny = 2;
  m.nnode = 8;
  m.ngaus = 2;
  m.E = 1000.0;
  m.nu = 0.3;
  m.t = 0.2;
  m.corner = [](int i, int j) { return std::pair<double, double>(1.0 * i, 1.0 * j); };
  PlateControl c = test::controlOf(m);
  c.NCSTI = 4;
  c.NCLOD = 1;
  c.NVFIX = c.NPOIN;
  test::PlateRun run(m, c);
  const double k = 50.0, P = 10.0;
  const double sx[4] = {0.5, 1.5, 0.5, 1.5}, sy[4] = {0.5, 0.5, 1.5, 1.5};
  for (int r = 1; r <= 4; ++r) {
    run.deck.CSTIXY(1, r) = sx[r - 1];
    run.deck.CSTIXY(2, r) = sy[r - 1];
    run.deck.CSTIV(3, r) = k;
  }
  run.deck.CLODXY(1, 1) = 1.0;
  run.deck.CLODXY(2, 1) = 1.0;
  run.deck.CLODV(3, 1) = P;
  ASSERT_EQ(FELOCPT(run.ctx, 4, run.deck.CSTIXY, run.deck.CSTIE, run.deck.ELNODE, run.deck.NODXY), 0);
  ASSERT_EQ(FELOCPT(run.ctx, 1, run.deck.CLODXY, run.deck.CLODE, run.deck.ELNODE, run.deck.NODXY), 0);
  for (int n = 1; n <= c.NPOIN; ++n) {
    run.deck.NODF(n) = n;
    for (const int d : {1, 2, 6}) run.deck.CODF(d, n) = 1;
  }
  ASSERT_FALSE(run.stiffness());
  ASSERT_FALSE(FEDLOAD(run.ctx, run.deck, run.deck.c.TEND, run.ERESID));

  // Dense reference, as the plate solution tests form it.
  Array1<double> gv(6 * c.NPOIN);
  FEASSEM(run.ERESID, gv, run.deck);
  std::vector<double> f(static_cast<std::size_t>(gv.size()));
  for (int i = 1; i <= gv.size(); ++i) f[static_cast<std::size_t>(i - 1)] = gv(i);
  std::vector<bool> held(f.size(), true), unused(f.size(), true);
  for (int e = 1; e <= c.NELEM; ++e)
    for (int kk = 1; kk <= c.NNODE; ++kk)
      for (int d = 1; d <= 6; ++d) {
        held[var(run.deck.ELNODE(kk, e), d)] = d == 1 || d == 2 || d == 6;
        unused[var(run.deck.ELNODE(kk, e), d)] = false;
      }
  for (std::size_t i = 0; i < held.size(); ++i) held[i] = held[i] || unused[i];
  const std::vector<double> u = test::solve(run.assembled(), f, held);

  Array2<double> DSDIS(6, c.NPOIN);
  DSDIS.fill(-1.0);
  Array1<double> REACT(6 * c.NPOIN);
  FrontalWork work(c, MAXFRONT(frontWidth(run.deck)));
  ASSERT_FALSE(FRONTAL(run.ctx, run.deck, work, run.ERESID, run.ESTORE, DSDIS, REACT));
  std::vector<double> uf(f.size());
  for (int n = 1; n <= c.NPOIN; ++n)
    for (int d = 1; d <= 6; ++d) uf[var(n, d)] = DSDIS(d, n);
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!unused[i]) continue;
    EXPECT_EQ(uf[i], -1.0) << "variable " << i + 1 << " lies in no element";
    uf[i] = 0.0;
  }
  EXPECT_LT(relativeError(uf, u), 1e-10);

  double total = 0.0;
  for (int r = 1; r <= 4; ++r) {
    ASSERT_FALSE(SHAPE2D(run.ctx, 0.0, 0.0, 8));
    double w = 0.0;
    for (int kk = 1; kk <= 8; ++kk) w += run.ctx.SHPVAL(kk) * uf[var(run.deck.ELNODE(kk, r), 3)];
    EXPECT_NEAR(w, P / (4 * k), 1e-10) << "spring " << r;
    total += k * w;
  }
  EXPECT_NEAR(total, P, 1e-10);
}

std::string listingOf(PlateContext& ctx) {
  quorl::test::TempDir dir;
  platform::FileUnits io;
  EXPECT_TRUE(io.open(plateunit::LISTING, (dir / "listing").string()));
  ctx.listing.flush(io);
  EXPECT_TRUE(io.close(plateunit::LISTING));
  return quorl::test::readFile(dir / "listing");
}

// The same plate with no support at all: its rigid motions leave pivots
// that are rounding, not 0, and the solver eliminates them: no fault and no
// record, a solution of 1E+10 and more for a load of 10 (the plate run's
// convergence test then rejects it).
TEST(Frontal, UnsupportedPlateIsEliminatedWithoutARecord) {
  test::MeshLayout m;
  m.nx = m.ny = 2;
  m.nnode = 8;
  m.ngaus = 2;
  m.corner = [](int i, int j) { return std::pair<double, double>(1.0 * i, 1.0 * j); };
  PlateControl c = test::controlOf(m);
  c.NCLOD = 1;
  test::PlateRun run(m, c);
  run.deck.CLODXY(1, 1) = 1.0;
  run.deck.CLODXY(2, 1) = 1.0;
  run.deck.CLODV(3, 1) = 10.0;
  ASSERT_EQ(FELOCPT(run.ctx, 1, run.deck.CLODXY, run.deck.CLODE, run.deck.ELNODE, run.deck.NODXY), 0);
  ASSERT_FALSE(run.stiffness());
  ASSERT_FALSE(FEDLOAD(run.ctx, run.deck, run.deck.c.TEND, run.ERESID));
  Array2<double> DSDIS(6, c.NPOIN);
  Array1<double> REACT(6 * c.NPOIN);
  FrontalWork work(c, kMinFront);
  const Fault f = FRONTAL(run.ctx, run.deck, work, run.ERESID, run.ESTORE, DSDIS, REACT);
  EXPECT_FALSE(f);
  EXPECT_EQ(listingOf(run.ctx), "");
  double largest = 0.0;
  for (int n = 1; n <= c.NPOIN; ++n) largest = std::max(largest, std::fabs(DSDIS(3, n)));
  EXPECT_GT(largest, 1e10);
}

// Pivots on a system of identity element matrices with one diagonal term
// changed: 0 and not a number (neither greater nor less than 0) stop with
// the record (I4 variable, E17.6 pivot), also for a prescribed variable; a
// negative pivot, one of 1E-300 and an infinite one are eliminated like any
// other (u = f / pivot).
TEST(Frontal, ZeroOrNotFinitePivotStopsNegativePivotSolves) {
  struct Case {
    double diagonal;
    bool prescribed;
    const char* listing;  // empty: solved
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const char* zero = "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.    3 OF VALUE      0.000000E+00\n";
  for (const Case k : {Case{0.0, false, zero}, Case{0.0, true, zero}, Case{nan, false, ""}, Case{-2.0, false, ""},
                       Case{1e-300, false, ""}, Case{inf, false, ""}}) {
    SyntheticSystem s(1, k.prescribed ? 1 : 0);
    for (int i = 1; i <= 24; ++i)
      for (int j = 1; j <= 24; ++j) s.ESTORE((i - 1) * 24 + j, 1) = i == j ? 1.0 : 0.0;
    s.ESTORE(2 * 24 + 3, 1) = k.diagonal;  // node 1, w
    s.ERESID(3, 1) = 4.0;
    if (k.prescribed) {
      s.deck.NODF(1) = 1;
      s.deck.CODF(3, 1) = 1;
      s.deck.FIXVAL(3, 1) = 1.0;
    }
    const Fault f = s.solve();
    if (std::isnan(k.diagonal)) {
      EXPECT_EQ(f.kind, FaultKind::SingularPivot);
      EXPECT_EQ(f.variable, 3);
      EXPECT_NE(listingOf(s.ctx).find("NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.    3 OF VALUE "),
                std::string::npos);
    } else if (k.diagonal != 0.0) {
      ASSERT_FALSE(f);
      EXPECT_EQ(s.DSDIS(3, 1), 4.0 / k.diagonal);
      EXPECT_EQ(s.DSDIS(1, 1), s.ERESID(1, 1));
      EXPECT_EQ(listingOf(s.ctx), "");
    } else {
      EXPECT_EQ(f.kind, FaultKind::SingularPivot);
      EXPECT_EQ(f.variable, 3);
      EXPECT_EQ(listingOf(s.ctx), k.listing);
    }
  }
}

// A pivot that is only a trace of its variable's diagonal is eliminated
// like any other: nothing but 0 or not a number stops the solution.
TEST(Frontal, PivotThatIsRoundingOfItsDiagonalIsEliminated) {
  SyntheticSystem s(2, 0);
  for (int e = 1; e <= 2; ++e) {
    for (int i = 1; i <= 24; ++i) {
      for (int j = 1; j <= 24; ++j) s.ESTORE((i - 1) * 24 + j, e) = i == j ? 1.0 : 0.0;
      s.ERESID(i, e) = 0.0;
    }
  }
  // Node 3 is node 2 of element 1 and node 1 of element 2; its w is
  // global variable 15, element variable 9 of element 1 and 3 of element
  // 2.  Element 1 couples it to node 1's w (variable 3) by the block
  // [[1, 1], [1, 1]]; element 2 gives it only 1e-13.  Eliminating
  // variable 3 (pivot 1) leaves 1 - 1 = 0 on variable 15, and element 2
  // brings its pivot to 1e-13.  With the load 1 on variable 15:
  // u3 + u15 = 0 and u3 + (1 + 1e-13) u15 = 1, so u15 = 1 / 1e-13 and
  // u3 = -u15.
  s.ESTORE((3 - 1) * 24 + 9, 1) = 1.0;
  s.ESTORE((9 - 1) * 24 + 3, 1) = 1.0;
  s.ESTORE((3 - 1) * 24 + 3, 2) = 1e-13;
  s.ERESID(9, 1) = 1.0;
  const Fault f = s.solve();
  ASSERT_FALSE(f);
  EXPECT_EQ(listingOf(s.ctx), "");
  EXPECT_DOUBLE_EQ(s.DSDIS(3, 3), 1.0 / 1e-13);
  EXPECT_DOUBLE_EQ(s.DSDIS(3, 1), -1.0 / 1e-13);
}

// A variable number above 9999 would fill the I4 field of the pivot record
// with asterisks: it takes five digits.  A strip of 834 four-node elements
// with identity matrices (1670 nodes); element e holds the nodes 2e - 1,
// 2e + 1, 2e + 2 and 2e.  Node 1667 (w: variable 9999) lies at place 2 of
// element 833 and place 1 of element 834, node 1668 (w: variable 10005)
// at place 3 of element 833 and place 4 of element 834: both diagonals
// of a node's w set to 0 give it the pivot 0.
TEST(Frontal, ZeroPivotRecordOfAVariableAbove9999KeepsItsNumber) {
  struct Case {
    int place833, place834;
    std::int32_t variable;
    const char* listing;
  };
  for (const Case k : {Case{2, 1, 9999,
                            "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. 9999 OF VALUE      0.000000E+00\n"},
                       Case{3, 4, 10005,
                            "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. 10005 OF VALUE      0.000000E+00\n"}}) {
    SyntheticSystem s(834, 0);
    for (int e = 1; e <= 834; ++e)
      for (int i = 1; i <= 24; ++i)
        for (int j = 1; j <= 24; ++j) s.ESTORE((i - 1) * 24 + j, e) = i == j ? 1.0 : 0.0;
    const int k833 = 6 * (k.place833 - 1) + 3, k834 = 6 * (k.place834 - 1) + 3;
    s.ESTORE((k833 - 1) * 24 + k833, 833) = 0.0;
    s.ESTORE((k834 - 1) * 24 + k834, 834) = 0.0;
    const Fault f = s.solve();
    EXPECT_EQ(f.kind, FaultKind::SingularPivot);
    EXPECT_EQ(f.variable, k.variable);
    EXPECT_EQ(listingOf(s.ctx), k.listing);
  }
}

// The update loops of the elimination as the run chooses them for its
// processor (AVX-512 or AVX2 where it has them) and built for the baseline
// processor alone give the same solution bit for bit: on the plate
// benchmark's mesh (7686 equations), the displacements, the reactions and
// the kept equations of one Newton iteration solved with each.
TEST(Frontal, TheBuildForTheProcessorGivesTheBaselineSolutionBitForBit) {
  const PlateDeck deck = bench::squareMesh();
  PlateRunState run{deck};
  ASSERT_FALSE(GAUSPT(run.ctx));
  run.ERESID.fill(0.0);
  ASSERT_FALSE(FESTIFF(run.ctx, deck, run.ASDIS, run.TSDIS, run.ERESID, run.ESTORE, nullptr));
  ASSERT_FALSE(FEDLOAD(run.ctx, deck, 1.0, run.ERESID));
  RecordProperty("processor", __builtin_cpu_supports("avx512f") ? "avx512f"
                              : __builtin_cpu_supports("avx2") ? "avx2"
                                                                : "baseline");

  struct Solution {
    std::vector<double> DSDIS, REACT;
    std::vector<EliminatedEquation> equations;
  };
  const auto solveWith = [&](FrontalKernel k) {
    run.front.useKernel(k);
    run.DSDIS.fill(0.0);
    EXPECT_FALSE(FRONTAL(run.ctx, deck, deck.FIXVAL, run.front, run.ERESID, run.ESTORE, run.DSDIS, run.REACT));
    return Solution{{run.DSDIS.values().begin(), run.DSDIS.values().end()},
                    {run.REACT.values().begin(), run.REACT.values().end()},
                    run.front.equations()};
  };
  const Solution base = solveWith(FrontalKernel::Baseline);
  const Solution best = solveWith(FrontalKernel::Dispatched);
  ASSERT_EQ(base.DSDIS.size(), best.DSDIS.size());
  ASSERT_EQ(base.REACT.size(), best.REACT.size());
  EXPECT_EQ(std::memcmp(base.DSDIS.data(), best.DSDIS.data(), base.DSDIS.size() * sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(base.REACT.data(), best.REACT.data(), base.REACT.size() * sizeof(double)), 0);
  ASSERT_EQ(base.equations.size(), best.equations.size());
  EXPECT_EQ(base.equations.size(), 6u * static_cast<std::size_t>(deck.c.NPOIN));
  for (std::size_t i = 0; i < base.equations.size(); ++i) {
    const EliminatedEquation &a = base.equations[i], &b = best.equations[i];
    ASSERT_TRUE(a.variable == b.variable && a.position == b.position && a.length == b.length &&
                std::memcmp(&a.rhs, &b.rhs, sizeof(double)) == 0)
        << "equation " << i;
  }
  // The solution is one: the centre deflection of the plate under its load
  // is not 0 (a solution of zeros would pass the comparison too).
  EXPECT_GT(std::fabs(run.DSDIS(3, (bench::kCells / 2) * (3 * bench::kCells + 2) + bench::kCells + 1)), 0.0);
}

}  // namespace
}  // namespace quorl::plate
