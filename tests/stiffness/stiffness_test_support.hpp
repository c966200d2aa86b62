// Fixture of the tests of the stiffness estimation: a job on the heap whose
// tables a test fills directly, with the report files, the front end's
// files and the stiffness files named in temporary files (the report files
// and the front end's open for the whole test, the scratch files by their
// run-control records as the run names them).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/job.hpp"
#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "support/fake_clock.hpp"
#include "support/temp_dir.hpp"

namespace quorl::test {

class StiffnessJob : public ::testing::Test {
 protected:
  TempDir dir;
  FakeClock clock{{0.0}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job = std::make_unique<model::Job>(clock);
  std::int32_t status = 0;

  void SetUp() override {
    job->opt.IUNITS = 2;
    job->opt.KANALYS = 3;
    report::UNITLABEL(*job, -1);
    for (const auto& e : model::kUnitTable) job->names.record(e.record) = (dir / std::string(e.name)).string();
    for (int u : {unit::RESFILE, unit::SUMFILE, unit::RESDATA, unit::RUNFILE, unit::STATFILE, unit::STFDUMP,
                  unit::CAPKFILE, unit::ITERDUMP})
      ASSERT_TRUE(job->io.open(u, path(u)));
    job->timing.NPROCS = 8;
    job->ctl.NTHREQ = 1;
  }

  // The file of a unit.
  std::string path(int u) const {
    for (const auto& e : model::kUnitTable)
      if (e.unit == u) return (dir / std::string(e.name)).string();
    return {};
  }
  // A file as written so far (closes every unit).
  std::string file(int u) {
    job->io.closeAll();
    return readFile(path(u));
  }

  // Property prop: n segments over the length L and one section whose
  // bending stiffness runs from EItop at the head to EIbot at the tip, the
  // same in both planes.
  void property(int prop, int n, double L, double EItop, double EIbot) {
    auto& R = job->props;
    R.PRLEN(prop) = L;
    R.PRINC(prop) = n;
    R.PRNSEC(prop) = 1;
    job->nodes.HINC(prop) = L / n;
    auto& S = job->SECTAB;
    S.SXTOP(prop, 1) = 0.0;
    S.SXBOT(prop, 1) = L;
    S.SXTOP(prop, 2) = 1.2 * L;
    S.SEIZTOP(prop, 1) = S.SEIYTOP(prop, 1) = EItop;
    S.SEIZBOT(prop, 1) = S.SEIYBOT(prop, 1) = EIbot;
  }

  // Pile p of property prop, its head at (X, Y, Z), vertical, both planes
  // fixed, its nodes spaced down from the head.
  void pile(int p, int prop, double X = 0.0, double Y = 0.0, double Z = 0.0) {
    auto& P = job->piles;
    if (P.NPILES < p) P.NPILES = p;
    P.PPROP(p) = prop;
    P.XHEAD(p) = P.XPILE(p) = X;
    P.YHEAD(p) = P.YPILE(p) = Y;
    P.ZPILE(p) = Z;
    P.PALPHA(p) = 0.0;
    P.PBETA(p) = std::acos(-1.0) / 2.0;
    P.PANGLE(p) = 0.0;
    P.PCONY(p) = P.PCONZ(p) = 2;
    P.PSPRY(p) = P.PSPRZ(p) = 0.0;
    P.PNPILE(p) = 1.0;
    const int n = job->props.PRINC(prop);
    const double h = job->nodes.HINC(prop);
    for (int i = 1; i <= n + 1; ++i) job->work.pile(p).NODEDEP(i) = X + (i - 1) * h;
  }

  // The springs of a long pile in a uniform soil of modulus m: m h at the
  // interior nodes, half at the head and the tip.
  void uniformSprings(int p, double m) {
    const int prop = job->piles.PPROP(p);
    const int n = job->props.PRINC(prop);
    const double h = job->nodes.HINC(prop);
    for (int k = 0; k <= n; ++k) job->springs.SPNODE(p, k) = (k == 0 || k == n ? 0.5 : 1.0) * m * h;
  }

  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
};

}  // namespace quorl::test
