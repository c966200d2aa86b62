/*
 * Builds the stiffness of the pile group at the cap origin and prints it with the loads and
 * displacements of the level. CAPTSTF lets pileAtOrigin fill one slot per pile in a parallel loop,
 * then sums the slots and does the output on the calling thread. The matrix must be filled before
 * the row printer and matrixToResultsData read it. The print helpers add to a record that stays
 * open until PRTEOL ends it, so the order of the calls is the layout of the files.
 */
#include "stiffness/captstf.hpp"

#include <array>
#include <string_view>

#include "group/matrix.hpp"
#include "pile/threads.hpp"
#include "model/unit_table.hpp"
#include "pile/pile_loop.hpp"
#include "report/print.hpp"
#include "stiffness/pile_head.hpp"

namespace quorl::stiffness {
namespace {

using group::colMajor;
using report::PRTBLANK;
using report::PRTEOL;
using report::PRTINT;
using report::PRTREAL;

std::span<double> all(Mat6& m) { return std::span<double>(m.raw(), 36); }
std::span<const double, 36> fixed(const Mat6& m) { return std::span<const double, 36>(m.raw(), 36); }
std::span<double> all3(Mat3& m) { return std::span<double>(m.raw(), 9); }
std::span<const double, 9> fixed3(const Mat3& m) { return std::span<const double, 9>(m.raw(), 9); }

// The head stiffness of pile p at the origin, 6 x 6 by columns; in two
// dimensions its leading 3 x 3 block, times the identical piles of the row.
void pileAtOrigin(const model::Job& job, int p, std::int32_t axialLoad, std::array<double, 36>& slot) {
  // The slots are kept in job.grp between calls and the plane case writes just nine entries, so
  // without this the others would hold old values.
  slot.fill(0.0);
  if (job.opt.KANALYS == 2) {
    Mat3 T2, T2T, K, TK, K0;
    pile::PTRANS2D(job.piles, p, T2, T2T);
    PILSTF2D(job, p, axialLoad, K);
    group::MATV3N(all3(TK), fixed3(T2), std::span<const double>(K.raw(), 9), 3);
    group::MATV3N(all3(K0), fixed3(TK), std::span<const double>(T2T.raw(), 9), 3);
    // One entry p stands for a row of n identical piles, so its stiffness is counted n times here
    // and the later sum needs no weights.
    const double n = job.piles.PNPILE(p);
    // The two arrays have different column lengths: entry (1, 2) is element 3 of K0 but element 6
    // of the slot.
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) slot[colMajor(i, j, 6)] = n * K0.raw()[colMajor(i, j, 3)];
    return;
  }
  Mat6 TT, T, RT, R, K, A, B;
  pile::PTRANS(job.piles, p, TT, T, RT, R);
  PILSTF3D(job, p, axialLoad, K);
  // R' K, then (R' K) R, then T' (R' K R), then (T' R' K R) T.
  group::MATV6N(all(A), fixed(RT), std::span<const double>(K.raw(), 36), 6);
  // A and B take turns as the result, so no product writes over a matrix it is still reading. The
  // final product ends up in B.
  group::MATV6N(all(B), fixed(A), std::span<const double>(R.raw(), 36), 6);
  group::MATV6N(all(A), fixed(TT), std::span<const double>(B.raw(), 36), 6);
  group::MATV6N(all(B), fixed(A), std::span<const double>(T.raw(), 36), 6);
  for (int i = 1; i <= 36; ++i) slot[static_cast<std::size_t>(i - 1)] = B(i);
}

// The springs pile p's head stiffness was built from.
void dumpPile(model::Job& job, int p) {
  auto& io = job.io;
  const auto& S = job.springs;
  // The nodes run from 0 to n, so a pile with n = 50 has 51 spring records, the count written as
  // NNODES.
  const std::int32_t n = job.props.PRINC(job.piles.PPROP(p));
  io.write(unit::STFDUMP, R"((5X,"PILE=",I5,5X,"NNODES=",I5))", {p, n + 1});
  if (job.opt.KANALYS == 2)
    io.writeFree(unit::STFDUMP, {S.SPKAX(p)});
  else
    io.writeFree(unit::STFDUMP, {S.SPKAX(p), S.SPKTOR(p)});
  for (int k = 0; k <= n; ++k) io.writeFree(unit::STFDUMP, {S.SPNODE(p, k)});
}

double at(const pile::Mat6& m, int i, int j) { return m.raw()[colMajor(i, j, 6)]; }

// One row of NDOF values, each in w columns with d digits and `gap` blanks
// after it.
void valueRow(platform::FileUnits& io, int u, std::span<const double> v, int w, int d, int gap) {
  for (double x : v) {
    PRTREAL(io, u, w, d, x);
    PRTBLANK(io, u, gap);
  }
  PRTEOL(io, u);
}

}  // namespace

