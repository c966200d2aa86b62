// The plate model: the control values of the plate data deck and the arrays
// filled from its blocks.
//
// A flexible cap is analysed from one data deck: the mesh of quadrilateral
// elements (4, 8 or 9 nodes), the restraints, the materials, the loads and
// added stiffnesses in several forms (per node, per element area, at a
// point, along an element side), the pile points and the load-stepping
// values.  The deck's counts size every array once per run; the reader
// fills them and the element routines only read them.
//
// Plate node degrees of freedom, in this order everywhere: 1 u1, 2 u2 (in
// the plate's plane, along x1 and x2), 3 w (along the normal), 4 theta1,
// 5 theta2 (bending rotations), 6 theta_n (drilling rotation about the
// normal).  Component d of node n is global variable (n - 1) * 6 + d;
// component d of an element's k-th node is element variable
// (k - 1) * 6 + d.
//
// Element nodes are numbered corners first, counterclockwise from
// (xi, eta) = (-1, -1), then the mid-side nodes from the side eta = -1,
// then the centre; side s (1..3) runs from corner s to corner s + 1, side 4
// from corner 4 to corner 1, and its mid-side node is node s + 4.
#pragma once

#include <cstdint>

#include "plate/plate_array.hpp"

namespace quorl::plate {

// Control values and fixed values of the deck.
struct PlateControl {
  std::int32_t NPOIN = 0;   // nodes
  std::int32_t NELEM = 0;   // elements
  std::int32_t NMATS = 0;   // materials
  std::int32_t NNODE = 0;   // nodes per element: 4, 8 or 9
  std::int32_t NGAUS = 0;   // Gauss points per direction, 1 to 3
  std::int32_t NVFIX = 0;   // restraint records
  std::int32_t NNLOD = 0;   // nodal loads
  std::int32_t NNSTI = 0;   // nodal springs
  std::int32_t NDLOD = 0;   // distributed loads
  std::int32_t NDSTI = 0;   // distributed springs
  std::int32_t NCLOD = 0;   // concentrated loads
  std::int32_t NCSTI = 0;   // concentrated springs
  std::int32_t NELOD = 0;   // edge loads
  std::int32_t NESTI = 0;   // edge springs
  std::int32_t NCTSTI = 0;  // pile points
  std::int32_t KPILRES = 0; // > 0: piles at the pile points
  double DT = 0, TINI = 0, TEND = 0, DTMIN = 0;  // load-factor stepping
  std::int32_t MAXITER = 0;
  double TOL = 0;

  static constexpr std::int32_t NDOFN = 6;  // degrees of freedom per node
  static constexpr std::int32_t NDIME = 2;  // coordinates per node
  static constexpr std::int32_t NSTRE = 8;  // stress resultants per point
  static constexpr std::int32_t NPROP = 3;  // properties per material
  static constexpr std::int32_t NSTRM = 3;  // membrane strains
  static constexpr std::int32_t NSTRP = 5;  // plate strains

  std::int32_t NEVAB() const { return NDOFN * NNODE; }  // variables of an element
  std::int32_t NEVAM() const { return 2 * NNODE; }      // its membrane variables
  std::int32_t NEVAP() const { return 3 * NNODE; }      // its plate variables
};

// The arrays of the deck, sized from its control values.  Records of the
// element, node and material blocks sit at the number they give; records
// of the other blocks in the order read.  The points of the concentrated
// loads, concentrated springs and pile points hold, once located, their
// element and their natural coordinates (xi, eta) in it (element 0: in no
// element, the plate coordinates as read).
struct PlateDeck {
  explicit PlateDeck(const PlateControl& control);

  PlateControl c;

  Array2<std::int32_t> ELNODE;  // (NNODE, NELEM) node numbers of each element
  Array1<std::int32_t> ELELAB;  // (NELEM) element labels
  Array1<std::int32_t> ELMAT;   // (NELEM) material of each element
  Array2<double> NODXY;         // (2, NPOIN) x1, x2 of each node
  Array1<std::int32_t> NODLAB;  // (NPOIN) node labels
  Array1<std::int32_t> NODF;    // (NVFIX) node of each restraint record
  Array2<std::int32_t> CODF;    // (6, NVFIX) 0 free, 1 held
  Array2<double> FIXVAL;        // (6, NVFIX) prescribed values
  Array2<double> MATPRP;        // (3, NMATS) Young's modulus, Poisson's ratio, thickness
  Array1<std::int32_t> NLODN;   // nodal loads: node, six values
  Array2<double> NLODV;
  Array1<std::int32_t> NSTIN;   // nodal springs: node, six values
  Array2<double> NSTIV;
  Array1<std::int32_t> DLODE;   // distributed loads per unit area: element, six values
  Array2<double> DLODV;
  Array1<std::int32_t> DSTIE;   // distributed springs per unit area: element, six values
  Array2<double> DSTIV;
  Array2<double> CLODXY;        // concentrated loads: point, element, six values
  Array1<std::int32_t> CLODE;
  Array2<double> CLODV;
  Array2<double> CSTIXY;        // concentrated springs: point, element, six values
  Array1<std::int32_t> CSTIE;
  Array2<double> CSTIV;
  Array2<std::int32_t> ELODI;   // edge loads: element, side, component; intensities
  Array2<double> ELODV;         // per unit length at the first corner, second corner, mid-side
  Array2<std::int32_t> ESTII;   // edge springs: element, side, component; values
  Array2<double> ESTIV;         // per unit length at the first corner, second corner, mid-side
  Array2<double> PILXY;         // pile points: point k is the head of pile k
  Array1<std::int32_t> PILEL;
};

}  // namespace quorl::plate
