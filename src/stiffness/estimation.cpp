#include "stiffness/estimation.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/unit_table.hpp"

namespace quorl::stiffness {

void STFBANNER(model::Job& job, std::int32_t basis) {
  auto& io = job.io;
  for (int u : {unit::RESFILE, unit::SUMFILE}) io.write(u, R"((/,/,5X,"* PILE CAP STIFFNESS ESTIMATION *"))");
  io.write(unit::RESDATA, R"((5X,"* PILE CAP STIFFNESS ESTIMATION *"))");
  io.write(unit::RUNFILE, R"((/,5X,"* PILE CAP STIFFNESS ESTIMATION *"))");
  io.flush(unit::RUNFILE);
  for (int u : {unit::RESFILE, unit::SUMFILE}) {
    if (basis == 0)
      io.write(u, R"((5X,"- BASED ON TOTAL APPLIED LOAD  "))");
    else
      io.write(u, R"((5X,"- BASED ON TARGET DEFLECTION   "))");
  }
}

double TGTFACTOR(std::span<EstimationPair> pairs, double DEFTARG) {
  const std::size_t N = pairs.size();
  if (N == 0) return 0.0;
  if (N == 1) return 1.0;
  // The newest pair into its place among the sorted ones.
  const EstimationPair newest = pairs[N - 1];
  const auto place =
      std::find_if(pairs.begin(), pairs.end() - 1, [&](const EstimationPair& q) { return q.F > newest.F; });
  std::rotate(place, pairs.end() - 1, pairs.end());
  const double T = DEFTARG;
  std::size_t b = 1;  // the segment (b - 1, b), 0-based
  if (T <= pairs[0].D) {
    b = 1;
  } else if (T >= pairs[N - 1].D) {
    b = N - 1;
  } else {
    for (b = 1; b < N && pairs[b].D < T; ++b) {
    }
  }
  const EstimationPair& pa = pairs[b - 1];
  const EstimationPair& pb = pairs[b];
  if (pb.D == pa.D) return pb.F;
  // A slope so flat that the line leaves the range of the reals has no
  // factor either: the later trial's, as for equal deflections.
  const double f = pa.F + (T - pa.D) * (pb.F - pa.F) / (pb.D - pa.D);
  return std::isfinite(f) ? f : pb.F;
}

}  // namespace quorl::stiffness
