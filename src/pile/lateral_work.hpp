// The workspace of a lateral pile solution on one thread: the node vectors
// of the finite-difference solve, its elimination coefficients and results,
// and the node record handed to the result store.  Part of the thread's
// PileWork (pile/pile_work.hpp), made once per job; a solution writes it
// from scratch and keeps nothing in it from one call to the next.
#pragma once

#include <cstdint>

#include "model/nodes.hpp"
#include "model/record_key.hpp"
#include "model/result_store.hpp"
#include "model/table.hpp"

namespace quorl::pile {

// The node slot of node `node` of a pile (node 1, the head, in slot 4) and
// the node of slot k: the node vectors of the p-y curves and the loads run
// by node, those of the finite-difference solve by slot, whose slots 1 to 3
// hold the points above the head.
constexpr int slotOf(int node) { return node + 3; }
constexpr int nodeOf(int slot) { return slot - 3; }

struct LateralWork {
  using Vec = Table<double, model::kNodeSlots>;

  // By node slot (head 4, tip N + 4; slots 1 to 3 and beyond the tip hold
  // the fictitious points of the scheme):
  // deflection, deflection of the previous solve, flexural rigidity, secant
  // soil modulus, axial force of the P-delta terms, lateral load per unit
  // length of the right-hand side;
  Vec y, yold, EI, Es, Q, w;
  // the elimination y(i) = A(i) + B(i) y(i+1) + C(i) y(i+2), the band of
  // the five-point rows reduced to two upper diagonals;
  Vec A, B, C;
  // the parts of the five-point rows that the soil moduli and the loads do
  // not change (plane::rows): the coefficients of y(i-1) and y(i+1) and the
  // diagonal without its soil term, formed once for the solves of a call;
  Vec rowB, rowD, rowC0;
  // moment, slope, shear, soil reaction, stress and demand/capacity ratios;
  Vec M, S, V, P, stress, DCM, DCV;
  // the axial movement and force along the pile, and the global
  // displacements of the nodes.
  Vec um, nf, Xg, Yg;

  // By node number (node 1 the head): the free-field soil movement and the
  // distributed load.
  Vec m, wd;

  // The node record of the recording pass.
  model::NodeRecord record;

  // Solves made by the latest call.
  std::int32_t solves = 0;
};

// The node vectors of the recording pass of a solution in two bending
// planes (LLP3D) that neither plane holds, by node slot: the resultants of
// the two planes' deflection, moment, soil reaction and shear, the global
// displacements X, Y and Z of the nodes and the resultant of Y and Z.
struct LateralRecord3D {
  using Vec = LateralWork::Vec;

  Vec deflection, moment, soil, shear;
  Vec X, Y, Z, global;
};

// The section values of the nodes of the latest pile a thread solved
// laterally, kept from one call to the next: the closures of one pile (the
// residual and the finite-difference tangent of a group iteration) look its
// sections up once.  A lookup (soil::SECROW) reads the pile's property and
// head, the section table and the node depths; a call takes the values
// only while the record key of the pile (with the revision of the input
// tables) and the node depths are the same, bit for bit, and looks them
// up afresh otherwise (plane::sectionsOf).  The first moduli of a
// three-dimensional solution with generated curves (the default subgrade
// modulus times the depth below the ground line) read the same and the
// soil profile, and are kept with them.
struct LateralSections {
  using Vec = LateralWork::Vec;

  bool valid = false;
  model::RecordKey key;
  std::int32_t tip = 0;  // the tip slot
  // NODEDEP(1 .. nodeOf(tip)) of the lookups.
  Vec depths;
  // By node slot 4 to tip: the section's diameter, the width of the
  // section checks of one bending plane, the moments of inertia, area,
  // nominal moment and shear, and the rigidities about z and y.
  Vec D, width, Iz, Iy, area, Mn, Vn, EIz, EIy;
  // The first moduli of a three-dimensional solution, by node slot, once
  // a call has formed them for these nodes.
  bool firstModuli = false;
  Vec Es;
};

}  // namespace quorl::pile
