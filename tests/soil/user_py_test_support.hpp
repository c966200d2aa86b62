// Helpers of the tests of user p-y curves: a job on the heap with the
// results file and the echo file open on temporary files, the node arrays
// of a p-y call, and the curves of a set written point by point.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "model/unit_table.hpp"
#include "model/job.hpp"
#include "soil/py_input.hpp"
#include "soil/pyframe.hpp"
#include "support/fake_clock.hpp"
#include "support/serial_calls.hpp"
#include "support/temp_dir.hpp"

namespace quorl::test {

class UserPyJob : public ::testing::Test {
 protected:
  // What the caller left in an output array before the call.
  static constexpr double kUntouched = 777.0;
  static constexpr double kTight = 1e-12;

  struct Point {
    double y, p;
  };

  TempDir dir;
  FakeClock clock{{0.0}, {2026, 3, 5, 9, 7, 45}};
  std::unique_ptr<model::Job> job = std::make_unique<model::Job>(clock);
  soil::NodeVec Y, ES, SMOVA, SMOVB, PMOVE, PSOIL;
  soil::PyArrays arr{Y, ES, SMOVA, SMOVB, PMOVE, PSOIL};
  soil::PyMode mode;          // analysis unless a test chooses another
  soil::PyPlotNode plotNode;  // what plot mode keeps of a node
  std::int32_t status = 0;

  model::Evaluation ev;       // the evaluation the curves are read in (its cap movement)

  // PYINPUT on the rows of pile IPILE, on the calling thread.
  void PYINPUT(model::Job& j, int IPILE, soil::PyArrays& a) {
    onPile(j, j.work.pile(IPILE), status, [&](model::PileState& s) { soil::PYINPUT({j, IPILE, s, ev}, mode, a); });
  }

  // The files open, user curves on, the outputs ES, PSOIL and PMOVE
  // untouched.
  void SetUp() override {
    ASSERT_TRUE(job->io.open(unit::RESFILE, (dir / "job.out").string()));
    ASSERT_TRUE(job->io.open(unit::ECHOFILE, (dir / "job.echo").string()));
    job->con.TOL14 = 1e-14;
    job->opt.IUSRPY = 1;
    ES.fill(kUntouched);
    PSOIL.fill(kUntouched);
    PMOVE.fill(kUntouched);
  }

  // Curve c of set s at the coordinate X with the points (y, p).
  static void curve(model::Job& job, int s, int c, double X, std::initializer_list<Point> pts) {
    auto& C = job.curves;
    C.PYCY(s, c, 0) = X;
    int q = 0;
    for (const Point& pt : pts) {
      ++q;
      C.PYCY(s, c, q) = pt.y;
      C.PYCP(s, c, q) = pt.p;
    }
    C.PYCN(s, c) = q;
    if (c > C.PYCN(s, model::cap::NPYCRV + 1)) C.PYCN(s, model::cap::NPYCRV + 1) = c;
  }

  // Set s, its resistances times f:
  //   curve 1 at X =  0: (0, 0) (1, 10) (3, 20)
  //   curve 2 at X =  5: (0, 0) (1, 30) (2, 40)
  //   curve 3 at X = 10: (0, 0) (0.5, 20) (2, 60)
  //   curve 4 at X = 20: (0, 0) (1, 50) (2, 50)
  static void standardSet(model::Job& job, int s, double f = 1.0) {
    curve(job, s, 1, 0.0, {{0.0, 0.0}, {1.0, 10.0 * f}, {3.0, 20.0 * f}});
    curve(job, s, 2, 5.0, {{0.0, 0.0}, {1.0, 30.0 * f}, {2.0, 40.0 * f}});
    curve(job, s, 3, 10.0, {{0.0, 0.0}, {0.5, 20.0 * f}, {2.0, 60.0 * f}});
    curve(job, s, 4, 20.0, {{0.0, 0.0}, {1.0, 50.0 * f}, {2.0, 50.0 * f}});
  }
};

}  // namespace quorl::test
