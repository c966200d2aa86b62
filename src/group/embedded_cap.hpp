// The soil acting on an embedded cap in a three-dimensional analysis.
//
// With ICAPOPT >= 1 the cap is embedded in the soil; the group solver adds,
// at every iteration, the soil's force on the cap and its tangent to the
// pile terms: the passive resistance in front of the cap (ICAPSPR = 0) or
// the cap on soil springs (ICAPSPR = 1); any other ICAPSPR adds nothing.
// Sign convention of the group force: F is the force on the cap and every
// tangent is +dF/dU.
//
// Load model (CAPPASV, PASVSTF).  The p-y curves of every pile record its
// ground level g_p (relative to its head, negative when the ground lies
// above it) and a soil resistance q_p per unit length at the cap; every
// group-force evaluation (FVEC) keeps their means over the piles, in pile
// order, with the cap displacement it was made at.  With the mean ground
// above the pile heads (g < -1e-6) the embedment is e = |g|; over the
// loaded height min(e, CAPTHK) above the level X0 the resistance grows
// linearly from the value f at the top to q at the bottom (f = 0 for
// e <= CAPTHK, else f = (e - CAPTHK) q / e):
//   FP = (q + f) / 2 * e',   MP = ((e'/2 - X0) f + (q - f)/2 (e'/3 - X0)) e'
// (e' = min(e, CAPTHK)), MP being minus the moment of FP about the origin
// arm (its resultant lies at X = -MP / FP).  X0 is the head level of the
// last pile, XPILE(NPILES).  The load opposes the horizontal movement
// (U2, U3), split by r = |U2| / (|U2| + |U3|) with the signs sy, sz
// (-1 for a component >= 0):
//   Fp = (0, FP r sy, FP (1 - r) sz, 0, (1 - r) MP sz, -MP r sy),
// and nothing without horizontal movement.  The tangent differences the
// load over twelve group-force evaluations at U +- h e_j, each with the
// piles' cap values and the split of its own displacement: the columns of
// U2 and U3 carry the change of the split, and where the movement changes
// its sense within a step (U2 or U3 within h of 0) the jump of the load.
//
// Spring model (CAPSPRVEC, CAPSPRSTF, CAPSPRLOC, CAPSPRDST).  The cap is a
// short rigid virtual pile in slot NPILES + 1: vertical, from the cap top
// down through CAPTHK in NCAPINC segments, with a property row of its own
// (kCapProp: NCAPINC segments over CAPTHK, one section of the cap width).
// Its rows follow from the input alone: the entry of the solver sets them
// once per analysis (prepareCapPile), and the spring evaluations read them.
// Its nodes and soil layers are laid out by the node rule of the piles, and
// it takes the curves of the soil layers at the cap width; with user p-y
// curves in the job (IUSRPY = 1) it has node depths only, no layers and so
// no springs: the user curves are not applied to the cap.
// The cap is no pile of a closely spaced group: its curves apply its own
// multipliers, 1, whatever multipliers the evaluation gives the piles.
// At each node the rigid-body deflections y, z give the secant modulus at
// their resultant, the reactions py = Es y and pz = Es z, integrated by the
// trapezoid rule (end weights h/2 at the arms h/4 and (n - 1) h + 3h/4,
// interior weights h at (k - 1) h):
//   Vy = -sum w py, Vz = -sum w pz, Mz = -sum w py a, My = sum w pz a,
// moved to the origin.  The tangent differences twelve reactions of the
// virtual pile at U +- h e_j; the piles are not solved again for it.
#pragma once

#include <cstdint>

#include "group/group3d.hpp"
#include "model/sections.hpp"

