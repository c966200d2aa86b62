// The frontal solver of the plate's linear equations, and the front limit
// of a mesh.
//
// FRONTAL solves one Newton iteration's system: the element matrices of
// ESTORE and the element right-hand sides of ERESID, assembled element by
// element in element order into a small dense symmetric front that holds
// only the variables of nodes met and not yet finished.  A node's six
// variables leave the front, by Gaussian elimination with the front's
// diagonal as pivot (no pivot search, no reordering), as soon as the last
// element holding the node is assembled.  Each eliminated equation (its
// front row at the time of elimination, its right-hand side, its front
// position and its variable) is kept in memory; after the last element the
// equations are solved in reverse order of elimination.
//
// Restraint codes of a component (from the deck's restraint records,
// Restraint below): a held component takes the record's value, and REACT
// receives its reaction; the others are free.  Variables of nodes without
// a restraint record are free with REACT 0.
//
// The pivots are the front's diagonal in elimination order.  A pivot that
// is 0 or not a number (for a held variable too) stops the call with a
// SingularPivot fault and the record "NEGATIVE OR ZERO PIVOT ENCOUNTERED
// FOR VARIABLE NO. v OF VALUE p" on the listing.  A negative pivot (a pile
// past its capacity, whose tangent has turned) is eliminated like any
// other: the Newton iteration of the load step then judges the increment.
// The first free variable whose pivot is no more than 1e-12 of its
// assembled diagonal (the sum of its diagonal terms over the elements) is
// kept (FrontalWork::rounding): the plate can move that way without
// resistance, and the plate run takes no step whose converging iteration
// met such a pivot (platefe.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plate/deck.hpp"
#include "plate/fault.hpp"
#include "plate/plate_array.hpp"
#include "plate/plate_context.hpp"

namespace quorl::plate {

inline constexpr std::int32_t kMinFront = 60;  // the front limit is never below it

// The restraint code of a component of a restraint record (CODF), by the
// code's number; a code the solution does not name (0 to 9 are read) is
// Free.
enum class Restraint : std::int32_t {
  Free = 0,      // free; REACT keeps the record's value
  Held = 1,      // held at the record's value; REACT receives its reaction
                 // (its stiffness row times the solution minus its
                 // right-hand side)
  Reported = 2,  // free; REACT receives the solution times the record's
                 // value, which adds no stiffness
};
constexpr Restraint restraintOf(std::int32_t code) {
  return code == static_cast<std::int32_t>(Restraint::Held)       ? Restraint::Held
         : code == static_cast<std::int32_t>(Restraint::Reported) ? Restraint::Reported
                                                                  : Restraint::Free;
}

// The largest number of variables in the front at once for the deck's mesh
// (counted after an element's assembly, before its eliminations), from the
// element in which each node first and last appears; element entries
// outside 1..NPOIN are not counted.  0 without elements.
std::int32_t frontWidth(const PlateDeck& deck);

// The front limit for a largest front width: the width plus one when the
// width is more than 60, else 60.
std::int32_t MAXFRONT(std::int32_t width);

// One eliminated equation.  Its front row is row[0 .. length) of the
// store's rows from offset on: positions beyond length were free when it
// was eliminated and hold 0.
struct EliminatedEquation {
  std::size_t offset = 0;
  std::int32_t length = 0;  // the front width when it was eliminated
  double rhs = 0.0;
  std::int32_t position = 0;
  std::int32_t variable = 0;
};

// A pivot of a free variable that is rounding of its assembled diagonal.
struct RoundingPivot {
  std::int32_t variable = 0;  // 0: none
  double pivot = 0.0;
  double diagonal = 0.0;
};

// The build of the elimination's update loops a solution runs: the one
// chosen for the processor of the run among the baseline, AVX2 and
// AVX-512 builds (Dispatched), or the baseline build alone.  Both give the
// same numbers bit for bit; the choice is there for the test that shows it.
enum class FrontalKernel { Dispatched, Baseline };

// The front and the kept equations of the plate run, sized once for its
// deck and front limit and reused by every call (the kept rows grow on the
// first call and keep their capacity).
class FrontalWork {
 public:
  FrontalWork(const PlateControl& control, std::int32_t maxfront);

  std::int32_t maxfront() const { return MAXFRONT_; }

  // The build of the update loops the next calls run (Dispatched unless
  // set).
  void useKernel(FrontalKernel k) { kernel_ = k; }

  // The equations of the latest call, in elimination order.
  const std::vector<EliminatedEquation>& equations() const { return equations_; }
  // Bytes held by the kept equations (their rows at their capacity).
  std::size_t keptBytes() const;
  // The first free variable of the latest call whose pivot was at most
  // 1e-12 of its assembled diagonal (variable 0: none).
  const RoundingPivot& rounding() const { return rounding_; }

 private:
  friend Fault FRONTAL(PlateContext&, const PlateDeck&, const Array2<double>&, FrontalWork&, const Array2<double>&,
                       const Array2<double>&, Array2<double>&, Array1<double>&);

  std::int32_t MAXFRONT_;
  Array1<double> FRSTIF;  // MAXFRONT (MAXFRONT + 1) / 2: entry (r, c), r <= c, at c (c - 1) / 2 + r
  Array1<double> FRRHS;
  Array1<double> FRDIAG;  // assembled diagonal of the variable at each position
  Array1<double> PIVROW;
  Array1<double> FRSOL;
  Array1<std::int32_t> FRVAR;  // variable at each position, 0 free
  Array1<Restraint> KFIXV;     // restraint of each global variable
  Array1<std::int32_t> FRPOS;  // front position of each global variable, 0 outside
  Array1<std::int32_t> LASTEL; // last element holding each node, and
  Array1<std::int32_t> LASTPL; // the node's last place in it
  RoundingPivot rounding_;
  std::vector<EliminatedEquation> equations_;
  std::vector<double> rows_;
  FrontalKernel kernel_ = FrontalKernel::Dispatched;
};

// ERESID (NEVAB, NELEM) and ESTORE (NEVAB * NEVAB, NELEM, each element's
// matrix row after row; its lower triangle with the diagonal is read) are
// only read.  DSDIS (6, NPOIN) receives the solution of every variable of
// every node that belongs to an element (no other entry is written);
// REACT (6 NPOIN) is set for every variable by the table of restraint
// codes.  A fault (an element or restraint node outside 1..NPOIN, a full
// front, a singular pivot) leaves DSDIS and REACT incomplete.
Fault FRONTAL(PlateContext& ctx, const PlateDeck& deck, FrontalWork& work, const Array2<double>& ERESID,
              const Array2<double>& ESTORE, Array2<double>& DSDIS, Array1<double>& REACT);

// The same with the values of the restraint records given apart from the
// deck: FIXVAL (6, NVFIX) in place of the deck's.  The plate run imposes on
// a held component, at every Newton iteration, what is left of its
// prescribed value, not the whole value again.
Fault FRONTAL(PlateContext& ctx, const PlateDeck& deck, const Array2<double>& FIXVAL, FrontalWork& work,
              const Array2<double>& ERESID, const Array2<double>& ESTORE, Array2<double>& DSDIS,
              Array1<double>& REACT);

}  // namespace quorl::plate