void matrixToResultsData(model::Job& job, const pile::Mat6& K, int NDOF) {
  auto& io = job.io;
  constexpr int D = unit::RESDATA;
  // Blanks of the same width as the row number below (5X, I5, 2X), so the diagonal lines up with
  // the columns of the matrix. The closing backslash keeps the record open for the values.
  io.write(D, R"((5X,5X,2X,\))");
  PRTBLANK(io, D, 2);
  for (int j = 1; j <= NDOF; ++j) {
    PRTREAL(io, D, 18, 8, at(K, j, j));
    PRTBLANK(io, D, 4);
  }
  PRTEOL(io, D);
  for (int i = 1; i <= NDOF; ++i) {
    io.write(D, R"((5X,I5,2X,\))", {i});
    PRTBLANK(io, D, 2);
    for (int j = 1; j <= NDOF; ++j) {
      PRTREAL(io, D, 18, 8, at(K, i, j));
      PRTBLANK(io, D, 4);
    }
    PRTEOL(io, D);
  }
}

void PRTTARGET(model::Job& job, int u, int NLEV) {
  const auto& F = job.loop.FACPT;
  // With four levels the basis is F(5) and the target degree of freedom F(6).
  if (F(NLEV + 1) == 0.0) return;
  auto& io = job.io;
  const auto& g = job.grp;
  const bool threeD = job.opt.KANALYS != 2;
  const int d = static_cast<int>(F(NLEV + 2));
  const std::string_view L2 = job.lbl.ULEN2;
  std::string_view label;
  bool lengthAfterTarget = false;
  switch (d) {
    case 1:
      label = "  DISPLACEMENT X,";
      lengthAfterTarget = true;
      break;
    case 2:
      label = "  DISPLACEMENT Y,";
      lengthAfterTarget = true;
      break;
    case 3:
      // In two dimensions the third degree of freedom is a rotation, so it gets no length unit,
      // neither here nor after the computed value.
      label = threeD ? "  DISPLACEMENT Z," : "      ROTATION Z,";
      lengthAfterTarget = threeD;
      break;
    case 4:
      label = "      ROTATION X,";
      break;
    case 5:
      label = "      ROTATION Y,";
      break;
    case 6:
      label = "      ROTATION Z,";
      break;
    default:
      break;
  }
  if (!label.empty()) {
    io.write(u, R"((5X,A,"  TARGET =",\))", {label});
    PRTREAL(io, u, 13, 5, g.DEFTARG);
    if (lengthAfterTarget) io.write(u, R"((" ",A2,\))", {L2});
  }
  io.write(u, R"((" , COMPUTED =",\))");
  PRTREAL(io, u, 13, 5, g.DEFCOMP);
  if (d <= 2 || (d == 3 && threeD)) io.write(u, R"((" ",A2,\))", {L2});
  PRTEOL(io, u);
}

void PRTLDDSP(model::Job& job, int NLEV, int point, double factor, const Vec6& load, const Vec6& displacement) {
  auto& io = job.io;
  const int NDOF = job.opt.KANALYS == 2 ? 3 : 6;
  // The views stop at NDOF, so in two dimensions the last three components are not printed.
  const std::span<const double> P(load.raw(), static_cast<std::size_t>(NDOF));
  const std::span<const double> U(displacement.raw(), static_cast<std::size_t>(NDOF));
  io.write(unit::SUMFILE, R"((/,4X,"   N:",I5,"  FACTOR :",F10.4))", {point, factor});
  io.write(unit::RESDATA, R"((4X,"    1","   N:",I5,"  FACTOR :",F10.4))", {point, factor});
  PRTTARGET(job, unit::RESFILE, NLEV);
  PRTTARGET(job, unit::SUMFILE, NLEV);
  io.write(unit::RESDATA, R"((7X,"* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"))");
  PRTBLANK(io, unit::RESDATA, 7);
  valueRow(io, unit::RESDATA, P, 18, 8, 5);
  io.write(unit::RESDATA, R"((7X,"* DISPLACEMENT OF PILE CAP AT ORIGIN *"))");
  PRTBLANK(io, unit::RESDATA, 7);
  valueRow(io, unit::RESDATA, U, 18, 8, 5);
  for (int u : {unit::RESFILE, unit::SUMFILE}) {
    // The label leaves the record open and valueRow completes it, so nothing may be written to the
    // same unit between the two calls.
    io.write(u, R"((2X," LOAD",\))");
    valueRow(io, u, P, 15, 5, 0);
    io.write(u, R"((2X," DISP",\))");
    valueRow(io, u, U, 15, 5, 0);
  }
}

