// Helpers shared by the tests of the analysis loop: a recording stand-in
// for the group solver, the envelope writers and the curve output, and a job
// read and echoed from an input text in a temporary folder, ready for the
// loop.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/caseloop.hpp"
#include "echo/echo.hpp"
#include "control/run.hpp"
#include "input/readinp.hpp"
#include "control/services.hpp"
#include "group/stepping.hpp"
#include "model/unit_table.hpp"
#include "stiffness/estimation.hpp"
#include "stiffness/flexibility.hpp"
#include "support/fake_clock.hpp"
#include "support/job_folder.hpp"
#include "support/temp_dir.hpp"

namespace quorl::test {

// The distributed-load profile of one pile as the solver found it.
struct PileProfile {
  std::int32_t npt = 0;
  std::vector<double> dep;       // points 1 to npt
  std::array<double, 6> valy{};  // points 1 to 6
  std::array<double, 6> valz{};
  double head = 0.0;
};

// What one call of the group solver received.
struct SolveCall {
  std::string solver;  // SOLVE2D or SOLVE3D
  std::int32_t kind = -1;
  std::int32_t statusOnEntry = -1;
  std::array<double, 6> PAPP{}, PPT{}, UPT{};
  std::array<double, 3> XPT{};
  std::array<std::int32_t, 6> KPTFLG{};
  model::ControlBlock ctl;
  model::LoopState loop;
  std::vector<PileProfile> piles;  // piles 1 to NPILES
  std::int32_t KDLHEAD = -1;
  bool eqstfOpen = false;
  bool capkOpen = false;
  // The state of a stiffness estimation on entry.
  std::int32_t KESTMODE = 0, IDOFTARG = 0;
  model::Kestate KESTATE = model::Kestate::Finished;
  double DEFTARG = 0.0, ESTTOL = 0.0;
};

// A stand-in for the services of the loop that records every call.  Like
// the real solver it writes a numbered status line, a line of results and,
// while the equivalent-stiffness file is open, a line into it, and it folds
// the analysis into the envelopes unless told not to.
class RecordingServices : public control::AnalysisServices {
 public:
  std::vector<std::string> events;
  std::vector<SolveCall> solves;
  bool fold = true;
  // Runs at the end of analysis n (counted from 1), after it is recorded.
  std::function<void(model::Job&, int, std::int32_t&)> onSolve;
  // Runs at the end of each envelope table.
  std::function<void(model::Job&, std::int32_t, std::int32_t)> onEnvelope;
  // The foundation of a stiffness estimation (none while spring is 0) and
  // the analyses, counted from 1, whose trial fails.
  double spring = 0.0;
  double cubic = 0.0;
  std::set<int> failing;
  // Status that an end-output call stores, by its event text ("AXRESP 1").
  std::map<std::string, std::int32_t> curveStatus;

  void SOLVE2D(model::Job& job, std::int32_t kind, std::int32_t&, std::int32_t& status,
               control::AnalysisVectors& v) override {
    solve("SOLVE2D", job, kind, status, v);
  }
  void SOLVE3D(model::Job& job, std::int32_t kind, std::int32_t&, std::int32_t& status,
               control::AnalysisVectors& v) override {
    solve("SOLVE3D", job, kind, status, v);
  }
  void ENVCLR2D(model::Job&) override { events.push_back("ENVCLR2D"); }
  void ENVCLR3D(model::Job&) override { events.push_back("ENVCLR3D"); }
  void ENVEWR2D(model::Job& job, std::int32_t kind, std::int32_t env, std::int32_t&) override {
    envelope("ENVEWR2D", job, kind, env);
  }
  void ENVEWR(model::Job& job, std::int32_t kind, std::int32_t env, std::int32_t&) override {
    envelope("ENVEWR", job, kind, env);
  }
  // The stiffness routines: recorded, and those that compute something
  // run as in the engine unless a test stands in for them.
  std::function<void(model::Job&, int, std::int32_t&)> onCaptstf;
  void STFBANNER(model::Job& job, std::int32_t basis) override {
    events.push_back("STFBANNER " + std::to_string(basis));
    stiffness::STFBANNER(job, basis);
  }
  void DOFHEAD(model::Job& job, std::int32_t d, std::int32_t NLEV, const Vec6& P, std::int32_t& skip) override {
    stiffness::DOFHEAD(job, d, NLEV, P, skip);
    events.push_back("DOFHEAD " + std::to_string(d) + (skip == 1 ? " skipped" : ""));
  }
  void FNDSTFTAB(model::Job& job, std::int32_t mode, std::int32_t d, std::int32_t NLEV, std::int32_t& flag,
                 std::int32_t& status) override {
    events.push_back("FNDSTFTAB " + std::to_string(mode) + " " + std::to_string(d) + " flag " + std::to_string(flag));
    if (runTables) stiffness::FNDSTFTAB(job, mode, d, NLEV, flag, status);
  }
  void STFSUM(model::Job& job, std::int32_t KSTFSUM, std::int32_t KSTFDIAG, std::int32_t NLEV,
              std::int32_t& status) override {
    events.push_back("STFSUM " + std::to_string(KSTFSUM) + " " + std::to_string(KSTFDIAG) + " " +
                     std::to_string(NLEV));
    if (runTables) stiffness::STFSUM(job, KSTFSUM, KSTFDIAG, NLEV, status);
  }
  double TGTFACTOR(std::span<stiffness::EstimationPair> pairs, double DEFTARG) override {
    events.push_back("TGTFACTOR " + std::to_string(pairs.size()));
    return stiffness::TGTFACTOR(pairs, DEFTARG);
  }
  void RDEQVSTF(model::Job& job, std::int32_t&) override {
    events.push_back(std::string("RDEQVSTF") + (job.io.isOpen(unit::EQSTFFILE) ? " open" : " closed"));
  }
  void CAPTSTF(model::Job& job, std::int32_t& status, std::int32_t KAXLOAD, std::int32_t NLEV, std::int32_t point,
               double factor, const Vec6& load, const Vec6& displacement, Table<double, 36>&) override {
    events.push_back("CAPTSTF " + std::to_string(point) + " " + std::to_string(factor) + " axial " +
                     std::to_string(KAXLOAD) + " levels " + std::to_string(NLEV));
    captstfLoads.push_back({load(1), load(2), load(3), displacement(1), displacement(2), displacement(3)});
    if (onCaptstf) onCaptstf(job, point, status);
  }
  // The tables of the per-DOF runs read the scratch files (a solver that
  // writes none leaves them off); the loads and displacements CAPTSTF got.
  bool runTables = false;
  std::vector<std::array<double, 6>> captstfLoads;

