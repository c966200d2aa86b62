#include "plate/festiff.hpp"

#include <algorithm>
#include <cmath>

#include "plate/element_lib.hpp"
#include "plate/sides.hpp"

namespace quorl::plate {

namespace {

constexpr int NDOFN = PlateControl::NDOFN;

// Every spring record names something the mesh has.  Concentrated springs
// whose point lies in no element (element 0) are left out; the point
// location has reported them.
Fault checkSpringRecords(const PlateDeck& deck) {
  const PlateControl& c = deck.c;
  int e = 0, k = 0;
  for (int r = 1; r <= c.NNSTI; ++r)
    if (!firstPlace(deck, deck.NSTIN(r), e, k))
      return Fault::ofRecord(FaultKind::RecordNode, RecordBlock::NodalSpring, r);
  for (int r = 1; r <= c.NDSTI; ++r)
    if (deck.DSTIE(r) < 1 || deck.DSTIE(r) > c.NELEM)
      return Fault::ofRecord(FaultKind::RecordElement, RecordBlock::DistributedSpring, r);
  for (int r = 1; r <= c.NCSTI; ++r)
    if (deck.CSTIE(r) < 0 || deck.CSTIE(r) > c.NELEM)
      return Fault::ofRecord(FaultKind::RecordElement, RecordBlock::ConcentratedSpring, r);
  for (int r = 1; r <= c.NESTI; ++r) {
    if (deck.ESTII(1, r) < 1 || deck.ESTII(1, r) > c.NELEM)
      return Fault::ofRecord(FaultKind::RecordElement, RecordBlock::EdgeSpring, r);
    if (!validSide(deck.ESTII(2, r))) return Fault::ofRecord(FaultKind::RecordSide, RecordBlock::EdgeSpring, r);
    if (!validComponent(deck.ESTII(3, r)))
      return Fault::ofRecord(FaultKind::RecordComponent, RecordBlock::EdgeSpring, r);
  }
  return {};
}

// The thickness of the membrane and drilling terms: a plate without
// thickness gets those of unit thickness instead of a division by zero.
double membraneThickness(const PlateDeck& deck, int e) {
  const double t = deck.MATPRP(3, deck.ELMAT(e));
  return t != 0.0 ? t : 1.0;
}

// A spring of value v times weight in component d shared among the
// element's nodes by the shape functions at the last SHAPE2D point, each
// node's share on its own diagonal term: K_kk += N_k weight v and the force
// -N_k weight v u_k, u_k the node's own displacement.
void addLumpedSpring(PlateContext& ctx, int e, int d, double weight, double v, Array2<double>& ERESID) {
  for (int k = 1; k <= ctx.NNODE; ++k) {
    const int i = NDOFN * (k - 1) + d;
    const double share = ctx.SHPVAL(k) * weight * v;
    ctx.ELK(i, i) += share;
    ERESID(i, e) -= share * ctx.ELU(i);
  }
}

// The element's node coordinates into ctx.ELXY, where the integration
// point routines read them.
void elementNodes(PlateContext& ctx, const PlateDeck& deck, int e) {
  for (int k = 1; k <= ctx.NNODE; ++k) {
    const int node = deck.ELNODE(k, e);
    ctx.ELXY(1, k) = deck.NODXY(1, node);
    ctx.ELXY(2, k) = deck.NODXY(2, node);
  }
}

// The membrane and plate matrices of element e into ctx.ELKM and ctx.ELKP,
// the polar moment of its area into ctx.PMOM, its points into ctx.GPXY and
// its stress matrices into its record.  All of it follows from the
// element's geometry and material alone.
Fault formElastic(PlateContext& ctx, const PlateDeck& deck, int e) {
  const int n = ctx.NNODE;
  const int nevm = 2 * n, nevp = 3 * n;
  if (Fault f = SHAPE2D(ctx, 0.0, 0.0, n)) return Fault::ofElement(f.kind, e);
  elementNodes(ctx, deck, e);
  double c1 = 0.0, c2 = 0.0;
  for (int k = 1; k <= n; ++k) {
    c1 += ctx.SHPVAL(k) * ctx.ELXY(1, k);
    c2 += ctx.SHPVAL(k) * ctx.ELXY(2, k);
  }
  ctx.ELKM.fill(0.0);
  ctx.ELKP.fill(0.0);
  const int L = deck.ELMAT(e);
  if (Fault f = DMATP(ctx, e, L, deck.MATPRP)) return f;
  if (Fault f = DMATM(ctx, e, L, deck.MATPRP)) return f;
  const double tm = membraneThickness(deck, e);

  ElementRecord& rec = ctx.record(e);
  ctx.PMOM = 0.0;
  int IGP = 0;
  for (int i = 1; i <= ctx.NGAUS; ++i) {
    for (int j = 1; j <= ctx.NGAUS; ++j) {
      ++IGP;
      double DETJ = 0.0;
      if (Fault f = SHAPE2D(ctx, ctx.GAUSPOS(i), ctx.GAUSPOS(j), n)) return Fault::ofElement(f.kind, e);
      if (Fault f = JACOB2(ctx, e, DETJ, IGP)) return f;
      const double dA = DETJ * ctx.GAUSWGT(i) * ctx.GAUSWGT(j);

      BMATP(ctx);
      DBMATP(ctx);
      for (int a = 1; a <= nevp; ++a)
        for (int b = a; b <= nevp; ++b) {
          double s = 0.0;
          for (int m = 1; m <= 5; ++m) s += ctx.BP(m, a) * ctx.DBP(m, b);
          ctx.ELKP(a, b) += dA * s;
        }
      for (int a = 1; a <= 5; ++a)
        for (int b = 1; b <= nevp; ++b) rec.DBPSTO(a, b, IGP) = ctx.DBP(a, b);

      const double fm = tm * dA;
      BMATM(ctx);
      DBMATM(ctx);
      for (int a = 1; a <= nevm; ++a)
        for (int b = a; b <= nevm; ++b) {
          double s = 0.0;
          for (int m = 1; m <= 3; ++m) s += ctx.BM(m, a) * ctx.DBM(m, b);
          ctx.ELKM(a, b) += fm * s;
        }
      for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= nevm; ++b) rec.DBMSTO(a, b, IGP) = ctx.DBM(a, b);

      const double dx1 = ctx.GPXY(1, IGP) - c1, dx2 = ctx.GPXY(2, IGP) - c2;
      ctx.PMOM += dA * (dx1 * dx1 + dx2 * dx2);
    }
  }
  for (int a = 1; a <= nevp; ++a)
    for (int b = 1; b < a; ++b) ctx.ELKP(a, b) = ctx.ELKP(b, a);
  for (int a = 1; a <= nevm; ++a)
    for (int b = 1; b < a; ++b) ctx.ELKM(a, b) = ctx.ELKM(b, a);
  return {};
}

// ctx.ELK of element e from ctx.ELKM, ctx.ELKP and the drilling term of
// ctx.PMOM, Kd = PMOM G / t, in equal shares Kd / NNODE on each node's
// theta_n diagonal.  Shares by the shape functions at the last integration
// point would be negative at the corners 1, 2 and 4 of an 8-node element
// with 2 x 2 points: a negative spring on the drilling rotation, which the
// membrane and plate terms do not hold, leaves the Newton iteration of a
// flexible cap
// oscillating (the example cap stepped by 0.1 stalls at a load level of
// 0.30 that way); the equal shares keep every node's drilling stiffness
// positive and the same sum Kd.
Fault assembleElement(PlateContext& ctx, const PlateDeck& deck, int e) {
  const int n = ctx.NNODE;
  ctx.ELK.fill(0.0);
  const int L = deck.ELMAT(e);
  const double E = deck.MATPRP(1, L), nu = deck.MATPRP(2, L);
  const double G = 0.5 * E / (1.0 + nu);
  const double Kd = ctx.PMOM * G / membraneThickness(deck, e);
  for (int k = 1; k <= n; ++k) {
    for (int l = 1; l <= n; ++l) {
      for (int a = 1; a <= 2; ++a)
        for (int b = 1; b <= 2; ++b)
          ctx.ELK(NDOFN * (k - 1) + a, NDOFN * (l - 1) + b) = ctx.ELKM(2 * (k - 1) + a, 2 * (l - 1) + b);
      for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b)
          ctx.ELK(NDOFN * (k - 1) + 2 + a, NDOFN * (l - 1) + 2 + b) = ctx.ELKP(3 * (k - 1) + a, 3 * (l - 1) + b);
    }
    ctx.ELK(NDOFN * k, NDOFN * k) = Kd / n;
  }
  return {};
}

