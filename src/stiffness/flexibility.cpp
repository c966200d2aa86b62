/*
 * Prints the tables of cap displacements and flexibility coefficients one degree of freedom at a
 * time, then inverts the collected flexibility columns into one stiffness matrix per load level.
 * The heading of a DOF comes first: it either lets the point go on to be tabulated from DOFSCR, or
 * reports it as skipped and writes its unit columns to FLEXSCR itself. The summary finds a column
 * purely by its position in FLEXSCR, so it must run after all the DOFs have left their NLEV
 * records there, in ascending DOF order. The routines keep no state between calls: data passes
 * through the job, its files and the arguments.
 */
#include "stiffness/flexibility.hpp"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "group/matrix.hpp"
#include "report/report_texts.hpp"
#include "model/unit_table.hpp"
#include "report/print.hpp"
#include "report/status_file.hpp"
#include "stiffness/captstf.hpp"
#include "stiffness/scratch.hpp"

namespace quorl::stiffness {

namespace sta = report::statusfile;

namespace {

using group::colMajor;
using platform::FmtItem;
using platform::freeRef;
using platform::FreeTarget;
using report::PRTBLANK;
using report::PRTEOL;
using report::PRTINT;
using report::PRTREAL;

// 1.0e-12 in single precision.
constexpr double kNoLoad = 9.999999960041972e-13;

// Only code 2 selects three degrees of freedom; any other value of KANALYS is treated as
// three-dimensional. Loop bounds, record lengths and table layouts below follow from this count,
// so it must agree with what was written to the scratch files.
int dofCount(const model::Job& job) { return job.opt.KANALYS == 2 ? 3 : 6; }

// A force degree of freedom (not a moment).
bool forceDof(const model::Job& job, int d) { return job.opt.KANALYS == 2 ? d <= 2 : d <= 3; }

// The headings of DOF d: the report's and the results data file's.
struct DofTitle {
  // Both views point at string literals, so a title stays valid after dofTitle returns.
  std::string_view report, data;
};
DofTitle dofTitle(const model::Job& job, int d) {
  switch (d) {
    case 1:
      return {"DOF   : 1 (FORCE X)", "CAP FLEX., 1, FORCE X"};
    case 2:
      return {"DOF   : 2 (FORCE Y)", "CAP FLEX., 2, FORCE Y"};
    case 3:
      // DOF 3 is the only number whose meaning depends on the analysis: a moment in two
      // dimensions, a force in three.
      if (job.opt.KANALYS == 2) return {"DOF   : 3 (MOMENT Z)", "CAP FLEX., 3, MOMENT Z"};
      return {"DOF   : 3 (FORCE Z)", "CAP FLEX., 3, FORCE Z"};
    case 4:
      return {"DOF   : 4 (MOMENT X)", "CAP FLEX., 4, MOMENT X"};
    case 5:
      return {"DOF   : 5 (MOMENT Y)", "CAP FLEX., 5, MOMENT Y"};
    case 6:
      return {"DOF   : 6 (MOMENT Z)", "CAP FLEX., 6, MOMENT Z"};
    default:
      return {"", ""};
  }
}

// The NDOF values of a row of the tables of a point: two dimensions in 14
// columns each with 4 blanks after it, three dimensions in 15 columns.
void tableValues(model::Job& job, int u, const Vec6& v) {
  auto& io = job.io;
  const int NDOF = dofCount(job);
  for (int j = 1; j <= NDOF; ++j) {
    if (job.opt.KANALYS == 2) {
      PRTREAL(io, u, 14, 5, v(j));
      PRTBLANK(io, u, 4);
    } else {
      PRTREAL(io, u, 15, 5, v(j));
    }
  }
  PRTEOL(io, u);
}

// The first pass of FNDSTFTAB: the load and the displacements of a level.
void levelRow(model::Job& job, int d, std::int32_t N, double P, const Vec6& U) {
  auto& io = job.io;
  const int NDOF = dofCount(job);
  constexpr int R = unit::RESFILE;
  // The sign of N carries the convergence state: a level stored as -3 prints as level 3 with the
  // note, and its load and displacements are left out of the results file.
  if (N <= 0) {
    io.write(R, R"((5X,I5,5X,"NO CONVERGENCE ON PILE CAP"))", {-N});
  } else {
    if (job.opt.KANALYS == 2) {
      // The backslash that ends the format holds the record open, so the values that follow land
      // on the same line until PRTEOL ends it.
      io.write(R, R"((5X,I5,2X,\))", {N});
      PRTBLANK(io, R, 5);
      PRTREAL(io, R, 14, 5, P);
    } else {
      PRTBLANK(io, R, 5);
      PRTINT(io, R, 5, N);
      PRTREAL(io, R, 15, 5, P);
    }
    PRTEOL(io, R);
    PRTBLANK(io, R, 10);
    tableValues(job, R, U);
  }
  // The results data file gets a full record even for a level without convergence. N keeps its
  // minus sign there, which is what tells such a record from a converged one.
  constexpr int D = unit::RESDATA;
  io.write(D, R"((5X,I5,2X,\))", {N});
  PRTBLANK(io, D, 2);
  // The load and the displacement of the loaded DOF come first as a pair, so U(d) appears again
  // among the NDOF displacements that follow.
  for (double x : {P, U(d)}) {
    PRTREAL(io, D, 18, 8, x);
    PRTBLANK(io, D, 4);
  }
  for (int j = 1; j <= NDOF; ++j) {
    PRTREAL(io, D, 18, 8, U(j));
    PRTBLANK(io, D, 4);
  }
  PRTEOL(io, D);
}

// The second pass: the flexibility coefficients of a level on unit u.
void coefficientRow(model::Job& job, int u, std::int32_t N, const Vec6& S) {
  auto& io = job.io;
  if (N <= 0) {
    io.write(u, R"((5X,I5,5X,"NO CONVERGENCE ON PILE CAP"))", {-N});
    return;
  }
  if (job.opt.KANALYS == 2) {
    io.write(u, R"((5X,I5,2X,\))", {N});
    PRTBLANK(io, u, 5);
  } else {
    PRTBLANK(io, u, 5);
    PRTINT(io, u, 5, N);
  }
  tableValues(job, u, S);
}

// The load heading of the first table.
void loadHeading(model::Job& job, int d) {
  const auto& L = job.lbl;
  // A moment unit is put together from three labels, length, dash and force, which is why the
  // moment headings take two more items than the force headings.
  const std::string_view f = L.UFORCE3, l = L.ULEN2, rad = L.URAD, dash = L.UDASH;
  auto& io = job.io;
  constexpr int R = unit::RESFILE;
  const bool force = forceDof(job, d);
  if (job.opt.KANALYS == 2) {
    if (force)
      io.write(R, R"((/,5X,"    N",7X,"FORCE,",A3,5X,"VERT. DISP,",A2,4X,"HOR. DISP Y,",A2,4X,"ROTATION Z,",A3))",
               {f, l, l, rad});
    else
      io.write(R,
               R"((/,5X,"    N",5X,"MOMENT,",A2,A1,A3,3X,"VERT. DISP,",A2,4X,"HOR. DISP Y,",A2,4X,"ROTATION Z,",A3))",
               {l, dash, f, l, l, rad});
    return;
  }
  if (force)
    io.write(R,
             R"((/,5X,"    N",5X,"FORCE,",A3,1X,/,5X,"     ",5X,"DISP X,",A2,1X,5X,"DISP Y,",A2,1X,5X,)"
             R"("DISP Z,",A2,1X,5X,"ROT X,",A3,1X,5X,"ROT Y,",A3,1X,5X,"ROT Z,",A3))",
             {f, l, l, l, rad, rad, rad});
  else
    io.write(R,
             R"((/,5X,"    N",2X,"MOMENT,",A2,A1,A3,/,5X,"     ",5X,"DISP X,",A2,1X,5X,"DISP Y,",A2,1X,5X,)"
             R"("DISP Z,",A2,1X,5X,"ROT X,",A3,1X,5X,"ROT Y,",A3,1X,5X,"ROT Z,",A3))",
             {l, dash, f, l, l, l, rad, rad, rad});
}

// The header row of the coefficients S(j, d) and their units on unit u.
void coefficientHeading(model::Job& job, int u, int d) {
  auto& io = job.io;
  const int NDOF = dofCount(job);
  std::array<FmtItem, 18> items;
  // Each column title is three items, the letter, the row j and the column d. For d = 2 in two
  // dimensions the nine items print as S12, S22 and S32; the format has room for six groups and
  // stops when the items run out.
  for (int j = 1; j <= NDOF; ++j) {
    const auto k = static_cast<std::size_t>(3 * (j - 1));
    items[k] = std::string_view("S");
    items[k + 1] = j;
    items[k + 2] = d;
  }
  const std::span<const FmtItem> header(items.data(), static_cast<std::size_t>(3 * NDOF));
  const bool threeD = job.opt.KANALYS != 2;
  if (threeD && u == unit::RESFILE)
    io.write(u, R"((/,5X,"    N",6(9X,A1,I1,I1,3X)))", header);
  else
    io.write(u, R"((/,5X,"    N",2X,6(7X,A1,I1,I1,5X)))", header);

  const auto& L = job.lbl;
  const std::string_view f = L.UFORCE3, l = L.ULEN2, rad = L.URAD, dash = L.UDASH, sl = L.USLASH;
  const bool force = forceDof(job, d);
  // A coefficient is a displacement per unit load, so its unit is length or angle over force, or
  // over length-force when d is a moment. The first three columns in three dimensions, and the
  // first two in two, are translations; the rest are rotations.
  if (threeD && force)
    io.write(u,
             R"((1X,"       ",1X,7X,A2,A1,A3,2X,7X,A2,A1,A3,2X,7X,A2,A1,A3,2X,6X,A3,A1,A3,2X,6X,A3,A1,A3,2X,)"
             R"(6X,A3,A1,A3))",
             {l, sl, f, l, sl, f, l, sl, f, rad, sl, f, rad, sl, f, rad, sl, f});
  else if (threeD)
    io.write(u,
             R"((1X,"       ",1X,5X,A2,A1,A2,A1,A3,1X,5X,A2,A1,A2,A1,A3,1X,5X,A2,A1,A2,A1,A3,1X,)"
             R"(5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3))",
             {l,   sl, l, dash, f, l,   sl, l, dash, f, l,   sl, l, dash, f,
              rad, sl, l, dash, f, rad, sl, l, dash, f, rad, sl, l, dash, f});
  else if (force)
    io.write(u, R"((5X,"     ",3X,5X,A2,A1,A3,7X,5X,A2,A1,A3,7X,4X,A3,A1,A3,7X))", {l, sl, f, l, sl, f, rad, sl, f});
  else
    io.write(u, R"((5X,"       ",3X,2X,A2,A1,A2,A1,A3,9X,A2,A1,A2,A1,A3,9X,A3,A1,A2,A1,A3,8X))",
             {l, sl, l, dash, f, l, sl, l, dash, f, rad, sl, l, dash, f});
}

// A record of the step file: the level and 1 + NDOF (record A) or NDOF
// (record B) values.
bool readStep(ScratchReader& in, int NDOF, bool withLoad, std::int32_t& N, double& P, Vec6& U) {
  // Eight targets are the longest record: the level, the load and six displacements. The targets
  // refer to the caller's variables, so without a load P keeps the value it had before the call.
  std::array<FreeTarget, 8> t;
  std::size_t k = 0;
  t[k++] = freeRef(N);
  if (withLoad) t[k++] = freeRef(P);
  for (int j = 1; j <= NDOF; ++j) t[k++] = freeRef(U(j));
  return in.list(std::span<const FreeTarget>(t.data(), k));
}

// ---- The stiffness summary

// The table layouts of the three- and the six-DOF procedure.
struct SummaryTables {
  // NDOF bounds the loops and six picks the formats; the two must be set together, as {3, false}
  // or {6, true}, since the formats are cut to those column counts.
  int NDOF;
  bool six;
};

void fullHeader(model::Job& job, int u, const SummaryTables& t) {
  const std::array<FmtItem, 6> dofs{1, 2, 3, 4, 5, 6};
  const std::span<const FmtItem> n(dofs.data(), static_cast<std::size_t>(t.NDOF));
  if (t.six)
    job.io.write(u, R"((2X,"  DOF",6(I11,4X)))", n);
  else
    job.io.write(u, R"((5X," DOF ",4X,7(I9,9X)))", n);
}

// The stride of K is 6 even when NDOF is 3, because the smaller matrix sits in the leading block
// of a 6 x 6 table. Using NDOF as the stride would pick the wrong elements.
void fullRow(model::Job& job, int u, const SummaryTables& t, const pile::Mat6& K, int i) {
  auto& io = job.io;
  if (t.six) {
    PRTBLANK(io, u, 2);
    PRTINT(io, u, 5, i);
    for (int j = 1; j <= t.NDOF; ++j) PRTREAL(io, u, 15, 5, K.raw()[colMajor(i, j, 6)]);
  } else {
    io.write(u, R"((5X,I5,2X,\))", {i});
    PRTBLANK(io, u, 2);
    for (int j = 1; j <= t.NDOF; ++j) {
      PRTREAL(io, u, 14, 5, K.raw()[colMajor(i, j, 6)]);
      PRTBLANK(io, u, 4);
    }
  }
  PRTEOL(io, u);
}

// Each DOF number is stored twice in a row, giving the two indices of a diagonal term: 1, 1, 2, 2,
// 3, 3 prints as K11, K22, K33.
void diagonalHeader(model::Job& job, int u, const SummaryTables& t) {
  std::array<FmtItem, 12> items;
  for (int d = 1; d <= t.NDOF; ++d)
    items[static_cast<std::size_t>(2 * (d - 1))] = items[static_cast<std::size_t>(2 * d - 1)] = d;
  const std::span<const FmtItem> pairs(items.data(), static_cast<std::size_t>(2 * t.NDOF));
  if (t.six)
    job.io.write(u, R"((2X,5X,6(9X,"K",I1,I1,3X)))", pairs);
  else
    job.io.write(u, R"((5X,"     ",3X,3(7X,"K",I1,I1,8X)))", pairs);
}

void diagonalRow(model::Job& job, int u, const SummaryTables& t, const pile::Mat6& K) {
  auto& io = job.io;
  if (t.six) {
    PRTBLANK(io, u, 7);
    for (int d = 1; d <= t.NDOF; ++d) PRTREAL(io, u, 15, 5, K.raw()[colMajor(d, d, 6)]);
  } else {
    io.write(u, R"((5X,5X,2X,\))");
    PRTBLANK(io, u, 12);
    for (int d = 1; d <= t.NDOF; ++d) {
      PRTREAL(io, u, 14, 5, K.raw()[colMajor(d, d, 6)]);
      PRTBLANK(io, u, 4);
    }
  }
  PRTEOL(io, u);
}

// The stiffness of a level: the inverse of its flexibility F (6 x 6 by
// columns, its leading NDOF x NDOF block), the unit columns of the DOFs
// without an estimate included: such a DOF's column of the stiffness is its
// unit vector, its row carries the other columns' displacements in it.  A singular flexibility has no inverse: false, and K the
// identity.
bool levelStiffness(const pile::Mat6& F, int NDOF, pile::Mat6& K) {
  // The inversion overwrites its argument, so it works on a copy and F is kept. On failure K is
  // refilled in full, since what the inversion left in it is no result.
  K = F;
  std::int32_t ierr = 0;
  group::MATINV(std::span<double>(K.raw(), 36), NDOF, 6, ierr);
  if (ierr == 0) return true;
  K.fill(0.0);
  for (int d = 1; d <= NDOF; ++d) K.raw()[colMajor(d, d, 6)] = 1.0;
  return false;
}

// FLEXSCR is ordered by DOF and then by level, so column d of level N is record (d - 1) * NLEV +
// N: with NLEV = 3, level 2 of DOF 2 is record 5. The file is reread from its first record for
// each level, which avoids holding all columns in memory. A failed read returns at once, leaving
// the levels already printed.
void summary(model::Job& job, std::int32_t KSTFDIAG, int NLEV, const SummaryTables& t, std::int32_t& status) {
  auto& io = job.io;
  const int NDOF = t.NDOF;
  const bool diagonal = KSTFDIAG == 1;
  for (int u : {unit::RESFILE, unit::SUMFILE}) io.write(u, R"((/,/,5X,"* PILE CAP STIFFNESS ESTIMATION *"))");
  for (int u : {unit::RESDATA, unit::RUNFILE}) io.write(u, R"((5X,"* PILE CAP STIFFNESS ESTIMATION *"))");
  io.flush(unit::RUNFILE);
  io.close(unit::FLEXSCR);
  for (int N = 1; N <= NLEV; ++N) {
    ScratchReader in(job, rec::FLEXSCR, unit::FLEXSCR, status);
    pile::Mat6 F, K;
    F.fill(0.0);
    // Indexed by DOF number from 1; element 0 is not used.
    std::array<bool, 7> estimated{};
    for (int d = 1; d <= NDOF; ++d) {
      Vec6 v, w;
      std::int32_t level = 0;
      double unused = 0.0;
      // Reading N records leaves the wanted one in v, as each read overwrites the last. The
      // remaining NLEV - N records of this DOF are then read into w, only to reach the first
      // record of the next DOF.
      for (int r = 1; r <= N; ++r)
        if (!readStep(in, NDOF, false, level, unused, v)) return;
      // A unit column is recognised by its diagonal value alone. The exact comparison works
      // because 1.0 is written and read back as text without rounding.
      estimated[static_cast<std::size_t>(d)] = v(d) != 1.0;
      // With only the diagonal filled, the off-diagonal terms stay 0 and the inverse is the
      // reciprocal of each term: a flexibility of 0.002 gives a stiffness of 500. This differs
      // from the diagonal of the full inverse whenever the DOFs are coupled.
      if (diagonal) {
        F.raw()[colMajor(d, d, 6)] = v(d);
      } else {
        for (int i = 1; i <= NDOF; ++i) F.raw()[colMajor(i, d, 6)] = v(i);
      }
      for (int r = N + 1; r <= NLEV; ++r)
        if (!readStep(in, NDOF, false, level, unused, w)) return;
    }
    in.close();
    if (!levelStiffness(F, NDOF, K)) estimated.fill(false);

    for (int u : {unit::RESFILE, unit::SUMFILE})
      io.write(u, R"((/,4X,"   N:",I5,"  FACTOR :",F10.4))", {N, job.loop.FACPT(N)});
    io.write(unit::RESDATA, R"((4X,"   N:",I5,"  FACTOR :",F10.4))", {N, job.loop.FACPT(N)});
    if (diagonal) {
      for (int u : {unit::RESFILE, unit::SUMFILE}) {
        diagonalHeader(job, u, t);
        diagonalRow(job, u, t, K);
      }
    } else {
      for (int u : {unit::RESFILE, unit::SUMFILE}) fullHeader(job, u, t);
      for (int i = 1; i <= NDOF; ++i)
        for (int u : {unit::RESFILE, unit::SUMFILE}) fullRow(job, u, t, K, i);
    }
    // The components without an estimate, K11, K22, ..., separated by ", "
    // and ended by two blanks.
    std::array<std::string, 6> labels;
    // The items hold views into labels, so the strings must stay in place until the writes below
    // are done; a fixed array ensures that, where a growing container could move them.
    std::array<FmtItem, 12> items;
    std::size_t count = 0;
    for (int d = 1; d <= NDOF; ++d)
      if (!estimated[static_cast<std::size_t>(d)]) {
        labels[count] = "K" + std::to_string(d) + std::to_string(d);
        items[2 * count] = std::string_view(labels[count]);
        items[2 * count + 1] = std::string_view(", ");
        ++count;
      }
    if (count > 0) {
      // The last separator is replaced by blanks: for K22 and K33 the items become "K22", ", ",
      // "K33", "  ". With a count of 0 the index would fall outside the array, hence the test
      // above.
      items[2 * count - 1] = std::string_view("  ");
      const std::span<const FmtItem> list(items.data(), 2 * count);
      for (int u : {unit::SUMFILE, unit::RESFILE}) {
        io.write(u, R"((/,5X,"WARNING : STIFFNESS VALUES FOR COMPONENT(S): ",6(A3,A2)))", list);
        io.write(u, R"~((5X,"WERE NOT ESTIMATED SINCE THERE WAS ","NO CONVERGENCE ON PILE CAP ",)~"
                    R"~("OR APPLIED FORCE AT CAP IS ZERO",/,5X,"VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)",/))~");
      }
    }
    // The whole matrix is passed on in the diagonal case too, where its off-diagonal terms are 0.
    matrixToResultsData(job, K, NDOF);
  }
}

}  // namespace

