/*
 * Builds the summary tables of all piles from the scratch file. PILESUM and PILESUM2D run
 * tableSet, which calls for one table after another, and each table opens the scratch file anew,
 * walks through the records of every pile, prints those it needs and keeps running extremes for
 * its closing rows. That makes seven passes in three dimensions and six in two. The scratch
 * records of piles 1 to npiles must be complete before this starts. The first failure sets the
 * shared status, which stops the remaining tables.
 */
#include "results/pile_summary.hpp"

#include <string>

#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"

namespace quorl::results {

using report::PRTBLANK;
using report::PRTEOL;
using report::PRTINT;
using report::PRTREAL;

// Call it with i running from 1 upwards, since i = 1 resets the extremes and later calls compare
// against them. For values 3, 7, 7 the maximum is 7 at pile 2 and the minimum 3 at pile 1, because
// a tie keeps the earlier pile. The recorded number is i, the place in the sequence, not the index
// read from the record.
void MINMAXP(int i, int n, RunningExtremes& e, const Table<double, model::kNodeCols>& values) {
  for (int k = 1; k <= n; ++k) {
    const double v = values(k);
    if (i == 1) {
      e.minima(k) = e.maxima(k) = v;
      e.minPile(k) = e.maxPile(k) = 1;
      continue;
    }
    if (v > e.maxima(k)) {
      e.maxima(k) = v;
      e.maxPile(k) = i;
    }
    if (v < e.minima(k)) {
      e.minima(k) = v;
      e.minPile(k) = i;
    }
  }
  // The count lets the closing rows tell a table without piles from one whose extremes happen to
  // be zero.
  e.piles = i;
}

namespace {

constexpr int S = unit::SUMFILE;

// The scratch file could not be read back as the writer left it.
void scratchFault(model::Job& job, std::int32_t& status, const char* what) {
  // The first fault is kept; a later one changes neither the status nor the detail text.
  if (status != 0) return;
  status = status::FILE_NOT_OPENED;
  job.faultDetail = {std::string("    PILE RESULT SCRATCH FILE: ") + what};
}

void title(platform::FileUnits& io, int kind, int sub) {
  if (kind == 3) {
    if (sub == 1) io.write(S, R"~((/,7X,"* MINIMUM VALUES AND LOCATIONS *"))~");
    else io.write(S, R"~((/,7X,"* MAXIMUM VALUES AND LOCATIONS *"))~");
    return;
  }
  // Kinds 1 and 2 share these titles, as the axes are named by the heading above. Sub 3, the
  // stress table, gets no title and follows the reactions directly.
  if (sub == 1) io.write(S, R"~((7X,"* PILE TOP DISPLACEMENTS *"))~");
  else if (sub == 2) io.write(S, R"~((/,7X,"* PILE TOP REACTIONS *"))~");
}

// Called for kinds 1 and 2, since kind 3 takes its heading from COLHEAD; the last branch is thus
// the forces in the pile's axes. The stress label belongs to the force headings because the stress
// is their fourth column.
void heading2D(const model::Job& job, platform::FileUnits& io, int kind, int sub) {
  const auto& L = job.lbl;
  const std::initializer_list<platform::FmtItem> disp = {L.ULEN2, L.ULEN2, L.URAD};
  const std::initializer_list<platform::FmtItem> force = {L.UFORCE3, L.UFORCE3, L.UFORCE3, L.UDASH, L.ULEN2,
                                                          L.UFORCE3, L.USLASH,  L.ULEN2,   L.UPOW,  L.UEXP2};
  if (kind == 1 && sub == 1)
    io.write(S,
             R"~((/,6X," PILE GROUP "," DISP. X,",A2,3X,"DISP. Y,",A2,3X,"ROT. Z,",A3,2X,/,7X,"**********",2X,"***********",2X,"***********",2X,"***********"))~",
             disp);
  else if (kind == 1)
    io.write(S,
             R"~((/,6X," PILE GROUP "," FOR. X,",A3,3X,"FOR. Y,",A3,3X,"MOM Z,",A3,A1,A2,2X,"STRESS,",A3,A1,A2,A2,A1,/,7X,"**********",2X,"***********",2X,"***********",2X,"************",2X,"****************"))~",
             force);
  else if (sub == 1)
    io.write(S,
             R"~((/,6X," PILE GROUP "," DISP. x,",A2,3X,"DISP. y,",A2,3X,"ROT. z,",A3,2X,/,7X,"**********",2X,"***********",2X,"***********",2X,"***********"))~",
             disp);
  else
    io.write(S,
             R"~((/,6X," PILE GROUP ","  AXIAL,",A3,3X,"LAT. y,",A3,3X,"MOM z,",A3,A1,A2,2X,"STRESS,",A3,A1,A2,A2,A1,/,7X,"**********",2X,"***********",2X,"***********",2X,"************",2X,"****************"))~",
             force);
}

// The last branch is the stress table, which exists for kind 2 alone. In kind 1 any sub but 1
// gives the force heading.
void heading3D(const model::Job& job, platform::FileUnits& io, int kind, int sub) {
  const auto& L = job.lbl;
  const std::initializer_list<platform::FmtItem> disp = {L.ULEN2, L.ULEN2, L.ULEN2, L.URAD, L.URAD, L.URAD};
  const std::initializer_list<platform::FmtItem> force = {L.UFORCE3, L.UFORCE3, L.UFORCE3, L.UFORCE3,
                                                          L.UDASH,   L.ULEN2,   L.UFORCE3, L.UDASH,
                                                          L.ULEN2,   L.UFORCE3, L.UDASH,   L.ULEN2};
  if (kind == 1 && sub == 1)
    io.write(S,
             R"~((/,5X," PILE GROUP  "," DISP. X,",A2,3X,"DISP. Y,",A2,3X,"DISP. Z,",A2,3X,"ROT. X,",A3,3X,"ROT. Y,",A3,3X,"ROT. Z,",A3,2X,/,6X,"**********",6(2X,"***********")))~",
             disp);
  else if (kind == 1)
    io.write(S,
             R"~((/,5X," PILE GROUP  "," FOR. X,",A3,3X,"FOR. Y,",A3,3X,"FOR. Z,",A3,1X,"MOM X,",A3,A1,A2,1X,"MOM Y,",A3,A1,A2,1X,"MOM Z,",A3,A1,A2,/,6X,"**********",6(2X,"***********")))~",
             force);
  else if (sub == 1)
    io.write(S,
             R"~((/,5X," PILE GROUP  "," DISP. x,",A2,3X,"DISP. y,",A2,3X,"DISP. z,",A2,3X,"ROT. x,",A3,3X,"ROT. y,",A3,3X,"ROT. z,",A3,2X,/,6X,"**********",6(2X,"***********")))~",
             disp);
  else if (sub == 2)
    io.write(S,
             R"~((/,5X," PILE GROUP ","  AXIAL,",A3,4X,"LAT. y,",A3,3X,"LAT. z,",A3,1X,"MOM x,",A3,A1,A2,1X,"MOM y,",A3,A1,A2,1X,"MOM z,",A3,A1,A2,/,6X,"**********",6(2X,"***********")))~",
             force);
  else
    io.write(S, R"~((/,5X," PILE GROUP ",2X,"STRESS,",A3,A1,A2,A2,A1,/,6X,"**********",2X,"****************"))~",
             {L.UFORCE3, L.USLASH, L.ULEN2, L.UPOW, L.UEXP2});
}

// The scratch record a table takes its values from, 1 to 8.
int valueRecord(int kind, int sub) {
  // The records with the depths are not returned here; pileTable finds them as the next record, 6
  // or 8.
  if (kind == 3) return sub == 1 ? 5 : 7;
  // Kind 2 with sub 1 gives (2 - 1) * 2 + 1 = 3. Sub 3 gives 4 just as sub 2 does, since the
  // stress is stored behind the forces.
  return (kind - 1) * 2 + (sub == 1 ? 1 : 2);
}

// Values a pile-top table takes from its record.
int valueCount(bool threeD, int kind, int sub) {
  if (!threeD) return sub == 1 ? 3 : 4;
  // The stress is the seventh value of its record, so all seven are read to reach it, while the
  // force table stops at six.
  return kind == 2 && sub == 3 ? 7 : 6;
}

// Reads the pile index and the first n values of a pile-top record.
bool readTop(std::string_view rec, bool threeD, int n, std::int32_t& p, Table<double, model::kNodeCols>& v) {
  // Eight targets hold the index and seven values, so n must not exceed 7.
  std::array<ReadTarget, 8> t;
  t[0] = &p;
  for (int k = 1; k <= n; ++k) t[static_cast<std::size_t>(k)] = &v(k);
  const std::span<const ReadTarget> targets(t.data(), static_cast<std::size_t>(n + 1));
  if (!threeD) {
    if (n == 3) return readFields(rec, "(5X,I6,6X,3(E11.4,2X))", targets);
    return readFields(rec, "(5X,I6,6X,4(E11.4,2X))", targets);
  }
  // The writer skips 6X and puts 12-character values two blanks apart. Skipping 4X here makes each
  // 14-character field end where a value ends: the first value stands in columns 18 to 29 and is
  // read from 16 to 29.
  return readFields(rec, "(5X,I6,4X,7E14.4)", targets);
}

bool readExtremes(std::string_view rec, std::int32_t& p, Table<double, model::kNodeCols>& v) {
  std::array<ReadTarget, model::kNodeCols + 1> t;
  t[0] = &p;
  for (int k = 1; k <= model::kNodeCols; ++k) t[static_cast<std::size_t>(k)] = &v(k);
  // I9 covers the blank and the I8 index of the writer, after which the value fields coincide.
  return readFields(rec, "(I9,2X,25(2X,G12.5))", t);
}

bool readDepths(std::string_view rec, std::string& label, Table<double, model::kNodeCols>& x) {
  std::array<ReadTarget, model::kNodeCols + 1> t;
  t[0] = &label;
  for (int k = 1; k <= model::kNodeCols; ++k) t[static_cast<std::size_t>(k)] = &x(k);
  return readFields(rec, "(1X,4X,A5,1X,25(3X,F11.4))", t);
}

// Pile row of a pile-top table: values first to last.
void topRow(platform::FileUnits& io, bool threeD, std::int32_t p, const Table<double, model::kNodeCols>& v,
            int first, int last) {
  // Each value takes 13 columns, either as one field of 13 or as 11 and two blanks. The pile
  // numbers under the extremes use the same step of I6,7X.
  PRTBLANK(io, S, threeD ? 5 : 7);
  PRTINT(io, S, 6, p);
  PRTBLANK(io, S, threeD ? 5 : 6);
  for (int k = first; k <= last; ++k) {
    if (threeD) PRTREAL(io, S, 13, 4, v(k));
    else {
      PRTREAL(io, S, 11, 4, v(k));
      PRTBLANK(io, S, 2);
    }
  }
  PRTEOL(io, S);
}

// The extreme rows of a pile-top table; with no piles their labels alone.
void topExtremes(platform::FileUnits& io, bool threeD, const RunningExtremes& e, int first, int last) {
  // This makes every column loop below empty: with first = 7, last becomes 6.
  if (e.piles == 0) last = first - 1;
  std::array<platform::FmtItem, model::kNodeCols> piles;
  for (int pass = 0; pass < 2; ++pass) {
    const auto& values = pass == 0 ? e.minima : e.maxima;
    const auto& at = pass == 0 ? e.minPile : e.maxPile;
    if (threeD) {
      // The closing backslash keeps the line open, so the values printed next follow the label
      // until PRTEOL ends the line.
      if (pass == 0) io.write(S, R"~((5X,"  MINIMUM  ",\))~");
      else io.write(S, R"~((5X,"  MAXIMUM  ",\))~");
    } else {
      if (pass == 0) io.write(S, R"~((7X,"  MINIMUM ",\))~");
      else io.write(S, R"~((7X,"  MAXIMUM ",\))~");
      PRTBLANK(io, S, 2);
    }
    std::size_t n = 0;
    for (int k = first; k <= last; ++k) {
      if (threeD) PRTREAL(io, S, 13, 4, values(k));
      else {
        PRTREAL(io, S, 11, 4, values(k));
        PRTBLANK(io, S, 2);
      }
      // The pile numbers are gathered while the values print, because they go on the line below.
      piles[n++] = at(k);
    }
    PRTEOL(io, S);
    const std::span<const platform::FmtItem> items(piles.data(), n);
    if (threeD) io.write(S, R"~((5X,"  Pile N. ",4X,6(I6,7X),I7))~", items);
    else io.write(S, R"~((7X,"  Pile G. ",2X,6(I6,7X),I8))~", items);
  }
}

// Value or depth row of a kind-3 table: the flagged columns.
void flaggedReals(platform::FileUnits& io, const ColumnFlags& flags, const Table<double, model::kNodeCols>& v) {
  // The caller has already begun the line with the pile index or the depth label; the row is ended
  // here.
  for (int j = 1; j <= model::kNodeCols; ++j)
    if (flags(j) > 0) PRTREAL(io, S, 12, 4, v(j));
  PRTEOL(io, S);
}

void pileTable(model::Job& job, platform::FileUnits& io, bool threeD, int kind, int sub, int npiles,
               const ColumnFlags& flags, std::int32_t& status) {
  // Title and heading are written before the scratch file is opened, so they appear in the summary
  // even when the opening fails.
  title(io, kind, sub);
  if (kind == 3) COLHEAD(job, io, 1, flags);
  else if (threeD) heading3D(job, io, kind, sub);
  else heading2D(job, io, kind, sub);

  if (!io.open(unit::PILESCR, job.names.file(rec::PILESCR))) {
    scratchFault(job, status, "CANNOT BE OPENED");
    return;
  }
  const int used = valueRecord(kind, sub);
  const int n = kind == 3 ? model::kNodeCols : valueCount(threeD, kind, sub);
  RunningExtremes e;
  Table<double, model::kNodeCols> v, x;
  v.fill(0.0);
  x.fill(0.0);
  std::string rec, label;
  bool ok = true;
  for (int i = 1; i <= npiles && ok; ++i) {
    // All eight records are read, including those this table does not use, so that the next pile
    // starts at its own first record.
    for (int r = 1; r <= kScratchRecordsPerPile && ok; ++r) {
      if (!io.readText(unit::PILESCR, 500, rec).ok()) {
        ok = false;
        break;
      }
      std::int32_t p = 0;
      if (r == used) {
        if (kind == 3) {
          ok = readExtremes(rec, p, v);
          if (!ok) break;
          PRTBLANK(io, S, 1);
          PRTINT(io, S, 8, p);
          PRTBLANK(io, S, 1);
          flaggedReals(io, flags, v);
          // The extremes cover all 25 columns, flagged or not; the flags matter again when the
          // closing rows print.
          MINMAXP(i, n, e, v);
        } else {
          ok = readTop(rec, threeD, n, p, v);
          if (!ok) break;
          // All seven values are read and tracked, but column 7 alone is printed.
          const bool stressOnly = threeD && kind == 2 && sub == 3;
          topRow(io, threeD, p, v, stressOnly ? 7 : 1, stressOnly ? 7 : n);
          MINMAXP(i, n, e, v);
        }
      } else if (kind == 3 && r == used + 1) {
        // The depths follow directly after the value record just printed, so they form the second
        // line of the same pile. They take no part in the running extremes.
        ok = readDepths(rec, label, x);
        if (!ok) break;
        io.write(S, R"~((5X,A5,\))~", {std::string_view(label)});
        flaggedReals(io, flags, x);
      }
    }
  }
  // Closing comes before the test of ok, so a failed read also releases the file.
  io.close(unit::PILESCR);
  if (!ok) {
    // A record that is missing and one that does not match its layout both end here.
    scratchFault(job, status, "HOLDS FEWER RECORDS THAN THE PILES");
    return;
  }
  io.write(S, "()");
  if (kind == 3) {
    if (sub == 1) io.write(S, R"~((6X,"Min.",\))~");
    else io.write(S, R"~((6X,"Max.",\))~");
    const auto& values = sub == 1 ? e.minima : e.maxima;
    const auto& at = sub == 1 ? e.minPile : e.maxPile;
    // With no piles the loop is skipped and the label stands alone on its line.
    for (int j = 1; j <= model::kNodeCols && e.piles > 0; ++j)
      if (flags(j) > 0) PRTREAL(io, S, 12, 4, values(j));
    PRTEOL(io, S);
    io.write(S, R"~((3X,"Pile N.  ",\))~");
    for (int j = 1; j <= model::kNodeCols && e.piles > 0; ++j) {
      if (flags(j) <= 0) continue;
      // Six digits and six blanks match the 12-character values above, so each pile number keeps
      // to its column.
      PRTINT(io, S, 6, at(j));
      PRTBLANK(io, S, 6);
    }
    PRTEOL(io, S);
    return;
  }
  const bool stressOnly = threeD && kind == 2 && sub == 3;
  topExtremes(io, threeD, e, stressOnly ? 7 : 1, stressOnly ? 7 : n);
}

}  // namespace

void PILETAB2D(model::Job& job, platform::FileUnits& io, int kind, int sub, int npiles,
               const ColumnFlags& flags, std::int32_t& status) {
  pileTable(job, io, false, kind, sub, npiles, flags, status);
}
void PILETAB(model::Job& job, platform::FileUnits& io, int kind, int sub, int npiles,
             const ColumnFlags& flags, std::int32_t& status) {
  pileTable(job, io, true, kind, sub, npiles, flags, status);
}

namespace {

// The tables of the summary, each by the table routine of its dimension.
void tableSet(model::Job& job, platform::FileUnits& io, bool threeD, int npiles, const ColumnFlags& flags,
              std::int32_t& status) {
  // The two table routines must keep the same parameter list, as one pointer stands for either of
  // them.
  const auto table = threeD ? PILETAB : PILETAB2D;
  io.write(S, R"~((/,/,7X,"THE GLOBAL STRUCTURAL COORDINATE SYSTEM",/,7X,"---------------------------------------",/))~");
  for (int sub = 1; sub <= 2 && status == 0; ++sub) table(job, io, 1, sub, npiles, flags, status);
  // Leaving here keeps the next coordinate-system heading from being printed without tables.
  if (status != 0) return;
  io.write(S, R"~((/,/,7X,"THE PILE COORDINATE SYSTEM (LOCAL AXES)",/,7X,"---------------------------------------",/))~");
  // The third table holds the stress; in two dimensions it is already a column of the force table.
  for (int sub = 1; sub <= (threeD ? 3 : 2) && status == 0; ++sub) table(job, io, 2, sub, npiles, flags, status);
  if (status != 0) return;
  io.write(S, R"~((/,7X,"* EFFECTS FOR LATERALLY LOADED PILE *   "))~");
  for (int sub = 1; sub <= 2 && status == 0; ++sub) table(job, io, 3, sub, npiles, flags, status);
}

}  // namespace

void PILESUM2D(model::Job& job, platform::FileUnits& io, int npiles, const ColumnFlags& flags,
               std::int32_t& status) {
  tableSet(job, io, false, npiles, flags, status);
}
void PILESUM(model::Job& job, platform::FileUnits& io, int npiles, const ColumnFlags& flags,
             std::int32_t& status) {
  tableSet(job, io, true, npiles, flags, status);
}

}  // namespace quorl::results
