// The job's files: their records in the run-control file "Names.dat" and
// the fixed unit numbers every routine addresses them by.
#pragma once

#include <array>
#include <string_view>

namespace quorl {

// Unit numbers.
namespace unit {
inline constexpr int INPFILE = 15;
inline constexpr int ECHOFILE = 32;
inline constexpr int RESFILE = 16;
inline constexpr int SUMFILE = 18;
inline constexpr int PLOTFILE = 17;
inline constexpr int RUNFILE = 10;
inline constexpr int STATFILE = 19;
inline constexpr int RESDATA = 14;
inline constexpr int PROGFILE = 21;
inline constexpr int AXCURVES = 20;
inline constexpr int FLEXSCR = 11;
inline constexpr int DOFSCR = 12;
inline constexpr int PILESCR = 13;
inline constexpr int STOPFILE = 22;
inline constexpr int EQSTFFILE = 23;
inline constexpr int CAPKFILE = 24;
inline constexpr int WARNSCR = 25;
inline constexpr int ITERDUMP = 26;
inline constexpr int LSTABLE = 27;
inline constexpr int GRAFFILE = 28;
inline constexpr int STFDUMP = 29;
inline constexpr int CAPSUMF = 30;
inline constexpr int NAMESFILE = 31;  // the run-control file while it is read
}  // namespace unit

// Records of the run-control file that hold file names.
namespace rec {
inline constexpr int INPFILE = 5;
inline constexpr int ECHOFILE = 6;
inline constexpr int RESFILE = 7;
inline constexpr int SUMFILE = 8;
inline constexpr int PLOTFILE = 9;
inline constexpr int RUNFILE = 10;
inline constexpr int STATFILE = 11;
inline constexpr int RESDATA = 12;
inline constexpr int PROGFILE = 13;
inline constexpr int AXCURVES = 14;
inline constexpr int FLEXSCR = 15;
inline constexpr int DOFSCR = 16;
inline constexpr int PILESCR = 17;
inline constexpr int STOPFILE = 18;
inline constexpr int EQSTFFILE = 19;
inline constexpr int CAPKFILE = 20;
inline constexpr int WARNSCR = 21;
inline constexpr int ITERDUMP = 22;
inline constexpr int LSTABLE = 23;
inline constexpr int GRAFFILE = 24;
inline constexpr int STFDUMP = 25;
inline constexpr int CAPSUMF = 26;
inline constexpr int FIRST_FILE = 5;
inline constexpr int LAST = 26;
// The widest file name of a record: a longer one is cut.
inline constexpr int NAME_WIDTH = 256;
}  // namespace rec

namespace model {

struct UnitEntry {
  int record;
  int unit;
  std::string_view name;
};

// The unit table in the order of the run-control file.
inline constexpr std::array<UnitEntry, 22> kUnitTable{{
    {rec::INPFILE, unit::INPFILE, "INPFILE"},       {rec::ECHOFILE, unit::ECHOFILE, "ECHOFILE"},
    {rec::RESFILE, unit::RESFILE, "RESFILE"},       {rec::SUMFILE, unit::SUMFILE, "SUMFILE"},
    {rec::PLOTFILE, unit::PLOTFILE, "PLOTFILE"},    {rec::RUNFILE, unit::RUNFILE, "RUNFILE"},
    {rec::STATFILE, unit::STATFILE, "STATFILE"},    {rec::RESDATA, unit::RESDATA, "RESDATA"},
    {rec::PROGFILE, unit::PROGFILE, "PROGFILE"},    {rec::AXCURVES, unit::AXCURVES, "AXCURVES"},
    {rec::FLEXSCR, unit::FLEXSCR, "FLEXSCR"},       {rec::DOFSCR, unit::DOFSCR, "DOFSCR"},
    {rec::PILESCR, unit::PILESCR, "PILESCR"},       {rec::STOPFILE, unit::STOPFILE, "STOPFILE"},
    {rec::EQSTFFILE, unit::EQSTFFILE, "EQSTFFILE"}, {rec::CAPKFILE, unit::CAPKFILE, "CAPKFILE"},
    {rec::WARNSCR, unit::WARNSCR, "WARNSCR"},       {rec::ITERDUMP, unit::ITERDUMP, "ITERDUMP"},
    {rec::LSTABLE, unit::LSTABLE, "LSTABLE"},       {rec::GRAFFILE, unit::GRAFFILE, "GRAFFILE"},
    {rec::STFDUMP, unit::STFDUMP, "STFDUMP"},       {rec::CAPSUMF, unit::CAPSUMF, "CAPSUMF"},
}};

}  // namespace model
}  // namespace quorl
