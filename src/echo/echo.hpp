// The echo of the input: TABLES B to K on the echo file, and the working
// data the analysis reads, derived on the way.
#pragma once

#include <cstdint>

#include "model/job.hpp"

namespace quorl::echo {

// The whole echo, in its order; returns at once when a step sets the status.
void ECHOINP(model::Job& job, std::int32_t& status);

// The steps of the echo.
void echoOpening(model::Job& job);
void echoCapOptions(model::Job& job);                            // TABLE B, the 3-D cap width, TABLE C title
void echoLoads(model::Job& job, std::int32_t& status);           // TABLE C
void echoPileGroup(model::Job& job, std::int32_t& status);       // TABLE D and the per-pile arrays
void echoProperties(model::Job& job, std::int32_t& status);      // TABLE E and the section table
void echoSoilData(model::Job& job, std::int32_t& status);        // TABLE F, soil profile, default parameters
void echoCurveTables(model::Job& job, std::int32_t& status);     // print requests, TABLES G to J2, generated curves
void echoGroupFactors(model::Job& job, std::int32_t& status);    // TABLE K

// The control-parameter block of load case ic or combination j: stores the
// control block and prints it.
void controlBlockOfCase(model::Job& job, int ic);
void controlBlockOfComb(model::Job& job, int j);
// The control block of load case i or combination m, as the analysis loop
// copies it before each analysis (no printing).
void copyControlOfCase(model::Job& job, int i);
void copyControlOfComb(model::Job& job, int m);
// The print-option lines for option k and node interval n; a combination's
// interval line has no blank before "NODE(S)".
void printOptionLines(model::Job& job, std::int32_t k, std::int32_t n, bool combination);

}  // namespace quorl::echo
