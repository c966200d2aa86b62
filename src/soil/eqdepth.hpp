// Equivalent depth of a layer top in layered soil, and the small lookups
// that go with it.
//
// The ultimate resistance of most soil models grows with depth below the
// ground line.  A layer under other layers is not treated as if its top were
// the ground surface: its top gets the equivalent depth H at which the
// layer's own soil, had it reached up to the ground line, would have
// mobilised the resistance of the layers that actually lie above it.  With
// S the sum of LAYPUSUM(pile, l) over the layers above (the running sums of
// node spacing times ultimate resistance that the models build top down),
// and R(H) the integral from 0 to H of the layer model's resistance per unit
// length with the values of the layer's first node, H solves R(H) = S.
//
// Closed form (soft clay, codes 1, 13 and every code not named below; stiff
// clay without free water, codes 3 and 10): above the transition depth xt,
// R(H) = B H + a H^2 with B = 3 c b; below it the constant deep value p_inf.
//   code 1:     xt = 6 c b / (0.5 c + gamma b),    a = 0.25 c + 0.5 gamma b
//   code 13:    xt = 6 c b / (J c + gamma b),      a = 0.5 J c + 0.5 gamma b
//   codes 3/10: xt = (9 c - 3 ca) b / (0.5 c + gamma b), a = 0.25 c + 0.5 gamma b
//   p_inf = 9 c b.  Under cyclic loading (KCYCLIC = 0) soft clay (codes 1
//   and 13) has R and p_inf times 0.72; stiff clay has no reduction.
// Stepwise (stiff clay with free water, code 2; sand 4, silt 7, API sand 8):
// 0 to xt in n equal steps D = xt / n, step i adding D r(i D) (rectangles at
// their lower ends); at the first step whose integral R_i exceeds S,
// H = i D - D (R_i - S) / (R_i - R_{i-1}); when none does,
// H = xt + (S - R_n) / p_inf.
//   code 2 (n = 40): xt = (11 c - 2 ca) b / (gamma b + 2.83 ca),
//     r(h) = F ((gamma b + 2.83 ca) h + 2 ca b), p_inf = 11 c b F with the F
//     of the last step; F = 1.225 sqrt(As) - 0.411 - 0.75 As (static) or
//     0.936 Ac - 0.418 As (cyclic), As and Ac of the stiff clay with free
//     water at the depth ground + h below the head;
//   codes 4, 7, 8 (n = 50): xt = (C3 - C2) b / C1 with
//     C1 = tan(beta) (Kp tan(alpha) + K0 (tan(phi) sin(beta) (1 + 1/cos(alpha)) - tan(alpha))),
//     C2 = Kp - Ka, C3 = Kp^2 (Kp + K0 tan(phi)) - Ka, and
//     sand:  r(h) = A(h) gamma b^2 (C1 (h/b)^2 + C2 h/b),  p_inf = 0.88 zd C3 gamma b;
//     silt:  the sand terms plus c (3 b + 0.5 h) + gamma b h, p_inf + 9 c b;
//     API:   the sand terms with A = max(0.9, 3 - 0.8 h/b) (static), 0.9
//            (cyclic) instead of the table.
//   A(h) is ZDTABLE of the static (KCYCLIC = 1) or cyclic A table at the
//   depth ground + h below the head.
//
// Guards.  The formulas give no depth for soil without resistance; the
// result is then H = 0 (the layer top is taken as the ground surface):
//   - S not above 0 (nothing above the layer, or a single layer);
//   - closed form: a or the denominator of xt not positive (c = 0 with
//     gamma = 0, or a zero width); S beyond R(xt) with p_inf not positive
//     (a zero cohesion or width);
//   - stepwise: the denominator of xt not positive (code 2), a width not
//     positive or C1 not positive (a zero friction angle) for codes 4, 7, 8;
//     S beyond R_n with p_inf not positive; KCYCLIC other than 0 and 1 for
//     code 2, where the model itself has no residual factor (F = 0);
//   - any result that is not a finite number.
// A transition depth below 0 is taken as 0 (the deep value holds from the
// layer top); a zero transition depth is a zero step, not a failure: the
// steps add nothing and H = S / p_inf.  Nothing divides by zero and no NaN
// is stored.
//
// Threads: PYEQDEP runs inside the parallel loops over piles; it reads the
// job and writes only LAYEQD(ILAYER) of the pile's state.  ZDTABLE, the stiff-
// clay coefficients and VECMAG2 only read.  Nothing is allocated.
#pragma once

#include <array>
#include <span>

#include "model/job.hpp"
#include "soil/pyframe.hpp"

namespace quorl::soil {

// A 10-point table over the depth ratio.
using RatioTable = std::array<double, 10>;

// The depth ratios of the sand coefficient tables, the abscissa the models
// pass as ZTAB.
inline constexpr RatioTable kDepthRatios{0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};

// The calling model's quantities at the first node of the layer; each soil
// type reads only those its resistance names.
struct EqDepthSoil {
  double b = 0;      // width
  double c = 0;      // strength at the node
  double ca = 0;     // average strength
  double gamma = 0;  // average effective unit weight
  double phi = 0;    // friction angle, radians
  double alpha = 0;  // wedge angles
  double beta = 0;
  double K0 = 0;     // earth-pressure coefficients
  double Ka = 0;
  double Kp = 0;
  double zd = 0;     // depth of the deep rate of the sand-type soils
  double J = 0;      // factor J of soft clay (code 13)
  RatioTable ZTAB = kDepthRatios;  // abscissa of the A tables
};

// The equivalent depth H of the top of layer ILAYER of pile IPILE
// (property IPROP) by the soil type LAYTYPE(ILAYER), from the running sums
// of the layers above in the pile's state; stores LAYEQD(ILAYER) := H in it
// and returns it.
double PYEQDEP(const model::Job& job, model::PileState& pile, int IPILE, int ILAYER, int IPROP,
               const EqDepthSoil& soil);

// The equivalent depth of the top of the call's layer, as the models read
// it: at the first node of a layer other than 1, in analysis (print switch
// 0), while LAYEQD(ILAYER) of the pile is still below 1e-6, PYEQDEP first
// computes and stores it from the soil at that node; once stored, it serves
// every later call of the run.  Layer 1 has none (0).
double layerEquivalentDepth(const PyCall& call, const PyNode& node, const EqDepthSoil& soil);

// Linear interpolation in the 10-point table V over the abscissa Z at the
// depth ratio t = (x - CAPPDAT(1)) / D of the depth x below the head
// of pile IPILE, D the section diameter of property IPROP at that depth
// (SECDIAM with its small-diameter fallback); ratios outside Z continue the
// first or the last segment.
double ZDTABLE(const model::Job& job, const model::PileState& pile, int IPILE, int IPROP, double x,
               const RatioTable& V, const RatioTable& Z);

// The lookup of ZDTABLE for a table of any length (at least 2 points, Z
// increasing): the segment closed by the first abscissa from the second on
// that exceeds t, the last segment when none does.  A diameter that is not
// positive (or a ratio that is not finite) gives no ratio: t is then taken
// as the last abscissa for a point below the ground line and as the first
// one for a point at or above it.
double depthRatioLookup(const model::Job& job, const model::PileState& pile, int IPILE, int IPROP, double x,
                        std::span<const double> V, std::span<const double> Z);

// The length sqrt(a^2 + b^2), each component of magnitude below 1e-24 taken
// as 0.
double VECMAG2(double a, double b);

}  // namespace quorl::soil
