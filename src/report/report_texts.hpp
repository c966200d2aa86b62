// The texts of the reports by which a reader of them, the console among
// others, finds its way: the headings of the status file and of the run log
// that begin a load case, a combination and each of their analyses (taken
// from the status file's records, report/status_file.hpp), the warnings an
// analysis ends with, the markers of the plate files of a flexible cap, the
// diagnoses of the plate data deck with what each means, and the records of
// the end-of-run report.  The writers of these records take the texts from
// here, so that a text the console looks for cannot change in one place
// alone.
//
// Every text is given as it stands in its record, blanks included; a reader
// that compares trimmed records trims these the same way.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "report/status_file.hpp"

namespace quorl::texts {

// ---- The status file (and the run log, which repeats its headings) ------

// The text of the k-th quoted text (from 0) of a layout: what it writes
// there.
constexpr std::string_view quoted(std::string_view layout, int k = 0) {
  std::size_t at = 0;
  for (int i = 0;; ++i) {
    const std::size_t open = layout.find('"', at);
    if (open == std::string_view::npos) return {};
    const std::size_t close = layout.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    if (i == k) return layout.substr(open + 1, close - open - 1);
    at = close + 1;
  }
}

// The status file's records are those of report/status_file.hpp; these are
// their texts.
namespace sta = report::statusfile;
inline constexpr std::string_view kComputationResults = quoted(sta::kHeading.text());
inline constexpr std::string_view kCaseResults = quoted(sta::kCasesHeading.text());
inline constexpr std::string_view kCombResults = quoted(sta::kCombinationsHeading.text());
// Followed by the number of the case or combination, I5.
inline constexpr std::string_view kLoadCase = quoted(sta::kCase.text());
inline constexpr std::string_view kLoadComb = quoted(sta::kCombination.text());
// The envelopes: followed by 1 (minimum) or 2 (maximum).
inline constexpr std::string_view kCaseEnvelope = sta::kCaseEnvelope;
inline constexpr std::string_view kCombEnvelope = sta::kCombinationEnvelope;
// The analyses of a case or combination: the total load (the only analysis
// of an ordinary case), one not to be analysed, a point of a per-DOF run
// (kDof, I5, kDofPoint, I5), a level of an estimation and a trial of its
// target search (kEstimation, then kEstimationPoint or kEstimationTrial).
inline constexpr std::string_view kTotalLoad = quoted(sta::kTotalLoad.text());
inline constexpr std::string_view kNotRun = quoted(sta::kNotRun.text());
inline constexpr std::string_view kDof = quoted(sta::kDofLevel.text(), 0);
inline constexpr std::string_view kDofPoint = quoted(sta::kDofLevel.text(), 1);
inline constexpr std::string_view kEstimation = quoted(sta::kEstimationLevel.text(), 0);
inline constexpr std::string_view kEstimationPoint = quoted(sta::kEstimationLevel.text(), 1);
inline constexpr std::string_view kEstimationTrial = quoted(sta::kEstimationTrial.text(), 1);
static_assert(kLoadCase == "LOAD CASE : " && kDofPoint == " POINT : " && kEstimationTrial == "ITER : ");

// ---- Warnings an analysis ends with (the results report, the run log, and
// for a flexible cap the plate listing) ---------------------------------------

inline constexpr std::string_view kWarning = "** WARNING **  ";
inline constexpr std::string_view kMayFailInBearing = "SOME PILES, MAY FAIL IN BEARING!";
inline constexpr std::string_view kMayFailInPullOut = "SOME PILES, MAY FAIL IN PULL OUT!";
inline constexpr std::string_view kMayFailInTorsion = "SOME PILES, MAY FAIL IN TORSION!";
inline constexpr std::string_view kUnbalanced = "PILE FORCES DO NOT BALANCE THE LOAD AT THE PILE TOLERANCE";

// ---- The plate files of a flexible cap -------------------------------------

// The step data: a block per converged step begins with kStep (then I8,
// the step); the file of a plate run that ended normally ends with kEndOfSteps.
inline constexpr std::string_view kStep = "STEP";
inline constexpr std::string_view kEndOfSteps = "END_STEP_DATA";
// The plate log: the stepping ended below the full load.
inline constexpr std::string_view kLeastIncrement = "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED";

// The diagnoses of the plate data deck on the plate listing: the check,
// then (I3) the error number, then for the reader and CHECK2 the number of
// occurrences (kAssociated, I5) and for the reader the deck line of the
// first (kFirstAtLine, I6).
inline constexpr std::string_view kDiagnosis = " *** DIAGNOSIS BY ";
inline constexpr std::string_view kCheck1 = "CHECK1";
inline constexpr std::string_view kCheck2 = "CHECK2";
inline constexpr std::string_view kReader = "FEINPUT";
inline constexpr std::string_view kErrorNumber = ", ERROR";
inline constexpr std::string_view kAssociated = " ASSOCIATED NUMBER";
inline constexpr std::string_view kFirstAtLine = " FIRST AT LINE";

// The error numbers of the plate data deck's checks.
namespace deckerr {
// CHECK1, the control values: 1 to 12, and
inline constexpr int DT_NOT_POSITIVE = 25;     // DT <= 0: the load factor never reaches TEND
inline constexpr int DTMIN_NOT_POSITIVE = 26;  // DTMIN <= 0: a failing step is halved without end
inline constexpr int COUNT_NEGATIVE = 27;      // a count of elements or of a load block below 0
inline constexpr int COUNT_TOO_LARGE = 28;     // a count above the largest the output can show
inline constexpr int MORE_PILE_POINTS = 29;    // more pile points than piles, with piles at the points
// The reader, record by record:
inline constexpr int DECK_ENDS = 30;           // the deck ends before its counts are satisfied
inline constexpr int BAD_VALUE = 31;           // a value that cannot be read
inline constexpr int ELEMENT_NUMBER = 32;      // an element record's number outside 1..NELEM
inline constexpr int NODE_NUMBER = 33;         // a node record's number outside 1..NPOIN
inline constexpr int MATERIAL_NUMBER = 34;     // a material record's number outside 1..NMATS
inline constexpr int RECORD_NODE = 35;         // a nodal load or spring naming a node outside 1..NPOIN
inline constexpr int RECORD_ELEMENT = 36;      // a distributed or edge record naming an element outside 1..NELEM
inline constexpr int EDGE_SIDE = 37;           // an edge record's side outside 1..4
inline constexpr int EDGE_COMPONENT = 38;      // an edge record's degree of freedom outside 1..6
inline constexpr int POINT_OUTSIDE = 39;       // a pile point in no element
// CHECK2, the mesh, the materials and the restraints: 13 to 24, and
inline constexpr int MODULUS = 40;             // a material's Young's modulus <= 0
inline constexpr int POISSON = 41;             // a material's Poisson's ratio outside (-1, 1)
inline constexpr int THICKNESS = 42;           // a material's thickness <= 0
inline constexpr int FRONT_TOO_WIDE = 43;      // maximum front width above the frontal solver's room
// CHECK1, the load-stepping values:
inline constexpr int TOO_MANY_STEPS = 44;      // (TEND - TINI) / DT or / DTMIN above the most steps
inline constexpr int ITERATION_LIMIT = 45;     // MAXITER outside 0 to the most iterations
inline constexpr int LEVEL_FIELD = 46;         // DT, TINI, TEND or DTMIN beyond what F10.4 shows
// The reader:
inline constexpr int NODE_LABEL = 47;          // a node label outside what I5 shows
inline constexpr int ELEMENT_LABEL = 48;       // an element label outside what I5 shows
inline constexpr int COORDINATE = 49;          // a node's or a point's coordinate beyond what F10.4 shows
inline constexpr int RESTRAINT_CODE = 50;      // a restraint code outside 0 to 9
inline constexpr int LOAD_OUTSIDE = 51;        // a concentrated load or spring in no element
inline constexpr int COUNT = 51;               // numbers in use: 1 to 51 (21 is not used)
}  // namespace deckerr

// What an error of the plate data deck means, in words for the user of the
// job, and what causes it in a deck generated from the job's flexible cap
// (empty where the input reader refuses every cap and every load increment
// that would make it).
struct DeckErrorText {
  int number;
  std::string_view meaning;
  std::string_view cause;
};

inline constexpr std::array<DeckErrorText, 50> kDeckErrors{{
    {1, "a deck of fewer than 1 node", ""},
    {2, "more nodes than the elements can hold", ""},
    {3, "a restraint count below 0 or above the node count", ""},
    {4, "fewer than 1 load case", ""},
    {5, "a problem type outside 0 to 2", ""},
    {6, "a node count per element other than 4, 8 or 9", ""},
    {7, "a count of degrees of freedom per node outside 2 to 6", ""},
    {8, "a material count below 1 or above the element count", ""},
    {9, "a property count outside 3 to 5", ""},
    {10, "a Gauss point count outside 1 to 3", ""},
    {11, "a dimension count outside 1 to 3", ""},
    {12, "a stress-resultant count outside 2 to 8", ""},
    {13, "two nodes at the same point", ""},
    {14, "an element whose material number lies outside the materials", ""},
    {15, "an element node number of 0", ""},
    {16, "an element node number outside the nodes", ""},
    {17, "a node named twice by one element", ""},
    {18, "a node that belongs to no element", ""},
    {19, "a node that belongs to no element, away from the origin", ""},
    {20, "a restraint of a node that belongs to no element", ""},
    {22, "a restraint of a node outside the nodes", ""},
    {23, "a restraint without a held component", ""},
    {24, "a node restrained twice", ""},
    {deckerr::DT_NOT_POSITIVE, "a load increment DT of 0 or less", ""},
    {deckerr::DTMIN_NOT_POSITIVE, "a least load increment DTMIN of 0 or less", ""},
    {deckerr::COUNT_NEGATIVE, "a count below 0", ""},
    {deckerr::COUNT_TOO_LARGE, "a count above 9999", ""},
    {deckerr::MORE_PILE_POINTS, "more pile points than piles", ""},
    {deckerr::DECK_ENDS, "a deck that ends before its counts are met", ""},
    {deckerr::BAD_VALUE, "a value that cannot be read", ""},
    {deckerr::ELEMENT_NUMBER, "an element record numbered outside the elements", ""},
    {deckerr::NODE_NUMBER, "a node record numbered outside the nodes", ""},
    {deckerr::MATERIAL_NUMBER, "a material record numbered outside the materials", ""},
    {deckerr::RECORD_NODE, "a nodal load or spring of a node outside the nodes", ""},
    {deckerr::RECORD_ELEMENT, "a distributed or edge record of an element outside the elements", ""},
    {deckerr::EDGE_SIDE, "an edge record of a side outside 1 to 4", ""},
    {deckerr::EDGE_COMPONENT, "an edge record of a degree of freedom outside 1 to 6", ""},
    {deckerr::POINT_OUTSIDE, "pile heads outside the plate (their pile points in no element)",
     "the cap's plan (CAPDIM, FCOFF) does not cover the pile heads"},
    {deckerr::MODULUS, "a material's Young's modulus of 0 or less", ""},
    {deckerr::POISSON, "a material's Poisson's ratio outside -1 to 1", ""},
    {deckerr::THICKNESS, "a material's thickness of 0 or less", ""},
    {deckerr::FRONT_TOO_WIDE, "a front of the plate equations wider than the frontal solver holds", ""},
    {deckerr::TOO_MANY_STEPS, "more load steps than the plate run takes", ""},
    {deckerr::ITERATION_LIMIT, "an iteration limit MAXITER outside what the plate run takes", ""},
    {deckerr::LEVEL_FIELD, "a load level or increment beyond what its F10.4 field shows", ""},
    {deckerr::NODE_LABEL, "a node label beyond what its I5 field shows", ""},
    {deckerr::ELEMENT_LABEL, "an element label beyond what its I5 field shows", ""},
    {deckerr::COORDINATE, "a coordinate beyond what its F10.4 field shows", ""},
    {deckerr::RESTRAINT_CODE, "a restraint code outside 0 to 9", ""},
    {deckerr::LOAD_OUTSIDE, "loads outside the plate (concentrated loads or springs in no element)",
     "the origin, where the loads of the analysis act and the ring of the moment about X (MX) lies around it, "
     "is not inside the plate: the offsets FCOFF move the cap's plan (CAPDIM) off it"},
}};

// The text of an error number, or nullptr for a number without one.
inline constexpr const DeckErrorText* deckError(int number) {
  for (const auto& e : kDeckErrors)
    if (e.number == number) return &e;
  return nullptr;
}

// ---- The end-of-run report -------------------------------------------------

// The run log's timing report, after the final message.
inline constexpr std::string_view kExecutionTime = "     Execution Time    :";
// The first line that the input reader adds to the final message of a fatal
// input error: kInputLine or kInputEnds, the line, then ", SECTION ".
inline constexpr std::string_view kInputFile = "INPUT DATA FILE";
inline constexpr std::string_view kInputLine = "INPUT DATA FILE, LINE ";
inline constexpr std::string_view kInputEnds = "INPUT DATA FILE ENDS AFTER LINE ";
static_assert(kInputLine.starts_with(kInputFile) && kInputEnds.starts_with(kInputFile));

}  // namespace quorl::texts
