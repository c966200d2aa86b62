// The plate run: whole plates against their closed-form solutions, load
// stepping and Newton iteration on decks built in code, the run's records,
// its faults, and the files of the whole plate run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/status_codes.hpp"
#include "model/table.hpp"
#include "plate/element_lib.hpp"
#include "plate/felocpt.hpp"
#include "plate/platefe.hpp"
#include "plate_test_support.hpp"
#include "platform/units.hpp"
#include "support/temp_dir.hpp"

namespace quorl::plate {
namespace {

using test::MeshLayout;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The records of one run of the driver.
struct Driven {
  PlateOutcome outcome;
  std::string listing, log, trace;
  std::vector<std::string> steps;  // the step-data file
};

// A deck built in code on a structured mesh, run by runPlate on the four
// plate files of a temporary folder.
struct Driver {
  MeshLayout mesh;
  PlateDeck deck;
  std::unique_ptr<PlateRunState> state;

  Driver(const MeshLayout& m, const PlateControl& c) : mesh(m), deck(c) { test::fillMesh(m, deck); }

  int node(int fi, int fj) const { return test::fineNode(mesh, fi, fj); }

  // The stop request the run asks for before every iteration (none when
  // empty).
  std::function<bool()> stopRequested;
  // The count of the job's step records the run adds to (none: the run's
  // own).
  model::StepRecordBudget* records = nullptr;

  Driven run(PileSprings* piles = nullptr) {
    state = std::make_unique<PlateRunState>(deck);
    state->stopRequested = stopRequested;
    state->sharedRecords = records;
    quorl::test::TempDir dir;
    platform::FileUnits io;
    EXPECT_TRUE(io.open(plateunit::LISTING, (dir / "listing").string()));
    EXPECT_TRUE(io.open(plateunit::STEPDATA, (dir / "steps").string()));
    EXPECT_TRUE(io.open(plateunit::LOG, (dir / "log").string()));
    EXPECT_TRUE(io.open(plateunit::TRACE, (dir / "trace").string()));
    Driven d;
    d.outcome = runPlate(io, deck, *state, piles);
    io.closeAll();
    d.listing = quorl::test::readFile(dir / "listing");
    d.log = quorl::test::readFile(dir / "log");
    d.trace = quorl::test::readFile(dir / "trace");
    d.steps = lines(quorl::test::readFile(dir / "steps"));
    return d;
  }

  // w of the final state at natural point (xi, eta) of element e.
  double wAt(int e, double xi, double eta) {
    EXPECT_FALSE(SHAPE2D(state->ctx, xi, eta, deck.c.NNODE));
    double w = 0.0;
    for (int k = 1; k <= deck.c.NNODE; ++k) w += state->ctx.SHPVAL(k) * state->ASDIS(3, deck.ELNODE(k, e));
    return w;
  }
};

// The nodes of a mesh that lie in an element.
std::vector<int> elementNodes(const PlateDeck& deck) {
  std::vector<bool> used(static_cast<std::size_t>(deck.c.NPOIN) + 1, false);
  for (int e = 1; e <= deck.c.NELEM; ++e)
    for (int k = 1; k <= deck.c.NNODE; ++k) used[static_cast<std::size_t>(deck.ELNODE(k, e))] = true;
  std::vector<int> out;
  for (int n = 1; n <= deck.c.NPOIN; ++n)
    if (used[static_cast<std::size_t>(n)]) out.push_back(n);
  return out;
}

// ---------------------------------------------------------------------------
// Thin square plates, side a = 1, t = 0.01 (a / t = 100), nu = 0.3, E chosen
// so that D = E t^3 / (12 (1 - nu^2)) = 1: E = 10.92 / 1e-6.  8 x 8 8-node
// elements with 2 x 2 points; the in-plane displacements of the edges are
// held (the membrane carries nothing here).  Thin-plate series solutions
// (Navier for the simply supported plate, the classical tables for the
// clamped one), nu = 0.3:
//   uniform q:   simply supported w_c = 0.00406 q a^4 / D, M_c = 0.0479 q a^2
//                clamped          w_c = 0.00126 q a^4 / D, M_c = 0.0231 q a^2
//   centre P:    simply supported w_c = 0.01160 P a^2 / D
//                clamped          w_c = 0.00560 P a^2 / D
// The plate is linear: the run converges in one step of two iterations.

enum class Edge { SimplySupported, Clamped };
enum class Load { Uniform, CentrePoint };

struct SquareResult {
  Driven out;
  double wc = 0.0, mx = 0.0, my = 0.0;
  double sumReactionW = 0.0;
};

SquareResult squarePlate(Edge edge, Load load) {
  const int n = 8;
  MeshLayout m;
  m.nx = m.ny = n;
  m.nnode = 8;
  m.ngaus = 2;
  m.t = 0.01;
  m.nu = 0.3;
  m.E = 12.0 * (1.0 - 0.09) / 1e-6;
  m.corner = [n](int i, int j) { return std::pair<double, double>(1.0 * i / n, 1.0 * j / n); };
  PlateControl c = test::controlOf(m);
  c.DT = 1.0;
  c.TINI = 0.0;
  c.TEND = 1.0;
  c.DTMIN = 0.1;
  c.MAXITER = 10;
  c.NVFIX = 4 * 2 * n;  // the fine grid's boundary points
  if (load == Load::Uniform) c.NDLOD = n * n;
  else c.NNLOD = 1;
  Driver d(m, c);
  int j = 0;
  for (int fj = 0; fj <= 2 * n; ++fj)
    for (int fi = 0; fi <= 2 * n; ++fi) {
      const bool xEdge = fi == 0 || fi == 2 * n;  // an edge x1 = const, along x2
      const bool yEdge = fj == 0 || fj == 2 * n;
      if (!xEdge && !yEdge) continue;
      ++j;
      d.deck.NODF(j) = d.node(fi, fj);
      for (int comp : {1, 2, 3}) d.deck.CODF(comp, j) = 1;
      if (edge == Edge::Clamped) {
        d.deck.CODF(4, j) = d.deck.CODF(5, j) = 1;
      } else {
        // The rotation along the edge: theta2 (slope along x2) on an edge
        // x1 = const, theta1 on an edge x2 = const.
        if (xEdge) d.deck.CODF(5, j) = 1;
        if (yEdge) d.deck.CODF(4, j) = 1;
      }
    }
  EXPECT_EQ(j, c.NVFIX);
  const double q = 1.0, P = 1.0;
  if (load == Load::Uniform) {
    for (int e = 1; e <= n * n; ++e) {
      d.deck.DLODE(e) = e;
      d.deck.DLODV(3, e) = q;
    }
  } else {
    d.deck.NLODN(1) = d.node(n, n);
    d.deck.NLODV(3, 1) = P;
  }
  SquareResult r;
  r.out = d.run();
  const int centre = d.node(n, n);
  r.wc = d.state->ASDIS(3, centre);
  r.mx = d.state->nodal.NODSTR(4, centre);
  r.my = d.state->nodal.NODSTR(5, centre);
  for (int k = 1; k <= c.NVFIX; ++k) r.sumReactionW += d.state->REACT(6 * (d.deck.NODF(k) - 1) + 3);
  return r;
}

TEST(PlateRun, SimplySupportedSquareUnderUniformLoad) {
  const SquareResult r = squarePlate(Edge::SimplySupported, Load::Uniform);
  ASSERT_EQ(r.out.outcome.status, 0);
  EXPECT_EQ(r.out.outcome.stepsConverged, 1);
  EXPECT_EQ(r.out.outcome.lastIterations, 2);
  EXPECT_NEAR(r.wc, 0.00406, 0.01 * 0.00406);
  EXPECT_NEAR(std::fabs(r.mx), 0.0479, 0.03 * 0.0479);
  // Symmetry about the diagonal: Mx = My at the centre.
  EXPECT_NEAR(r.my, r.mx, 1e-9 * std::fabs(r.mx));
  // Equilibrium: the supports' reactions, stiffness times solution less
  // load, carry the whole load q a^2 = 1 back.
  EXPECT_NEAR(r.sumReactionW, -1.0, 1e-8);
}

TEST(PlateRun, ClampedSquareUnderUniformLoad) {
  const SquareResult r = squarePlate(Edge::Clamped, Load::Uniform);
  ASSERT_EQ(r.out.outcome.status, 0);
  EXPECT_NEAR(r.wc, 0.00126, 0.01 * 0.00126);
  EXPECT_NEAR(std::fabs(r.mx), 0.0231, 0.05 * 0.0231);
  EXPECT_NEAR(r.sumReactionW, -1.0, 1e-8);
}

TEST(PlateRun, SquaresUnderACentrePointLoad) {
  struct Case {
    Edge edge;
    double wc;
  };
  for (const Case k : {Case{Edge::SimplySupported, 0.01160}, Case{Edge::Clamped, 0.00560}}) {
    const SquareResult r = squarePlate(k.edge, Load::CentrePoint);
    ASSERT_EQ(r.out.outcome.status, 0);
    EXPECT_NEAR(r.wc, k.wc, 0.01 * k.wc);
    EXPECT_NEAR(r.sumReactionW, -1.0, 1e-8);
  }
}

// ---------------------------------------------------------------------------
// A stiff square plate 2 x 2 (four 8-node elements, centred on the origin)
// on four springs at (+-0.5, +-0.5), the centres of its elements, loaded by
// P at its centre.  Symmetry and equilibrium: each spring carries P / 4,
// so each deflects P / (4 k).  The in-plane displacements are held at every
// node (they carry nothing).

// Pile-head springs that stand in for piles in these tests: at each pile
// point a spring on w of stiffness k, hardening by the cubic term
// k c3 w^3, with its consistent tangent.  During its first `unsettled`
// element passes it also pushes the plate by +-F0, alternately: a pile
// group that does not settle at the first attempt.
class TestPiles : public PileSprings {
 public:
  double k = 50.0;
  double c3 = 0.0;
  int unsettled = 0;
  double F0 = 0.0;
  int passes = 0;

