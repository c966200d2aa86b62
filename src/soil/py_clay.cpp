// What the clay models share: the model depth and the data errors of a
// layer.
#include "soil/py_clay.hpp"

#include "model/status_codes.hpp"
#include "report/text.hpp"
#include "report/units.hpp"

namespace quorl::soil::clay {

double modelDepth(const PyCall& call, const PyNode& node, double H) {
  if (call.ILAYER == 1) return node.z;
  const auto& S = call.job.soil;
  double x = node.X - S.ZLTOP(call.ILAYER) + H;
  constexpr double kAboveOrigin = 1.0E-10;
  if (S.ZLBOT(1) < kAboveOrigin) x -= call.pile.CAPPDAT(1);
  return x;
}

void dataFault(const PyCall& call, const PyNode& node, std::string_view soil, const std::string& what,
               const std::string& rule) {
  using report::num;
  const model::Job& job = call.job;
  const std::string at =
      report::realText(10, 5, report::UNLEN(job, node.X)) + " " + report::trimmed(job.lbl.UOLEN3);
  // This records the failure and returns, so the caller must still abandon the curve itself.
  call.diag().fail(status::DATA_ERROR, {"    SOIL LAYER " + num(call.ILAYER) + " (" + std::string(soil) + ") " +
                                            what + " AT X = " + at,
                                        "    " + rule});
}

// Unlike the X in dataFault, v gets no unit conversion.
std::string value(double v) { return report::realText(12, 4, v); }

}  // namespace quorl::soil::clay
