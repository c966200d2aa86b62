// Fixture of the tests of the sand-type p-y models: a pile and soil layers
// of constant values that a test sets, the frame run on the calling thread
// in analysis, print or plot mode.
//
// Geometry: one pile property of 40 segments of length h (nodes every h
// from the head at X = 0, node k at X = (k - 1) h) and one section of
// diameter b; by default h = 12 and b = 24 (English units, pounds and
// inches).  Pile 1 has no multipliers; pile 2, whose multipliers the output
// modes take, has PFAC 0.5 and YFAC 2.  The ground line lies at the head.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>

#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/pyframe.hpp"
#include "soil/soil_test_support.hpp"
#include "support/serial_calls.hpp"

namespace quorl::soil {

// What the caller left in an output array before the call.
inline constexpr double kUnset = -777.0;

// Relative comparison of hand-worked values.
inline void expectClose(double actual, double expected, double rel = 1e-11) {
  EXPECT_NEAR(actual, expected, rel * std::fabs(expected) + 1e-12);
}

inline std::string blanks(std::size_t n) { return std::string(n, ' '); }
inline std::string right(const std::string& s, std::size_t w) { return blanks(w - s.size()) + s; }

// The constant soil of a layer; the friction angle in degrees.
struct Soil {
  double gamma = 0.06;
  double phiDeg = 30.0;
  double c = 0.0;
  double k = 100.0;
};

class SandPy : public test::SoilJob {
 protected:
  model::NodeVec Y, ES, SMOVA, SMOVB, PMOVE, PSOIL;
  PyArrays a{Y, ES, SMOVA, SMOVB, PMOVE, PSOIL};
  std::int32_t status = 0;
  PyMode mode;          // analysis unless a test chooses an output mode
  PyPlotNode plotNode;  // what plot mode keeps of a node
  double h = 12.0;      // node spacing

  void SetUp() override {
    SoilJob::SetUp();
    ASSERT_TRUE(job->io.open(unit::ECHOFILE, (dir / "job.echo").string()));
    ASSERT_TRUE(job->io.open(unit::PLOTFILE, (dir / "job.plt").string()));
    job->con.TOL14 = 1e-14;
    job->opt.KANALYS = 2;
    units(1);
    job->ctl.KCYCLIC = 1;
    geometry(12.0, 24.0);
    job->piles.NPILES = 2;
    for (int p : {1, 2}) {
      auto& P = job->piles;
      P.XHEAD(p) = 0.0;
      P.PGROUND(p) = 0.0;
      P.PPROP(p) = 1;
      P.PFAC(p) = p == 1 ? 1.0 : 0.5;
      P.YFAC(p) = p == 1 ? 1.0 : 2.0;
    }
    for (model::NodeVec* v : {&Y, &ES, &PMOVE, &PSOIL}) v->fill(kUnset);
    SMOVA.fill(0.0);
    SMOVB.fill(0.0);
  }

  // Units code 1 English, 2 SI, 3 generic, with their labels.
  void units(std::int32_t code) {
    job->opt.IUNITS = code;
    report::UNITLABEL(*job, code == 1 ? 1 : code == 2 ? -1 : 0);
  }

  // Node spacing and diameter; the pile is 40 spacings long.
  void geometry(double spacing, double diameter) {
    h = spacing;
    auto& R = job->props;
    R.PRLEN(1) = 40.0 * h;
    R.PRINC(1) = 40;
    R.PRNSEC(1) = 1;
    R.PRTYPE(1) = 1;
    auto& T = job->SECTAB;
    T.SXTOP(1, 1) = 0.0;
    T.SXBOT(1, 1) = 40.0 * h;
    T.SXTOP(1, 2) = static_cast<double>(1.2f) * 40.0 * h;
    T.SDTOP(1, 1) = T.SDBOT(1, 1) = diameter;
    job->nodes.HINC(1) = h;
    for (int p : {1, 2})
      for (int k = 1; k <= 41; ++k) job->work.pile(p).NODEDEP(k) = h * (k - 1);
  }

  // Layer l of soil type `code` from top to bottom with constant values.
  void layer(int l, std::int32_t code, double top, double bottom, const Soil& s) {
    auto& S = job->soil;
    S.NLAYWK = std::max(S.NLAYWK, l);
    S.LAYTYPE(l) = code;
    S.ZLTOP(l) = top;
    S.ZLBOT(l) = bottom;
    for (int j : {2 * l - 1, 2 * l}) {
      S.SLDEP(j) = S.SLDEP2(j) = j == 2 * l - 1 ? top : bottom;
      S.SLGAM(j) = s.gamma;
      S.SLPHI(j) = s.phiDeg * std::numbers::pi / 180.0;
      S.SLSTR(j) = s.c;
      S.SLK(j) = s.k;
    }
    S.NSLPT(1) = S.NSLPT(2) = 2 * S.NLAYWK;
    S.ZLTOP(S.NLAYWK + 1) = S.ZLBOT(S.NLAYWK);
  }
  void nodes(int l, int first, int last) {
    job->work.pile(1).NDLAYF(l) = first;
    job->work.pile(1).NDLAYL(l) = last;
  }
  // The node at the depth z below the head.
  int nodeAt(double z) const { return static_cast<int>(std::lround(z / h)) + 1; }

  // The frame on the rows of pile 1 (its multipliers in analysis, those of
  // IPILEM in the output modes).
  void run(int IPILEM = 1) {
    mode.IPILEM = IPILEM;
    test::onPile(*job, job->work.pile(1), status, [&](model::PileState& s) { PYGEN({*job, 1, s, {}}, mode, 1, a); });
  }
  // The resistance at node L for the deflection y in analysis (pile 1: no
  // multipliers), with the check that the modulus is its secant.
  double resistanceAt(int L, double y) {
    Y(L) = y;
    run();
    EXPECT_EQ(status, 0);
    const double p = std::fabs(PSOIL(L));
    EXPECT_TRUE(std::isfinite(ES(L)));
    if (y >= 1e-14) expectClose(ES(L), p / y, 1e-13);
    return p;
  }

  void printMode(int points, std::initializer_list<double> y) {
    mode.kind = PyMode::Kind::Print;
    mode.KPYPRINT = 1;
    mode.io = &job->io;
    mode.NPYPTS = points;
    mode.IPYREQ = 1;
    int k = 0;
    for (double v : y) job->optin.PPY(1, ++k) = v;
  }
  void plotMode(int points, std::initializer_list<double> y) {
    mode.kind = PyMode::Kind::Plot;
    mode.KPYPRINT = 1;
    mode.io = &job->io;
    mode.plot = &plotNode;
    mode.NPYPTS = points;
    int k = 0;
    for (double v : y) job->optin.GRYVAL(++k) = v;
    plotNode.PLOTY.fill(kUnset);
    plotNode.PLOTP.fill(kUnset);
  }
  std::string echo() {
    job->io.closeAll();
    return test::readFile(dir / "job.echo");
  }
  std::string plot() {
    job->io.closeAll();
    return test::readFile(dir / "job.plt");
  }
};

}  // namespace quorl::soil