  Fault addToElement(PlateContext& ctx, const PlateDeck& deck, int e, Array2<double>& ERESID) override {
    if (e == 1) ++passes;
    const int nn = deck.c.NNODE;
    for (int p = 1; p <= deck.c.NCTSTI; ++p) {
      if (deck.PILEL(p) != e) continue;
      if (Fault f = SHAPE2D(ctx, deck.PILXY(1, p), deck.PILXY(2, p), nn)) return f;
      double w = 0.0;
      for (int a = 1; a <= nn; ++a) w += ctx.SHPVAL(a) * ctx.ELU(6 * (a - 1) + 3);
      double f = -k * (w + c3 * w * w * w);
      if (passes <= unsettled) f += (passes % 2 == 1 ? F0 : -F0);
      const double kt = k * (1.0 + 3.0 * c3 * w * w);
      for (int a = 1; a <= nn; ++a) {
        const int i = 6 * (a - 1) + 3;
        ERESID(i, e) += ctx.SHPVAL(a) * f;
        for (int b = 1; b <= nn; ++b) ctx.ELK(i, 6 * (b - 1) + 3) += ctx.SHPVAL(a) * ctx.SHPVAL(b) * kt;
      }
    }
    return {};
  }
};

enum class Support { ConcentratedSprings, Piles };

struct SpringPlate {
  Driver d;
  static constexpr double k = 50.0, P = 10.0;

  static MeshLayout layout() {
    MeshLayout m;
    m.nx = m.ny = 2;
    m.nnode = 8;
    m.ngaus = 2;
    m.E = 1.0e6;
    m.nu = 0.3;
    m.t = 0.2;
    m.corner = [](int i, int j) { return std::pair<double, double>(i - 1.0, j - 1.0); };
    return m;
  }
  static PlateControl control(Support s, int extraRestraints) {
    PlateControl c = test::controlOf(layout());
    c.NVFIX = 21 + extraRestraints;  // the nodes of the elements
    c.NNLOD = 1;
    if (s == Support::ConcentratedSprings) c.NCSTI = 4;
    else {
      c.NCTSTI = 4;
      c.KPILRES = 1;
    }
    c.DT = 1.0;
    c.TINI = 0.0;
    c.TEND = 1.0;
    c.DTMIN = 0.01;
    c.MAXITER = 10;
    return c;
  }

  explicit SpringPlate(Support s, double load = P) : d(layout(), control(s, 0)) {
    int j = 0;
    for (const int n : elementNodes(d.deck)) {
      ++j;
      d.deck.NODF(j) = n;
      d.deck.CODF(1, j) = d.deck.CODF(2, j) = 1;
    }
    const double sx[4] = {-0.5, 0.5, -0.5, 0.5}, sy[4] = {-0.5, -0.5, 0.5, 0.5};
    Array2<double>& xy = s == Support::ConcentratedSprings ? d.deck.CSTIXY : d.deck.PILXY;
    Array1<std::int32_t>& el = s == Support::ConcentratedSprings ? d.deck.CSTIE : d.deck.PILEL;
    for (int r = 1; r <= 4; ++r) {
      xy(1, r) = sx[r - 1];
      xy(2, r) = sy[r - 1];
      if (s == Support::ConcentratedSprings) d.deck.CSTIV(3, r) = k;
    }
    PlateContext ctx(d.deck.c);
    EXPECT_EQ(FELOCPT(ctx, 4, xy, el, d.deck.ELNODE, d.deck.NODXY), 0);
    d.deck.NLODN(1) = d.node(2, 2);
    d.deck.NLODV(3, 1) = load;
  }

