// What the analysis loop hands its work to: the group equilibrium solver,
// the envelope writers and the end-of-run curve output.  The loop sees them
// only through this interface, so the analyses can be exercised without the
// solvers and the solvers drop in without touching the loop.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::control {

// The point of definition of a load case and the vectors of one analysis,
// in the order the solver takes them (two dimensions: X, Y, rotation Z in
// positions 1 to 3).
struct AnalysisVectors {
  Vec6 PORIG;  // load at the origin returned by the solver
  Vec6 UORIG;  // cap displacement at the origin returned by the solver
  Vec6 PAPP;   // load at the origin; the solver overwrites it with the load applied
  Vec6 PPT;    // prescribed loads at the point of definition
  Vec6 UPT;    // prescribed displacements at the point of definition
  Table<double, 3> XPT;            // coordinates of the point of definition
  Table<std::int32_t, 6> KPTFLG;   // per DOF: 1 load, 0 displacement prescribed
};

class AnalysisServices {
 public:
  virtual ~AnalysisServices() = default;

  // One analysis of a load case (kind 0) or combination (kind 1); second is
  // the solver's second argument, which the loop never reads.
  virtual void SOLVE2D(model::Job& job, std::int32_t kind, std::int32_t& second, std::int32_t& status,
                       AnalysisVectors& v) = 0;
  virtual void SOLVE3D(model::Job& job, std::int32_t kind, std::int32_t& second, std::int32_t& status,
                       AnalysisVectors& v) = 0;

  // Envelopes: reset, and the tables of kind 1 load cases or 2 combinations,
  // env 1 minimum or 2 maximum; a file that cannot be written ends the run
  // through the status word.
  virtual void ENVCLR2D(model::Job& job) = 0;
  virtual void ENVCLR3D(model::Job& job) = 0;
  virtual void ENVEWR2D(model::Job& job, std::int32_t kind, std::int32_t env, std::int32_t& status) = 0;
  virtual void ENVEWR(model::Job& job, std::int32_t kind, std::int32_t env, std::int32_t& status) = 0;

  // End-of-run curve output: the listing of requested p-y curves and the
  // per-pile records of the graphics file.
  virtual void PYPRINT(model::Job& job, std::int32_t& status) = 0;
  virtual void PLTGEOM(model::Job& job, std::int32_t pile, std::int32_t& status) = 0;
  virtual void PYPLOT(model::Job& job, std::int32_t pile, std::int32_t& status) = 0;
  virtual void AXRESP(model::Job& job, std::int32_t pile, std::int32_t& status) = 0;
  virtual void TORRESP(model::Job& job, std::int32_t pile, std::int32_t& status) = 0;
};

// The services this build of the engine provides.
AnalysisServices& engineServices();

}  // namespace quorl::control
