// What the clay models of the p-y frame share.  The models (registered in
// modelOf):
//   soft clay (soil type 1, and every code outside 1 to 13)    softClay()
//   soft clay with a factor J of its own (13)                  softClayJ()
//   stiff clay with free water (2)                             stiffClayFreeWater()
//   stiff clay without free water (3)                          stiffClay()
//   stiff clay without free water, initial modulus given (10)  stiffClayK()
//
// Each is a stateless object that serves every thread.  What a model needs
// from one node of a layer to the next (a running mean of the cohesion, the
// resistance of the node before) the frame keeps for the layer visit.
//
// Sound values where the formulas have none.  No clay curve gives a NaN,
// an infinite modulus or a negative resistance:
//   - a node without ultimate resistance (a cohesion or a width of 0) has
//     the curve p = 0 and the initial modulus 0 (PYSTIFFK: k x), the limit
//     of every clay curve as pu goes to 0, whatever its y50;
//   - a fatal data error of the node's layer (status 49, two lines naming
//     the layer, the node and the value) where no limit is defined: an
//     ultimate resistance that comes out negative (a negative cohesion,
//     unit weight or J, or a negative model depth), a strain e50 or a
//     number of load cycles that the curve cannot take (e50 not positive,
//     which only the generic units leave without a default; fewer than 1
//     cycle under cyclic loading), a negative initial modulus k, and
//     coefficients As or Ac of the stiff clay with free water for which its
//     curve would fall below 0.
#pragma once

#include <string>
#include <string_view>

#include "soil/pyframe.hpp"
#include "model/single.hpp"

namespace quorl::soil {

namespace clay {

using model::sp;

// The model depth of the node: its depth z below the ground line in layer
// 1; in a deeper layer l the distance below the layer top plus the layer's
// equivalent depth H, less the ground value CAPPDAT(1) when layer 1 ends at
// or above X = 0 (ZLBOT(1) below 1e-10).
double modelDepth(const PyCall& call, const PyNode& node, double H);

// Ends the layer with a fatal data error: "SOIL LAYER l (soil) what AT X =
// ..." and the rule broken.
void dataFault(const PyCall& call, const PyNode& node, std::string_view soil, const std::string& what,
               const std::string& rule);

// A value in a message, as the reports print it.
std::string value(double v);

}  // namespace clay
}  // namespace quorl::soil
