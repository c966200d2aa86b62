// The plate run's context: the work tables of the element library, the
// element-local work of the stiffness routine and the per-element
// stress-recovery records, all in one object that the plate run owns.
//
// The element routines compute into these tables and their callers read
// them directly (the shape functions at the last point, the Cartesian
// derivatives, the strain-displacement matrices...); every call overwrites
// what it computes.  The tables have the fixed size of the largest element
// (9 nodes, 3 x 3 integration points), so the element routines allocate
// nothing; only the records of the elements are sized, once, from the
// number of elements.  One context serves one plate run on one thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "model/diagnostics.hpp"
#include "model/table.hpp"
#include "plate/deck.hpp"

namespace quorl::plate {

inline constexpr int kMaxNodes = 9;       // nodes of the largest element
inline constexpr int kMaxPoints = 9;      // integration points of an element, 3 x 3
inline constexpr int kMaxVariables = 54;  // 6 per node
inline constexpr int kMaxMembrane = 18;   // 2 per node
inline constexpr int kMaxPlate = 27;      // 3 per node

// Units of the plate path's files (none of them is a unit of the main run).
namespace plateunit {
inline constexpr int DECK = 5;      // the plate data deck, while it is read
inline constexpr int LISTING = 6;   // the plate listing
inline constexpr int STEPDATA = 7;  // the step-data file the front end reads
inline constexpr int LOG = 8;       // the plate log: step records, iteration norms, messages
inline constexpr int TRACE = 9;     // the plate trace: the iteration's vectors, the pile springs
}  // namespace plateunit

// The membrane and plate matrices of an element (the first 2 and 3 NNODE
// rows and columns), kept in line: a plate run keeps one of each for every
// element (festiff.hpp, ElasticParts).
using MembraneMatrix = Table2<double, kMaxMembrane, kMaxMembrane, 1, false>;
using PlateMatrix = Table2<double, kMaxPlate, kMaxPlate, 1, false>;

// What the stress output needs of one element after a converged step: the
// plate and membrane stress matrices of every integration point (moments
// and shear forces per unit width, and stresses without the thickness, per
// unit value of each element variable) and the points' coordinates.
// Columns beyond the element's variables and points beyond NGAUS^2 carry
// no meaning.
struct ElementRecord {
  Table3<double, 5, kMaxPlate, kMaxPoints> DBPSTO;
  Table3<double, 3, kMaxMembrane, kMaxPoints> DBMSTO;
  Table2<double, 2, kMaxPoints> GPXY;
};

// The front end's stop request as a plate run asks for it inside the long
// passes of a Newton iteration, the element pass, the frontal solution and
// the trace, element after element or node after node (due): the request
// itself, a read of the stop-request file, is made only when kStopInterval
// has passed since the last one, so that asking costs nothing next to the
// work and a stop takes effect within about that time on any mesh.
class StopPoll {
 public:
  static constexpr std::chrono::milliseconds kStopInterval{100};

  StopPoll() = default;
  explicit StopPoll(std::function<bool()> request) : request_(std::move(request)) {}

  // The request asked when kStopInterval has passed since the last asking
  // (the first call asks); false when there is none to ask.
  bool due() {
    if (!request_) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < kStopInterval) return false;
    last_ = now;
    return request_();
  }

 private:
  std::function<bool()> request_;
  std::chrono::steady_clock::time_point last_{};
};

struct PlateContext {
  // Counts of the run's deck: nodes per element, Gauss points per
  // direction, elements.
  explicit PlateContext(const PlateControl& control);

  std::int32_t NNODE;
  std::int32_t NGAUS;
  std::int32_t NELEM;

  // Element library work tables.
  Table<double, 3> GAUSPOS;                 // Gauss abscissae
  Table<double, 3> GAUSWGT;                 // Gauss weights
  Table<double, kMaxNodes> SHPVAL;          // N_k at the last point
  Table2<double, 2, kMaxNodes> SHPDER;      // dN_k/dxi, dN_k/deta
  Table2<double, 2, kMaxNodes> CARDER;      // dN_k/dx1, dN_k/dx2
  Table2<double, 2, kMaxPoints> GPXY;       // x1, x2 of each integration point
  Table2<double, 3, kMaxNodes> ELXY;        // x1, x2 of the element's nodes (row 3 unused)
  Table2<double, 3, 3> DM;                  // membrane elasticity (plane stress, no thickness)
  Table2<double, 5, 5> DP;                  // plate rigidity: bending and transverse shear
  Table2<double, 3, kMaxMembrane> BM;       // membrane strain-displacement matrix
  Table2<double, 5, kMaxPlate> BP;          // plate strain-displacement matrix
  Table2<double, 3, kMaxMembrane> DBM;      // DM * BM
  Table2<double, 5, kMaxPlate> DBP;         // DP * BP

  // Element-local work of the stiffness routine: the element matrix, its
  // membrane and plate parts, the polar moment of the element's area about
  // its centre and the current total displacements of its variables.  The
  // pile-head springs add into ELK at ELU.
  Table2<double, kMaxVariables, kMaxVariables> ELK;
  MembraneMatrix ELKM;
  PlateMatrix ELKP;
  double PMOM = 0.0;
  Table<double, kMaxVariables> ELU;

  // Records a fault writes for the plate listing, kept until the plate run
  // writes them.
  model::Diagnostics listing;

  // The stop request of the run (none unless the plate run sets it).
  StopPoll stop;

  // Whether the iteration in hand writes its records to the trace: the
  // plate run clears it once the records of its steps have reached their
  // bound (model/step_records.hpp), for the pile-head springs as well.
  bool traced = true;

  ElementRecord& record(int e);
  const ElementRecord& record(int e) const;

 private:
  std::vector<ElementRecord> records_;
};

}  // namespace quorl::plate
