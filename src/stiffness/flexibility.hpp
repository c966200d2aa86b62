// The flexibility of the cap one degree of freedom at a time (a load case
// in a per-DOF stiffness mode): the headings of each DOF point, the table of
// each point's levels, and the stiffness summary of the case.
//
// DOF numbering: three dimensions 1 force X, 2 force Y, 3 force Z, 4 moment
// X, 5 moment Y, 6 moment Z; two dimensions 1 force X, 2 force Y, 3 moment
// Z (X vertical).  NDOF is 3 in two dimensions and 6 in three.
//
// The group solver writes, for every level of a DOF point, one record to
// the flexibility scratch file FLEXSCR (unit 11: the level and the cap
// displacements at the origin per unit load of the DOF, a column of the
// flexibility matrix) and two to the step file DOFSCR (unit 12: the level,
// the load and the displacements; the level and the flexibility column); a
// level that did not converge has the unit vector of its DOF in FLEXSCR
// and the negated level number in DOFSCR.  A file that ends early or holds
// a value that cannot be read ends the run (stiffness/scratch.hpp).  On the
// calling thread.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::stiffness {

// DOFHEAD: the headings of DOF point d in the results, summary and results
// data files.  When the case applies no load in the DOF (|P(d)| below 1e-12
// in single precision) the DOF is skipped: its note, two status lines per
// level (status 5), and per level the unit vector of the DOF to FLEXSCR and
// a record of the negated level to the results data file; skip = 1.  P is
// the case's load at the origin in the solver's order.
void DOFHEAD(model::Job& job, int d, int NLEV, const Vec6& P, std::int32_t& skip);

// FNDSTFTAB: with mode 2 (a DOF point), the tables of DOF d from DOFSCR,
// read twice from its first record: the loads and displacements of every
// level (results file, one record per level to the results data file), then
// the flexibility coefficients S(j, d) with their units (results and
// summary files).  DOFSCR is closed at the end; flag is 1 while it is open,
// 0 afterwards.  Any other mode does nothing.
void FNDSTFTAB(model::Job& job, std::int32_t mode, int d, int NLEV, std::int32_t& flag, std::int32_t& status);

// STFSUM: with KSTFSUM 1, the stiffness matrix of every level from the
// flexibility columns of FLEXSCR (closed for writing first, then read once
// per level), printed to the results, summary and results data files
// (KSTFDIAG 1: the diagonal terms only, from the diagonal of the
// flexibility).  A DOF whose column is its unit vector (a skipped DOF or a
// level without convergence) is not estimated: it is named in a warning,
// and the matrix is still the inverse of the whole flexibility, that unit
// column included: the DOF's column of the stiffness is its unit vector
// (1.0 on the diagonal), its row carries the other columns' displacements
// in the DOF.  A level whose flexibility is singular prints the identity and
// names every DOF as not estimated.  Any other
// KSTFSUM does nothing and leaves FLEXSCR open.  STFSUM6 is the same for
// six degrees of freedom (the table layouts differ); STFSUM hands a
// three-dimensional job to it.
void STFSUM(model::Job& job, std::int32_t KSTFSUM, std::int32_t KSTFDIAG, int NLEV, std::int32_t& status);
void STFSUM6(model::Job& job, std::int32_t KSTFSUM, std::int32_t KSTFDIAG, int NLEV, std::int32_t& status);

}  // namespace quorl::stiffness
