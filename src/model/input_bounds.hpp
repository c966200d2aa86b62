// The codes and ranges that the values of the input data file must keep for
// the analysis to use them.  The reader checks every value against this
// table where it reads it; a value outside ends the run with the fatal input
// error at its record.
//
// Only what the analysis cannot use is refused.  A value outside a list of
// codes that the analysis gives a meaning of its own stays valid: a switch
// of an optional section other than 1 (the section is absent), a units
// system other than 1 and 2 (generic), a soil type outside 1 to 13 (soft
// clay), a cross-section type above 3 (H section), a load type outside 0 to
// 11 (special), a print option above 2 (all nodes), a node interval of 0 or
// less (the head row only), a pile iteration limit of 0 (one solve), an
// estimation mode of 0 or less (an ordinary analysis), a member count of 0
// or less (no members), a print request's deflection count below 0 (no
// points).
//
// The magnitudes keep the solvers away from overflow and from dividing by
// zero: the lengths of the geometry stay within 1E+12 job units, a length
// that must be positive is at least 1E-9 of them (so two lengths differ by
// at most 21 orders and their fourth powers stay far inside the double
// range), and an elastic modulus stays within 1E+20.  A tolerance is taken
// as it stands: one of 0 or less is never met, and the analysis says so.
//
// The work of an analysis stays finite: the load is applied in at most
// 10000 steps (a first and a smallest load increment of at least 1E-4;
// with a flexible cap at most 9999.9999, the fields of the plate deck) and
// every iteration limit is at most 10000.  A target-deflection search
// keeps its trials of a level in a table of 20 pairs: at most 19 search
// iterations.
//
// The plate of a flexible cap fits its data deck: at most 9999 nodes (the
// deck's counts), a front of at most 6000 variables for the frontal solver,
// and coordinates within +-9999.9999 (the F10.4 fields of the plate listing
// and the F12.4 fields of the keyword deck).
//
// The stiffness estimation prints its load levels in F10.4 fields (within
// +-9999), and a target deflection is never 0: its target and, on the
// target basis, its level factors have a magnitude of at least 1E-9 and
// 1E-4, so that the error of a trial relative to the target is defined.
//
// A reference into a table lies within the table's capacity, whether or not
// its option is on: the echo shows it, and a selector is negated.  A value
// that only the echo shows (the piles of a row and the axial-load factor of
// TABLE D, the number of cycles and the node interval of the control
// parameters) is taken as it stands: a field too narrow for it prints
// asterisks.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "model/input.hpp"

namespace quorl::model::bounds {

// A list of codes and the words that name them in a message.
struct Codes {
  std::array<std::int32_t, 4> values;
  int n;
  std::string_view text;

