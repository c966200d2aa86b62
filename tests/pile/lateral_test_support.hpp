// Fixture of the tests of the lateral pile solution: one pile of a
// two-dimensional job (English units, pounds and inches) in a uniform
// elastic subgrade (soil type 12) whose ground line lies 1 above the pile
// head, so that every node from the head down carries a spring.
//
// Defaults: the pile is vertical with its head at X = 0, L = 1200 long in
// 100 segments, one section of diameter b = 10, EI = 1e10, Iz = 1000, area
// 50, moment and shear capacities 2e6 and 1e5; the subgrade modulus k = 40,
// so the spring of a node is Es = k b = 400 per unit length and
//   beta = (Es / (4 EI))^(1/4) = (400 / 4e10)^(1/4) = 0.01,
// beta L = 12: a long pile.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "model/unit_table.hpp"
#include "pile/llp2d.hpp"
#include "pile/nodes.hpp"
#include "report/units.hpp"
#include "soil/soil_test_support.hpp"
#include "support/serial_calls.hpp"

namespace quorl::pile {

// Relative comparison.
inline void expectRel(double actual, double expected, double rel, const char* what = "") {
  EXPECT_NEAR(actual, expected, rel * std::fabs(expected)) << what;
}

struct Section {
  double EI = 1e10;
  double b = 10.0;
  double Iz = 1000.0;
  double area = 50.0;
  double Mn = 2e6;
  double Vn = 1e5;
};

class LateralJob : public test::SoilJob {
 protected:
  double ksub = 40.0;  // subgrade modulus
  Section sec;
  std::int32_t status = 0;
  model::NodeVec um, nf;  // axial movement and force by slot, from the axial solution
  Transform2D T;          // the pile's transformation; identity for a vertical pile at the origin
  double H = -999.0, Mh = -999.0;
  bool closedLast = false;

  void SetUp() override {
    SoilJob::SetUp();
    job->lbl.ULEN3 = " IN";
    job->con.TOL5 = 1e-5;
    job->con.TOL6 = 1e-6;
    job->con.TOL14 = 1e-14;
    job->opt.IUNITS = 1;
    job->opt.KANALYS = 2;
    report::UNITLABEL(*job, 1);
    job->ctl.KCYCLIC = 1;
    job->ctl.TOLPILE = 1e-10;
    job->ctl.MAXITPILE = 100;
    job->ctl.BENDRF = 1.0;
    job->ctl.SHEARRF = 1.0;
    job->piles.NPILES = 1;
    for (int p = 1; p <= 4; ++p) pile(p);
    geometry(1200.0, 100);
    soil(12, ksub);
    T.fill(0.0);
    T(1) = T(5) = T(9) = 1.0;
    um.fill(0.0);
    nf.fill(0.0);
  }

  // Pile p: vertical, head at X = head, ground 1 above it, fixed head.
  void pile(int p, double head = 0.0) {
    auto& P = job->piles;
    P.PPROP(p) = 1;
    P.XHEAD(p) = P.XPILE(p) = head;
    P.PGROUND(p) = -1.0;
    P.PFAC(p) = P.YFAC(p) = 1.0;
    P.PCONY(p) = 2;
    P.PSPRY(p) = 0.0;
    P.PANGLE(p) = P.PALPHA(p) = 0.0;
    P.KAXCURV(p) = -1;
    P.PFAXL(p) = 1.0;
    P.PNPILE(p) = 1.0;
  }

  // Property 1: length L in N segments, one section of `sec`.
  void geometry(double L, int N) {
    auto& R = job->props;
    R.PRLEN(1) = L;
    R.PRINC(1) = N;
    R.PRNSEC(1) = 1;
    R.PRTYPE(1) = 1;
    auto& S = job->SECTAB;
    S.SXTOP(1, 1) = 0.0;
    S.SXBOT(1, 1) = L;
    S.SXTOP(1, 2) = 1.2 * L;
    S.SDTOP(1, 1) = S.SDBOT(1, 1) = sec.b;
    S.SEMOD(1, 1) = sec.EI / sec.Iz;
    S.SEIZTOP(1, 1) = S.SEIZBOT(1, 1) = sec.EI;
    S.SIZTOP(1, 1) = S.SIZBOT(1, 1) = sec.Iz;
    S.SATOP(1, 1) = S.SABOT(1, 1) = sec.area;
    S.SMNTOP(1, 1) = S.SMNBOT(1, 1) = sec.Mn;
    S.SVNTOP(1, 1) = S.SVNBOT(1, 1) = sec.Vn;
    // The soil reaches well below the tip.
    soilDepth_ = L + 100.0;
    soil(job->soil.LAYTYPE(1) == 0 ? 12 : job->soil.LAYTYPE(1), ksub);
    prepareNodeTables(*job);
  }

  // One layer of soil type `code` from X = -1 to below the tip, with the
  // subgrade modulus kk and no strength limit (sand and clay tests set
  // their own curves).
  void soil(std::int32_t code, double kk) {
    ksub = kk;
    auto& S = job->soil;
    S.NLAYWK = 1;
    S.LAYTYPE(1) = code;
    S.ZLTOP(1) = -1.0;
    S.ZLBOT(1) = soilDepth_;
    S.ZLTOP(2) = soilDepth_;
    depths({-1.0, soilDepth_});
    values(S.SLK, {kk, kk});
    values(S.SLSTR, {0.0, 0.0});
    prepareNodeTables(*job);
  }

  // The nonlinear pile of several tests: a 24 in pile (EI = 2.3e11), L =
  // 1200 in N segments, in sand of unit weight 0.06 and friction angle phi
  // (radians), closed to the pile tolerance tol.
  void sandPile(double phi, double tol, int N = 100) {
    sec.EI = 2.3e11;
    sec.b = 24.0;
    geometry(1200.0, N);
    soil(4, 100.0);
    values(job->soil.SLGAM, {0.06, 0.06});
    values(job->soil.SLPHI, {phi, phi});
    job->ctl.TOLPILE = tol;
  }

  double Es() const { return ksub * sec.b; }
  double beta() const { return std::pow(Es() / (4.0 * sec.EI), 0.25); }
  double h() const { return job->props.PRLEN(1) / job->props.PRINC(1); }
  int tip() const { return job->props.PRINC(1) + 4; }

  // The nodes and the lateral solution of pile p on the calling thread,
  // its records written at once; true when it closed.
  bool run(double y0, double theta, double N = 0.0, Pass pass = Pass::Solve, int p = 1) {
    if (pass != Pass::Solve) job->results.ensurePiles(job->piles.NPILES);
    LateralHead head;
    head.y0 = y0;
    head.theta = theta;
    head.N = N;
    head.u(1) = u1;
    head.u(2) = y0;
    head.u(3) = theta;
    bool ok = false;
    test::onPile(*job, job->work.pile(p), status, [&](model::PileState& s) {
      NODE2D({*job, p, s, {}});
      model::PileResults* rows = pass == Pass::Solve ? nullptr : &job->results.pile(p);
      const auto f = LLP2D({{*job, p, s, {pass}}, pile::work(job->work, 0), rows}, head, T, um, nf);
      ok = f.has_value();
      if (f) {
        H = f->H;
        Mh = f->Mh;
      }
    });
    closedLast = ok;
    return ok;
  }

  const pile::LateralWork& lat() { return pile::work(job->work, 0).lateral; }

  double u1 = 0.0;  // axial head displacement handed with the head

 private:
  double soilDepth_ = 1300.0;
};

}  // namespace quorl::pile
