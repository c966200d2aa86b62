// The small job of the clay model tests: one pile property of one section
// with nodes at a fixed spacing, pile 1 with its head at X = 0, soil layers
// that a test lists with their values at top and bottom, and the frame run
// on pile 1 in analysis, print or plot mode.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/py_print.hpp"
#include "soil/pyframe.hpp"
#include "soil/soil_test_support.hpp"
#include "support/serial_calls.hpp"

namespace quorl::soil {

// A soil layer: its type, top and bottom, and each profile value at its top
// and bottom.
struct ClayLayer {
  std::int32_t type = 1;
  double top = 0, bottom = 0;
  std::array<double, 2> c{}, gamma{}, e50{}, k{}, J{};
};

class ClayJob : public test::SoilJob {
 protected:
  model::NodeVec Y, ES, SMOVA, SMOVB, PMOVE, PSOIL;
  PyArrays a{Y, ES, SMOVA, SMOVB, PMOVE, PSOIL};
  std::int32_t status = 0;
  PyMode mode;
  PyPlotNode plotNode;

  void SetUp() override {
    SoilJob::SetUp();
    job->con.TOL14 = 1e-14;
    job->con.TOL6 = 1e-6;
    job->opt.KANALYS = 2;
    units(1);
    job->ctl.KCYCLIC = 1;
    job->piles.NPILES = 1;
    geometry(200.0, 20, 10.0);
    ground(0.0);
    for (model::NodeVec* v : {&Y, &ES, &SMOVA, &SMOVB, &PMOVE, &PSOIL}) v->fill(0.0);
  }

  void units(std::int32_t iunits) {
    job->opt.IUNITS = iunits;
    report::UNITLABEL(*job, iunits == 1 ? 1 : iunits == 2 ? -1 : 0);
  }

  // Property 1 and pile 1: length, segments, and one section of the
  // diameter b; the head at X = 0, nodes every length / segments.
  void geometry(double length, int segments, double b) {
    auto& R = job->props;
    R.PRLEN(1) = length;
    R.PRINC(1) = segments;
    R.PRNSEC(1) = 1;
    R.PRTYPE(1) = 1;
    auto& T = job->SECTAB;
    T.SXTOP(1, 1) = 0.0;
    T.SXBOT(1, 1) = length;
    T.SXTOP(1, 2) = static_cast<double>(1.2f) * length;
    T.SDTOP(1, 1) = T.SDBOT(1, 1) = b;
    T.SEMOD(1, 1) = 29e6;
    auto& P = job->piles;
    P.XHEAD(1) = 0.0;
    P.PPROP(1) = 1;
    P.PFAC(1) = P.YFAC(1) = 1.0;
    const double h = length / segments;
    job->nodes.HINC(1) = h;
    for (int k = 1; k <= segments + 1; ++k) pile().NODEDEP(k) = h * (k - 1);
  }
  // The ground line this far below the head.
  void ground(double pground) { job->piles.PGROUND(1) = pground; }

  model::PileState& pile() { return job->work.pile(1); }
  double nodeX(int k) const { return job->work.pile(1).NODEDEP(k); }

  // The layers, top down, and their nodes on pile 1: a node at a layer top
  // belongs to that layer, the last layer takes its bottom too.
  void soil(std::initializer_list<ClayLayer> layers) {
    auto& S = job->soil;
    const int n = static_cast<int>(layers.size());
    S.NLAYWK = n;
    int l = 0;
    for (const ClayLayer& L : layers) {
      ++l;
      S.LAYTYPE(l) = L.type;
      S.ZLTOP(l) = L.top;
      S.ZLBOT(l) = L.bottom;
      for (int e = 0; e < 2; ++e) {
        const int p = 2 * l - 1 + e;
        S.SLDEP(p) = S.SLDEP2(p) = e == 0 ? L.top : L.bottom;
        S.SLSTR(p) = L.c[e];
        S.SLGAM(p) = L.gamma[e];
        S.SLE50(p) = L.e50[e];
        S.SLK(p) = L.k[e];
        S.SLJ(p) = L.J[e];
      }
    }
    S.ZLTOP(n + 1) = S.ZLBOT(n);
    S.NSLPT(1) = S.NSLPT(2) = 2 * n;
    const int tip = job->props.PRINC(1) + 1;
    for (l = 1; l <= n; ++l) {
      int first = 0, last = 0;
      for (int k = 1; k <= tip; ++k) {
        const double X = nodeX(k);
        const bool in = X >= S.ZLTOP(l) && (l == n ? X <= S.ZLBOT(l) : X < S.ZLTOP(l + 1));
        if (!in) continue;
        if (first == 0) first = k;
        last = k;
      }
      layerNodes(l, first, last);
    }
  }
  void layerNodes(int layer, int first, int last) {
    pile().NDLAYF(layer) = first;
    pile().NDLAYL(layer) = last;
  }

