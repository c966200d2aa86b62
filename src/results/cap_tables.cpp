/*
 * Prints the results of a rigid cap as fixed-layout text on several output units. TABLEL drives
 * the main table: it picks the two- or three-dimensional blocks by ndof, sends them to the report
 * and the summary file, and ends with a plain block of loads and displacements for the results
 * data file. The block functions pair each title with a row of numbers, and nearly all rows end in
 * capRow. Nothing is computed here except the length scaling of the point coordinates, and the
 * order of the writes is the layout of each file.
 */
#include "results/cap_tables.hpp"

#include <string_view>

#include "model/unit_table.hpp"
#include "report/print.hpp"
#include "report/units.hpp"

namespace quorl::results {
namespace {

using report::PRTBLANK;
using report::PRTEOL;
using report::PRTREAL;

// Shared by the report and the summary file; the results data file and the cap summary file have
// headings of their own, with fewer line breaks before them.
constexpr const char* kTableL = R"((/,/,/,5X,"* TABLE L *   COMPUTATION ON PILE CAP"))";

// Mark k (1-based) of a string of marks, one character.
std::string_view mark(const std::string& s, int k) {
  // The result is a view into s, so s must outlive the write. Each string needs a character for
  // every component asked for: on an empty string k = 1 gives an empty view, but k = 2 makes
  // substr throw.
  return std::string_view(s).substr(static_cast<std::size_t>(k - 1), 1);
}

// Three values from position `first` of v after `lead` blanks, each in
// PRTREAL(w, 5).
void row3(platform::FileUnits& io, int u, int lead, int w, const Vec6& v, int first) {
  // Positions count from 1 while raw() counts from 0: first = 4 reads raw()[3] to raw()[5], the
  // moments or rotations of a three-dimensional vector. Only 1 to 4 stay inside the six values.
  capRow(io, u, lead, w, 5, std::span<const double>(v.raw() + (first - 1), 3));
}

// ---- Two dimensions: X, Y and the rotation about Z.

void origin2D(const model::Job& job, platform::FileUnits& io, int u, const CapTable& t) {
  const auto& L = job.lbl;
  io.write(u, R"((/,/,5X,"* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"))");
  // The arguments follow the A fields from left to right, and the moment takes length before
  // force, as in "IN-LBS".
  io.write(u, R"((/,13X,"VERT. LOAD,",A4,4X,"HORI. LOAD,",A4,4X,"MOMENT,",A2,"-",A3))",
           {std::string_view(L.UFORCE4), std::string_view(L.UFORCE4), std::string_view(L.ULEN2),
            std::string_view(L.UFORCE3)});
  row3(io, u, 5, 18, t.P, 1);
  io.write(u, R"((/,/,5X,"* DISPLACEMENT OF GROUPED PILE ","FOUNDATION AT ORIGIN *"))");
  io.write(u, R"((/,16X,"VERTICAL,",A2,6X,"HORIZONTAL,",A2,5X,"ROTATION,",A3))",
           {std::string_view(L.ULEN2), std::string_view(L.ULEN2), std::string_view(L.URAD)});
  row3(io, u, 5, 18, t.U, 1);
}

void point2D(const model::Job& job, platform::FileUnits& io, int u, const CapTable& t) {
  const auto& L = job.lbl;
  const std::string& mp = t.loadMarks;
  const std::string& mu = t.displacementMarks;
  io.write(u, R"((/,/,5X,"* POINT OF DEFINITION"," DISPLACEMENT/LOADS *"))");
  io.write(u, R"((/,/,10X,"  COORD. X ,",A2,6X,"   COORD. Y ,",A2))",
           {std::string_view(L.UOLEN2), std::string_view(L.UOLEN2)});
  // Only the coordinates are scaled, to match their UOLEN2 title: 120 inches print as 10 feet.
  // Loads and displacements go out as stored.
  const double x[2] = {report::UNLEN(job, t.Xpt(1)), report::UNLEN(job, t.Xpt(2))};
  capRow(io, u, 5, 19, 5, x);
  io.write(u, R"((/,/,5X,"* CONCENTRATED LOAD"," AT SPECIFIED POINT *"))");
  // Each mark takes one of the blanks that the origin title has after the unit (A1,3X for 4X), so
  // the columns do not shift.
  io.write(u, R"((/,13X,"VERT. LOAD,",A4,A1,3X,"HORI. LOAD,",A4,A1,3X,"MOMENT,",A2,"-",A3,A1))",
           {std::string_view(L.UFORCE4), mark(mp, 1), std::string_view(L.UFORCE4), mark(mp, 2),
            std::string_view(L.ULEN2), std::string_view(L.UFORCE3), mark(mp, 3)});
  row3(io, u, 5, 18, t.pp, 1);
  io.write(u, R"((/,/,5X,"* DISPLACEMENT OF GROUPED PILE ","FOUNDATION AT SPECIFIED POINT *"))");
  io.write(u, R"((/,16X,"VERTICAL,",A2,A1,5X,"HORIZONTAL,",A2,A1,4X,"ROTATION,",A3,A1))",
           {std::string_view(L.ULEN2), mark(mu, 1), std::string_view(L.ULEN2), mark(mu, 2),
            std::string_view(L.URAD), mark(mu, 3)});
  row3(io, u, 5, 18, t.up, 1);
}

// ---- Three dimensions: X, Y, Z and the rotations about them.

void forceTitle3D(const model::Job& job, platform::FileUnits& io, int u) {
  const std::string_view f4 = job.lbl.UFORCE4;
  io.write(u, R"((/,/,11X,"VERT. LOAD,",A4,4X,"HOR. LOAD Y,",A4,3X,"HOR. LOAD Z,",A4))", {f4, f4, f4});
}
void momentTitle3D(const model::Job& job, platform::FileUnits& io, int u) {
  const std::string_view s2 = job.lbl.ULEN2, f3 = job.lbl.UFORCE3;
  io.write(u, R"((/,10X,"MOMENT X ,",A2,"-",A3,4X,"MOMENT Y,",A2,"-",A3,4X,"MOMENT Z,",A2,"-",A3))",
           {s2, f3, s2, f3, s2, f3});
}
void displacementTitle3D(const model::Job& job, platform::FileUnits& io, int u) {
  const std::string_view s2 = job.lbl.ULEN2;
  io.write(u, R"((/,/,10X,"  VERTICAL ,",A2,6X,"HORIZONTAL Y,",A2,5X,"HORIZONTAL Z,",A2))", {s2, s2, s2});
}
void rotationTitle3D(platform::FileUnits& io, int u) {
  // RAD is fixed text here, whereas the two-dimensional titles take it from the URAD label.
  io.write(u, R"((/,10X,"ANGLE ROT. X,","RAD",4X,"ANGLE ROT. Y,","RAD",4X,"ANGLE ROT. Z,","RAD"))");
}

void origin3D(const model::Job& job, platform::FileUnits& io, int u, const CapTable& t) {
  io.write(u, R"((/,/,5X,"* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"))");
  forceTitle3D(job, io, u);
  row3(io, u, 5, 19, t.P, 1);
  momentTitle3D(job, io, u);
  row3(io, u, 5, 19, t.P, 4);
  io.write(u, R"((/,/,5X,"* DISPLACEMENT OF GROUPED PILE ","FOUNDATION AT ORIGIN *"))");
  displacementTitle3D(job, io, u);
  row3(io, u, 5, 19, t.U, 1);
  rotationTitle3D(io, u);
  row3(io, u, 5, 19, t.U, 4);
}

// The point block; with the marks of the prescribed values on the report,
// with the origin block's titles on the summary file.
void point3D(const model::Job& job, platform::FileUnits& io, int u, bool marks, const CapTable& t) {
  const auto& L = job.lbl;
  const std::string_view f4 = L.UFORCE4, f3 = L.UFORCE3, s2 = L.ULEN2, c2 = L.UOLEN2;
  const std::string& mp = t.loadMarks;
  const std::string& mu = t.displacementMarks;
  io.write(u, R"((/,/,5X,"* POINT OF DEFINITION"," DISPLACEMENT/LOADS *"))");
  io.write(u, R"((/,/,10X,"  COORD. X ,",A2,6X,"   COORD. Y ,",A2,5X,"   COORD. Z ,",A2))", {c2, c2, c2});
  // row3 wants a Vec6, so the three coordinates are put into one; positions 4 to 6 are zeroed and
  // not printed.
  Vec6 x;
  x.fill(0.0);
  for (int k = 1; k <= 3; ++k) x(k) = report::UNLEN(job, t.Xpt(k));
  row3(io, u, 5, 19, x, 1);
  io.write(u, R"((/,/,5X,"* CONCENTRATED LOAD"," AT SPECIFIED POINT *"))");
  // Both forms have the same width, as the mark replaces a blank. Without marks the mark strings
  // are not read at all.
  if (marks)
    io.write(u, R"((/,/,11X,"VERT. LOAD,",A4,A1,3X,"HOR. LOAD Y,",A4,A1,2X,"HOR. LOAD Z,",A4,A1))",
             {f4, mark(mp, 1), f4, mark(mp, 2), f4, mark(mp, 3)});
  else
    forceTitle3D(job, io, u);
  row3(io, u, 5, 19, t.pp, 1);
  if (marks)
    io.write(u, R"((/,10X,"MOMENT X ,",A2,"-",A3,A1,3X,"MOMENT Y,",A2,"-",A3,A1,3X,"MOMENT Z,",A2,"-",A3,A1))",
             {s2, f3, mark(mp, 4), s2, f3, mark(mp, 5), s2, f3, mark(mp, 6)});
  else
    momentTitle3D(job, io, u);
  row3(io, u, 5, 19, t.pp, 4);
  io.write(u, R"((/,/,5X,"* DISPLACEMENT OF GROUPED PILE ","FOUNDATION AT SPECIFIED POINT *"))");
  if (marks)
    io.write(u, R"((/,/,10X,"  VERTICAL ,",A2,A1,5X,"HORIZONTAL Y,",A2,A1,4X,"HORIZONTAL Z,",A2,A1))",
             {s2, mark(mu, 1), s2, mark(mu, 2), s2, mark(mu, 3)});
  else
    displacementTitle3D(job, io, u);
  row3(io, u, 5, 19, t.up, 1);
  if (marks)
    io.write(u, R"((/,10X,"ANGLE ROT. X,","RAD",A1,3X,"ANGLE ROT. Y,","RAD",A1,3X,"ANGLE ROT. Z,","RAD",A1))",
             {mark(mu, 4), mark(mu, 5), mark(mu, 6)});
  else
    rotationTitle3D(io, u);
  row3(io, u, 5, 19, t.up, 4);
}

std::span<const double> first(const Vec6& v, int n) { return std::span<const double>(v.raw(), static_cast<std::size_t>(n)); }

}  // namespace

void TABLEL(const model::Job& job, platform::FileUnits& io, const CapTable& t) {
  // Any ndof other than 3 gets the three-dimensional layout, which reads positions 4 to 6.
  const bool twoD = t.ndof == 3;
  io.write(unit::RESFILE, kTableL);
  if (t.point) {
    if (twoD) {
      // In two dimensions both files show the marks; in three only the report does.
      for (int u : {unit::RESFILE, unit::SUMFILE}) point2D(job, io, u, t);
    } else {
      point3D(job, io, unit::RESFILE, true, t);
      point3D(job, io, unit::SUMFILE, false, t);
    }
  }
  if (twoD) {
    origin2D(job, io, unit::RESFILE, t);
    io.write(unit::RESFILE, R"((/,/,10X,"NUMBER OF ITERATIONS = ",I3))", {t.iterations});
  } else {
    origin3D(job, io, unit::RESFILE, t);
    io.write(unit::RESFILE, R"((/,/,10X,"NUMBER OF GLOBAL ITERATIONS = ",I4))", {t.iterations});
  }
  // The report got this heading before its point block; here it follows the point block, so moving
  // it would change the summary file. The iteration count goes to the report alone.
  io.write(unit::SUMFILE, kTableL);
  if (twoD) origin2D(job, io, unit::SUMFILE, t);
  else origin3D(job, io, unit::SUMFILE, t);
  // Only the first ndof entries are passed, so the data file gets rows of 3 or 6 values, and
  // nothing of the point of definition.
  capData(io, first(t.P, t.ndof), first(t.U, t.ndof));
}

// The values are printed without scaling, so the position must arrive in the unit its title names.
// v needs at least 2 values for ndof 3 and 3 otherwise, since taking more than a span holds is
// undefined.
void passiveBlock(const model::Job& job, platform::FileUnits& io, int ndof, std::span<const double> v) {
  const auto& L = job.lbl;
  for (int u : {unit::RESFILE, unit::SUMFILE}) {
    io.write(u, R"((/,/,5X,"* PASIVE RESISTANCE IN PILE CAP *"))");
    if (ndof == 3) {
      io.write(u, R"((/,5X,9X,"HORI. LOAD,",A3,6X,"POSITION,",A3))",
               {std::string_view(L.UFORCE3), std::string_view(L.ULEN3)});
      capRow(io, u, 10, 18, 5, v.first(2));
    } else {
      const std::string_view f3 = L.UFORCE3, l3 = L.UOLEN3;
      io.write(u, R"((/,13X,"HOR. LOAD Y,",A3,4X,"HOR. LOAD Z,",A3,6X,"POSITION,",A3))", {f3, f3, l3});
      capRow(io, u, 5, 19, 5, v.first(3));
    }
  }
}

void tableMHeading(platform::FileUnits& io) {
  for (int u : {unit::RESFILE, unit::SUMFILE})
    io.write(u, R"((/,/,/,5X,"* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"))");
}

void capStiffness(platform::FileUnits& io, std::span<const double> K, int ndof) {
  constexpr int u = unit::EQSTFFILE;
  io.write(u, R"((5X,"* EQV. STIFFNESS MATRIX AT ORIGIN *"))");
  const auto n = static_cast<std::size_t>(ndof);
  for (std::size_t i = 0; i < n; ++i) {
    PRTBLANK(io, u, 5);
    // K is stored by columns, so a printed row steps through it by n: for n = 3 the first row is
    // K[0], K[3], K[6]. Those values are not adjacent, which is why capRow cannot take them as a
    // span.
    for (std::size_t j = 0; j < n; ++j) PRTREAL(io, u, 19, 5, K[j * n + i]);
    PRTEOL(io, u);
  }
}

// The blanks and values build up one line that PRTEOL ends, so nothing else should be written to u
// in between. An empty v still ends a line.
void capRow(platform::FileUnits& io, int u, int lead, int w, int d, std::span<const double> v) {
  PRTBLANK(io, u, lead);
  for (double x : v) PRTREAL(io, u, w, d, x);
  PRTEOL(io, u);
}

void capSummaryHeading(platform::FileUnits& io) {
  io.write(unit::CAPSUMF, R"((/,/,5X,"* TABLE L *   COMPUTATION ON PILE CAP"))");
}

void capData(platform::FileUnits& io, std::span<const double> P, std::span<const double> U) {
  constexpr int d = unit::RESDATA;
  // Values carry 8 decimals here against 5 in the printed tables, and five blanks follow each one,
  // the last included.
  auto line = [&](std::span<const double> v) {
    for (double x : v) {
      PRTREAL(io, d, 18, 8, x);
      PRTBLANK(io, d, 5);
    }
    PRTEOL(io, d);
  };
  io.write(d, R"((5X,"* TABLE L *   COMPUTATION ON PILE CAP"))");
  io.write(d, R"(("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"))");
  line(P);
  io.write(d, R"(("* DISPLACEMENT OF PILE CAP AT ORIGIN *"))");
  line(U);
}

}  // namespace quorl::results
