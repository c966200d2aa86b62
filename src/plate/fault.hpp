// Why a routine of the plate run could not go on.
//
// The element routines never end the process: a fault travels back to the
// plate run as a value, with what it is about (the element, or the block
// and record of the deck), and the plate run decides how the run ends.  The
// record that explains a non-positive Jacobian to the plate listing is kept
// in the context's listing buffer (PlateContext::listing).
#pragma once

#include <cstdint>

namespace quorl::plate {

enum class FaultKind : std::int32_t {
  None = 0,
  NonPositiveJacobian,  // an element's Jacobian determinant is 0, negative or not a number
  NodeCount,            // shape functions asked for a node count other than 4, 8 or 9
  GaussCount,           // Gauss points asked for a count outside 1 to 3
  PoissonRatio,         // an element's material has a Poisson's ratio outside (-1, 1)
  RecordElement,        // a record names an element outside the mesh
  RecordNode,           // a nodal record names a node that no element holds
  RecordSide,           // an edge record names a side outside 1 to 4
  RecordComponent,      // an edge record names a component outside 1 to 6
  PointNotLocated,      // a concentrated load whose point lies in no element
  ElementNode,          // an element names a node outside 1 to NPOIN
  SingularPivot,        // the frontal solver met a pivot of 0 or not a number
  FrontFull,            // a variable found no free place in the front (front limit too small)
  PileFailed,           // a pile at a pile point failed with a status (its message is the run's)
  Stopped,              // the front end asked the run to stop
};

// The deck block of a record.
enum class RecordBlock : std::int32_t {
  None = 0,
  NodalLoad,
  NodalSpring,
  DistributedLoad,
  DistributedSpring,
  ConcentratedLoad,
  ConcentratedSpring,
  EdgeLoad,
  EdgeSpring,
  Restraint,
};

struct [[nodiscard]] Fault {
  FaultKind kind = FaultKind::None;
  std::int32_t element = 0;  // the element, when the fault is about one
  RecordBlock block = RecordBlock::None;
  std::int32_t record = 0;   // the record of that block, in the order read; the pile of a failed pile
  std::int32_t variable = 0; // the global variable, for a fault of the frontal solver
  std::int32_t status = 0;   // the run status of a failed pile

  explicit operator bool() const { return kind != FaultKind::None; }

  static Fault ofElement(FaultKind k, std::int32_t e) { return {k, e, RecordBlock::None, 0, 0, 0}; }
  static Fault ofRecord(FaultKind k, RecordBlock b, std::int32_t r) { return {k, 0, b, r, 0, 0}; }
  static Fault ofVariable(FaultKind k, std::int32_t v) { return {k, 0, RecordBlock::None, 0, v, 0}; }
  static Fault stopped() { return {FaultKind::Stopped, 0, RecordBlock::None, 0, 0, 0}; }
  static Fault ofPile(std::int32_t pile, std::int32_t status) {
    return {FaultKind::PileFailed, 0, RecordBlock::None, pile, 0, status};
  }
};

}  // namespace quorl::plate
