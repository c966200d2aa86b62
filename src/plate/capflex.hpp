// The flexible cap of a three-dimensional job: every analysis (load case
// or combination) is handed to CAPFLEX instead of the rigid-cap solution.
//
// CAPFLEX generates the cap's plate model for the loads of the analysis
// (CAPMESH) and writes its two decks.  With IFLEXCAP 2 that is all.  With
// any other positive value it writes the flexible-cap headings (two
// list-directed records on the plot output file: KSTFMODE; NPILES, 1,
// IUNITS; and on the results and summary files the computation-results
// heading and "* TABLE I *   COMPUTATION ON INDIVIDUAL PILE") and runs
// the plate analysis on the generated deck, from memory, with the piles of
// the job as pile-head springs.  So every analysis runs on its own loads;
// a deck edited by hand is not read back.
//
// FENAMES names the plate files of the analysis after the input file, in
// the input file's folder (model/plate_files.hpp): for load case 3 of
// "DIR/JOB.inp" DIR/JOB.LC003.plate.dat, .key, .lst, .stp and .log, and
// one trace for the whole job, DIR/JOB.plate.trc, which later analyses
// append to.  A plate file that is a file of the run-control file would
// destroy it: the run ends with FILE_NOT_OPENED, the file named in the
// message.
#pragma once

#include <cstdint>

#include "model/job.hpp"
#include "plate/platefe.hpp"

namespace quorl::plate {

// 0, or FILE_NOT_OPENED with the file in the job's fault detail.
std::int32_t FENAMES(model::Job& job, PlateFiles& files);

// loads: the six loads at the origin (forces X, Y, Z, moments about X, Y,
// Z).  status: the run status word; a fault of the plate run (51 to 54, a
// pile's status, FILE_NOT_OPENED) ends the run through it.
void CAPFLEX(model::Job& job, const Vec6& loads, std::int32_t& status);

}  // namespace quorl::plate
