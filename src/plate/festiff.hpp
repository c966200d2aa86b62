// Element stiffness matrices and residuals of the plate.
//
// FESTIFF forms, for every element, the tangent stiffness matrix and adds
// to the element's residual (applied minus internal forces) at the current
// total displacements ASDIS + TSDIS.  The element is a flat shell:
//   - membrane (plane stress, times the thickness) and plate (bending and
//     transverse shear), integrated with NGAUS x NGAUS points;
//   - a fictitious drilling stiffness for theta_n, Kd = PMOM * G / t with
//     PMOM the polar moment of the element's area about its centre, shared
//     equally among the element's nodes (Kd / NNODE on each node's
//     diagonal, every share positive);
// then the residual of the internal forces, -ELK * U, and the deck's linear
// springs, each adding its stiffness to the matrix and its force to the
// residual:
//   - nodal springs on the node's diagonal terms, once per call, in the
//     lowest-numbered element that holds the node (at its first place);
//   - distributed springs (per unit area) lumped on the nodes' own
//     diagonal terms, K_kk += Int N_k v dA, concentrated springs as
//     K_kk += N_k v at the point, each node's force -K_kk u_k from its own
//     displacement;
//   - edge springs along a side, lumped on the side nodes' diagonal terms
//     with the weights of the side functions;
// and, when the deck puts piles at its pile points, the pile-head springs
// (PileSprings, supplied by the flexible-cap analysis).  Each element's
// matrix goes to its column of ESTORE row after row (ELK(i, j) at
// (i - 1) * NEVAB + j), and its stress-recovery matrices and integration
// points to its record in the context.
//
// The deck is only read.  Nothing is allocated.  An element whose Jacobian
// is not positive, a material without a usable Poisson's ratio, or a spring
// record that names something the mesh does not have stops the call with
// its fault; ESTORE and ERESID are then incomplete.
#pragma once

#include <cstdint>
#include <vector>

#include "model/job.hpp"
#include "pile/ptrans.hpp"
#include "plate/deck.hpp"
#include "plate/fault.hpp"
#include "plate/plate_array.hpp"
#include "plate/plate_context.hpp"

namespace quorl::plate {

// The pile-head springs at the pile points, and the piles solved once more
// at the end of the plate run.  FESTIFF calls solvePiles once per element
// pass, before the first element, with the current total displacements
// ASDIS + TSDIS, and then addToElement for every element, after the deck's
// springs and before the element's matrix is stored: it adds the stiffness
// and the forces of the piles whose points lie in element e to ctx.ELK and
// to column e of ERESID.  Both are called only when KPILRES > 0 and the
// deck has pile points.  The plate run calls FEPILOUT after its last step
// when a step has converged, with the final displacements.  A pile that
// fails with a status stops the pass with a PileFailed fault carrying that
// status.  pileCount is the number of piles the pile points may stand for.
class PileSprings {
 public:
  virtual ~PileSprings() = default;
  virtual Fault solvePiles(PlateContext& ctx, const PlateDeck& deck, const Array2<double>& ASDIS,
                           const Array2<double>& TSDIS);
  virtual Fault addToElement(PlateContext& ctx, const PlateDeck& deck, int e, Array2<double>& ERESID) = 0;
  virtual Fault FEPILOUT(PlateContext& ctx, const PlateDeck& deck, const Array2<double>& ASDIS, std::int32_t ITER);
  virtual std::int32_t pileCount() const;
};

// The map between a plate node's six components and a pile head's
// displacement in the pile group's global axes (X vertical, downward).
// The generated decks put the plate's x1 along global Z and x2 along Y, so
// its normal points along -X: w = -X, u1 = Z, u2 = Y, and since
// theta1 = dw/dx1 and theta2 = dw/dx2, theta1 = -RY, theta2 = RZ,
// theta_n = -RX.  TPLT(i, j) (stored by columns) is 0 except
//   TPLT(1, 3) = TPLT(2, 2) = TPLT(5, 6) = 1,
//   TPLT(3, 1) = TPLT(4, 5) = TPLT(6, 4) = -1,
// so upile = TPLT' uplate = (-w, u2, u1, -theta_n, -theta1, theta2), and a
// head force F acts on the plate node as TPLT F = (F3, F2, -F1, -F5, F6, -F4).
pile::Mat6 TPLT();

// The pile-head springs of the job's pile group: pile point p is the head
// of pile p.  Every element pass solves all pile points in one parallel
// loop over the piles (PILESOL for the head force F at upile, then PILESTF
// for the tangent K = dF/du, 12 solutions that make the solves of the
// first), each pile into its own slot;
// addToElement then adds, for each point in element e in point order,
//   the force   ERESID(6 (k - 1) + d, e) += N_k fp(d),  fp = TPLT F,
//   the tangent ELK(6 (k - 1) + r, 6 (k - 1) + c) -= N_k KP(r, c),
// N the shape functions at the point and KP = TPLT K TPLT': the pile's
// stiffness shared among the element's nodes, each share on the node's own
// 6 x 6 block, no terms coupling two nodes (the frontal solver reads the
// lower triangles), and writes the
// point's trace to the plate trace file from the calling thread: "DDD"
// the plate displacement at the point, "DD2" the pile head displacement,
// six "SS2" rows of TPLT K and six "SS" rows of KP.  Terms below 1E-30 in
// magnitude are left out.  FEPILOUT writes the "ITER = " record and per
// point its number, "DDD" and "DD2", then solves every pile at its final
// head displacement (warnings of the pile solvers go to the job's files);
// piles past the ends of their axial or torque-rotation curves there are
// warned of on the plate listing and the run log as the rigid cap warns
// of them ("SOME PILES, MAY FAIL IN BEARING!" and the blocks).
// The piles are solved in the solving pass: nothing enters the result
// tables.  Nothing is allocated after the construction.
class PileGroupSprings final : public PileSprings {
 public:
  // io: the units of the plate run (the trace); job: the pile group.
  PileGroupSprings(model::Job& job, platform::FileUnits& io);