// The membrane, plate and drilling parts of element e into ctx.ELK, with
// its node coordinates in ctx.ELXY and its points in ctx.GPXY.  The parts
// kept from an earlier pass are taken as they stand; else they are formed,
// with the element's stress matrices, and kept when the pass keeps them.
Fault elementMatrix(PlateContext& ctx, const PlateDeck& deck, int e, ElasticMatrices* kept) {
  ElasticParts* part = kept != nullptr ? &kept->part(e) : nullptr;
  if (part != nullptr && part->formed) {
    elementNodes(ctx, deck, e);
    ctx.ELKM = part->ELKM;
    ctx.ELKP = part->ELKP;
    ctx.GPXY = part->GPXY;
    ctx.PMOM = part->PMOM;
  } else {
    if (Fault f = formElastic(ctx, deck, e)) return f;
    if (part != nullptr) *part = {ctx.ELKM, ctx.ELKP, ctx.GPXY, ctx.PMOM, true};
  }
  return assembleElement(ctx, deck, e);
}

}  // namespace

Fault PileSprings::solvePiles(PlateContext&, const PlateDeck&, const Array2<double>&, const Array2<double>&) {
  return {};
}

Fault PileSprings::FEPILOUT(PlateContext&, const PlateDeck&, const Array2<double>&, std::int32_t) { return {}; }

