// The result writer of the pile group and the envelope reset.
//
// ENVEWR2D (two-dimensional analysis) and ENVEWR (three-dimensional) are
// called
//   - by the analysis loop's services after the recording pass of every
//     analysis whose piles stored their results, with kind 0 and env 0:
//     the pile tables of the analysis just recorded, from the result store
//     (PILRES, NODRES), under the print option and node interval of the
//     current load case or combination (KPRINT and NPRNODE of the control
//     block, which the analysis loop sets per case); the cap table of the
//     analysis is written before them (results/cap_tables.hpp);
//   - by the analysis loop after the last load case (kind 1) and after the
//     last combination (kind 2), env 1 for the minimum and 2 for the
//     maximum envelope: the envelope headings and status lines, TABLE L of
//     the cap envelope, then the piles as after an analysis, from the
//     envelopes (PILMIN, NODMIN or PILMAX, NODMAX) under the envelope print
//     options ENVOPT.
// Every call writes, for every pile in pile order, its block of the results
// data file (RESDATA), its report tables (RESFILE) and its eight records of
// the scratch file PILESCR, then the per-pile summary tables (SUMFILE)
// read back from that file.  The files receive the same bytes at any
// thread count.
//
// Arguments: the job (read; its timing and fault lines are written), the
// file units the tables go to (the job's own, job.io, in a run), kind and
// env as above, and the run status word.  Nothing is written when the
// status word is not 0 on entry.  A scratch file that cannot be opened or
// read back ends the run with status 43 (a file named in the run-control
// file cannot be opened).  A fault of the program in the output (a table
// index out of range) is thrown on the calling thread like any other.
//
// The two output passes run as two parallel sections (at most two threads,
// the count chosen by SETTHREADS and raised into NTHUSED and NTHMAX), one
// over the results data file, the other over the report and the scratch
// file; their wall time is added to TPRINT.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::results {

void ENVEWR2D(model::Job& job, platform::FileUnits& io, std::int32_t kind, std::int32_t env, std::int32_t& status);
void ENVEWR(model::Job& job, platform::FileUnits& io, std::int32_t kind, std::int32_t env, std::int32_t& status);

// The envelope reset before the first load case and before the first load
// combination: the cap envelopes and every column of the pile-top and node
// envelopes of piles 1 to NPILES to 0, none holding an analysis.
void ENVCLR2D(model::Job& job);
void ENVCLR3D(model::Job& job);

}  // namespace quorl::results
