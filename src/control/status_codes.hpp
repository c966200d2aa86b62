// Run status codes and their end-of-run messages.
//
// The run status word travels by reference down every call chain; the value
// the export returns is one of these codes.  Every code but 0 and 4 is
// reported after the line "    * ERROR IN ANALYSIS *".  The codes from 40
// on report faults of the job's files, of the call itself and of the
// input data file.  A run refused before its files are open (40 to 46, and
// 43 and 47 when they happen there) writes no file, so the front end learns
// of it only from the returned code and shows the message of this table
// itself; later faults reach the runtime file like every other message, the
// input and internal faults followed by lines that say what went wrong.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorl::status {

inline constexpr std::int32_t COMPLETED = 0;
inline constexpr std::int32_t BAD_ARGUMENT = 1;
inline constexpr std::int32_t STOPPED = 4;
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
inline constexpr std::int32_t NOT_AVAILABLE = 50;

inline constexpr std::string_view kErrorLine = "    * ERROR IN ANALYSIS *";

struct Message {
  std::int32_t code;
  std::string_view line1;
  std::string_view line2;  // empty when the message has one line
};

inline constexpr std::array<Message, 35> kMessages{{
    {0, "    ANALYSIS COMPLETED", ""},
    {1, "    1, UNKNOWN CODE", ""},
    {2, "    2, UNKNOWN CODE", ""},
    {3, "    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE"},
    {4, "     *** ANALYSIS STOPPED BY USER ***", ""},
    {12, "    12, UNKNOWN CODE", ""},
    {13, "    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE2D"},
    {14, "    DETERMINANT OF STIFFNESS MATRIX IS ZERO", ""},
    {21, "    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO", ""},
    {22, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR UNIT WEIGHT"},
    {23, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR COHESION"},
    {24, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR FRICTION ANGLE"},
    {25, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR SIDE FRICTION"},
    {26, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR SIDE RESISTANCE"},
    {27, "    CURRENT DEPTH IS BEYOND THE EXTENT", "    OF INPUT CURVE FOR FRICTION ANGLE"},
    {28, "    SILT, THE FRICTION ANGLE IS ZERO", ""},
    {29, "    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE", ""},
    {30, "    SAND, THE FRICTION ANGLE IS ZERO", ""},
    {31, "    SAND, SLOPE ANGLE GREATER THAN FRICTION ANGLE", ""},
    {32, "     LS CURVE, E50 VALUE IS ZERO", ""},
    {33, "      LS CURVE, COHESION VALUE IS ZERO", ""},
    {34, "     TORQUE CURVE, E50 VALUE IS ZERO", ""},
    {35, "     TORQUE CURVE, COHESION VALUE IS ZERO", ""},
    {36, "     CONVERGENCE ERROR, ", "     WHILE COMPUTING AXIAL FORCES ALONG PILE"},
    {NAMES_MISSING, "    RUN-CONTROL FILE Names.dat IS MISSING", "    OR CANNOT BE READ"},
    {NAMES_SHORT, "    RUN-CONTROL FILE Names.dat HOLDS", "    FEWER THAN 26 RECORDS"},
    {INPUT_MISSING, "    INPUT DATA FILE IS MISSING", "    OR CANNOT BE READ"},
    {FILE_NOT_OPENED, "    A FILE NAMED IN Names.dat", "    CANNOT BE OPENED"},
    {NAMES_DUPLICATE, "    TWO RECORDS OF Names.dat", "    NAME THE SAME FILE"},
    {NAMES_BLANK, "    A FILE NAME IN Names.dat IS BLANK", ""},
    {BUSY, "    THE ENGINE IS ALREADY RUNNING A JOB", "    IN THIS PROCESS"},
    {INTERNAL, "    INTERNAL ERROR OF THE ENGINE,", "    THE RUN WAS ABANDONED"},
    {INPUT_ERROR, "    FATAL ERROR IN THE INPUT DATA FILE", ""},
    {DATA_ERROR, "    FATAL ERROR IN THE JOB DATA", ""},
    {NOT_AVAILABLE, "    THE JOB NEEDS A PART OF THE ANALYSIS", "    THAT THIS ENGINE DOES NOT PROVIDE YET:"},
}};

// The message of a code, or nullptr for a code without one (written as
// "    ", the code, ", UNKNOWN CODE").
inline constexpr const Message* messageOf(std::int32_t code) {
  for (const auto& m : kMessages)
    if (m.code == code) return &m;
  return nullptr;
}

}  // namespace quorl::status