  void PYPRINT(model::Job& job, std::int32_t& status) override {
    curve("PYPRINT", job, status);
    job.io.write(unit::ECHOFILE, R"((5X,"CURVES OF THE TEST DOUBLE"))");
  }
  void PLTGEOM(model::Job& job, std::int32_t pile, std::int32_t& status) override {
    curve("PLTGEOM " + std::to_string(pile), job, status);
    if (job.opt.IGRAFBIN == 0) {
      job.io.write(unit::GRAFFILE, "(I10)", {pile});
    } else {
      platform::BinaryRecord r;
      r.add(pile);
      job.io.writeRecord(unit::GRAFFILE, r);
    }
  }
  void PYPLOT(model::Job& job, std::int32_t pile, std::int32_t& status) override {
    curve("PYPLOT " + std::to_string(pile), job, status);
  }
  void AXRESP(model::Job& job, std::int32_t pile, std::int32_t& status) override {
    curve("AXRESP " + std::to_string(pile), job, status);
  }
  void TORRESP(model::Job& job, std::int32_t pile, std::int32_t& status) override {
    curve("TORRESP " + std::to_string(pile), job, status);
  }

 private:
  void solve(const char* name, model::Job& job, std::int32_t kind, std::int32_t& status, control::AnalysisVectors& v) {
    events.push_back(std::string(name) + " " + std::to_string(kind));
    SolveCall c;
    c.solver = name;
    c.kind = kind;
    c.statusOnEntry = status;
    for (int k = 1; k <= 6; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      c.PAPP[i] = v.PAPP(k);
      c.PPT[i] = v.PPT(k);
      c.UPT[i] = v.UPT(k);
      c.KPTFLG[i] = v.KPTFLG(k);
    }
    for (int k = 1; k <= 3; ++k) c.XPT[static_cast<std::size_t>(k - 1)] = v.XPT(k);
    c.ctl = job.ctl;
    c.loop = job.loop;
    const auto& P = job.piles;
    for (int p = 1; p <= P.NPILES; ++p) {
      PileProfile pr;
      pr.npt = P.PDLNPT(p);
      for (int k = 1; k <= pr.npt; ++k) pr.dep.push_back(P.PDLDEP(p, k));
      for (int k = 1; k <= 6; ++k) {
        pr.valy[static_cast<std::size_t>(k - 1)] = P.PDLVALY(p, k);
        pr.valz[static_cast<std::size_t>(k - 1)] = P.PDLVALZ(p, k);
      }
      pr.head = P.PDLHEAD(p);
      c.piles.push_back(pr);
    }
    c.KDLHEAD = P.KDLHEAD;
    c.eqstfOpen = job.io.isOpen(unit::EQSTFFILE);
    c.capkOpen = job.io.isOpen(unit::CAPKFILE);
    const auto& g = job.grp;
    c.KESTMODE = g.KESTMODE;
    c.KESTATE = g.KESTATE;
    c.IDOFTARG = g.IDOFTARG;
    c.DEFTARG = g.DEFTARG;
    c.ESTTOL = g.ESTTOL;
    solves.push_back(c);
    if (spring > 0.0 && g.KESTMODE == 1) trial(job, v, static_cast<int>(solves.size()));

    const int n = static_cast<int>(solves.size());
    job.io.write(unit::STATFILE, R"((I6," ANALYSIS COMPLETED"))", {1});
    job.io.write(unit::RESFILE, R"((5X,"RESULTS OF ANALYSIS ",I2))", {n});
    if (c.eqstfOpen) job.io.write(unit::EQSTFFILE, R"((5X,"SPRINGS OF ANALYSIS ",I2))", {n});
    // The solver overwrites the load with the load it applied.
    for (int k = 1; k <= 6; ++k) v.PAPP(k) = -1.0e30;
    if (fold) job.loop.NENVC += 1;
    if (onSolve) onSolve(job, n, status);
  }

