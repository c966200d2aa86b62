// Coefficients As and Ac of the stiff clay with free water.
#include "soil/stiff_clay_coefficients.hpp"

#include <array>

#include "soil/eqdepth.hpp"

namespace quorl::soil {
namespace {

constexpr std::array<double, 6> kStaticRatio{0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
// The f suffix is deliberate in effect: widening 0.223f keeps its single-precision rounding, which
// differs slightly from the double 0.223, so dropping it would shift the results.
constexpr std::array<double, 6> kStatic{static_cast<double>(0.223f), static_cast<double>(0.46f),
                                        static_cast<double>(0.55f),  static_cast<double>(0.59f),
                                        static_cast<double>(0.60f),  static_cast<double>(0.60f)};
constexpr std::array<double, 4> kCyclicRatio{0.0, 1.0, 2.0, 3.0};
constexpr std::array<double, 4> kCyclic{static_cast<double>(0.20f), static_cast<double>(0.29f),
                                        static_cast<double>(0.30f), static_cast<double>(0.30f)};

}  // namespace

// Values go before ratios in the lookup. Both arrays have the same type, so a swap would still
// compile. At t = 0.5 the result is 0.223 + 0.5 * 0.237 = 0.3415.
double ASTATIC(const model::Job& job, const model::PileState& pile, int IPILE, int IPROP, double x) {
  return depthRatioLookup(job, pile, IPILE, IPROP, x, kStatic, kStaticRatio);
}

double ACYCLIC(const model::Job& job, const model::PileState& pile, int IPILE, int IPROP, double x) {
  return depthRatioLookup(job, pile, IPILE, IPROP, x, kCyclic, kCyclicRatio);
}

}  // namespace quorl::soil