  constexpr bool has(std::int32_t v) const {
    for (int k = 0; k < n; ++k)
      if (values[static_cast<std::size_t>(k)] == v) return true;
    return false;
  }
};

inline constexpr Codes kAnalysisType{{2, 3}, 2, "2 TWO-DIMENSIONAL, 3 THREE-DIMENSIONAL"};
inline constexpr Codes kLoading{{0, 1}, 2, "0 CYCLIC, 1 STATIC"};
inline constexpr Codes kConnection{{1, 2, 3}, 3, "1 PINNED, 2 FIXED, 3 ELASTIC RESTRAINT"};
inline constexpr Codes kPileType{{1, 2}, 2, "1 DRIVEN PILE, 2 DRILLED SHAFT"};
inline constexpr Codes kCapModel{{0, 1}, 2, "0 EQUIVALENT LATERAL LOAD, 1 EQUIVALENT LATERAL SPRING"};
inline constexpr Codes kEstimationBasis{{0, 1}, 2, "0 TOTAL APPLIED LOAD, 1 TARGET DEFLECTION"};
// The target of a two-dimensional estimation: X, Y, rotation Z (6 stands for 3).
inline constexpr Codes kTargetDof2D{{1, 2, 3, 6}, 4, "1 X, 2 Y, 3 OR 6 ROTATION Z"};

inline constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

// Integers from low to high (kNoLimit: no upper limit).  why, when given,
// ends the message of a value outside.
struct Count {
  std::int32_t low;
  std::int32_t high;
  std::string_view why = {};
};

inline constexpr std::int32_t kMaxIterations = 10000;

inline constexpr Count kThreads{0, kNoLimit};                   // 0 automatic, else the threads asked for
inline constexpr Count kIterations{1, kMaxIterations};          // cap iterations of a load step, search iterations
inline constexpr Count kPileIterations{0, kMaxIterations};      // iterations of one pile solution (0: one solve)
// The cycles stretch the cyclic p-y curves by their logarithm.
inline constexpr Count kCycles{1, kNoLimit};                    // load cycles of cyclic loading
// A row's forces are its pile's times the number of piles it stands for.
inline constexpr Count kPilesOfARow{1, kNoLimit};               // identical piles a two-dimensional row stands for
inline constexpr Count kPileProperty{1, cap::NPROP};            // PILE PROP
// P-Y CURVE: a set of TABLE G, whose magnitude a pile in a layer of user
// curves takes; L-S CURVE and T-R CURVE: a curve of TABLE H or I, or minus
// the pile property whose generated curve the pile takes; R-F-L SET: a set
// of TABLE J1, 0 none.
inline constexpr Count kPyCurveSet{-cap::NPYSET, cap::NPYSET};
inline constexpr Count kHeadCurve{-cap::NPROP, cap::NLSCRV};
inline constexpr Count kDepthFactorSet{0, cap::NRFSET};
inline constexpr Count kCapSegments{1, 100};           // of the cap thickness, the virtual pile's node table
inline constexpr Count kTargetDof{1, 6};               // degree of freedom of a target deflection
// The trials of a target-deflection search at one level.
inline constexpr Count kSearchIterations{1, 19, "A LEVEL KEEPS AT MOST 20 TRIALS, THE FIRST OF THE CASE AMONG THEM"};

// The plate of a flexible cap: nx by ny elements of 8 nodes make
// (2 nx + 1)(ny + 1) + (nx + 1) ny nodes, numbered row by row along the
// length; with ny >= 2 the front holds 2 nx + 6 nodes at its widest, with
// ny = 1 the 8 nodes of one element.  Along a side at most 1999 elements
// (5 nx + 3 nodes with one element across).
inline constexpr Count kElements{1, 1999};             // plate elements along a side of a flexible cap
inline constexpr std::int32_t kMaxPlateNodes = 9999;   // nodes of the plate deck (its I4 count fields)
inline constexpr std::int32_t kMaxPlateFront = 6000;   // variables in the front of the frontal solver
inline constexpr double kMaxPlateCoordinate = 9999.9999;  // coordinates of the plate deck (F10.4)

constexpr std::int64_t plateNodes(std::int64_t nx, std::int64_t ny) {
  return (2 * nx + 1) * (ny + 1) + (nx + 1) * ny;
}
constexpr std::int64_t plateFront(std::int64_t nx, std::int64_t ny) { return ny <= 1 ? 6 * 8 : 6 * (2 * nx + 6); }

// Reals from low to high; lowOpen: the low end itself is outside.  why,
// when given, ends the message of a value outside.
struct Range {
  double low;
  double high;
  bool lowOpen;
  std::string_view why = {};
};

inline constexpr double kNoUpperLimit = std::numeric_limits<double>::max();

inline constexpr double kMaxModulus = 1e20;
inline constexpr double kMaxLength = 1e12;
inline constexpr double kMinLength = 1e-9;

inline constexpr Range kLength{-kMaxLength, kMaxLength, false};      // coordinates and depths
inline constexpr Range kExtent{0.0, kMaxLength, false};              // cap dimensions, diameters (user p-y
                                                                     // curves need no diameter)
inline constexpr Range kPositiveLength{kMinLength, kMaxLength, false};  // pile length, layer thickness, cap thickness
inline constexpr Range kModulus{0.0, kMaxModulus, true};             // elastic moduli
inline constexpr Range kPositive{0.0, kNoUpperLimit, true};          // divisors (the y-multipliers)
// The first load fraction (above 1 no step is run) and the smallest load
// increment: the increment of a step is never below the smaller of the two,
// so the whole load takes at most 1 / min(first, smallest) steps, and each
// of the two takes at most kMaxLoadSteps: ten thousand steps are more than
// any analysis needs, and a run of ten times as many takes minutes even
// for a few piles (the step numbers of the reports would hold 99999).  The
// plate run of a flexible cap counts its steps alike, from the increments
// of its deck's stepping record, which holds them in F10.4 fields.
inline constexpr Range kLoadIncrement{0.0, kNoUpperLimit, true};
inline constexpr std::int32_t kMaxLoadSteps = 10000;
constexpr double loadSteps(double increment) { return 1.0 / increment; }
inline constexpr double kMaxPlateStepValue = 9999.9999;
inline constexpr Range kPlateLoadIncrement{0.0, kMaxPlateStepValue, true,
                                           "THE STEPPING RECORD OF THE PLATE DECK HOLDS IT IN AN F10.4 FIELD"};
// A load level of the stiffness estimation (F10.4 in the results, summary
// and results data files).
inline constexpr Range kLevelFactor{-9999.0, 9999.0, false};

// Magnitudes from low to high, of either sign.
struct Magnitude {
  double low;
  double high;
  std::string_view why = {};
};

// The target deflection of the target degree of freedom, and a level factor
// of the target basis: the target of a level is their product.
inline constexpr Magnitude kTargetDeflection{kMinLength, kMaxLength,
                                             "THE ERROR OF A TRIAL IS RELATIVE TO A TARGET OF THE LENGTHS OF THE JOB"};
inline constexpr Magnitude kTargetLevelFactor{1e-4, 9999.0, "THE TARGET OF A LEVEL IS THE TARGET TIMES ITS FACTOR"};

}  // namespace quorl::model::bounds