  // A trial of a stiffness estimation on a foundation whose displacement in
  // every component is the load over `spring` (plus `cubic` times its
  // cube), through the solver's own target test.
  void trial(model::Job& job, control::AnalysisVectors& v, int n) {
    auto& g = job.grp;
    for (int k = 1; k <= 6; ++k) {
      const double P = v.PAPP(k);
      v.PORIG(k) = P;
      v.UORIG(k) = P / spring + cubic * P * P * P;
    }
    if (failing.count(n) != 0) {
      g.KESTATE = model::Kestate::Failed;
      return;
    }
    const int d = g.IDOFTARG;
    if (g.KESTATE > model::Kestate::Finished) group::targetTest(group::Solution(job), d >= 1 && d <= 6 ? v.UORIG(d) : 0.0);
  }

  void envelope(const char* name, model::Job& job, std::int32_t kind, std::int32_t env) {
    events.push_back(std::string(name) + " " + std::to_string(kind) + " " + std::to_string(env));
    job.io.write(unit::STATFILE, R"((5X,"ENVELOPE ",I1,1X,I1))", {kind, env});
    if (onEnvelope) onEnvelope(job, kind, env);
  }

  void curve(const std::string& name, model::Job& job, std::int32_t& status) {
    events.push_back(name + " KPYPRINT=" + std::to_string(job.opt.KPYPRINT));
    if (const auto it = curveStatus.find(name); it != curveStatus.end()) status = it->second;
  }
};

inline std::string loopFixture(const std::string& name) {
  return readFile(std::filesystem::path(QUORL_TEST_DATA_DIR) / "inputs" / name);
}

// A text padded with blanks to n characters.
inline std::string padded(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

// A job folder in a temporary working directory: the job is read and echoed
// as the run driver does before the loop, with a clock whose readings at the
// end of the first three analyses are 1000.25, 1075.75 and 8459.875 s after
// a run start at 1000 s.
class LoopJob : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDir cwd{dir.path()};
  FakeClock clock{{1000.25, 1075.75, 8459.875}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job;
  std::int32_t status = 0;
  std::int32_t curveflag = 0;
  RecordingServices sv;

  void prepare(const std::string& input) {
    writeJob(dir.path(), "job", input);
    job = std::make_unique<model::Job>(clock);
    status = 0;
    control::OPENFILES(*job, status);
    ASSERT_EQ(status, 0);
    input::READINP(*job, status);
    ASSERT_EQ(status, 0) << (job->faultDetail.empty() ? std::string() : job->faultDetail.front());
    echo::ECHOINP(*job, status);
    ASSERT_EQ(status, 0) << (job->faultDetail.empty() ? std::string() : job->faultDetail.front());
    auto& t = job->timing;
    t.TRUN = 1000.0;
    t.TCASE = 1000.0;
    t.TPREV = 0.0;
    t.TPARAL = 0.0;
    t.TSERIAL = 0.0;
    t.TPRINT = 0.0;
    t.NPROCS = 4;
    t.NTHUSED = 1;
    t.NTHMAX = 1;
    curveflag = job->opt.KPYPRINT;
    job->opt.KPYPRINT = 0;
  }
  void runLoop(control::AnalysisServices& services) { control::CASELOOP(*job, curveflag, status, services); }
  void runLoop() { runLoop(sv); }
  // The end-of-run report; then every file can be read.
  void finish() {
    job->timing.TRUN = 0.5;
    std::int32_t s = status;
    control::ENDRUN(*job, s);
    job->io.closeAll();
  }
  std::string file(const std::string& ext) { return readFile(dir / ("job" + ext)); }
  void requestStop() { writeFile(dir / "job.stop", "1\n"); }
};

}  // namespace quorl::test
