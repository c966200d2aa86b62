// What the p-y models of sand, API sand and silt share: the failure wedge
// of a friction angle with its earth-pressure coefficients, the two
// ultimate resistances of sand (a wedge near the surface, flow around the
// pile at depth), the coefficient tables of sand over the depth ratio, the
// parabola of the four-segment curve, the default deflections of the
// output modes, and the fatal data errors of soil values the curves cannot
// use.
//
// The wedge of a friction angle phi (radians): alpha = phi / 2 the spread of
// the wedge, beta = pi/4 + phi/2 the inclination of its base, the active
// coefficient Ka = tan^2(pi/4 - phi/2), the passive one Kp = tan^2(beta) and
// the coefficient at rest K0 of the model.  With unit weight gamma, width b
// and depth H:
//   wedge  Pst = gamma H [ K0 H tan(phi) sin(beta) / (cos(alpha) tan(beta - phi))
//                        + K0 H tan(beta) (tan(phi) sin(beta) - tan(alpha))
//                        + tan(beta) / tan(beta - phi) (b + H tan(beta) tan(alpha))
//                        - Ka b ]
//   flow   Pcd = Ka b gamma H (tan^8(beta) - 1) + K0 b gamma H tan(phi) tan^4(beta)
// and the rates of the API form, pu = (C1 H + C2 b) gamma H near the surface
// and C3 b gamma H at depth:
//   C1 = tan(beta) (K0 [tan(phi) sin(beta) (1 + 1/cos(alpha)) - tan(alpha)] + Kp tan(alpha))
//   C2 = Kp - Ka
//   C3 = Kp^2 (K0 tan(phi) + Kp) - Ka
// Every quantity is 0 for phi = 0 but the inclination and the coefficients
// (Ka = Kp = 1); the models take the friction angle only from 0 to below 90
// degrees (sandFrictionOk).
//
// Everything here is a pure function of its arguments, or writes only the
// diagnostics of the call's pile.
#pragma once

#include <string>
#include <string_view>

#include "soil/eqdepth.hpp"
#include "soil/pyframe.hpp"

namespace quorl::soil {

// Coefficients A and B of sand over the depth ratios of kDepthRatios, for
// static and for cyclic loading.
inline constexpr RatioTable kSandAStatic{2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
inline constexpr RatioTable kSandBStatic{2.14, 1.83, 1.54, 1.27, 1.05, 0.86, 0.71, 0.53, 0.50, 0.50};
inline constexpr RatioTable kSandACyclic{0.75, 0.93, 1.07, 1.11, 1.03, 0.98, 0.94, 0.90, 0.88, 0.88};
inline constexpr RatioTable kSandBCyclic{0.53, 0.72, 0.83, 0.86, 0.82, 0.77, 0.70, 0.55, 0.55, 0.55};

struct SandWedge {
  double phi = 0, alpha = 0, beta = 0;
  double K0 = 0, Ka = 0, Kp = 0;
  double tanPhi = 0, tanAlpha = 0, tanBeta = 0, sinBeta = 0, cosAlpha = 0;
  double tanBetaLessPhi = 0;  // tan(beta - phi) = tan(pi/4 - phi/2)
};

SandWedge sandWedge(double phi, double K0);

// The resistance of the wedge near the surface at the depth H.
double wedgeResistance(const SandWedge& w, double gamma, double H, double b);
// The resistance of the flow around the pile at the depth H.
double flowResistance(const SandWedge& w, double gamma, double H, double b);

struct WedgeRates {
  double C1 = 0, C2 = 0, C3 = 0;
};
WedgeRates wedgeRates(const SandWedge& w);

// The soil at the first node of a layer as the equivalent depth of the
// sand-type soils reads it: width, strength, unit weight, the wedge, the
// depth zd of the deep rate.
EqDepthSoil eqDepthSoil(const SandWedge& w, double b, double c, double gamma, double zd);

// The curve of sand and silt below the straight line at ym: the parabola
// p = C y^(1/n) through (ym, pm) whose exponent follows from the slope m of
// the line that continues it, n = pm / (m ym), C = pm / ym^(1/n), and the
// deflection yk = (C / kH)^(n / (n - 1)) at which it meets the initial line
// kH y.  A slope of 0 (pm equal to the ultimate resistance) is the limit of
// an infinite n: the flat line C = pm met at yk = pm / kH.  When pm or kH is
// not positive the curve has no resistance (zero); at a model depth of 0
// (kH = 0) yk is 2b.
struct SandParabola {
  bool zero = false;
  double n = 0, C = 0, yk = 0;
};
SandParabola sandParabola(double pm, double m, double ym, double kH, double H, double b);
// C y^(1/n).
double parabolaAt(const SandParabola& s, double y);

// Deflection k (1 to 17) of the default points of a curve of width b:
// 0 to ym = b/60 in twelve steps, yu = 3b/80, then yu + b, yu + 2b, yu + 3b.
double sandSchedule(double b, int k);

// Checks of the soil values at a node.  Each is true when the value can be
// used; otherwise it ends the pile's computation with a fatal data error
// that names the layer, its soil `soil`, the node's coordinate and the
// value, and is false.
// The friction angle phi (radians) of the wedge: from 0 to below 90 degrees.
bool frictionAngleOk(const PyCall& call, const PyNode& node, std::string_view soil, double phi);
// Average effective unit weight, cohesion, subgrade modulus: not negative.
bool unitWeightOk(const PyCall& call, const PyNode& node, std::string_view soil, double gamma);
bool cohesionOk(const PyCall& call, const PyNode& node, std::string_view soil, double c);
bool modulusOk(const PyCall& call, const PyNode& node, std::string_view soil, double k);
// The width of the node (pile diameter, or cap width): not negative.
bool widthOk(const PyCall& call, const PyNode& node, std::string_view soil, double b);

// Unit labels of the messages in the input's units: a unit weight (or a
// subgrade modulus), a stress, a length (LBS/IN**3, LBS/IN**2, IN).
std::string weightLabel(const model::Job& job);
std::string stressLabel(const model::Job& job);
std::string lengthLabel(const model::Job& job);

// The fatal data error: `what` is wrong at the node of the call's layer,
// `rule` says where the value comes from and what the curves need.
void soilDataError(const PyCall& call, const PyNode& node, std::string_view soil, const std::string& what,
                   const std::string& rule);

}  // namespace quorl::soil