  // w at the four spring points, the element centres.
  std::vector<double> springW() {
    std::vector<double> w;
    for (int e = 1; e <= 4; ++e) w.push_back(d.wAt(e, 0.0, 0.0));
    return w;
  }
};

TEST(PlateRun, StiffPlateOnFourSpringsSharesTheLoadInTwoIterations) {
  for (const Support s : {Support::ConcentratedSprings, Support::Piles}) {
    SpringPlate p(s);
    TestPiles piles;
    const Driven out = p.d.run(s == Support::Piles ? &piles : nullptr);
    ASSERT_EQ(out.outcome.status, 0);
    EXPECT_EQ(out.outcome.stepsConverged, 1);
    // Linear: the second iteration finds nothing left, and it is the first
    // one tested.
    EXPECT_EQ(out.outcome.lastIterations, 2);
    EXPECT_EQ(countOf(out.log, "ITER =    2"), 1);
    EXPECT_EQ(countOf(out.log, "ITER =    3"), 0);
    for (const double w : p.springW()) EXPECT_NEAR(w, SpringPlate::P / (4 * SpringPlate::k), 1e-10);
  }
}

// ---------------------------------------------------------------------------
// Load stepping on the linear spring plate: the levels of the converged
// steps, read from the listing's step headings ("   STEP =",I5,"   TIME =",
// F10.4), and the final state, which is the solution at the full load
// whatever the steps.

std::vector<std::string> stepTimes(const std::string& listing) {
  std::vector<std::string> out;
  for (const std::string& l : lines(listing))
    if (l.rfind("   STEP =", 0) == 0) out.push_back(l.substr(23));
  return out;
}

TEST(PlateStepping, LevelsOfTheConvergedSteps) {
  struct Case {
    double DT;
    std::vector<std::string> levels;
  };
  const std::vector<Case> cases = {
      // TINI + DT > TEND: no step at all.
      {2.0, {}},
      // 0.3, 0.6, 0.9 (0.8999999999999999), then the step that would pass
      // TEND ends at it.
      {0.3, {"    0.3000", "    0.6000", "    0.9000", "    1.0000"}},
      // Ten sums of 0.1 give 0.9999999999999999, a rounding below TEND:
      // that level is TEND, and the tenth step is the last.
      {0.1, {"    0.1000", "    0.2000", "    0.3000", "    0.4000", "    0.5000", "    0.6000", "    0.7000",
             "    0.8000", "    0.9000", "    1.0000"}},
      // DT = TEND - TINI: one step.
      {1.0, {"    1.0000"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.DT);
    SpringPlate p(Support::ConcentratedSprings);
    p.d.deck.c.DT = k.DT;
    const Driven out = p.d.run();
    ASSERT_EQ(out.outcome.status, 0);
    EXPECT_EQ(stepTimes(out.listing), k.levels);
    EXPECT_EQ(out.outcome.stepsConverged, static_cast<int>(k.levels.size()));
    ASSERT_FALSE(out.steps.empty());
    EXPECT_EQ(out.steps.back(), "END_STEP_DATA");
    if (k.levels.empty()) {
      EXPECT_EQ(out.steps.size(), 1u);
      EXPECT_EQ(out.listing, "");
      continue;
    }
    for (const double w : p.springW()) EXPECT_NEAR(w, SpringPlate::P / (4 * SpringPlate::k), 1e-10);
  }
}

// The step records of the log: "STEP ",I5,"   TCUR   =",F10.4,"  DT = ",F10.4.
std::vector<std::string> stepRecords(const std::string& log) {
  std::vector<std::string> out;
  for (const std::string& l : lines(log))
    if (l.rfind("STEP ", 0) == 0) out.push_back(l);
  return out;
}

// The plate runs of a job count their step records together.  On the
// linear spring plate in ten steps of 0.1, with a bound of one and a half
// runs' records: the first run writes all of its steps; the second reaches
// the bound on the way, notes it, and lists from then on only its last
// converged step; the third begins with the note that the job's records
// have ended, logs no iteration and lists its last step alone.  The final
// state is the full load's in every run.
TEST(PlateStepping, TheRunsOfAJobShareTheBoundOfTheirStepRecords) {
  const auto runOnce = [](model::StepRecordBudget& records) {
    SpringPlate p(Support::ConcentratedSprings);
    p.d.deck.c.DT = 0.1;
    p.d.records = &records;
    const Driven out = p.d.run();
    EXPECT_EQ(out.outcome.status, 0);
    EXPECT_EQ(out.outcome.stepsConverged, 10);
    for (const double w : p.springW()) EXPECT_NEAR(w, SpringPlate::P / (4 * SpringPlate::k), 1e-10);
    return out;
  };
  model::StepRecordBudget measure(std::uint64_t{1} << 60);
  runOnce(measure);
  const std::uint64_t one = measure.spent();
  ASSERT_GT(one, 0u);

  const std::vector<std::string> all = {"    0.1000", "    0.2000", "    0.3000", "    0.4000", "    0.5000",
                                        "    0.6000", "    0.7000", "    0.8000", "    0.9000", "    1.0000"};
  const std::string ends = " *** THE LOAD STEPS OF THIS JOB HAVE WRITTEN   0 MB OF PLATE TABLES, STEP DATA, LOG AND TRACE:";
  const std::string ended =
      " *** THE LOAD STEPS OF THIS JOB HAVE WRITTEN   0 MB OF PLATE TABLES, STEP DATA, LOG AND TRACE\n"
      "     IN ITS EARLIER PLATE RUNS: NO ITERATION OF THIS RUN IS LOGGED OR TRACED AND ONLY ITS\n"
      "     LAST CONVERGED STEP IS LISTED AND WRITTEN TO THE STEP DATA\n";
  model::StepRecordBudget job(one + one / 2);
  const Driven first = runOnce(job);
  EXPECT_FALSE(job.ended());
  EXPECT_EQ(stepTimes(first.listing), all);
  EXPECT_EQ(countOf(first.listing, " *** THE LOAD STEPS"), 0);

  const Driven second = runOnce(job);
  EXPECT_TRUE(job.ended());
  EXPECT_EQ(countOf(second.listing, ends), 1);
  EXPECT_EQ(countOf(second.log, ends), 1);
  EXPECT_EQ(countOf(second.trace, ends), 1);
  const std::vector<std::string> listed = stepTimes(second.listing);
  ASSERT_GE(listed.size(), 2u);
  EXPECT_LT(listed.size(), all.size());
  EXPECT_EQ(listed.back(), "    1.0000");
  EXPECT_EQ(second.steps.back(), "END_STEP_DATA");

  const Driven third = runOnce(job);
  EXPECT_EQ(countOf(third.listing, ended), 1);
  EXPECT_EQ(countOf(third.log, ended), 1);
  EXPECT_EQ(countOf(third.listing, ends), 0);
  EXPECT_EQ(stepTimes(third.listing), std::vector<std::string>{"    1.0000"});
  EXPECT_EQ(countOf(third.log, "ITER ="), 0);
  EXPECT_TRUE(stepRecords(third.log).empty());
  EXPECT_EQ(third.trace, "");
  EXPECT_EQ(third.steps.back(), "END_STEP_DATA");
}

// The stop request is asked for before every iteration: on the linear
// spring plate (two iterations a step) in steps of 0.25, a request at the
// fifth question stops the run before the first iteration of step 3, after
// two converged steps, with the status STOPPED and no closing record.
TEST(PlateStepping, StopRequestEndsTheRunBeforeTheNextIteration) {
  SpringPlate p(Support::ConcentratedSprings);
  p.d.deck.c.DT = 0.25;
  int asked = 0;
  p.d.stopRequested = [&asked] { return ++asked == 5; };
  const Driven out = p.d.run();
  EXPECT_EQ(out.outcome.status, status::STOPPED);
  EXPECT_EQ(asked, 5);
  EXPECT_EQ(out.outcome.stepsConverged, 2);
  EXPECT_EQ(stepTimes(out.listing), (std::vector<std::string>{"    0.2500", "    0.5000"}));
  EXPECT_EQ(stepRecords(out.log), (std::vector<std::string>{"STEP     1   TCUR   =    0.2500  DT =     0.2500",
                                                             "STEP     2   TCUR   =    0.5000  DT =     0.2500",
                                                             "STEP     3   TCUR   =    0.7500  DT =     0.2500"}));
  EXPECT_EQ(countOf(out.log, "ITER ="), 4);
  ASSERT_FALSE(out.steps.empty());
  EXPECT_NE(out.steps.back(), "END_STEP_DATA");

  // A request that never comes leaves the run as it was.
  SpringPlate q(Support::ConcentratedSprings);
  q.d.deck.c.DT = 0.25;
  q.d.stopRequested = [] { return false; };
  const Driven whole = q.d.run();
  EXPECT_EQ(whole.outcome.status, 0);
  EXPECT_EQ(whole.outcome.stepsConverged, 4);
  EXPECT_EQ(whole.steps.back(), "END_STEP_DATA");
}

// A pile group that does not settle during the first attempt (two element
// passes, MAXITER 2): the increment is halved to 0.5, the step is tried
// again at 0.5 with the same number, and the halved increment stays.  With
// DTMIN = 0.5 the halved increment is accepted; just above it the stepping
// stops with the message and no step converged.
TEST(PlateStepping, FailedAttemptHalvesTheIncrementDownToTheLeast) {
  {
    SpringPlate p(Support::Piles);
    p.d.deck.c.MAXITER = 2;
    p.d.deck.c.DTMIN = 0.5;
    TestPiles piles;
    piles.unsettled = 2;
    piles.F0 = SpringPlate::P;
    const Driven out = p.d.run(&piles);
    ASSERT_EQ(out.outcome.status, 0);
    EXPECT_EQ(stepRecords(out.log),
              (std::vector<std::string>{"STEP     1   TCUR   =    1.0000  DT =     1.0000",
                                        "STEP     1   TCUR   =    0.5000  DT =     0.5000",
                                        "STEP     2   TCUR   =    1.0000  DT =     0.5000"}));
    EXPECT_EQ(stepTimes(out.listing), (std::vector<std::string>{"    0.5000", "    1.0000"}));
    EXPECT_EQ(out.outcome.attempts, 3);
    EXPECT_FALSE(out.outcome.belowMinimum);
    EXPECT_EQ(countOf(out.log, "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"), 0);
    for (const double w : p.springW()) EXPECT_NEAR(w, SpringPlate::P / (4 * SpringPlate::k), 1e-10);
  }
  {
    SpringPlate p(Support::Piles);
    p.d.deck.c.MAXITER = 2;
    p.d.deck.c.DTMIN = 0.5000001;
    TestPiles piles;
    piles.unsettled = 2;
    piles.F0 = SpringPlate::P;
    const Driven out = p.d.run(&piles);
    ASSERT_EQ(out.outcome.status, 0);
    EXPECT_TRUE(out.outcome.belowMinimum);
    EXPECT_EQ(out.outcome.stepsConverged, 0);
    EXPECT_EQ(stepRecords(out.log).size(), 1u);
    EXPECT_EQ(lines(out.log).back(), "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
    EXPECT_EQ(out.steps, std::vector<std::string>{"END_STEP_DATA"});
    EXPECT_EQ(stepTimes(out.listing).size(), 0u);
  }
}

// An attempt makes at most MAXITER + 1 iterations, and at least 2 (the
// first is never tested): a pile group that never settles, one attempt
// (DTMIN above the halved increment).
TEST(PlateStepping, IterationsOfAnAttemptFollowTheLimit) {
  struct Case {
    int MAXITER;
    int iterations;
  };
  for (const Case k : {Case{0, 2}, Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{5, 6}}) {
    SCOPED_TRACE(k.MAXITER);
    SpringPlate p(Support::Piles);
    p.d.deck.c.MAXITER = k.MAXITER;
    p.d.deck.c.DTMIN = 0.75;
    TestPiles piles;
    piles.unsettled = 1000;
    piles.F0 = SpringPlate::P;
    const Driven out = p.d.run(&piles);
    ASSERT_EQ(out.outcome.status, 0);
    EXPECT_TRUE(out.outcome.belowMinimum);
    EXPECT_EQ(countOf(out.log, "ITER ="), k.iterations);
    EXPECT_EQ(piles.passes, k.iterations);
  }
}

// The norm records of the log: ITER and ERR1 of the first record, ERR2 of
// the second ("ITER =",I5," ERR1 =",E11.4,... / 11 blanks," ERR2 =",E11.4).
struct NormRow {
  int iter;
  double err1, err2;
};
std::vector<NormRow> norms(const std::string& log) {
  std::vector<NormRow> out;
  const std::vector<std::string> ls = lines(log);
  for (std::size_t i = 0; i + 1 < ls.size(); ++i)
    if (ls[i].rfind("ITER =", 0) == 0)
      out.push_back({std::stoi(ls[i].substr(6, 5)), std::stod(ls[i].substr(18, 11)), std::stod(ls[i + 1].substr(18, 11))});
  return out;
}

// The deck's tolerance has no effect: both tests use 1.0E-4.  On hardening
// piles (Newton's method converges, a few iterations) the attempt stops at
// the first iteration from 2 on whose ERR1 and ERR2 are both within 1.0E-4
// (the norms printed in the log, to their four digits), whatever the deck
// says.
TEST(PlateStepping, TheDecksToleranceHasNoEffect) {
  auto run = [](double tol) {
    SpringPlate p(Support::Piles, 2000.0);
    p.d.deck.c.TOL = tol;
    p.d.deck.c.MAXITER = 30;
    TestPiles piles;
    piles.c3 = 1.0;  // w ~ 10: strongly hardening
    Driven out = p.d.run(&piles);
    EXPECT_EQ(out.outcome.status, 0);
    EXPECT_EQ(out.outcome.stepsConverged, 1);
    return norms(out.log);
  };
  const double tol = 1.0e-4;
  std::vector<int> iterations;
  for (const double deckTol : {0.0, -1.0, 0.05, 1.0e-9}) {
    SCOPED_TRACE(deckTol);
    const std::vector<NormRow> rows = run(deckTol);
    ASSERT_GE(rows.size(), 3u);
    const NormRow& last = rows.back();
    EXPECT_LE(last.err1, tol * 1.0001);
    EXPECT_LE(last.err2, tol * 1.0001);
    const NormRow& before = rows[rows.size() - 2];
    EXPECT_TRUE(before.err1 > tol * 0.9999 || before.err2 > tol * 0.9999);
    iterations.push_back(static_cast<int>(rows.size()));
  }
  for (const int n : iterations) EXPECT_EQ(n, iterations[0]);
}

// A held component reaches its prescribed value: the centre node is held
// at w = 0.01 over two steps of two iterations each (imposing the value
// again at every iteration would give 0.04).  Equilibrium: the support's
// reaction (stiffness times solution, no load) is the force of the four
// springs, 4 k w(point).
TEST(PlateStepping, PrescribedDisplacementTotalIsItsValue) {
  const double delta = 0.01;
  SpringPlate p(Support::ConcentratedSprings, 0.0);
  p.d.deck.c.DT = 0.5;
  for (int j = 1; j <= p.d.deck.c.NVFIX; ++j)
    if (p.d.deck.NODF(j) == p.d.node(2, 2)) {
      p.d.deck.CODF(3, j) = 1;
      p.d.deck.FIXVAL(3, j) = delta;
    }
  const Driven out = p.d.run();
  ASSERT_EQ(out.outcome.status, 0);
  EXPECT_EQ(out.outcome.stepsConverged, 2);
  const int centre = p.d.node(2, 2);
  EXPECT_NEAR(p.d.state->ASDIS(3, centre), delta, 1e-14);
  const std::vector<double> w = p.springW();
  for (const double wp : w) EXPECT_NEAR(wp, w[0], 1e-12);
  EXPECT_GT(w[0], 0.0);
  EXPECT_NEAR(p.d.state->REACT(6 * (centre - 1) + 3), 4 * SpringPlate::k * w[0], 1e-9);
}

// ---------------------------------------------------------------------------
// Records of one 8-node element 2 x 2, clamped along x1 = 0 (nodes 1, 4 and
// 8 hold all six components), loaded by P = 1 on w at nodes 2 and 3.

Driver oneElement(double DT) {
  MeshLayout m = test::rectangle(8, 2, 2.0, 2.0);
  PlateControl c = test::controlOf(m);
  c.NVFIX = 3;
  c.NNLOD = 2;
  c.DT = DT;
  c.TINI = 0.0;
  c.TEND = 1.0;
  c.DTMIN = 0.01;
  c.MAXITER = 5;
  Driver d(m, c);
  const int held[3] = {d.deck.ELNODE(1, 1), d.deck.ELNODE(4, 1), d.deck.ELNODE(8, 1)};
  for (int j = 1; j <= 3; ++j) {
    d.deck.NODF(j) = held[j - 1];
    for (int comp = 1; comp <= 6; ++comp) d.deck.CODF(comp, j) = 1;
  }
  d.deck.NLODN(1) = d.deck.ELNODE(2, 1);
  d.deck.NLODN(2) = d.deck.ELNODE(3, 1);
  d.deck.NLODV(3, 1) = d.deck.NLODV(3, 2) = 1.0;
  return d;
}

TEST(PlateRecords, LogAndTraceOfOneElement) {
  Driver d = oneElement(1.0);
  const Driven out = d.run();
  ASSERT_EQ(out.outcome.status, 0);
  const std::vector<std::string> log = lines(out.log);
  // The step record with its leading empty record; at the first iteration
  // TSDIS is DSDIS, so ERR1 = ERR2 = 1 (E11.4: " 0.1000E+01"); the
  // residual is the load, RHS = sqrt(1 + 1) = 1.414213... -> " 0.1414E+01",
  // and no moment is applied, RRHS = 0 -> " 0.0000E+00".
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log[0], "");
  EXPECT_EQ(log[1], "STEP     1   TCUR   =    1.0000  DT =     1.0000");
  EXPECT_EQ(log[2].substr(0, 33), "ITER =    1 ERR1 = 0.1000E+01 D =");
  EXPECT_EQ(log[2].substr(log[2].size() - 18), " RHS =  0.1414E+01");
  EXPECT_EQ(log[3].substr(0, 29), std::string(12, ' ') + "ERR2 = 0.1000E+01");
  EXPECT_EQ(log[3].substr(log[3].size() - 18), " RRHS=  0.0000E+00");
  EXPECT_EQ(log.size(), 6u);  // two iterations

  // The trace: the step record, the iteration record (list-directed: the
  // text, ITER still 0, ISTEP), then DSDIS by node, six values in a layout
  // of seven fields (I5 and six E13.5, 83 columns).  Node 1 is held at 0.
  const std::vector<std::string> tr = lines(out.trace);
  ASSERT_GE(tr.size(), 5u);
  EXPECT_EQ(tr[1], "STEP     1   TCUR   =    1.0000  DT =     1.0000");
  EXPECT_EQ(tr[2], " ITER = 0 1");
  EXPECT_EQ(tr[3], " DSDIS");
  const std::string zero = "  0.00000E+00";
  EXPECT_EQ(tr[4], "    1" + zero + zero + zero + zero + zero + zero);
  const int npoin = d.deck.c.NPOIN;
  EXPECT_EQ(tr[static_cast<std::size_t>(4 + npoin)], " TSDIS");
  EXPECT_EQ(tr[static_cast<std::size_t>(5 + 2 * npoin)], " ASDIS + TSDIS");
  EXPECT_EQ(countOf(out.trace, " ITER = "), 2);
}

TEST(PlateRecords, StepDataHeaderOnceAndTheClosingRecord) {
  Driver d = oneElement(0.25);
  const Driven out = d.run();
  ASSERT_EQ(out.outcome.status, 0);
  ASSERT_EQ(out.outcome.stepsConverged, 4);
  const int npoin = d.deck.c.NPOIN;
  // Header (three records), then per step its record and a row per node,
  // then END_STEP_DATA.
  ASSERT_EQ(out.steps.size(), static_cast<std::size_t>(3 + 4 * (1 + npoin) + 1));
  EXPECT_EQ(out.steps[0], "STEP_DATA");
  EXPECT_EQ(out.steps[1], "14");
  EXPECT_EQ(out.steps[2], "UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
  for (int s = 1; s <= 4; ++s)
    EXPECT_EQ(out.steps[static_cast<std::size_t>(3 + (s - 1) * (1 + npoin))], "STEP       " + std::to_string(s));
  EXPECT_EQ(out.steps.back(), "END_STEP_DATA");
  int headers = 0;
  for (const std::string& l : out.steps) headers += l == "STEP_DATA";
  EXPECT_EQ(headers, 1);
  // The listing of each step: heading, tables, stresses, extremes.
  EXPECT_EQ(countOf(out.listing, "   STEP =    4   TIME =    1.0000"), 1);
  EXPECT_EQ(countOf(out.listing, "DISPLACEMENTS"), 4);
  EXPECT_EQ(countOf(out.listing, "MINIMUM STRESSES"), 4);
}

// A 9-node element with 3 x 3 points has its centre node on the centre
// point: the node's resultants are that point's, and every value of the
// step data is finite.
TEST(PlateRecords, NineNodeElementsWithNinePointsGiveFiniteNodalValues) {
  MeshLayout m;
  m.nx = m.ny = 2;
  m.nnode = 9;
  m.ngaus = 3;
  m.E = 1.0e4;
  m.nu = 0.3;
  m.t = 0.1;
  m.corner = [](int i, int j) { return std::pair<double, double>(1.0 * i, 1.0 * j); };
  PlateControl c = test::controlOf(m);
  c.NVFIX = 8;
  c.NDLOD = 4;
  c.DT = 1.0;
  c.TEND = 1.0;
  c.DTMIN = 0.1;
  c.MAXITER = 5;
  Driver d(m, c);
  // Clamped along x1 = 0 (the fine grid's column 0, five nodes) and the
  // in-plane components held at the three other corners.
  int j = 0;
  for (int fj = 0; fj <= 4; ++fj) {
    d.deck.NODF(++j) = d.node(0, fj);
    for (int comp = 1; comp <= 6; ++comp) d.deck.CODF(comp, j) = 1;
  }
  for (const auto& [fi, fj] : {std::pair{4, 0}, std::pair{4, 4}, std::pair{2, 4}}) {
    d.deck.NODF(++j) = d.node(fi, fj);
    d.deck.CODF(1, j) = d.deck.CODF(2, j) = 1;
  }
  for (int e = 1; e <= 4; ++e) {
    d.deck.DLODE(e) = e;
    d.deck.DLODV(3, e) = 1.0;
  }
  const Driven out = d.run();
  ASSERT_EQ(out.outcome.status, 0);
  int rows = 0;
  for (const std::string& l : out.steps) {
    if (l.size() != 5 + 14 * 12) continue;
    ++rows;
    for (int f = 0; f < 14; ++f) {
      const std::string field = l.substr(static_cast<std::size_t>(5 + 12 * f), 12);
      EXPECT_EQ(field.find('*'), std::string::npos) << l;
      EXPECT_TRUE(std::isfinite(std::stod(field))) << l;
    }
  }
  EXPECT_EQ(rows, c.NPOIN);
  // Element 1's centre node (fine point (1, 1)) sits on its point 5.
  const int centre = d.node(1, 1);
  for (int i = 4; i <= 8; ++i) EXPECT_TRUE(std::isfinite(d.state->nodal.NODSTR(i, centre)));
}

// ---------------------------------------------------------------------------
// Faults: the run returns its status after the record on the listing, and
// the step-data file gets no closing record.

// A plate without support: its rigid motions leave pivots that are rounding
// but not 0, so the frontal solution goes on and gives increments of 1E+15
// and more, which the next iteration does not confirm (ERR1 about 1); every
// attempt fails and the increment is halved below the least: the run ends
// normally with the least-increment message and no step.
TEST(PlateStepping, UnsupportedPlateHalvesToTheLeastIncrement) {
  MeshLayout m = test::rectangle(8, 2, 1.0, 1.0);
  PlateControl c = test::controlOf(m);
  c.NNLOD = 1;
  c.DT = 1.0;
  c.TEND = 1.0;
  c.DTMIN = 0.1;
  c.MAXITER = 5;
  Driver d(m, c);
  d.deck.NLODN(1) = d.deck.ELNODE(3, 1);
  d.deck.NLODV(3, 1) = 1.0;
  const Driven out = d.run();
  EXPECT_EQ(out.outcome.status, 0);
  EXPECT_EQ(countOf(out.listing, "PIVOT"), 0);
  EXPECT_TRUE(out.outcome.belowMinimum);
  EXPECT_EQ(out.outcome.stepsConverged, 0);
  // DT 1, 0.5, 0.25, 0.125; then 0.0625 is below DTMIN.
  EXPECT_EQ(out.outcome.attempts, 4);
  EXPECT_EQ(countOf(out.log, "ITER ="), 4 * 6);
  EXPECT_EQ(lines(out.log).back(), "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
  EXPECT_EQ(out.steps, std::vector<std::string>{"END_STEP_DATA"});
}

// The plate of SpringPlate held by one spring only, at its centre node,
// where the load acts: nothing holds its tilts about the centre, so the
// eliminations leave a pivot of rounding (1E-10 against a diagonal of
// 2E+04) that is not 0.  The second iteration finds a residual of 1E-10
// at most, and both tests pass by that floor while the step's change U is
// some 6, thirty times the spring's own deflection P / k = 0.2: the step
// would be taken with an arbitrary tilt.  It is not: the run stops with
// the singular status and the record of the rounding pivot.
TEST(PlateFaults, ConvergedAnswerOfAPlateHeldAtOnePointIsSingular) {
  SpringPlate p(Support::ConcentratedSprings);
  for (int r = 2; r <= 4; ++r) p.d.deck.CSTIV(3, r) = 0.0;
  p.d.deck.CSTIXY(1, 1) = 0.0;
  p.d.deck.CSTIXY(2, 1) = 0.0;
  PlateContext ctx(p.d.deck.c);
  ASSERT_EQ(FELOCPT(ctx, 4, p.d.deck.CSTIXY, p.d.deck.CSTIE, p.d.deck.ELNODE, p.d.deck.NODXY), 0);
  const Driven out = p.d.run();
  EXPECT_EQ(out.outcome.status, status::PLATE_SINGULAR_PIVOT);
  const std::vector<NormRow> rows = norms(out.log);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_GT(rows[1].err1, 1.0);
  EXPECT_EQ(countOf(out.listing, "    PIVOT WITHIN ROUNDING OF ZERO ENCOUNTERED FOR VARIABLE NO."), 1);
  EXPECT_EQ(countOf(out.listing, "    IN THE CONVERGING ITERATION OF STEP     1: THE PLATE IS NOT HELD THAT WAY"), 1);
  EXPECT_EQ(stepTimes(out.listing).size(), 0u);
  EXPECT_EQ(out.outcome.stepsConverged, 0);
  EXPECT_EQ(out.steps, std::vector<std::string>{});
}

TEST(PlateFaults, ClockwiseElementIsANonPositiveJacobian) {
  MeshLayout m = test::rectangle(4, 2, 1.0, 1.0);
  PlateControl c = test::controlOf(m);
  c.DT = 1.0;
  c.TEND = 1.0;
  c.DTMIN = 0.1;
  Driver d(m, c);
  std::swap(d.deck.ELNODE(2, 1), d.deck.ELNODE(4, 1));
  const Driven out = d.run();
  EXPECT_EQ(out.outcome.status, status::PLATE_JACOBIAN);
  EXPECT_NE(out.listing.find("PROGRAM HALTED IN SUBROUTINE JACOB2"), std::string::npos);
  EXPECT_NE(out.listing.find(" ELEMENT NUMBER     1"), std::string::npos);
  EXPECT_EQ(out.steps, std::vector<std::string>{});
}

// Stepping values with which the stepping would never end: an increment
// that does not advance the level, a least increment that halving never
// passes, a level that is not a number.
TEST(PlateFaults, SteppingThatWouldNeverEndIsRefused) {
  struct Case {
    double DT, DTMIN, TEND;
  };
  for (const Case k : {Case{0.0, 0.1, 1.0}, Case{-0.5, 0.1, 1.0}, Case{0.5, 0.0, 1.0}, Case{0.5, -1.0, 1.0},
                       Case{std::nan(""), 0.1, 1.0}, Case{0.5, 0.1, std::nan("")}}) {
    SCOPED_TRACE(k.DT);
    SpringPlate p(Support::ConcentratedSprings);
    p.d.deck.c.DT = k.DT;
    p.d.deck.c.DTMIN = k.DTMIN;
    p.d.deck.c.TEND = k.TEND;
    const Driven out = p.d.run();
    EXPECT_EQ(out.outcome.status, status::PLATE_DECK_ERROR);
    EXPECT_EQ(countOf(out.listing, " *** THE LOAD STEPPING WOULD NEVER END: DT ="), 1);
    EXPECT_EQ(out.log, "");
  }
}

// A record that names something the mesh does not have is refused with
// the record named, before anything is solved.
TEST(PlateFaults, RecordOutsideTheMeshIsADeckError) {
  SpringPlate p(Support::ConcentratedSprings);
  p.d.deck.NLODN(1) = p.d.node(1, 1);  // an element centre: no element holds it
  const Driven out = p.d.run();
  EXPECT_EQ(out.outcome.status, status::PLATE_DECK_ERROR);
  EXPECT_EQ(countOf(out.listing, " *** RECORD     1 OF THE NODAL LOAD BLOCK NAMES A NODE THAT NO ELEMENT HOLDS"), 1);

  SpringPlate q(Support::ConcentratedSprings);
  q.d.deck.NODF(3) = 0;
  const Driven out2 = q.d.run();
  EXPECT_EQ(out2.outcome.status, status::PLATE_DECK_ERROR);
  EXPECT_EQ(countOf(out2.listing, " *** RECORD     3 OF THE RESTRAINT BLOCK NAMES A NODE THAT NO ELEMENT HOLDS"), 1);
}

// ---------------------------------------------------------------------------
// The vector helpers, worked by hand.

TEST(PlateVectors, FillAddAndTheTwoNorms) {
  // Groups (1, 2, 2 | 0, 3, 4) and (2, 0, 0 | 0, 0, 0):
  // TN = sqrt(1 + 4 + 4 + 4) = sqrt(13), RN = sqrt(9 + 16) = 5.
  std::vector<double> v = {1, 2, 2, 0, 3, 4, 2, 0, 0, 0, 0, 0};
  double tn = -1, rn = -1;
  FEDRNORM(v, tn, rn, 12);
  EXPECT_DOUBLE_EQ(tn, std::sqrt(13.0));
  EXPECT_DOUBLE_EQ(rn, 5.0);
  // N = 11: one whole group.
  FEDRNORM(v, tn, rn, 11);
  EXPECT_DOUBLE_EQ(tn, 3.0);
  EXPECT_DOUBLE_EQ(rn, 5.0);
  FEDRNORM(v, tn, rn, 5);
  EXPECT_EQ(tn, 0.0);
  EXPECT_EQ(rn, 0.0);

  std::vector<double> a = {1, 1, 1, 1};
  const std::vector<double> b = {1, 2, 3, 4};
  VADD(a, b, 3);
  EXPECT_EQ(a, (std::vector<double>{2, 3, 4, 1}));
  VADD(a, b, 0);
  VFILL(a, 2, 7.0);
  EXPECT_EQ(a, (std::vector<double>{7, 7, 4, 1}));
  VFILL(a, -1, 0.0);
  EXPECT_EQ(a, (std::vector<double>{7, 7, 4, 1}));
  // A count beyond the vector is refused, not run past its end.
  EXPECT_THROW(VFILL(a, 5, 0.0), TableIndexError);
  EXPECT_THROW(VADD(a, b, 5), TableIndexError);
  EXPECT_THROW(FEDRNORM(b, tn, rn, 6), TableIndexError);
}

// ---------------------------------------------------------------------------
// The whole plate run through its files.  A deck that cannot be run (here an
// empty one) ends with the deck reader's status; the listing, the step-data
// file and the log are emptied of what an earlier run left, and no file but
// the four named ones appears in the working directory.  Running a whole
// deck through the reader waits on the reader; the run itself is tested
// above through runPlate.

TEST(PlateFiles, EmptyDeckEndsWithTheReadersStatusAndOnlyTheNamedFiles) {
  quorl::test::TempDir dir;
  quorl::test::WorkingDir wd(dir.path());
  std::filesystem::create_directory(dir / "out");
  PlateFiles files;
  files.listing = (dir / "out" / "plate.lst").string();
  files.stepData = (dir / "out" / "plate.stp").string();
  files.log = (dir / "out" / "plate.log").string();
  files.trace = (dir / "out" / "plate.trc").string();
  quorl::test::writeFile(files.listing, "an old listing\n");
  quorl::test::writeFile(files.log, "an old log\n");
  platform::FileUnits io;
  const std::int32_t st = PLATEFE(io, "", files, nullptr);
  EXPECT_EQ(st, status::PLATE_DECK_ERROR);
  EXPECT_EQ(quorl::test::readFile(files.log).find("an old log"), std::string::npos);
  EXPECT_EQ(quorl::test::readFile(files.listing).find("an old listing"), std::string::npos);
  EXPECT_FALSE(io.isOpen(plateunit::LISTING));
  EXPECT_FALSE(io.isOpen(plateunit::STEPDATA));
  EXPECT_FALSE(io.isOpen(plateunit::LOG));
  EXPECT_TRUE(io.isOpen(plateunit::TRACE));  // the trace stays for later runs
  io.closeAll();
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    names.push_back(std::filesystem::relative(e.path(), dir.path()).string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"out", "out/plate.log", "out/plate.lst", "out/plate.stp",
                                             "out/plate.trc"}));
}

// The listing, the step-data file and the log in a folder.
PlateFiles filesIn(const quorl::test::TempDir& dir) {
  PlateFiles files;
  files.listing = (dir / "plate.lst").string();
  files.stepData = (dir / "plate.stp").string();
  files.log = (dir / "plate.log").string();
  return files;
}

TEST(PlateFiles, MissingDeckFileIsAFileNotOpened) {
  quorl::test::TempDir dir;
  PlateFiles files = filesIn(dir);
  files.deck = (dir / "no such deck").string();
  platform::FileUnits io;
  EXPECT_EQ(PLATEFE(io, files, nullptr), status::FILE_NOT_OPENED);
  EXPECT_NE(quorl::test::readFile(files.listing).find(" *** THE PLATE DATA DECK CANNOT BE OPENED: "),
            std::string::npos);
  // A listing that cannot be created.
  files.listing = (dir / "no folder" / "plate.lst").string();
  EXPECT_EQ(PLATEFE(io, "", files, nullptr), status::FILE_NOT_OPENED);
}

// A deck read from its text and run to the end: the reader and the run
// together.  One 2 x 2 element clamped along the edge x = 0 (nodes 1 and
// 4, every component held at 0) and loaded at node 3 in two steps of 0.5:
// the listing opens with the title and has no post-disaster listing, and
// the step data end with END_STEP_DATA.
TEST(PlateFiles, ADeckTextRunsThroughReaderAndRun) {
  quorl::test::TempDir dir;
  PlateFiles files = filesIn(dir);
  files.trace = (dir / "plate.trc").string();
  const std::string deck =
      "ONE CLAMPED PLATE\n"
      "4 1 1 4 2 2 1 0 0 0 0 0 0 0 0 0\n"
      "0.5 0.0 1.0 0.1 10 1.0E-6\n"
      "1 11 1 1 2 3 4\n"
      "1 101 0.0 0.0\n"
      "2 102 2.0 0.0\n"
      "3 103 2.0 2.0\n"
      "4 104 0.0 2.0\n"
      "1 1 1 1 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0\n"
      "4 1 1 1 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0\n"
      "1 3.0E6 0.3 0.25\n"
      "3 0.0 0.0 10.0 0.0 0.0 0.0\n";
  platform::FileUnits io;
  EXPECT_EQ(PLATEFE(io, deck, files, nullptr), 0);
  io.closeAll();
  const std::string listing = quorl::test::readFile(files.listing);
  EXPECT_EQ(listing.rfind("ONE CLAMPED PLATE", 0), 0u) << listing.substr(0, 200);
  EXPECT_EQ(listing.find("NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS"), std::string::npos);
  const std::string steps = quorl::test::readFile(files.stepData);
  EXPECT_NE(steps.find("END_STEP_DATA"), std::string::npos) << steps.substr(0, 400);
}

// A deck that would run for minutes: a 20 x 20 mesh of 4-node elements,
// clamped along x = 0 and loaded at a far corner, in 10000 load steps of
// 1E-4 (two iterations each; about 40 ms a step in a release build, some
// seven minutes for the whole run).
// The front end writes 1 into the stop-request file half a second into
// the run; the run stops at its next iteration.
std::string longRunningDeck() {
  const int n = 20, nodes = (n + 1) * (n + 1);
  std::ostringstream d;
  d << "A PLATE OF TEN THOUSAND LOAD STEPS\n";
  d << nodes << " " << n * n << " 1 4 2 " << n + 1 << " 1 0 0 0 0 0 0 0 0 0\n";
  d << "1.0E-4 0.0 1.0 1.0E-4 10 0.0\n";
  const auto node = [n](int i, int j) { return j * (n + 1) + i + 1; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int e = j * n + i + 1;
      d << e << " " << e << " 1 " << node(i, j) << " " << node(i + 1, j) << " " << node(i + 1, j + 1) << " "
        << node(i, j + 1) << "\n";
    }
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) d << node(i, j) << " " << node(i, j) << " " << 0.1 * i << " " << 0.1 * j << "\n";
  for (int j = 0; j <= n; ++j) d << node(0, j) << " 1 1 1 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0\n";
  d << "1 3.0E6 0.3 0.25\n";
  d << node(n, n) << " 0.0 0.0 -10.0 0.0 0.0 0.0\n";
  return d.str();
}

TEST(PlateFiles, StopRequestEndsADeckThatWouldRunForMinutes) {
  quorl::test::TempDir dir;
  PlateFiles files = filesIn(dir);
  files.stop = (dir / "stop.dat").string();
  quorl::test::writeFile(files.stop, "0\n");
  const std::string deck = longRunningDeck();
  const auto start = std::chrono::steady_clock::now();
  std::thread frontEnd([&files] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    quorl::test::writeFile(files.stop, "1\n");
  });
  platform::FileUnits io;
  const std::int32_t st = PLATEFE(io, deck, files, nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  frontEnd.join();
  io.closeAll();
  EXPECT_EQ(st, status::STOPPED);
  EXPECT_LT(seconds, 60.0);
  const std::string listing = quorl::test::readFile(files.listing);
  EXPECT_EQ(listing.find("NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS"), std::string::npos);
  const std::vector<std::string> steps = stepTimes(listing);
  EXPECT_LT(steps.size(), 10000u);
  EXPECT_EQ(quorl::test::readFile(files.stepData).find("END_STEP_DATA"), std::string::npos);
}

}  // namespace
}  // namespace quorl::plate
