/*
 * Turns the stored results of one pile into output: a block of the results data file, the report
 * tables and the scratch records. pileSet copies the head values into one layout for two and three
 * dimensions and points at the node values inside the job, so the job must outlive the set and
 * keep those results in place. resultsDataBlock and reportBlock then work from that set. The
 * column choice also reads the job's current case and combination, so ICASE and ICOMB must still
 * be those the set belongs to when a block or its node lines are formed.
 */
#include "results/pile_output.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "model/unit_table.hpp"
#include "platform/edit_format.hpp"
#include "report/print.hpp"
#include "report/units.hpp"

namespace quorl::results {

using report::PRTBLANK;
using report::PRTEOL;
using report::PRTINT;
using report::PRTREAL;

namespace {

// Columns a two-dimensional analysis does not fill.
constexpr int k2DUnused[] = {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23};
// Columns of the axial distribution along the pile.
constexpr int kAxial[] = {1, 5, 6, 7, 8, 18};
// Demand/capacity columns, which only combinations fill.
constexpr int kDemand[] = {24, 25};

// The lists hold column numbers counted from 1, as the flag tables do, so no offset is applied.
template <std::size_t N>
void clear(ColumnFlags& f, const int (&cols)[N]) {
  for (int j : cols) f(j) = 0;
}

// Position of node slot s below the head, input length units.
double position(const PileSet& s, int slot) { return (slot - 4) * s.h; }

}  // namespace

PileSet pileSet(const model::Job& job, int p, std::int32_t kind, std::int32_t env) {
  const model::PileResults& r = job.results.pile(p);
  // The row here and the node record below must follow the same env test, or the head values and
  // the node values of one set would come from different results.
  const model::PileTopRow& row = env == 0 ? r.PILRES : env == 1 ? r.PILMIN : r.PILMAX;
  PileSet s;
  s.p = p;
  s.kind = kind;
  s.env = env;
  s.nodes = env == 0 ? &r.NODRES : env == 1 ? &r.NODMIN : &r.NODMAX;
  const int prop = job.piles.PPROP(p);
  // Slot 4 is the head, so a pile of 20 segments ends in slot 24, and position gives (24 - 4) * h
  // = 20 h for its tip.
  s.lastSlot = job.props.PRINC(prop) + 4;
  s.h = job.nodes.HINC(prop);
  s.KAXCURV = job.piles.KAXCURV(p);
  PileTop& t = s.top;
  // The stored row is packed by dimension. With three freedoms the global displacements are
  // entries 1 to 3, the global forces 4 to 6 and the stress 7; with six they are 1 to 6, 7 to 12
  // and 13. The pile-axis displacements start at entry 14 in both cases, their forces at 17 or at
  // 20.
  if (job.opt.KANALYS == 2) {
    t.ndof = 3;
    for (int k = 1; k <= 3; ++k) {
      t.Ug(k) = row(k);
      t.Fg(k) = row(3 + k);
      t.Ul(k) = row(13 + k);
      t.Fl(k) = row(16 + k);
    }
    t.stress = row(7);
  } else {
    t.ndof = 6;
    for (int k = 1; k <= 6; ++k) {
      t.Ug(k) = row(k);
      t.Fg(k) = row(6 + k);
      t.Ul(k) = row(13 + k);
      t.Fl(k) = row(19 + k);
    }
    t.stress = row(13);
  }
  return s;
}

PrintChoice printChoice(const model::Job& job, std::int32_t kind) {
  std::int32_t option = 0, interval = 0;
  if (kind == 0) {
    option = job.ctl.KPRINT;
    interval = job.ctl.NPRNODE;
  } else {
    const int k = kind == 1 ? 1 : 2;
    option = job.loads.ENVOPT(k, 2);
    interval = job.loads.ENVOPT(k, 3);
  }
  // An analysis and the load-case envelopes print the node table with the
  // pile-top tables, the combination envelopes from option 2 on; the
  // table shows every interval-th node whatever the option.
  PrintChoice c;
  c.pileTop = option > 0;
  c.nodeTable = kind == 0 || kind == 1 ? option > 0 : option > 1;
  c.interval = interval;
  return c;
}

ColumnFlags COLSEL(const model::Job& job, std::int32_t envelopeFlag, std::int32_t axialSelector,
                   std::int32_t KAXDIST, std::int32_t KANALYS) {
  ColumnFlags f;
  f.fill(0);
  const auto& L = job.loads;
  const std::int32_t ICOMB = job.loop.ICOMB;
  const std::int32_t ICASE = job.loop.ICASE;
  for (int j = 1; j <= model::kNodeCols; ++j) {
    // The print flags of a load case start at entry 26 of its LCINT row, those of a combination at
    // entry 16 of its CMINT row; column 3 is thus entry 28 or 18.
    if (envelopeFlag == 0) f(j) = ICOMB == 0 ? L.LCINT(ICASE, 25 + j) : L.CMINT(ICASE, 15 + j);
    else f(j) = L.ENVCOL(j, ICOMB == 0 ? 1 : 2);
  }
  // Clearing comes after the flags are loaded, so a column the analysis does not fill stays out of
  // the table even when the input asks for it.
  if (KANALYS == 2) clear(f, k2DUnused);
  if (axialSelector > 0 || KAXDIST == 0) clear(f, kAxial);
  if (ICOMB == 0) clear(f, kDemand);
  return f;
}

// The first three rows take their cells from COLHDR and the fourth underlines each column with
// asterisks, while the left cell comes from the header tables in all four rows.
void COLHEAD(const model::Job& job, platform::FileUnits& io, std::int32_t selector, const ColumnFlags& flags) {
  const bool summary = selector == 1;
  const int u = summary ? unit::SUMFILE : unit::RESFILE;
  const auto& H = job.hdr;
  PRTEOL(io, u);
  for (int r = 1; r <= 4; ++r) {
    if (summary) {
      PRTBLANK(io, u, 3);
      report::PRTA6(io, u, H.HDRPILE(r));
    } else {
      PRTBLANK(io, u, 2);
      report::PRTA10(io, u, H.HDRDEP(r));
    }
    for (int j = 1; j <= model::kNodeCols; ++j) {
      // This test must match the one in NODEROWS and in the summary's value rows, or headings
      // would stand over the wrong columns.
      if (flags(j) <= 0) continue;
      report::PRTA10(io, u, r <= 3 ? std::string_view(H.COLHDR(j, r)) : std::string_view("**********"));
    }
    PRTEOL(io, u);
  }
}

void NODEROWS(const model::Job& job, platform::FileUnits& io, const ColumnFlags& flags, const PileSet& s,
              std::int32_t interval) {
  if (s.lastSlot < 4) return;
  // Capping the step at the number of segments makes a large interval print head and tip: with 12
  // segments an interval of 50 becomes 12 and slots 4 and 16 print. An interval of 5 prints slots
  // 4, 9 and 14, and the tip in slot 16 is passed over.
  const int k = std::min(interval, s.lastSlot - 4);
  int nextSlot = 4;
  std::string line;
  for (int slot = 4; slot <= s.lastSlot; ++slot) {
    if (slot != nextSlot) continue;
    // With k of 0 or less the next slot is not beyond the current one, so no later slot matches
    // and the head is the one row printed.
    nextSlot = slot + k;
    line.clear();
    int pos = 0;
    report::PUTBLANK(line, 1, pos);
    report::PUTREAL(line, 12, 4, report::UNLEN(job, position(s, slot)), pos);
    for (int j = 1; j <= model::kNodeCols; ++j)
      if (flags(j) > 0) report::PUTREAL(line, 12, 4, (*s.nodes)(slot, j), pos);
    io.write(unit::RESFILE, "(A)", {std::string_view(line.data(), static_cast<std::size_t>(pos))});
  }
}

NodeExtremes nodeExtremes(const model::Job& job, const PileSet& s) {
  NodeExtremes e;
  e.low.fill(0.0);
  e.high.fill(0.0);
  e.lowAt.fill(0.0);
  e.highAt.fill(0.0);
  if (s.lastSlot < 4) return e;
  const model::NodeRecord& v = *s.nodes;
  for (int j = 1; j <= model::kNodeCols; ++j) {
    // The search starts from the head's own values, not from zero, so a column that is negative
    // all along the pile still gets its true maximum. For 2, 5, 5, 1 at a spacing of 0.5 the
    // maximum is 5 at 0.5, since the tie at 1.0 does not replace it, and the minimum is 1 at 1.5.
    double lo = v(4, j), hi = v(4, j), xlo = 0.0, xhi = 0.0;
    for (int slot = 5; slot <= s.lastSlot; ++slot) {
      const double x = v(slot, j);
      if (x < lo) {
        lo = x;
        xlo = position(s, slot);
      }
      if (x > hi) {
        hi = x;
        xhi = position(s, slot);
      }
    }
    e.low(j) = lo;
    e.high(j) = hi;
    // Positions are compared and kept in input units and converted once here; the column values
    // themselves are stored as they are.
    e.lowAt(j) = report::UNLEN(job, xlo);
    e.highAt(j) = report::UNLEN(job, xhi);
  }
  return e;
}

void NODEMAX(const model::Job& job, platform::FileUnits& io, const PileSet& s) {
  // The label must name the output length unit, because nodeExtremes has already converted the
  // depths to it.
  writeExtremeRecords(io, s.p, nodeExtremes(job, s), job.lbl.UOLEN2);
}

namespace {

// A node line of the results data file: the line as formed.
constexpr platform::Layout kRowLayout("(A)");

// The columns of the results data file: every column the analysis fills.
ColumnFlags plotColumns(const model::Job& job, const PileSet& s) {
  // The clearing rules are those of COLSEL, but the flags start at 1 instead of at the input's
  // print flags. They end as 1 or 0, which is why plotRowLines may test for 1.
  ColumnFlags f;
  f.fill(1);
  if (job.opt.KANALYS == 2) clear(f, k2DUnused);
  if (s.KAXCURV > 0 || job.ctl.KAXDIST == 0) clear(f, kAxial);
  if (job.loop.ICOMB == 0) clear(f, kDemand);
  return f;
}

}  // namespace

void plotRowLines(const model::Job& job, const PileSet& s, std::string& text) {
  const ColumnFlags f = plotColumns(job, s);
  // A line is formed in a short text of its own, then appended as a record:
  // forming the fields in the long text itself, which grows by each field,
  // takes a third longer.
  std::string line;
  // A pile without nodes has lastSlot below 4, so the loop does not run and the text is left as it
  // came.
  for (int slot = 4; slot <= s.lastSlot; ++slot) {
    line.clear();
    int pos = 0;
    report::PUTBLANK(line, 6, pos);
    report::PUTREAL(line, 16, 8, position(s, slot), pos);
    for (int j = 1; j <= model::kNodeCols; ++j)
      if (f(j) == 1) report::PUTREAL(line, 16, 8, (*s.nodes)(slot, j), pos);
    const platform::FmtItem item = std::string_view(line.data(), static_cast<std::size_t>(pos));
    platform::appendRecords(text, kRowLayout, std::span<const platform::FmtItem>(&item, 1));
  }
}

std::size_t plotRowRoom(const PileSet& s) {
  // A line of 6 blanks, the position and at most every column, 16
  // characters each, ended.
  const std::size_t rows = s.lastSlot >= 4 ? static_cast<std::size_t>(s.lastSlot - 3) : 0;
  // With 25 columns a row needs at most 6 + 16 * 26 + 1 = 423 characters, so a pile of 20
  // segments, with 21 rows, asks for 8883.
  return rows * (6 + 16 * (model::kNodeCols + 1) + 1);
}

void PLOTROWS(const model::Job& job, platform::FileUnits& io, const PileSet& s, const std::string* lines) {
  const ColumnFlags f = plotColumns(job, s);
  std::array<platform::FmtItem, model::kNodeCols + 1> items;
  items[0] = std::int32_t{model::kNodeCols};
  for (int j = 1; j <= model::kNodeCols; ++j) items[static_cast<std::size_t>(j)] = f(j);
  // The record gives the column count and then one flag per column, which tells a reader what the
  // values in the node lines below belong to. Both come from plotColumns, so they agree as long as
  // the job has not changed between the two calls.
  io.write(unit::RESDATA, "(I10,30I5)", items);
  // Lines formed earlier are written as they are, with no check that they belong to this set.
  if (lines) {
    io.writeRaw(unit::RESDATA, *lines);
    return;
  }
  std::string text;
  plotRowLines(job, s, text);
  io.writeRaw(unit::RESDATA, text);
}

namespace {

// One line of pile-top values of the results data file: displacements,
// forces, stress.
void dataLine(platform::FileUnits& io, const PileTop& t, const Vec6& u, const Vec6& f) {
  // The caller picks the axes through u and f, while the number of freedoms and the stress come
  // from t. The stress is therefore repeated on the global and on the local line, giving 7 values
  // in two dimensions and 13 in three.
  constexpr int d = unit::RESDATA;
  PRTBLANK(io, d, 5);
  for (int k = 1; k <= t.ndof; ++k) {
    PRTREAL(io, d, 15, 8, u(k));
    PRTBLANK(io, d, 2);
  }
  PRTBLANK(io, d, 5);
  for (int k = 1; k <= t.ndof; ++k) {
    PRTREAL(io, d, 15, 8, f(k));
    PRTBLANK(io, d, 2);
  }
  PRTREAL(io, d, 15, 8, t.stress);
  PRTEOL(io, d);
}

// A value line of the three-dimensional pile-top tables.
void values3D(platform::FileUnits& io, const Vec6* v, double single) {
  constexpr int r = unit::RESFILE;
  PRTBLANK(io, r, 3);
  // A null v selects the single value, used for the stress line; otherwise single is ignored.
  if (v)
    for (int k = 1; k <= 6; ++k) PRTREAL(io, r, 13, 4, (*v)(k));
  else PRTREAL(io, r, 13, 4, single);
  PRTEOL(io, r);
}

// A value line of the two-dimensional pile-top tables.
void values2D(platform::FileUnits& io, const PileTop& t, const Vec6& u, const Vec6& f) {
  // The stress shares the row with displacements and forces, so two dimensions need no separate
  // stress table.
  constexpr int r = unit::RESFILE;
  PRTBLANK(io, r, 6);
  for (int k = 1; k <= 3; ++k) PRTREAL(io, r, 12, 4, u(k));
  for (int k = 1; k <= 3; ++k) PRTREAL(io, r, 12, 4, f(k));
  PRTBLANK(io, r, 4);
  PRTREAL(io, r, 12, 4, t.stress);
  PRTEOL(io, r);
}

void pileTopTables(const model::Job& job, platform::FileUnits& io, const PileSet& s) {
  constexpr int r = unit::RESFILE;
  const auto& L = job.lbl;
  const PileTop& t = s.top;
  io.write(r, R"~((/,/,7X,"* PILE GROUP *",I6))~", {s.p});
  io.write(r, R"~((/,/,8X,"* PILE TOP DISPLACEMENTS AND REACTIONS *",/))~");
  io.write(r, R"~((/,7X,"THE GLOBAL STRUCTURAL COORDINATE SYSTEM",/,7X,"---------------------------------------",/))~");
  if (t.ndof == 3) {
    // The labels are consumed in the order of the A fields in the format, 12 in all. SLOPE has no
    // unit and takes none, so a change to the heading must change this list with it.
    const std::initializer_list<platform::FmtItem> units = {L.ULEN2,   L.ULEN2, L.UFORCE3, L.UFORCE3, L.UFORCE3,
                                                            L.UDASH,   L.ULEN2, L.UFORCE3, L.USLASH,  L.ULEN2,
                                                            L.UPOW,    L.UEXP2};
    io.write(r,
             R"~((8X,"DISP.X,",A2,3X,"DISP.Y,",A2,5X,"SLOPE",5X,"FOR.X,",A3,3X,"FOR.Y,",A3,3X,"BM,",A3,A1,A2,3X,"STRESS,",A3,A1,A2,A2,A1,/))~",
             units);
    values2D(io, t, t.Ug, t.Fg);
    io.write(r, R"~((/,/,7X,"THE PILE COORDINATE SYSTEM (LOCAL AXES)",/,7X,"---------------------------------------",/))~");
    io.write(r,
             R"~((8X,"DISP.x,",A2,3X,"DISP.y,",A2,5X,"SLOPE",5X,"AXIAL,",A3,4X,"LAT,",A3,4X,"BM,",A3,A1,A2,3X,"STRESS,",A3,A1,A2,A2,A1,/))~",
             units);
    values2D(io, t, t.Ul, t.Fl);
    return;
  }
  // These lists serve the global and the local headings alike, whose A fields come in the same
  // order.
  const std::initializer_list<platform::FmtItem> disp = {L.ULEN2, L.ULEN2, L.ULEN2, L.URAD, L.URAD, L.URAD};
  const std::initializer_list<platform::FmtItem> force = {L.UFORCE3, L.UFORCE3, L.UFORCE3, L.UFORCE3,
                                                          L.UDASH,   L.ULEN2,   L.UFORCE3, L.UDASH,
                                                          L.ULEN2,   L.UFORCE3, L.UDASH,   L.ULEN2};
  const std::initializer_list<platform::FmtItem> stress = {L.UFORCE3, L.USLASH, L.ULEN2, L.UPOW, L.UEXP2};
  io.write(r,
           R"~((/,5X," DISP. X,",A2,3X,"DISP. Y,",A2,3X,"DISP. Z,",A2,3X,"ROT. X,",A3,3X,"ROT. Y,",A3,3X,"ROT. Z,",A3,2X))~",
           disp);
  values3D(io, &t.Ug, 0.0);
  io.write(r,
           R"~((/,5X," FOR. X,",A3,3X,"FOR. Y,",A3,3X,"FOR. Z,",A3,2X,"MOM X,",A3,A1,A2,1X,"MOM Y,",A3,A1,A2,1X,"MOM Z,",A3,A1,A2))~",
           force);
  values3D(io, &t.Fg, 0.0);
  io.write(r, R"~((/,5X,"STR,",A3,A1,A2,A2,A1))~", stress);
  values3D(io, nullptr, t.stress);
  io.write(r, R"~((/,/,7X,"THE PILE COORDINATE SYSTEM (LOCAL AXES)",/,7X,"---------------------------------------",/))~");
  io.write(r,
           R"~((/,5X," DISP. x,",A2,3X,"DISP. y,",A2,3X,"DISP. z,",A2,3X,"ROT. x,",A3,3X,"ROT. y,",A3,3X,"ROT. z,",A3,2X))~",
           disp);
  values3D(io, &t.Ul, 0.0);
  io.write(r,
           R"~((/,5X,"  AXIAL,",A3,3X,"LAT. y,",A3,3X,"LAT. z,",A3,2X,"MOM x,",A3,A1,A2,1X,"MOM y,",A3,A1,A2,1X,"MOM z,",A3,A1,A2))~",
           force);
  values3D(io, &t.Fl, 0.0);
  io.write(r, R"~((/,5X,"STR,",A3,A1,A2,A2,A1))~", stress);
  values3D(io, nullptr, t.stress);
}

}  // namespace

void resultsDataBlock(const model::Job& job, platform::FileUnits& io, const PileSet& s, const std::string* lines) {
  constexpr int d = unit::RESDATA;
  io.write(d, R"~(("* PILE GROUP *",I6))~", {s.p});
  io.write(d, R"~((7X,"* PILE TOP DISP. AND REACT. GLOBAL"))~");
  dataLine(io, s.top, s.top.Ug, s.top.Fg);
  io.write(d, R"~((7X,"* PILE TOP DISP. AND REACT. LOCAL"))~");
  dataLine(io, s.top, s.top.Ul, s.top.Fl);
  io.write(d, R"~((8X,"* EFFECTS FOR LATERALLY LOADED PILE *   "))~");
  PLOTROWS(job, io, s, lines);
}

void reportBlock(const model::Job& job, platform::FileUnits& io, const PileSet& s) {
  // The scratch records are written whatever the print options say, because the summary counts on
  // eight records for each pile. The tables between the two groups go to the report, so records 1
  // to 4 and 5 to 8 stay adjacent.
  writeTopRecords(io, s.p, s.top);
  const PrintChoice c = printChoice(job, s.kind);
  if (c.pileTop) pileTopTables(job, io, s);
  if (c.nodeTable) {
    io.write(unit::RESFILE, R"~((/,/,8X,"* EFFECTS FOR LATERALLY LOADED PILE *   ",/))~");
    const std::int32_t envelopeFlag = s.kind != 0 ? 1 : 0;
    // The pile's KAXCURV serves as the axial selector, so the columns shown can differ from pile
    // to pile.
    const ColumnFlags flags = COLSEL(job, envelopeFlag, s.KAXCURV, job.ctl.KAXDIST, job.opt.KANALYS);
    COLHEAD(job, io, 0, flags);
    NODEROWS(job, io, flags, s, c.interval);
  }
  NODEMAX(job, io, s);
}

}  // namespace quorl::results