void CAPTSTF(model::Job& job, std::int32_t& status, std::int32_t axialLoad, int NLEV, int point, double factor,
             const Vec6& load, const Vec6& displacement, pile::Mat6& matrix) {
  auto& io = job.io;
  const int NDOF = job.opt.KANALYS == 2 ? 3 : 6;
  const int n = job.piles.NPILES;
  io.write(unit::STFDUMP, R"((5X,"NPILES=",I5))", {n});

  auto& t = job.timing;
  const std::int32_t threads = pile::SETTHREADS(t, job.ctl.NTHREQ, t.NPROCS, n, false);
  auto& slots = job.grp.pileStiff;
  // The store grows but does not shrink. It can hold more slots than there are piles, which is why
  // n is passed to the sum as well.
  if (static_cast<int>(slots.size()) < n) slots.resize(static_cast<std::size_t>(n));
  // Taken after the resize, which may move the storage. Pile p writes element p - 1 and no other,
  // so the threads need no lock.
  std::array<double, 36>* out = slots.data();
  const pile::PileLoopSummary s = pile::forEachPile(
      job, 1, n, pile::threadsForWork(job, 1, n, threads),
      [out, axialLoad](const model::Job& jb, int p, model::PileState&, pile::PileWork&) {
        pileAtOrigin(jb, p, axialLoad, out[p - 1]);
      });
  // A status that is already set is kept, so a result of this loop cannot hide an earlier failure.
  if (status == 0) status = s.status;
  pile::Mat6 sum;
  sum.fill(0.0);
  // Floating-point sums depend on the order of the terms, so adding inside the parallel loop could
  // change the last digits from run to run.
  pile::sumInPileOrder(slots, s, n, sum);
  // Entries outside the leading block keep whatever the caller had in them.
  for (int j = 1; j <= NDOF; ++j)
    for (int i = 1; i <= NDOF; ++i) matrix.raw()[colMajor(i, j, 6)] = at(sum, i, j);
  // Kept out of the parallel loop so that the records of different piles cannot mix in the dump
  // file.
  for (int p = 1; p <= n; ++p) dumpPile(job, p);

  // Row i of the matrix, each value in w columns with 5 digits.
  auto row = [&](int u, int i, int w) {
    for (int j = 1; j <= NDOF; ++j) PRTREAL(io, u, w, 5, at(matrix, i, j));
    PRTEOL(io, u);
  };
  io.write(unit::CAPKFILE, R"((5X,"* EQV. STIFFNESS MATRIX AT ORIGIN *"))");
  for (int i = 1; i <= NDOF; ++i) {
    PRTBLANK(io, unit::CAPKFILE, 5);
    row(unit::CAPKFILE, i, 19);
  }
  PRTLDDSP(job, NLEV, point, factor, load, displacement);
  io.write(unit::RESFILE, R"((/,10X,"* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"))");
  io.write(unit::SUMFILE, R"((/,10X,"* EQV. STIFFNESS MATRIX AT ORIGIN *"))");
  const std::array<platform::FmtItem, 6> dofs{1, 2, 3, 4, 5, 6};
  // The format has room for six numbers and stops when the list ends. Each takes 11 + 4 = 15
  // columns, the width of the values below, and the 7 columns before them match the 2 blanks and 5
  // digits of the row number.
  const std::span<const platform::FmtItem> numbers(dofs.data(), static_cast<std::size_t>(NDOF));
  for (int u : {unit::RESFILE, unit::SUMFILE}) io.write(u, R"((2X,"  DOF",6(I11,4X)))", numbers);
  for (int i = 1; i <= NDOF; ++i)
    for (int u : {unit::RESFILE, unit::SUMFILE}) {
      PRTBLANK(io, u, 2);
      PRTINT(io, u, 5, i);
      row(u, i, 15);
    }
  matrixToResultsData(job, matrix, NDOF);
}

}  // namespace quorl::stiffness
