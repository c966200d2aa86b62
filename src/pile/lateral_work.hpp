// The workspace of a lateral pile solution on one thread: the node vectors
// of the finite-difference solve, its elimination coefficients and results,
// and the node record handed to the result store.  Part of the thread's
// PileWork (pile/pile_work.hpp), made once per job; a solution writes it
// from scratch and keeps nothing in it from one call to the next.
#pragma once

#include <cstdint>

#include "model/nodes.hpp"
#include "model/result_store.hpp"
#include "model/table.hpp"

namespace quorl::pile {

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
  // the node's section: width, moments of inertia, area and capacities,
  // looked up once per call (soil::SECROW);
  Vec secD, secIz, secIy, secArea, secMn, secVn;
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

}  // namespace quorl::pile