void DOFHEAD(model::Job& job, int d, int NLEV, const Vec6& P, std::int32_t& skip) {
  // Cleared before anything else, so the early return for a loaded DOF reports that it is to be
  // analysed.
  skip = 0;
  auto& io = job.io;
  const DofTitle title = dofTitle(job, d);
  io.write(unit::RESFILE, "(/,5X,A)", {title.report});
  io.write(unit::SUMFILE, "(/,5X,A)", {title.report});
  io.write(unit::RESDATA, "(5X,A)", {title.data});
  // Written as a negated "less than" so that a load that is not a number counts as present and is
  // not skipped. A load of 5.0e-13 is skipped, one of 2.0e-12 is not.
  if (!(std::fabs(P(d)) < kNoLoad)) return;
  for (int u : {unit::RESFILE, unit::SUMFILE})
    io.write(u, R"((/,"             DOF NOT CONSIDERED"," SINCE APPLIED FORCE AT CAP IS ZERO"))");
  for (int j = 1; j <= NLEV; ++j) {
    io.write(unit::STATFILE, sta::kDofLevel, {d, j});
    io.write(unit::STATFILE, sta::kDofWithoutLoad);
  }
  const int NDOF = dofCount(job);
  std::array<FmtItem, 7> column;
  // One record per level keeps the record count of a skipped DOF equal to that of an analysed one,
  // on which the summary's positioning depends. FLEXSCR takes the level as j, while the results
  // data file takes -j with a single 0 as its value.
  for (int j = 1; j <= NLEV; ++j) {
    column[0] = j;
    for (int i = 1; i <= NDOF; ++i) column[static_cast<std::size_t>(i)] = i == d ? 1.0 : 0.0;
    io.write(unit::FLEXSCR, "(5X,I5,2X,1P,7(G18.8,3X))",
             std::span<const FmtItem>(column.data(), static_cast<std::size_t>(NDOF + 1)));
    io.write(unit::RESDATA, R"((5X,I5,2X,\))", {-j});
    PRTBLANK(io, unit::RESDATA, 2);
    PRTREAL(io, unit::RESDATA, 18, 8, 0.0);
    PRTEOL(io, unit::RESDATA);
  }
  skip = 1;
}