  // The frame on pile 1, on the calling thread.
  void run() {
    mode.IPILEM = 1;
    test::onPile(*job, pile(), status, [&](model::PileState& s) { PYGEN({*job, 1, s, {}}, mode, 1, a); });
  }

  // The resistance and the secant modulus of node k at the deflection y
  // (the other nodes at rest).
  struct Point {
    double p, es;
  };
  Point at(int k, double y) {
    Y.fill(0.0);
    Y(k) = y;
    run();
    return {-PSOIL(k), ES(k)};
  }

  // The output modes, at the one node L of the layer that holds it.
  void printMode() {
    ASSERT_TRUE(job->io.open(unit::ECHOFILE, (dir / "job.echo").string()));
    ASSERT_TRUE(job->io.open(unit::PLOTFILE, (dir / "job.plt").string()));
    mode.kind = PyMode::Kind::Print;
    mode.KPYPRINT = 1;
    mode.io = &job->io;
  }
  void plotMode() {
    printMode();
    mode.kind = PyMode::Kind::Plot;
    mode.plot = &plotNode;
  }
  // Only node L of the layer is visited; the other layers are not.
  void onlyNode(int layer, int L) {
    for (int l = 1; l <= job->soil.NLAYWK; ++l) layerNodes(l, 0, 0);
    layerNodes(layer, L, L);
  }
  // The requested deflections of print request 1.
  void requested(std::initializer_list<double> y) {
    int k = 0;
    for (double v : y) job->optin.PPY(1, ++k) = v;
    mode.NPYPTS = k;
    mode.IPYREQ = 1;
  }
  // The listing of the requested curves (TABLE N) with one request: pile
  // 1 at X, at the deflections y.
  void listOne(double X, std::initializer_list<double> y) {
    ASSERT_TRUE(job->io.open(unit::ECHOFILE, (dir / "job.echo").string()));
    ASSERT_TRUE(job->io.open(unit::PLOTFILE, (dir / "job.plt").string()));
    job->opt.KPYPRINT = 1;
    job->fdn.NLAYIN = job->soil.NLAYWK;
    auto& O = job->optin;
    O.NPYPRT = 1;
    O.PPGRP(1) = 1;
    O.PPDEP(1) = X;
    int k = 0;
    for (double v : y) O.PPY(1, ++k) = v;
    O.PPNY(1) = k;
    status = PYPRINT(*job);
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

// Text helpers of the expected records.
inline std::string blanks(std::size_t n) { return std::string(n, ' '); }
// A point record on the echo file: 21 blanks and two PRTREAL(20, 5) fields.
inline std::string echoPoint(const std::string& y, const std::string& p) {
  return blanks(21) + blanks(20 - y.size()) + y + blanks(20 - p.size()) + p + " \n";
}
// A point record on the plot file: 1P,2(1X,G15.8).
inline std::string plotPoint(const std::string& y, const std::string& p) { return " " + y + " " + p + "\n"; }

// The records of the listing before the curve of its one request, pile 1
// at a depth printed in feet, with its number of points: on the echo file
// and on the plot file.
inline std::string listingHead(const std::string& depthFt, int points) {
  const std::string n = blanks(9), count = std::to_string(points);
  return "\n\n     * GENERATED P-Y CURVES *\n\n     NUMBER OF CURVES  :    1\n\n\n" + n +
         "CURVE NUMBER              =    1\n\n" + n + "PILE GROUP NUMBER         =    1\n\n" + n +
         "DEPTH                     =" + blanks(10 - depthFt.size()) + depthFt + " FT\n\n" + n +
         "NUMBER OF POINTS ON CURVE =" + blanks(5 - count.size()) + count + "\n";
}
inline std::string listingPlotHead(int points) {
  const std::string count = std::to_string(points);
  return "     * GENERATED P-Y CURVES *\n         1\n    1    1" + blanks(5 - count.size()) + count + "\n";
}

// a within a relative 1e-9 of b.
inline void expectClose(double actual, double expected, double rel = 1e-9) {
  EXPECT_NEAR(actual, expected, rel * std::fabs(expected) + 1e-300);
}

}  // namespace quorl::soil
