// The cap tables of an analysis of a rigid cap, from the plain result the
// group solver hands over: TABLE L (the equivalent load and the cap
// displacement at the origin, and at the point of definition where the
// analysis has one) on the report, the summary file and the results data
// file; the passive resistance of an embedded cap and the heading of the
// pile tables (TABLE M); the cap stiffness matrix of a stiffness estimation;
// and the heading of the cap summary file.  The envelope's TABLE L is
// written with the envelope tables (results/result_writer.hpp).
//
// NDOF is 3 in two dimensions (X, Y, rotation Z) and 6 in three (X, Y, Z,
// rotations X, Y, Z); the vectors hold their components in positions 1 to
// NDOF.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/job.hpp"

namespace quorl::results {

// What TABLE L shows of an analysis.
struct CapTable {
  int ndof = 3;
  Vec6 P;  // the equivalent load at the origin
  Vec6 U;  // the cap displacement at the origin
  int iterations = 0;
  // The point of definition, when the table shows it: its coordinates
  // (as given, converted by the length unit of the report), the cap
  // displacement and the load there, and per component the mark of a
  // prescribed value (one character each; blank where it is computed).
  bool point = false;
  Table<double, 3> Xpt;
  Vec6 up, pp;
  std::string loadMarks, displacementMarks;
};

// TABLE L of an analysis: on the report (with the number of iterations),
// on the summary file (its point block first, as the report's, then the
// table) and its block of the results data file.
void TABLEL(const model::Job& job, platform::FileUnits& io, const CapTable& t);

// The passive resistance of an embedded cap on the report and the summary
// file: in two dimensions the horizontal load and the position of its
// resultant (values 1 and 2), in three the loads along Y and Z and the
// position (values 1 to 3).
void passiveBlock(const model::Job& job, platform::FileUnits& io, int ndof, std::span<const double> values);

// The heading of the pile tables of an analysis on the report and the
// summary file.
void tableMHeading(platform::FileUnits& io);

// The cap stiffness matrix at the origin of a stiffness-estimation trial
// (NDOF x NDOF, by columns) on the equivalent-stiffness file.
void capStiffness(platform::FileUnits& io, std::span<const double> K, int ndof);

// The heading of the cap summary file, before the first load case.
void capSummaryHeading(platform::FileUnits& io);

// One row of a cap table: `lead` blanks, then the values, each in
// PRTREAL(w, d).
void capRow(platform::FileUnits& io, int u, int lead, int w, int d, std::span<const double> v);

// The cap block of the results data file: the load entries P, then the
// displacement entries U.
void capData(platform::FileUnits& io, std::span<const double> P, std::span<const double> U);

}  // namespace quorl::results