std::int32_t PileSprings::pileCount() const { return model::kPileSlots - 1; }

bool firstPlace(const PlateDeck& deck, int n, int& e, int& k) {
  for (e = 1; e <= deck.c.NELEM; ++e)
    for (k = 1; k <= deck.c.NNODE; ++k)
      if (deck.ELNODE(k, e) == n) return true;
  e = k = 0;
  return false;
}

ElasticMatrices::ElasticMatrices(std::int32_t NELEM) : parts_(static_cast<std::size_t>(NELEM > 0 ? NELEM : 0)) {}

ElasticParts& ElasticMatrices::part(int e) {
  if (e < 1 || e > static_cast<int>(parts_.size())) throwTableIndex(e, 1, static_cast<long>(parts_.size()));
  return parts_[static_cast<std::size_t>(e - 1)];
}

Fault FESTIFF(PlateContext& ctx, const PlateDeck& deck, const Array2<double>& ASDIS, const Array2<double>& TSDIS,
              Array2<double>& ERESID, Array2<double>& ESTORE, PileSprings* piles, ElasticMatrices* kept) {
  const PlateControl& c = deck.c;
  const int n = ctx.NNODE;
  const int nev = NDOFN * n;
  if (Fault f = checkSpringRecords(deck)) return f;
  const bool withPiles = c.KPILRES > 0 && c.NCTSTI > 0 && piles != nullptr;
  // The piles of all pile points at once, before the first element.
  if (withPiles)
    if (Fault f = piles->solvePiles(ctx, deck, ASDIS, TSDIS)) return f;

  for (int e = 1; e <= c.NELEM; ++e) {
    if (Fault f = elementMatrix(ctx, deck, e, kept)) return f;

    // Internal forces at the current total displacements.
    for (int k = 1; k <= n; ++k) {
      const int node = deck.ELNODE(k, e);
      for (int d = 1; d <= NDOFN; ++d) ctx.ELU(NDOFN * (k - 1) + d) = ASDIS(d, node) + TSDIS(d, node);
    }
    // Row i of ELK is one run of the table: the products on plain memory.
    const double* const u = firstValues(ctx.ELU, nev);
    for (int i = 1; i <= nev; ++i) {
      const double* const k = &ctx.ELK(i, 1);
      (void)ctx.ELK(i, nev);
      double s = 0.0;
      for (int j = 0; j < nev; ++j) s += k[j] * u[j];
      ERESID(i, e) -= s;
    }

    // Nodal springs, in the lowest element that holds the node.
    for (int k = 1; k <= n && c.NNSTI > 0; ++k) {
      const int node = deck.ELNODE(k, e);
      for (int r = 1; r <= c.NNSTI; ++r) {
        if (deck.NSTIN(r) != node) continue;
        int fe = 0, fk = 0;
        if (!firstPlace(deck, node, fe, fk) || fe != e || fk != k) continue;
        for (int d = 1; d <= NDOFN; ++d) {
          const int i = NDOFN * (k - 1) + d;
          ctx.ELK(i, i) += deck.NSTIV(d, r);
          ERESID(i, e) -= deck.NSTIV(d, r) * ctx.ELU(i);
        }
      }
    }

    // Distributed springs per unit area, integrated with the element's
    // points (which rewrites the same point coordinates).
    for (int r = 1; r <= c.NDSTI; ++r) {
      if (deck.DSTIE(r) != e) continue;
      int IGP = 0;
      for (int i = 1; i <= ctx.NGAUS; ++i)
        for (int j = 1; j <= ctx.NGAUS; ++j) {
          ++IGP;
          double DETJ = 0.0;
          if (Fault f = SHAPE2D(ctx, ctx.GAUSPOS(i), ctx.GAUSPOS(j), n)) return Fault::ofElement(f.kind, e);
          if (Fault f = JACOB2(ctx, e, DETJ, IGP)) return f;
          const double dA = DETJ * ctx.GAUSWGT(i) * ctx.GAUSWGT(j);
          for (int d = 1; d <= NDOFN; ++d) {
            const double v = deck.DSTIV(d, r);
            if (std::fabs(v) >= kTiny) addLumpedSpring(ctx, e, d, dA, v, ERESID);
          }
        }
    }

    // Concentrated springs at their points.
    for (int r = 1; r <= c.NCSTI; ++r) {
      if (deck.CSTIE(r) != e) continue;
      if (Fault f = SHAPE2D(ctx, deck.CSTIXY(1, r), deck.CSTIXY(2, r), n)) return Fault::ofElement(f.kind, e);
      for (int d = 1; d <= NDOFN; ++d) {
        const double v = deck.CSTIV(d, r);
        if (std::fabs(v) >= kTiny) addLumpedSpring(ctx, e, d, 1.0, v, ERESID);
      }
    }

    // Edge springs per unit length along a side, lumped on its nodes.
    for (int r = 1; r <= c.NESTI; ++r) {
      if (deck.ESTII(1, r) != e) continue;
      const Side side = sideOf(deck.ESTII(2, r), n);
      const int d = deck.ESTII(3, r);
      const double vA = deck.ESTIV(1, r), vB = deck.ESTIV(2, r), vM = deck.ESTIV(3, r);
      for (int i = 1; i <= ctx.NGAUS; ++i) {
        if (Fault f = SHAPE2D(ctx, ctx.GAUSPOS(i), -1.0, side.functions)) return Fault::ofElement(f.kind, e);
        const double N1 = ctx.SHPVAL(1), N2 = ctx.SHPVAL(2), N5 = side.M > 0 ? ctx.SHPVAL(5) : 0.0;
        double kv = N1 * vA + N2 * vB;
        if (side.M > 0) kv += N5 * vM;
        const double q = kv * ctx.GAUSWGT(i) * sideLengthFactor(ctx, deck, e, side);
        const int nodes[3] = {side.A, side.B, side.M};
        const double w[3] = {N1, N2, N5};
        for (int m = 0; m < (side.M > 0 ? 3 : 2); ++m) {
          const int v = NDOFN * (nodes[m] - 1) + d;
          ctx.ELK(v, v) += w[m] * q;
          ERESID(v, e) -= w[m] * q * ctx.ELU(v);
        }
      }
    }

    // Pile-head springs at the pile points: formed by the flexible-cap
    // analysis through its PileSprings.
    if (withPiles)
      if (Fault f = piles->addToElement(ctx, deck, e, ERESID)) return f;

    // Row after row into the element's column of ESTORE, one run each.
    for (int i = 1; i <= nev; ++i) {
      double* const stored = &ESTORE((i - 1) * nev + 1, e);
      (void)ESTORE(i * nev, e);
      (void)ctx.ELK(i, nev);
      std::copy_n(&ctx.ELK(i, 1), nev, stored);
    }
    ElementRecord& rec = ctx.record(e);
    for (int p = 1; p <= kMaxPoints; ++p) {
      rec.GPXY(1, p) = ctx.GPXY(1, p);
      rec.GPXY(2, p) = ctx.GPXY(2, p);
    }
    if (ctx.stop.due()) return Fault::stopped();
  }
  return {};
}

}  // namespace quorl::plate
