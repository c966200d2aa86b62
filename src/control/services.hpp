// What the analysis loop hands its work to: the group equilibrium solvers
// of two and three dimensions (a flexible cap goes to the plate analysis),
// the envelope writers, the foundation stiffness estimation and the
// end-of-run curve output.  engineServices() gives the engine's own; the
// loop sees them only through this interface, so its tests can record the
// calls with services of their own instead of solving piles.
#pragma once

#include <cstdint>
#include <span>

#include "model/job.hpp"
#include "stiffness/estimation.hpp"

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

  // Foundation stiffness estimation, at the points of a load case in a
  // stiffness mode: the heading of an estimation by load levels, the
  // headings of a DOF point (skip 1 for a DOF without load), the tables of
  // a DOF point and the stiffness summary of a per-DOF case, the factor of
  // the next trial of a target search, the equivalent springs of a level
  // and the foundation matrix at the origin from them.  A scratch file that
  // cannot be read back ends the run through the status word.
  virtual void STFBANNER(model::Job& job, std::int32_t basis) = 0;
  virtual void DOFHEAD(model::Job& job, std::int32_t d, std::int32_t NLEV, const Vec6& P, std::int32_t& skip) = 0;
  virtual void FNDSTFTAB(model::Job& job, std::int32_t mode, std::int32_t d, std::int32_t NLEV, std::int32_t& flag,
                         std::int32_t& status) = 0;
  virtual void STFSUM(model::Job& job, std::int32_t KSTFSUM, std::int32_t KSTFDIAG, std::int32_t NLEV,
                      std::int32_t& status) = 0;
  virtual double TGTFACTOR(std::span<stiffness::EstimationPair> pairs, double DEFTARG) = 0;
  virtual void RDEQVSTF(model::Job& job, std::int32_t& status) = 0;
  virtual void CAPTSTF(model::Job& job, std::int32_t& status, std::int32_t KAXLOAD, std::int32_t NLEV,
                       std::int32_t point, double factor, const Vec6& load, const Vec6& displacement,
                       Table<double, 36>& matrix) = 0;

  // End-of-run curve output: the listing of requested p-y curves and the
  // per-pile records of the graphics file.  Each runs whatever the status
  // word holds and stores its own code there only when none is there yet.
  virtual void PYPRINT(model::Job& job, std::int32_t& status) = 0;
  virtual void PLTGEOM(model::Job& job, std::int32_t pile, std::int32_t& status) = 0;
  virtual void PYPLOT(model::Job& job, std::int32_t pile, std::int32_t& status) = 0;
  virtual void AXRESP(model::Job& job, std::int32_t pile, std::int32_t& status) = 0;
  virtual void TORRESP(model::Job& job, std::int32_t pile, std::int32_t& status) = 0;
};

// The services this build of the engine provides.
AnalysisServices& engineServices();

}  // namespace quorl::control
