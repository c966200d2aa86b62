// The plate model of a flexible cap, generated from the job: a regular
// mesh of 8-node quadrilaterals over the cap's plan, the cap's material, no
// restraints, the loads of the analysis at the origin and one pile point at
// the head of every pile.
//
// Mesh coordinates: c1 along the cap's length (global Y), c2 across its
// input width CAPWID (global Z), nx = FCNEL(1) elements along the length
// and ny = FCNEL(2) across; with hx = CAPLEN / (2 nx), hy = CAPWID / (2 ny)
// c1 runs from FCOFF(1) - CAPLEN / 2 up to FCOFF(1) + CAPLEN / 2 and c2 from
// CAPWID / 2 - FCOFF(2) down to -CAPWID / 2 - FCOFF(2).  Nodes are numbered
// in rows of constant c2 from the largest: row j (1..ny + 1) is a full row
// of 2 nx + 1 nodes at c2 = CAPWID / 2 - FCOFF(2) - 2 (j - 1) hy, followed
// (j <= ny) by a middle row of nx + 1 nodes one hy lower at every other c1.
// Element e = (j - 1) nx + i has, with a = 1 + (j - 1)(3 nx + 2),
// m = a + 2 nx + 1, b = a + 3 nx + 2, p = 2 (i - 1), the nodes
//   a+p, a+p+2, b+p+2, b+p, a+p+1, m+i, b+p+1, m+i-1
// (corners from the smaller c1 and larger c2, then the mid-sides).
//
// The loads P1..P6 (forces X, Y, Z, moments about X, Y, Z, X downward) act
// at the origin, the moment about the vertical axis P4 (when |P4| exceeds
// 1E-10) as a ring of eight tangential point loads F = P4 / (8 R) at the
// radius R about the origin, the least of CAPLEN, CAPWID and CAPTHK: they
// exert P4 about X and no net force.  A ring of that radius that would
// reach past an edge of the plate (a cap thicker than half its smaller
// side, or a mesh offset by FCOFF) would put its loads in no element, and
// the deck would fail its own check: the radius is then the distance from
// the origin to the nearest edge, the largest at which all four points on
// the axes, and so the four between them, stay on the plate.  When the
// origin lies on an edge or off the plate no ring fits: R stays, and the
// deck fails its check for its loads outside the plate.
//
// The numeric deck is the plate data deck as the deck reader reads it.  Its
// plate coordinates are x1 = c2 (global Z) and x2 = c1 (global Y), the one
// choice that keeps the element corners counterclockwise, so the plate's
// normal is -X; its six load values are those of TPLT (festiff.hpp): the
// plate components of the global loads.  Its reals go in the deck's fixed
// fields, so a run reads back the rounded values: the stepping values in
// F10.4 (the tolerance in E13.5), the material, the load components and the
// rest of a pile-point record in E13.5.  The positions alone, the node
// coordinates and the points of the loads and the piles, are written in
// their shortest form that reads back exactly: rounded apart (a node to four
// decimals, a point to five significant digits) they would put a pile head
// on or near an edge of the cap, or a ring load drawn in to an edge, outside
// the plate, and the run would fail on its own deck.  The keyword deck holds the same
// model in the global coordinates (X = 0, Y = c1, Z = c2) and components,
// for the user; nothing reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/job.hpp"
#include "plate/platefe.hpp"

namespace quorl::plate {

// One point load of the generated model in global coordinates: its
// position and its six components (forces X, Y, Z, moments about X, Y, Z).
struct CapLoad {
  double X = 0, Y = 0, Z = 0;
  Vec6 P;
};

struct CapMesh {
  std::int32_t nx = 0, ny = 0;
  std::int32_t NPOIN = 0, NELEM = 0;
  std::vector<double> c1, c2;                        // node n at index n - 1
  std::vector<std::array<std::int32_t, 8>> elements;  // element e at index e - 1
  std::vector<CapLoad> loads;                        // the centre load, then the ring
};

// The distance from the origin to the nearest edge of the plate's plan
// (0 or less when the origin is not inside it), and the radius of the
// torsion ring: the least of CAPLEN, CAPWID and CAPTHK, or that distance
// when it is positive and smaller.
double ringFit(const model::CapInput& c);
double ringRadius(const model::CapInput& c);

// The mesh and the loads of the cap for the loads at the origin.
CapMesh capMesh(const model::Job& job, const Vec6& loads);

// The two decks of the model as text.
std::string numericDeck(const model::Job& job, const CapMesh& mesh);
std::string keywordDeck(const model::Job& job, const CapMesh& mesh);

// Generates the model for the loads at the origin and writes the numeric
// deck to files.deck and the keyword deck to files.keywords, each anew;
// deckText receives the numeric deck.  Returns 0, or FILE_NOT_OPENED when
// a deck cannot be written.
std::int32_t CAPMESH(model::Job& job, const Vec6& loads, const PlateFiles& files, std::string& deckText);

}  // namespace quorl::plate
