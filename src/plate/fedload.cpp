/*
 * Turns the deck's load records into nodal forces on the element vectors, and sums element vectors
 * into a global one. FEDLOAD has checkLoadRecords test the records first, then adds nodal,
 * distributed, concentrated and edge loads to ERESID without clearing it. The context serves as
 * work space: the shape functions that SHAPE2D leaves in SHPVAL are used before the next call
 * replaces them. A fault met during integration returns at once and can leave ERESID partly
 * loaded.
 */
#include "plate/fedload.hpp"

#include <cmath>

#include "plate/element_lib.hpp"
#include "plate/festiff.hpp"
#include "plate/sides.hpp"

namespace quorl::plate {

namespace {

constexpr int NDOFN = PlateControl::NDOFN;

// A scaled load component, and whether it adds anything (a value that is
// not a number does).
bool adds(double v) { return !(std::fabs(v) < kTiny); }

// Reads the record numbers alone and reports the first bad record, block by block. The empty Fault
// at the end has kind None and so converts to false.
Fault checkLoadRecords(const PlateDeck& deck) {
  const PlateControl& c = deck.c;
  int e = 0, k = 0;
  for (int r = 1; r <= c.NNLOD; ++r)
    if (!firstPlace(deck, deck.NLODN(r), e, k))
      return Fault::ofRecord(FaultKind::RecordNode, RecordBlock::NodalLoad, r);
  for (int r = 1; r <= c.NDLOD; ++r)
    if (deck.DLODE(r) < 1 || deck.DLODE(r) > c.NELEM)
      return Fault::ofRecord(FaultKind::RecordElement, RecordBlock::DistributedLoad, r);
  for (int r = 1; r <= c.NCLOD; ++r) {
    // Element 0 marks a point found in no element, so it gets its own kind, apart from a number
    // outside the mesh.
    if (deck.CLODE(r) == 0) return Fault::ofRecord(FaultKind::PointNotLocated, RecordBlock::ConcentratedLoad, r);
    if (deck.CLODE(r) < 0 || deck.CLODE(r) > c.NELEM)
      return Fault::ofRecord(FaultKind::RecordElement, RecordBlock::ConcentratedLoad, r);
  }
  for (int r = 1; r <= c.NELOD; ++r) {
    if (deck.ELODI(1, r) < 1 || deck.ELODI(1, r) > c.NELEM)
      return Fault::ofRecord(FaultKind::RecordElement, RecordBlock::EdgeLoad, r);
    if (!validSide(deck.ELODI(2, r))) return Fault::ofRecord(FaultKind::RecordSide, RecordBlock::EdgeLoad, r);
    if (!validComponent(deck.ELODI(3, r)))
      return Fault::ofRecord(FaultKind::RecordComponent, RecordBlock::EdgeLoad, r);
  }
  return {};
}

}  // namespace

double loadFraction(const PlateControl& c, double TCUR) {
  // Avoids a division by zero. Otherwise TINI 0, TEND 2 and TCUR 0.5 give 0.25; the fraction is
  // not clamped to 0 to 1.
  if (c.TEND == c.TINI) return 1.0;
  return (TCUR - c.TINI) / (c.TEND - c.TINI);
}

Fault FEDLOAD(PlateContext& ctx, const PlateDeck& deck, double TCUR, Array2<double>& ERESID) {
  const PlateControl& c = deck.c;
  const int n = ctx.NNODE;
  const double lambda = loadFraction(c, TCUR);
  if (Fault f = checkLoadRecords(deck)) return f;

  for (int r = 1; r <= c.NNLOD; ++r) {
    int e = 0, i = 0;
    (void)firstPlace(deck, deck.NLODN(r), e, i);
    for (int d = 1; d <= NDOFN; ++d) {
      const double v = lambda * deck.NLODV(d, r);
      // Component d at place i is row 6 (i - 1) + d: place 3, component 2 is row 14.
      if (adds(v)) ERESID(NDOFN * (i - 1) + d, e) += v;
    }
  }

  for (int r = 1; r <= c.NDLOD; ++r) {
    const int e = deck.DLODE(r);
    for (int k = 1; k <= n; ++k) {
      const int node = deck.ELNODE(k, e);
      ctx.ELXY(1, k) = deck.NODXY(1, node);
      ctx.ELXY(2, k) = deck.NODXY(2, node);
    }
    int IGP = 0;
    for (int i = 1; i <= ctx.NGAUS; ++i)
      for (int j = 1; j <= ctx.NGAUS; ++j) {
        ++IGP;
        double DETJ = 0.0;
        // SHAPE2D is not given the element number, so its fault is rebuilt here with it.
        if (Fault f = SHAPE2D(ctx, ctx.GAUSPOS(i), ctx.GAUSPOS(j), n)) return Fault::ofElement(f.kind, e);
        if (Fault f = JACOB2(ctx, e, DETJ, IGP)) return f;
        const double dA = ctx.GAUSWGT(i) * ctx.GAUSWGT(j) * DETJ;
        for (int k = 1; k <= n; ++k)
          for (int d = 1; d <= NDOFN; ++d) {
            const double v = lambda * deck.DLODV(d, r);
            if (adds(v)) ERESID(NDOFN * (k - 1) + d, e) += (ctx.SHPVAL(k) * dA) * v;
          }
      }
  }

  for (int r = 1; r <= c.NCLOD; ++r) {
    const int e = deck.CLODE(r);
    if (Fault f = SHAPE2D(ctx, deck.CLODXY(1, r), deck.CLODXY(2, r), n)) return Fault::ofElement(f.kind, e);
    for (int k = 1; k <= n; ++k)
      for (int d = 1; d <= NDOFN; ++d) {
        const double v = lambda * deck.CLODV(d, r);
        if (adds(v)) ERESID(NDOFN * (k - 1) + d, e) += ctx.SHPVAL(k) * v;
      }
  }

  for (int r = 1; r <= c.NELOD; ++r) {
    const int e = deck.ELODI(1, r);
    const Side side = sideOf(deck.ELODI(2, r), n);
    const int d = deck.ELODI(3, r);
    // Edge loads act in full from the first load level on: not scaled by
    // the load fraction, and without the floor on small values.
    const double qA = deck.ELODV(1, r), qB = deck.ELODV(2, r), qM = deck.ELODV(3, r);
    for (int i = 1; i <= ctx.NGAUS; ++i) {
      // The point runs along the edge where the second coordinate is -1; there functions 1 and 2
      // belong to the corners and 5 to the middle.
      if (Fault f = SHAPE2D(ctx, ctx.GAUSPOS(i), -1.0, side.functions)) return Fault::ofElement(f.kind, e);
      const double N1 = ctx.SHPVAL(1), N2 = ctx.SHPVAL(2), N5 = side.M > 0 ? ctx.SHPVAL(5) : 0.0;
      double q = N1 * qA + N2 * qB;
      if (side.M > 0) q += N5 * qM;
      q *= ctx.GAUSWGT(i) * sideLengthFactor(ctx, deck, e, side);
      ERESID(NDOFN * (side.A - 1) + d, e) += N1 * q;
      ERESID(NDOFN * (side.B - 1) + d, e) += N2 * q;
      // M is 0 on a side without a mid-side node, and would give a row below 1.
      if (side.M > 0) ERESID(NDOFN * (side.M - 1) + d, e) += N5 * q;
    }
  }
  return {};
}

// Adds to GV without clearing it, so elements that share a node sum there. Component 3 of node 5
// goes to entry 27.
void FEASSEM(const Array2<double>& EV, Array1<double>& GV, const PlateDeck& deck) {
  for (int e = 1; e <= deck.c.NELEM; ++e)
    for (int i = 1; i <= deck.c.NNODE; ++i)
      for (int d = 1; d <= NDOFN; ++d)
        GV(NDOFN * (deck.ELNODE(i, e) - 1) + d) += EV(NDOFN * (i - 1) + d, e);
}

}  // namespace quorl::plate
