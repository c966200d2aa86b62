/*
 * Sorts a pile's solved values into fixed result columns and keeps the lowest and highest value
 * each column has taken. Pile-top values pass through foldColumn and node values through NODENV,
 * and both end in fold, so one rule serves them. The record builders write only the record they
 * are handed, which NODENV then folds. The seeding flag from firstFold must be taken before
 * recorded() marks the row folded.
 */
#include "pile/result_store.hpp"

namespace quorl::pile {
namespace {

// Values 3 then -1: the first call sets all three to 3, the second gives low -1, high 3 and value
// -1. A later value that is not a number leaves the pair alone but still becomes the result.
void fold(double& low, double& high, double& value, bool first, double v) {
  if (first) low = high = v;
  UPDMAX(high, v);
  UPDMIN(low, v);
  value = v;
}

void foldColumn(PileResults& r, bool first, int col, double v) {
  fold(r.PILMIN(col), r.PILMAX(col), r.PILRES(col), first, v);
}

}  // namespace

bool firstFold(const model::Job& job, const PileResults& r) { return job.loop.NENVC == 1 || !r.folded; }

void PILENV2D(PileResults& r, bool first, const std::array<double, 13>& v) {
  static constexpr std::array<int, 12> kCols{1, 2, 3, 14, 15, 16, 4, 5, 6, 17, 18, 19};
  for (std::size_t i = 0; i < kCols.size(); ++i) foldColumn(r, first, kCols[i], v[i]);
  // The head stress feeds two columns, so it stands outside the one-to-one table.
  foldColumn(r, first, 7, v[12]);
  foldColumn(r, first, 20, v[12]);
}

void PTOPSTO3D(PileResults& r, bool first, double s, const Vec6& Ug, const Vec6& Ul, const Vec6& Fg,
               const Vec6& Fl) {
  for (int i = 1; i <= 6; ++i) {
    foldColumn(r, first, i, Ug(i));
    foldColumn(r, first, 6 + i, Fg(i));
    foldColumn(r, first, 13 + i, Ul(i));
    foldColumn(r, first, 19 + i, Fl(i));
  }
  foldColumn(r, first, 13, s);
  foldColumn(r, first, 26, s);
}

void PILREC2D(NodeRecord& record, const Vec& y, const Vec& M, const Vec& V, const Vec& P, const Vec& stress,
              const Vec& EI, const Vec& DCM, const Vec& DCV, const Vec& um, const Vec& nf, const Vec& Xg,
              const Vec& Yg, const Vec& w) {
  using namespace model::nodecol;
  // Only 13 of the 25 columns receive a vector; without the fill NODENV would fold leftovers of an
  // earlier record into the other twelve.
  record.fill(0.0);
  const std::array<std::pair<int, const Vec*>, 13> columns{{{DEFL_Y, &y},
                                                            {MOMENT_Y, &M},
                                                            {SHEAR_Y, &V},
                                                            {SOIL_Y, &P},
                                                            {STRESS, &stress},
                                                            {EI_Y, &EI},
                                                            {DC_BENDING, &DCM},
                                                            {DC_SHEAR, &DCV},
                                                            {AXIAL_DISP, &um},
                                                            {AXIAL_FORCE, &nf},
                                                            {GLOBAL_X, &Xg},
                                                            {GLOBAL_Y, &Yg},
                                                            {LOAD_Y, &w}}};
  for (const auto& [col, v] : columns)
    for (int k = 1; k <= model::kNodeSlots; ++k) record(k, col) = (*v)(k);
}

void PILREC(NodeRecord& record, const std::array<const Vec*, model::kNodeCols>& v) {
  // Each column 1 to 25 occurs once, so nothing needs clearing first. The position in v alone
  // decides the column: v[17] goes to column 1.
  static constexpr std::array<int, model::kNodeCols> kCols{2,  3,  9,  10, 12, 13, 15, 16, 19, 20, 21, 4, 11,
                                                           17, 14, 24, 25, 1,  18, 5,  6,  7,  8,  22, 23};
  for (std::size_t i = 0; i < kCols.size(); ++i)
    for (int k = 1; k <= model::kNodeSlots; ++k) record(k, kCols[i]) = (*v[i])(k);
}

void NODENV(PileResults& r, bool first, int t, const NodeRecord& record) {
  // Slot 4 is the pile head; slots beyond t keep what they held before.
  for (int k = 4; k <= t; ++k)
    for (int c = 1; c <= model::kNodeCols; ++c) fold(r.NODMIN(k, c), r.NODMAX(k, c), r.NODRES(k, c), first, record(k, c));
}

}  // namespace quorl::pile
