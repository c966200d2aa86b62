/*
 * Takes one clock reading and writes a ruled title, then a date and time line, to four units, so
 * the files agree to the second.
 */
#include "report/datehead.hpp"

#include <array>
#include <string_view>

#include "model/unit_table.hpp"

namespace quorl::report {

void DATEHEAD(model::Job& job) {
  static constexpr std::array<std::string_view, 12> kMonths{
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  static constexpr std::array<int, 4> kUnits{unit::RUNFILE, unit::RESFILE, unit::SUMFILE, unit::ECHOFILE};

  const platform::LocalTime t = job.clock->localTime();
  for (int u : kUnits)
    job.io.write(u, R"((5X,73("-"),/,26X,"Time and Date of Analysis",/,5X,73("-"),/))");
  // Months count from 1: 3 picks index 2, March. A month outside 1 to 12 gives empty text instead
  // of indexing past the table.
  std::string_view month = (t.month >= 1 && t.month <= 12) ? kMonths[static_cast<std::size_t>(t.month - 1)] : "";
  for (int u : kUnits)
    job.io.write(u, R"((15X,"Date:  ",A," ",I2.2,", ",I4,5X,"Time:  ",I2.2,":",I2.2,":",I2.2))",
                 {month, t.day, t.year, t.hour, t.minute, t.second});
}

}  // namespace quorl::report
