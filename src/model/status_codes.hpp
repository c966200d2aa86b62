// Run status codes and their end-of-run messages.
//
// The run status word travels by reference down every call chain; the value
// the export returns is one of these codes.  Every code but 0 and 4 is
// reported after the line "    * ERROR IN ANALYSIS *".  The codes from 40
// on report faults of the job's files, of the call itself and of the
// input data file.  A run refused before its files are open (40 to 46, 55,
// and 43 and 47 when they happen there) writes no file, so the front end
// learns of it only from the returned code and shows the message of this
// table itself, naming the file for 42 and 43; later faults reach the
// runtime file like every other message, followed by lines that say what
// went wrong: the input line, the file and the system's reason, the pile
// and the depth.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorl::status {

inline constexpr std::int32_t COMPLETED = 0;
inline constexpr std::int32_t BAD_ARGUMENT = 1;
inline constexpr std::int32_t STOPPED = 4;
// Fatal data errors of the analysis.
inline constexpr std::int32_t BELOW_DEEPEST_LAYER = 3;     // a pile below the soil, three dimensions
inline constexpr std::int32_t BELOW_DEEPEST_LAYER_2D = 13; // and two dimensions
inline constexpr std::int32_t SINGULAR_STIFFNESS = 14;
inline constexpr std::int32_t WEAK_ROCK_NO_STRENGTH = 21;
inline constexpr std::int32_t BEYOND_UNIT_WEIGHT = 22;     // a depth beyond the soil profile
inline constexpr std::int32_t BEYOND_STRENGTH = 23;
inline constexpr std::int32_t BEYOND_FRICTION_ANGLE = 24;
inline constexpr std::int32_t BEYOND_SIDE_FRICTION = 25;
inline constexpr std::int32_t BEYOND_TIP_RESISTANCE = 26;
inline constexpr std::int32_t BEYOND_SIDE_FRICTION_ANGLE = 27;
inline constexpr std::int32_t SILT_NO_FRICTION = 28;
inline constexpr std::int32_t SILT_SLOPE_TOO_STEEP = 29;
inline constexpr std::int32_t SAND_NO_FRICTION = 30;
inline constexpr std::int32_t SAND_SLOPE_TOO_STEEP = 31;
inline constexpr std::int32_t LS_CURVE_NO_E50 = 32;
inline constexpr std::int32_t LS_CURVE_NO_COHESION = 33;
inline constexpr std::int32_t TORQUE_CURVE_NO_E50 = 34;
inline constexpr std::int32_t TORQUE_CURVE_NO_COHESION = 35;
inline constexpr std::int32_t AXIAL_FORCE_NOT_CONVERGED = 36;
// Faults of the job's files, of the call and of the input.
inline constexpr std::int32_t NAMES_MISSING = 40;
inline constexpr std::int32_t NAMES_SHORT = 41;
inline constexpr std::int32_t INPUT_MISSING = 42;
inline constexpr std::int32_t FILE_NOT_OPENED = 43;
inline constexpr std::int32_t NAMES_DUPLICATE = 44;
inline constexpr std::int32_t NAMES_BLANK = 45;
inline constexpr std::int32_t BUSY = 46;
inline constexpr std::int32_t INTERNAL = 47;
inline constexpr std::int32_t INPUT_ERROR = 48;
inline constexpr std::int32_t DATA_ERROR = 49;
// Faults of the flexible cap's plate run, after its diagnosis in the plate
// listing.
inline constexpr std::int32_t PLATE_DECK_ERROR = 51;      // the plate data deck failed a check
inline constexpr std::int32_t PLATE_SINGULAR_PIVOT = 52;  // the plate equations have a zero or non-finite pivot
inline constexpr std::int32_t PLATE_JACOBIAN = 53;        // an element's Jacobian determinant is not positive
inline constexpr std::int32_t PLATE_FRONT_FULL = 54;      // the front of the plate equations is full
// Another process runs a job on the folder's run-control file.
inline constexpr std::int32_t NAMES_IN_USE = 55;

inline constexpr std::string_view kErrorLine = "    * ERROR IN ANALYSIS *";

struct Message {
  std::int32_t code;
  std::string_view line1;
  std::string_view line2;  // empty when the message has one line
};