  Fault solvePiles(PlateContext& ctx, const PlateDeck& deck, const Array2<double>& ASDIS,
                   const Array2<double>& TSDIS) override;
  Fault addToElement(PlateContext& ctx, const PlateDeck& deck, int e, Array2<double>& ERESID) override;
  Fault FEPILOUT(PlateContext& ctx, const PlateDeck& deck, const Array2<double>& ASDIS, std::int32_t ITER) override;
  std::int32_t pileCount() const override;

  // Pile solutions of the last call: 13 per pile point in an element pass,
  // one in FEPILOUT (tests, benchmark).
  std::int64_t solutions() const { return solutions_; }

 private:
  struct Slot {
    Table<double, kMaxNodes> N;  // shape functions at the point
    Vec6 uplate;                 // plate displacement at the point
    Vec6 upile;                  // pile head displacement, global axes
    pile::Mat6 K;                // dF/du of the pile head
    Vec6 F;                      // force of the pile on the cap
  };
  Slot& slot(int p);
  // The point's shape functions and displacements from ASDIS (+ TSDIS).
  Fault interpolate(PlateContext& ctx, const PlateDeck& deck, int p, const Array2<double>& ASDIS,
                    const Array2<double>* TSDIS);
  // Solves the piles of the points 1..n (13 solutions each, or PILESOL
  // alone), with the pile-head curve warnings written and counted when
  // `warnings`; a failure gives its status as a fault.
  Fault solve(int n, bool tangent, bool warnings);

  model::Job& job_;
  platform::FileUnits& io_;
  pile::Mat6 T_, TT_;  // TPLT and its transpose
  std::vector<Slot> slots_;
  std::int64_t solutions_ = 0;
  // The failure warnings of the piles counted by the last solve.
  struct Failures {
    std::int32_t NFAILB = 0, NFAILP = 0, NFAILT = 0;
  } fails_;
};

// What an element's matrix takes from the element's geometry and material
// alone: its membrane and plate matrices, the polar moment of its area and the coordinates of its
// integration points.  They are the same at every element pass of a run.
struct ElasticParts {
  MembraneMatrix ELKM;
  PlateMatrix ELKP;
  Table2<double, 2, kMaxPoints> GPXY;
  double PMOM = 0.0;
  bool formed = false;  // whether a pass has formed them
};

// The elastic parts of every element of one deck, kept by the plate run
// from its first element pass for all the later ones, so that a pass forms
// only what the displacements change (the springs).  The stress matrices
// stay in the context's record, written when the parts are formed.
class ElasticMatrices {
 public:
  explicit ElasticMatrices(std::int32_t NELEM);
  ElasticParts& part(int e);

 private:
  std::vector<ElasticParts> parts_;
};

// ASDIS, TSDIS (6, NPOIN); ERESID (NEVAB, NELEM), added to; ESTORE
// (NEVAB * NEVAB, NELEM), written.  piles may be null when the deck has no
// piles at its pile points.  kept, when given, holds the elastic parts of
// the same deck's elements from earlier passes with the same context, and
// takes those this pass forms; null forms every element's.
Fault FESTIFF(PlateContext& ctx, const PlateDeck& deck, const Array2<double>& ASDIS, const Array2<double>& TSDIS,
              Array2<double>& ERESID, Array2<double>& ESTORE, PileSprings* piles, ElasticMatrices* kept = nullptr);

// The lowest-numbered element that holds node n and n's first place in it,
// or false when no element holds it.
bool firstPlace(const PlateDeck& deck, int n, int& e, int& k);

}  // namespace quorl::plate