namespace quorl::group {

// What the passive-resistance table of the analysis shows: the magnitudes
// of the passive force along Y and Z and the position (X) of its
// resultant: Fp(6) / Fp(2) whenever Fp(2) is not 0, else the head level of
// the last pile, XPILE(NPILES).
struct CapPassiveData {
  double FpY = 0;
  double FpZ = 0;
  double position = 0;
};

// Adds the cap's soil force at the cap displacement U into F and its
// tangent into K, and fills the table data of the passive model.  Called
// once per Newton iteration, after FVEC and STIFF at the same U, when
// ICAPOPT >= 1.  The spring model needs the virtual pile's rows set
// (prepareCapPile).
//
// These and the pieces below that evaluate the piles or the cap's springs
// return what their pile solutions came to (EvaluationStatus): the status
// of a failure, at which they end, and whether a solution did not close.
EvaluationStatus embeddedCap3D(const Solution& sol, const Vec6& U, Vec6& F, Mat6x6& K, CapPassiveData& table,
                               const model::Evaluation& ev = {});

// The two halves of embeddedCap3D: the cap's soil force at U into F (and
// the table data), after FVEC at the same U; and its tangent into K.  With
// the spring model every reaction of the virtual pile they form (one for
// the force, twelve for the tangent) writes its "REACTIONS CAP" block to
// the results file.  The
// group-force evaluations and the cap's springs they make are evaluations
// of `ev` (its pass, load fraction and multipliers).
EvaluationStatus embeddedCapForce3D(const Solution& sol, const Vec6& U, Vec6& F, CapPassiveData& table,
                                    const model::Evaluation& ev = {});
EvaluationStatus embeddedCapTangent3D(const Solution& sol, const Vec6& U, Mat6x6& K, const model::Evaluation& ev = {});

// ---- The pieces, for the solver's tests -----------------------------------

// The property row of the virtual pile of the cap: a spare row of the
// property tables, beyond every input property.
inline constexpr int kCapProp = model::kPropRows;

// The horizontal movement of the cap, sqrt(U2^2 + U3^2): the deflection
// at which the cap pass of user p-y curves reads them.
double capMovement(const Vec6& U);

// The level from which the loaded face of the passive resistance is
// measured upward: the X of the head of the last pile, XPILE(NPILES).
double passiveLevel(const model::Job& job);

// Keeps the means of the piles' cap values over piles 1 to NPILES, in pile
// order, made at the cap displacement U (the group-force evaluation calls
// it after its pile loop when ICAPOPT >= 1).
void keepCapMeans(const Solution& sol, const Vec6& U);

// The passive load and its moment term from the mean ground level g and
// mean resistance q, the cap thickness and the level X0 of the loaded face
// (passiveLevel).
struct PassiveLoad {
  double FP = 0;
  double MP = 0;
};
PassiveLoad passiveLoad(double g, double q, double CAPTHK, double X0);

// The split of the passive load by the direction of the horizontal
// movement; `moving` false when |U2| + |U3| <= 1e-14.
struct CapDirection {
  bool moving = false;
  double r = 0;
  double sy = 0;
  double sz = 0;
};
CapDirection capDirection(const Vec6& U);
void splitPassive(const PassiveLoad& L, const CapDirection& d, Vec6& Fp);

// The passive load at U from the kept means (a group-force evaluation at
// U first when the means are those of another displacement), with the
// table data when asked; and its tangent.
EvaluationStatus CAPPASV(const Solution& sol, Vec6& Fp, const Vec6& U, CapPassiveData* table = nullptr,
                         const model::Evaluation& ev = {});
EvaluationStatus PASVSTF(const Solution& sol, Mat6x6& Kp, const Vec6& U, const model::Evaluation& ev = {});


// The virtual pile of the cap: its property and section rows, its node
// spacing and the per-pile values of slot NPILES + 1 that the p-y curves
// read, from the input alone.  Set by the entry of the three-dimensional
// solver before an analysis of a cap on soil springs; every evaluation of
// the springs reads them (one whose rows were not set, or no longer match
// CAPTHK and NCAPINC, is a fault of the program).  Returns the run status:
// 0 when the rows are set, the data error (with its reason in the job's
// fault detail) when the cap has no thickness or NCAPINC lies outside 1 to
// 100.
[[nodiscard]] std::int32_t prepareCapPile(model::Job& job);

// Before a three-dimensional analysis: the virtual pile of a cap on soil
// springs (ICAPOPT >= 1, ICAPSPR = 1) set by prepareCapPile.  0 when the
// cap has none or its rows are set, else prepareCapPile's status.
[[nodiscard]] inline std::int32_t prepareCapSprings(model::Job& job) {
  return job.opt.ICAPOPT >= 1 && job.capin.ICAPSPR == 1 ? prepareCapPile(job) : 0;
}

// The nodes and soil layers of the virtual pile (status 3 and the fatal
// message with the cap thickness when its bottom lies below the deepest
// layer); with user p-y curves (IUSRPY = 1) node depths only.
EvaluationStatus placeCapNodes(const Solution& sol);

// Spring model, on the virtual pile whose rows are set (prepareCapPile).
// ev: the evaluation the springs belong to.  block: write the "REACTIONS
// CAP" block of the evaluation.
EvaluationStatus CAPSPRVEC(const Solution& sol, Vec6& Fs, const Vec6& U, const model::Evaluation& ev = {},
                           bool block = false);
EvaluationStatus CAPSPRSTF(const Solution& sol, Mat6x6& Ks, const Vec6& U, const model::Evaluation& ev = {});
EvaluationStatus CAPSPRLOC(const Solution& sol, Vec6& f, const Vec6& u, const model::Evaluation& ev = {},
                           bool block = false);
// The soil reaction on the virtual pile, whose nodes are placed, for the
// head translations and rotations in its own axes (uy with thz in the x'-y'
// plane, uz with thy in the x'-z' plane).
struct CapReaction {
  EvaluationStatus evaluation;                    // what the cap's curves came to
  double Vy = 0.0, Vz = 0.0, Mz = 0.0, My = 0.0;  // the reaction at the cap top, 0 when they failed
};
[[nodiscard]] CapReaction CAPSPRDST(const Solution& sol, double uy, double thz, double uz, double thy,
                                    const model::Evaluation& ev = {}, bool block = false);

}  // namespace quorl::group
