#include "plate/frontal.hpp"

#include <algorithm>
#include <cmath>

#include "plate/element_lib.hpp"

namespace quorl::plate {

namespace {

constexpr int NDOFN = PlateControl::NDOFN;

// The record of a pivot that is 0 or not a number.  The variable number
// has four digits; a number above 9999 (a mesh of more than 1666 nodes)
// would print as asterisks in them and takes five.
constexpr platform::Layout kPivotStop =
    R"((" ",3X,"NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. ",I4," OF VALUE ",E17.6))";
constexpr platform::Layout kPivotStopWide =
    R"((" ",3X,"NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. ",I5," OF VALUE ",E17.6))";

bool nodeInRange(const PlateControl& c, int n) { return n >= 1 && n <= c.NPOIN; }

// The front matrix is symmetric and keeps its upper triangle packed by
// columns: the entry (r, c), r <= c, of positions from 1 is at
// c (c - 1) / 2 + r, from 0 here; column c is the run of c entries that
// begins at packed(1, c).  The front of width n is the first packed(n, n)
// + 1 = n (n + 1) / 2 of them.
constexpr int packed(int r, int c) { return c * (c - 1) / 2 + r - 1; }
constexpr int packedSize(int n) { return packed(n, n) + 1; }

// A pivot of a free variable at most this fraction of the variable's
// assembled diagonal is rounding: what the eliminations left of it is
// nothing, the plate can move that way without resistance.
constexpr double kRoundingRatio = 1e-12;

// A pivot that is neither greater nor less than 0: 0 or not a number.  A
// negative pivot is eliminated like any other.
bool zeroPivot(double pivot) { return !(pivot > 0.0) && !(pivot < 0.0); }

// One column of the update of an elimination, col[j] -= (piv[j] * pi) /
// pivot for j = 0 .. n - 1: every entry by itself, a product and an exact
// division, so any width of the processor's vectors gives the same bits.
// The dispatched version is built for the baseline processor and for AVX2
// and AVX-512 beside it, and the one for the processor of the run is
// chosen when the program starts; the baseline version is the first of
// them alone.
inline void updateColumn(double* __restrict col, const double* __restrict piv, int n, double pi, double pivot) {
  for (int j = 0; j < n; ++j) col[j] -= (piv[j] * pi) / pivot;
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void updateColumnDispatched(
    double* __restrict col, const double* __restrict piv, int n, double pi, double pivot) {
  updateColumn(col, piv, n, pi, pivot);
}

__attribute__((noinline)) void updateColumnBaseline(double* __restrict col, const double* __restrict piv, int n,
                                                    double pi, double pivot) {
  updateColumn(col, piv, n, pi, pivot);
}

}  // namespace

std::int32_t frontWidth(const PlateDeck& deck) {
  const PlateControl& c = deck.c;
  if (c.NELEM <= 0) return 0;
  // Front increment of each element: a node enters at its first element
  // and leaves after its last, so the element after the last one loses it.
  std::vector<std::int32_t> increment(static_cast<std::size_t>(c.NELEM) + 2, 0);
  std::vector<std::int32_t> first(static_cast<std::size_t>(c.NPOIN) + 1, 0), last(first);
  for (int e = 1; e <= c.NELEM; ++e)
    for (int k = 1; k <= c.NNODE; ++k) {
      const int n = deck.ELNODE(k, e);
      if (!nodeInRange(c, n)) continue;
      if (first[static_cast<std::size_t>(n)] == 0) first[static_cast<std::size_t>(n)] = e;
      last[static_cast<std::size_t>(n)] = e;
    }
  for (int n = 1; n <= c.NPOIN; ++n) {
    const auto f = static_cast<std::size_t>(first[static_cast<std::size_t>(n)]);
    if (f == 0) continue;
    increment[f] += NDOFN;
    increment[static_cast<std::size_t>(last[static_cast<std::size_t>(n)]) + 1] -= NDOFN;
  }
  std::int32_t width = 0, largest = 0;
  for (int e = 1; e <= c.NELEM; ++e) {
    width += increment[static_cast<std::size_t>(e)];
    largest = std::max(largest, width);
  }
  return largest;
}

std::int32_t MAXFRONT(std::int32_t width) { return width > kMinFront ? width + 1 : kMinFront; }

FrontalWork::FrontalWork(const PlateControl& c, std::int32_t maxfront)
    : MAXFRONT_(std::max(maxfront, kMinFront)),
      FRSTIF(packedSize(MAXFRONT_)),
      FRRHS(MAXFRONT_),
      FRDIAG(MAXFRONT_),
      PIVROW(MAXFRONT_),
      FRSOL(MAXFRONT_),
      FRVAR(MAXFRONT_),
      KFIXV(NDOFN * c.NPOIN),
      FRPOS(NDOFN * c.NPOIN),
      LASTEL(c.NPOIN),
      LASTPL(c.NPOIN) {
  equations_.reserve(static_cast<std::size_t>(NDOFN) * static_cast<std::size_t>(std::max(c.NPOIN, 0)));
}

std::size_t FrontalWork::keptBytes() const {
  return rows_.capacity() * sizeof(double) + equations_.capacity() * sizeof(EliminatedEquation);
}

Fault FRONTAL(PlateContext& ctx, const PlateDeck& deck, FrontalWork& w, const Array2<double>& ERESID,
              const Array2<double>& ESTORE, Array2<double>& DSDIS, Array1<double>& REACT) {
  return FRONTAL(ctx, deck, deck.FIXVAL, w, ERESID, ESTORE, DSDIS, REACT);
}

Fault FRONTAL(PlateContext& ctx, const PlateDeck& deck, const Array2<double>& FIXVAL, FrontalWork& w,
              const Array2<double>& ERESID, const Array2<double>& ESTORE, Array2<double>& DSDIS,
              Array1<double>& REACT) {
  const PlateControl& c = deck.c;
  const int NEVAB = c.NEVAB();
  const int NVAR = NDOFN * c.NPOIN;

  // Every node the elements and the restraint records name must exist.
  for (int e = 1; e <= c.NELEM; ++e)
    for (int k = 1; k <= c.NNODE; ++k)
      if (!nodeInRange(c, deck.ELNODE(k, e))) return Fault::ofElement(FaultKind::ElementNode, e);
  for (int j = 1; j <= c.NVFIX; ++j)
    if (!nodeInRange(c, deck.NODF(j))) return Fault::ofRecord(FaultKind::RecordNode, RecordBlock::Restraint, j);

  // Restraints: the value and the code of every component of every
  // restraint record, a later record of the same node replacing an
  // earlier one.
  for (int v = 1; v <= NVAR; ++v) {
    REACT(v) = 0.0;
    w.KFIXV(v) = Restraint::Free;
    w.FRPOS(v) = 0;
  }
  for (int j = 1; j <= c.NVFIX; ++j)
    for (int d = 1; d <= NDOFN; ++d) {
      const int v = (deck.NODF(j) - 1) * NDOFN + d;
      REACT(v) = FIXVAL(d, j);
      w.KFIXV(v) = restraintOf(deck.CODF(d, j));
    }

  // The element, and the place in it, where each node appears last: its
  // variables are eliminated there.
  w.LASTEL.fill(0);
  w.LASTPL.fill(0);
  for (int e = 1; e <= c.NELEM; ++e)
    for (int k = 1; k <= c.NNODE; ++k) {
      const int n = deck.ELNODE(k, e);
      w.LASTEL(n) = e;
      w.LASTPL(n) = k;
    }

  w.FRSTIF.fill(0.0);
  w.FRRHS.fill(0.0);
  w.FRDIAG.fill(0.0);
  w.rounding_ = {};
  w.PIVROW.fill(0.0);
  w.FRSOL.fill(0.0);
  w.FRVAR.fill(0);
  w.equations_.clear();
  w.rows_.clear();
  int NFRONT = 0;

  Table<std::int32_t, kMaxVariables> ELVAR;  // global variable, negative at the node's last place
  Table<std::int32_t, kMaxVariables> ELPOS;  // front position

  for (int e = 1; e <= c.NELEM; ++e) {
    // Element variables and their front positions; a variable new to the
    // front takes the lowest free position.
    for (int i = 1; i <= c.NNODE; ++i) {
      const int n = deck.ELNODE(i, e);
      const bool last = w.LASTEL(n) == e && w.LASTPL(n) == i;
      for (int d = 1; d <= NDOFN; ++d) {
        const int v = (n - 1) * NDOFN + d;
        const int k = (i - 1) * NDOFN + d;
        ELVAR(k) = last ? -v : v;
        if (w.FRPOS(v) == 0) {
          const std::int32_t* const held = firstValues(w.FRVAR, w.MAXFRONT_);
          int p = 1;
          while (p <= w.MAXFRONT_ && held[p - 1] != 0) ++p;
          if (p > w.MAXFRONT_) return Fault::ofVariable(FaultKind::FrontFull, v);
          w.FRVAR(p) = v;
          w.FRPOS(v) = p;
          NFRONT = std::max(NFRONT, p);
        }
        ELPOS(k) = w.FRPOS(v);
      }
    }

    // Assembly of the element's lower triangle (row k, columns 1..k),
    // taken as symmetric, from the element's column of ESTORE and into the
    // packed front on plain memory: every front position is at most
    // NFRONT, so no entry lies beyond that of (NFRONT, NFRONT).
    if (NEVAB >= 1) {
      const double* const ek = &ESTORE(1, e);
      (void)ESTORE(NEVAB * NEVAB, e);
      double* const stif = firstValues(w.FRSTIF, packedSize(NFRONT));
      for (int k = 1; k <= NEVAB; ++k) {
        const int p = ELPOS(k);
        w.FRRHS(p) += ERESID(k, e);
        const double* const row = ek + (k - 1) * NEVAB;
        for (int m = 1; m <= k; ++m) {
          const int q = ELPOS(m);
          const int lo = std::min(p, q), hi = std::max(p, q);
          stif[packed(lo, hi)] += row[m - 1];
        }
        w.FRDIAG(p) += row[k - 1];
      }
    }

    // Eliminations of the variables of the nodes finished here.
    for (int k = 1; k <= NEVAB; ++k) {
      if (ELVAR(k) > 0) continue;
      const int v = -ELVAR(k);
      const int p = w.FRPOS(v);
      // Row p of the front: front(j, p) for j < p down column p, which
      // is one run of the packed triangle, then front(p, j) along the
      // columns beyond.
      {
        double* const stif = firstValues(w.FRSTIF, packedSize(NFRONT));
        double* const out = firstValues(w.PIVROW, NFRONT);
        double* const column = stif + packed(1, p);
        for (int j = 1; j <= p; ++j) {
          out[j - 1] = column[j - 1];
          column[j - 1] = 0.0;
        }
        for (int j = p + 1; j <= NFRONT; ++j) {
          double& f = stif[packed(p, j)];
          out[j - 1] = f;
          f = 0.0;
        }
      }
      const double r = w.FRRHS(p);
      w.FRRHS(p) = 0.0;
      const double pivot = w.PIVROW(p);

      EliminatedEquation eq;
      eq.offset = w.rows_.size();
      eq.length = NFRONT;
      eq.rhs = r;
      eq.position = p;
      eq.variable = v;
      const double* const row = firstValues(w.PIVROW, NFRONT);
      w.rows_.insert(w.rows_.end(), row, row + NFRONT);
      w.equations_.push_back(eq);

      // The pivot test comes before the restraint code is looked at: a
      // held variable with a pivot of 0 stops the solution as well.
      if (zeroPivot(pivot)) {
        ctx.listing.write(plateunit::LISTING, v <= 9999 ? kPivotStop : kPivotStopWide,
                          {static_cast<std::int32_t>(v), pivot});
        return Fault::ofVariable(FaultKind::SingularPivot, v);
      }
      // The first free variable whose pivot is only rounding of its
      // diagonal is kept for the plate run, which does not take a step
      // whose converging solution met one.
      if (w.rounding_.variable == 0 && w.KFIXV(v) != Restraint::Held &&
          !(std::fabs(pivot) > kRoundingRatio * std::fabs(w.FRDIAG(p))))
        w.rounding_ = {static_cast<std::int32_t>(v), pivot, w.FRDIAG(p)};

      w.PIVROW(p) = 0.0;
      if (w.KFIXV(v) == Restraint::Held) {
        // The prescribed value moves to the right-hand sides of the
        // variables coupled to it.
        const double value = REACT(v);
        for (int i = 1; i <= NFRONT; ++i) w.FRRHS(i) -= w.PIVROW(i) * value;
      } else {
        // Column i of the packed upper triangle holds front(1..i, i) in a
        // row: its update runs on plain memory, checked at its ends.
        // So do the pivot row and the right-hand sides.
        const auto update = w.kernel_ == FrontalKernel::Baseline ? updateColumnBaseline : updateColumnDispatched;
        const double* const piv = firstValues(w.PIVROW, NFRONT);
        double* const rhs = firstValues(w.FRRHS, NFRONT);
        double* const stif = firstValues(w.FRSTIF, packedSize(NFRONT));
        // rhs[i] -= (r * piv[i]) / pivot by the column update: its
        // product piv[i] * r is the same number as r * piv[i].
        update(rhs, piv, NFRONT, r, pivot);
        for (int i = 1; i <= NFRONT; ++i) {
          const double pi = piv[i - 1];
          if (std::fabs(pi) < kTiny) continue;
          update(stif + packed(1, i), piv, i, pi, pivot);
        }
      }
      w.PIVROW(p) = pivot;
      w.FRVAR(p) = 0;
      w.FRPOS(v) = 0;
      w.FRDIAG(p) = 0.0;
      std::fill_n(firstValues(w.PIVROW, NFRONT), NFRONT, 0.0);
      while (NFRONT > 0 && w.FRVAR(NFRONT) == 0) --NFRONT;
    }
    // The eliminations of a wide front take long: the stop request is
    // asked between elements.
    if (ctx.stop.due()) return Fault::stopped();
  }

  // Back-substitution in reverse order of elimination: every position of a
  // stored row that couples to the equation holds, in FRSOL, the solution
  // of a variable eliminated later, already solved.
  for (auto it = w.equations_.rbegin(); it != w.equations_.rend(); ++it) {
    const EliminatedEquation& eq = *it;
    const double* row = w.rows_.data() + eq.offset;
    const int p = eq.position;
    const int v = eq.variable;
    const double pivot = row[p - 1];
    double s = eq.rhs;
    const int n = (v - 1) / NDOFN + 1;
    const int d = (v - 1) % NDOFN + 1;
    // The solutions the row couples to, on plain memory checked at its end.
    const double* const sol = firstValues(w.FRSOL, eq.length);
    if (w.KFIXV(v) == Restraint::Held) {
      w.FRSOL(p) = REACT(v);
      for (int j = 1; j <= eq.length; ++j) s -= sol[j - 1] * row[j - 1];
      REACT(v) = -s;
    } else {
      for (int j = 1; j < p; ++j) s -= sol[j - 1] * row[j - 1];
      for (int j = p + 1; j <= eq.length; ++j) s -= sol[j - 1] * row[j - 1];
      w.FRSOL(p) = s / pivot;
      if (w.KFIXV(v) == Restraint::Reported) REACT(v) = w.FRSOL(p) * REACT(v);
    }
    DSDIS(d, n) = w.FRSOL(p);
  }
  return {};
}

}  // namespace quorl::plate