void FNDSTFTAB(model::Job& job, std::int32_t mode, int d, int NLEV, std::int32_t& flag, std::int32_t& status) {
  if (mode != 2) return;
  auto& io = job.io;
  const int NDOF = dofCount(job);
  // The unit is closed here so that the reader below can open it again from the first record.
  io.close(unit::DOFSCR);
  flag = 0;
  {
    ScratchReader in(job, rec::DOFSCR, unit::DOFSCR, status);
    flag = in.ok() ? 1 : 0;
    loadHeading(job, d);
    // The displacement table and the coefficient table are printed one after the other, but the
    // records of both alternate in the file, hence two passes. This pass reads the coefficient
    // record into S only to step over it.
    for (int k = 1; k <= NLEV; ++k) {
      std::int32_t N = 0;
      double P = 0.0;
      Vec6 U, S;
      U.fill(0.0);
      if (!readStep(in, NDOF, true, N, P, U)) break;
      levelRow(job, d, N, P, U);
      if (!readStep(in, NDOF, false, N, P, S)) break;
    }
    in.close();
    flag = 0;
    // A failed first pass ends here, before the coefficient headings are printed.
    if (status != 0) return;
  }
  for (int u : {unit::RESFILE, unit::SUMFILE}) coefficientHeading(job, u, d);
  ScratchReader in(job, rec::DOFSCR, unit::DOFSCR, status);
  flag = in.ok() ? 1 : 0;
  for (int k = 1; k <= NLEV; ++k) {
    std::int32_t N = 0;
    double P = 0.0;
    Vec6 U, S;
    S.fill(0.0);
    // The second read overwrites N, so the level number and its sign printed with the coefficients
    // come from the coefficient record.
    if (!readStep(in, NDOF, true, N, P, U) || !readStep(in, NDOF, false, N, P, S)) break;
    for (int u : {unit::RESFILE, unit::SUMFILE}) coefficientRow(job, u, N, S);
  }
  in.close();
  flag = 0;
}

void STFSUM(model::Job& job, std::int32_t KSTFSUM, std::int32_t KSTFDIAG, int NLEV, std::int32_t& status) {
  if (dofCount(job) != 3) {
    STFSUM6(job, KSTFSUM, KSTFDIAG, NLEV, status);
    return;
  }
  if (KSTFSUM != 1) return;
  summary(job, KSTFDIAG, NLEV, {3, false}, status);
}

// The count of six is fixed here and not taken from the job, so FLEXSCR must hold records of six
// values when this is called directly.
void STFSUM6(model::Job& job, std::int32_t KSTFSUM, std::int32_t KSTFDIAG, int NLEV, std::int32_t& status) {
  if (KSTFSUM != 1) return;
  summary(job, KSTFDIAG, NLEV, {6, true}, status);
}

}  // namespace quorl::stiffness