inline constexpr std::array<Message, 39> kMessages{{
    {COMPLETED, "    ANALYSIS COMPLETED", ""},
    {1, "    1, UNKNOWN CODE", ""},
    {2, "    2, UNKNOWN CODE", ""},
    {BELOW_DEEPEST_LAYER, "    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE"},
    {STOPPED, "     *** ANALYSIS STOPPED BY USER ***", ""},
    {12, "    12, UNKNOWN CODE", ""},
    {BELOW_DEEPEST_LAYER_2D, "    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE2D"},
    {SINGULAR_STIFFNESS, "    DETERMINANT OF STIFFNESS MATRIX IS ZERO", ""},
    {WEAK_ROCK_NO_STRENGTH, "    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO", ""},
    {BEYOND_UNIT_WEIGHT, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR UNIT WEIGHT"},
    {BEYOND_STRENGTH, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR COHESION"},
    {BEYOND_FRICTION_ANGLE, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR FRICTION ANGLE"},
    {BEYOND_SIDE_FRICTION, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR SIDE FRICTION"},
    {BEYOND_TIP_RESISTANCE, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR SIDE RESISTANCE"},
    {BEYOND_SIDE_FRICTION_ANGLE, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR FRICTION ANGLE"},
    {SILT_NO_FRICTION, "    SILT, THE FRICTION ANGLE IS ZERO", ""},
    {SILT_SLOPE_TOO_STEEP, "    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE", ""},
    {SAND_NO_FRICTION, "    SAND, THE FRICTION ANGLE IS ZERO", ""},
    {SAND_SLOPE_TOO_STEEP, "    SAND, SLOPE ANGLE GREATER THAN FRICTION ANGLE", ""},
    {LS_CURVE_NO_E50, "     LS CURVE, E50 VALUE IS ZERO", ""},
    {LS_CURVE_NO_COHESION, "      LS CURVE, COHESION VALUE IS ZERO", ""},
    {TORQUE_CURVE_NO_E50, "     TORQUE CURVE, E50 VALUE IS ZERO", ""},
    {TORQUE_CURVE_NO_COHESION, "     TORQUE CURVE, COHESION VALUE IS ZERO", ""},
    {AXIAL_FORCE_NOT_CONVERGED, "     CONVERGENCE ERROR, ", "     WHILE COMPUTING AXIAL FORCES ALONG PILE"},
    {NAMES_MISSING, "    RUN-CONTROL FILE Names.dat IS MISSING", "    OR CANNOT BE READ"},
    {NAMES_SHORT, "    RUN-CONTROL FILE Names.dat HOLDS", "    FEWER THAN 26 RECORDS"},
    {INPUT_MISSING, "    INPUT DATA FILE IS MISSING", "    OR CANNOT BE READ"},
    {FILE_NOT_OPENED, "    A FILE NAMED IN Names.dat", "    CANNOT BE OPENED OR WRITTEN"},
    {NAMES_DUPLICATE, "    TWO RECORDS OF Names.dat", "    NAME THE SAME FILE"},
    {NAMES_BLANK, "    A FILE NAME IN Names.dat IS BLANK", ""},
    {BUSY, "    THE ENGINE IS ALREADY RUNNING A JOB", "    IN THIS PROCESS"},
    {INTERNAL, "    INTERNAL ERROR OF THE ENGINE,", "    THE RUN WAS ABANDONED"},
    {INPUT_ERROR, "    FATAL ERROR IN THE INPUT DATA FILE", ""},
    {DATA_ERROR, "    FATAL ERROR IN THE JOB DATA", ""},
    {PLATE_DECK_ERROR, "    THE PLATE DATA DECK OF THE FLEXIBLE CAP", "    FAILED ITS CHECKS, SEE THE PLATE LISTING"},
    {PLATE_SINGULAR_PIVOT, "    PLATE EQUATIONS OF THE FLEXIBLE CAP ARE", "    SINGULAR, SEE THE PLATE LISTING"},
    {PLATE_JACOBIAN, "    A PLATE ELEMENT OF THE FLEXIBLE CAP HAS", "    A JACOBIAN THAT IS NOT POSITIVE"},
    {PLATE_FRONT_FULL, "    THE FRONT OF THE PLATE EQUATIONS", "    OF THE FLEXIBLE CAP IS FULL"},
    {NAMES_IN_USE, "    THE RUN-CONTROL FILE Names.dat IS IN USE", "    BY ANOTHER RUN IN THIS FOLDER"},
}};

// The message of a code, or nullptr for a code without one (written as
// "    ", the code, ", UNKNOWN CODE").
inline constexpr const Message* messageOf(std::int32_t code) {
  for (const auto& m : kMessages)
    if (m.code == code) return &m;
  return nullptr;
}

}  // namespace quorl::status
