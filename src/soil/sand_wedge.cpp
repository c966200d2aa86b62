// The failure wedge of sand and what the sand-type p-y models share.
#include "soil/sand_wedge.hpp"

#include <cmath>
#include <numbers>

#include "model/status_codes.hpp"
#include "report/text.hpp"
#include "report/units.hpp"

namespace quorl::soil {
namespace {

using report::realText;
using report::trimmed;

// Appears in radians throughout the wedge. Degrees are used in the text of frictionAngleOk alone.
constexpr double kPi = std::numbers::pi;

// The value as the messages print it, with its unit.
std::string shown(double v, const std::string& unit) { return realText(12, 4, v) + " " + unit; }

// The node's coordinate in the output length unit.
std::string where(const PyCall& call, const PyNode& node) {
  // The coordinate is converted to the output length unit, while the checked value in the same
  // message keeps the input's units, so the two may carry different labels.
  return "X = " + shown(report::UNLEN(call.job, node.X), trimmed(call.job.lbl.UOLEN3));
}

// Tells widthOk which input to blame for a bad width: the pile cap in pass 1 with ICAPOPT 1 or in
// the capPile mode, the pile's diameter otherwise.
bool cappedWidth(const PyCall& call, const PyNode& node) {
  return (node.pass == 1 && call.job.opt.ICAPOPT == 1) || call.mode.capPile;
}

}  // namespace

SandWedge sandWedge(double phi, double K0) {
  SandWedge w;
  w.phi = phi;
  w.alpha = phi / 2.0;
  w.beta = kPi / 4.0 + phi / 2.0;
  w.K0 = K0;
  // For phi = 30 degrees this is tan(30) = 0.577, so Ka = 1/3, and beta = 60 degrees gives Kp = 3.
  const double ta = std::tan(kPi / 4.0 - phi / 2.0);
  w.Ka = ta * ta;
  w.tanBeta = std::tan(w.beta);
  w.Kp = w.tanBeta * w.tanBeta;
  w.tanPhi = std::tan(phi);
  w.tanAlpha = std::tan(w.alpha);
  w.sinBeta = std::sin(w.beta);
  w.cosAlpha = std::cos(w.alpha);
  // Here beta - phi shrinks to 0 as phi nears 90 degrees, and wedgeResistance divides by this
  // tangent, hence the open upper limit in frictionAngleOk.
  w.tanBetaLessPhi = std::tan(w.beta - phi);
  return w;
}

// The common factor gamma H is taken out of the sum. At phi = 0 the terms t1 and t2 vanish and t3
// = b cancels Ka b, so the resistance is 0.
double wedgeResistance(const SandWedge& w, double gamma, double H, double b) {
  const double t1 = w.K0 * H * w.tanPhi * w.sinBeta / (w.cosAlpha * w.tanBetaLessPhi);
  const double t2 = w.K0 * H * w.tanBeta * (w.tanPhi * w.sinBeta - w.tanAlpha);
  const double t3 = (w.tanBeta / w.tanBetaLessPhi) * (b + H * w.tanBeta * w.tanAlpha);
  return gamma * H * (t1 + t2 + t3 - w.Ka * b);
}

double flowResistance(const SandWedge& w, double gamma, double H, double b) {
  const double t4 = w.Kp * w.Kp;  // tan^4(beta)
  const double t8 = t4 * t4;
  return w.Ka * b * gamma * H * (t8 - 1.0) + w.K0 * b * gamma * H * w.tanPhi * t4;
}

WedgeRates wedgeRates(const SandWedge& w) {
  WedgeRates r;
  // The part of wedgeResistance that grows with H squared, rewritten with 1 / tan(beta - phi) =
  // tan(beta), as the two angles add up to 90 degrees. A change to either form must be carried to
  // the other.
  r.C1 = w.tanBeta *
         (w.K0 * (w.tanPhi * w.sinBeta * (1.0 + 1.0 / w.cosAlpha) - w.tanAlpha) + w.Kp * w.tanAlpha);
  r.C2 = w.Kp - w.Ka;
  // Equals flowResistance divided by b gamma H, because Ka Kp = 1 turns Ka tan^8(beta) into Kp^3.
  // For phi = 30 degrees and K0 = 0 both give 27 - 1/3 = 26.67.
  r.C3 = w.Kp * w.Kp * (w.K0 * w.tanPhi + w.Kp) - w.Ka;
  return r;
}

EqDepthSoil eqDepthSoil(const SandWedge& w, double b, double c, double gamma, double zd) {
  EqDepthSoil s;
  s.b = b;
  s.c = c;
  s.gamma = gamma;
  s.phi = w.phi;
  s.alpha = w.alpha;
  s.beta = w.beta;
  s.K0 = w.K0;
  s.Ka = w.Ka;
  s.Kp = w.Kp;
  s.zd = zd;
  s.ZTAB = kDepthRatios;
  return s;
}

SandParabola sandParabola(double pm, double m, double ym, double kH, double H, double b) {
  SandParabola s;
  // Tested before pm and kH: at depth 0 the slope kH is 0 as well, and the next test would leave
  // yk at 0 instead of 2b.
  if (H == 0.0) {
    // The top of a layer whose equivalent depth is 0: no initial slope.
    s.zero = true;
    s.yk = 2.0 * b;
    return s;
  }
  // The negated comparisons also catch a NaN, and they keep the division by kH below from meeting
  // a zero.
  if (!(pm > 0.0) || !(kH > 0.0)) {
    // No ordinate (no friction, no unit weight, no width) or no initial
    // slope: every point of the curve is 0.
    s.zero = true;
    return s;
  }
  // With pm = 50, m = 100 and ym = 0.25, n = 2 and C = 50 / 0.5 = 100. For kH = 400, yk = 0.25^2 =
  // 0.0625, where line and parabola both give 25.
  s.n = pm / (m * ym);
  s.C = pm / std::pow(ym, 1.0 / s.n);
  // A flat line at ym (m = 0) has an infinite n: the parabola is the line
  // C = pm itself and meets kH y at pm / kH.
  s.yk = std::isinf(s.n) ? s.C / kH : std::pow(s.C / kH, s.n / (s.n - 1.0));
  return s;
}

// Meant for curves whose zero flag is false. Otherwise n is still 0 and the exponent 1 / n is
// infinite, so test the flag first.
double parabolaAt(const SandParabola& s, double y) { return s.C * std::pow(y, 1.0 / s.n); }

// For b = 24, k = 13 gives ym = 0.4, k = 14 gives yu = 0.9, k = 15 gives 24.9 and k = 17 gives
// 72.9.
double sandSchedule(double b, int k) {
  const double ym = b / 60.0;
  const double yu = 3.0 * b / 80.0;
  if (k <= 13) return (k - 1) * (ym / 12.0);
  if (k == 14) return yu;
  return yu + (k - 14) * b;
}

std::string weightLabel(const model::Job& job) {
  return trimmed(job.lbl.UFORCE3) + "/" + trimmed(job.lbl.ULEN2) + "**3";
}
std::string stressLabel(const model::Job& job) {
  return trimmed(job.lbl.UFORCE3) + "/" + trimmed(job.lbl.ULEN2) + "**2";
}
std::string lengthLabel(const model::Job& job) { return trimmed(job.lbl.ULEN2); }

void soilDataError(const PyCall& call, const PyNode& node, std::string_view soil, const std::string& what,
                   const std::string& rule) {
  const std::string layer = "SOIL LAYER " + report::num(call.ILAYER) + " (" + std::string(soil) + ") AT " +
                            where(call, node) + ": ";
  call.diag().fail(status::DATA_ERROR, {"    " + layer + what, "    " + rule});
}

// The test is written for the good range, so a NaN fails it and is reported like a value out of
// range. The checks below work the same way.
bool frictionAngleOk(const PyCall& call, const PyNode& node, std::string_view soil, double phi) {
  if (phi >= 0.0 && phi < kPi / 2.0) return true;
  soilDataError(call, node, soil, "THE FRICTION ANGLE IS " + shown(phi * 180.0 / kPi, "DEG"),
                "TABLE F, SOIL DATA: THE P-Y CURVES OF " + std::string(soil) +
                    " NEED A FRICTION ANGLE OF AT LEAST 0 AND BELOW 90 DEG");
  return false;
}

// A weight of exactly 0 passes. A curve whose pm then comes out as 0 is handled by the zero flag
// of sandParabola.
bool unitWeightOk(const PyCall& call, const PyNode& node, std::string_view soil, double gamma) {
  if (gamma >= 0.0) return true;
  soilDataError(call, node, soil, "THE AVERAGE EFFECTIVE UNIT WEIGHT IS " + shown(gamma, weightLabel(call.job)),
                "TABLE F, SOIL DATA: THE P-Y CURVES OF " + std::string(soil) +
                    " NEED EFFECTIVE UNIT WEIGHTS OF AT LEAST 0");
  return false;
}

bool cohesionOk(const PyCall& call, const PyNode& node, std::string_view soil, double c) {
  if (c >= 0.0) return true;
  soilDataError(call, node, soil, "THE COHESION IS " + shown(c, stressLabel(call.job)),
                "TABLE F, SOIL DATA: THE P-Y CURVES OF " + std::string(soil) + " NEED A COHESION OF AT LEAST 0");
  return false;
}

// The modulus is a force per length cubed, so it shares the label of the unit weight.
bool modulusOk(const PyCall& call, const PyNode& node, std::string_view soil, double k) {
  if (k >= 0.0) return true;
  soilDataError(call, node, soil, "THE SUBGRADE MODULUS K IS " + shown(k, weightLabel(call.job)),
                "TABLE F, SOIL DATA: THE P-Y CURVES OF " + std::string(soil) +
                    " NEED A SUBGRADE MODULUS OF AT LEAST 0");
  return false;
}

bool widthOk(const PyCall& call, const PyNode& node, std::string_view soil, double b) {
  if (b >= 0.0) return true;
  const std::string label = lengthLabel(call.job);
  if (cappedWidth(call, node)) {
    soilDataError(call, node, soil, "THE CAP WIDTH IS " + shown(b, label),
                  "TABLE B, PILE CAP OPTIONS: THE P-Y CURVES OF " + std::string(soil) +
                      " NEED A WIDTH OF AT LEAST 0");
  } else {
    soilDataError(call, node, soil, "THE DIAMETER OF PILE " + report::num(node.M) + " IS " + shown(b, label),
                  "TABLE E, PILE GEOMETRY AND PROPERTIES: THE P-Y CURVES OF " + std::string(soil) +
                      " NEED A DIAMETER OF AT LEAST 0");
  }
  return false;
}

}  // namespace quorl::soil
