// Default soil parameters: the strain at 50 % stress (e50) and the initial
// p-y subgrade modulus k of a layer that leaves them at zero or below.
//
// The defaults depend on the soil type, the cohesion c or the friction
// angle phi, the effective unit weight gamma (as a sign of the water
// table), the loading and the units system.  They work in the internal
// units of the job:
//   units code 1, English: c in lb/in2, gamma and k in lb/in3;
//   units code 2, SI:      c in kPa, gamma and k in kN/m3;
//   any other code, generic: the tables give no value (see each routine).
// Friction angles are passed in radians.  The loading switch is KCYCLIC of
// the control block: 1 static loading, any other value cyclic loading.
//
// Five tables:
//   T1  e50 of soft clay by c (softClayE50)
//   T2  e50 of stiff clay by c (stiffClayE50)
//   T3  k of clay by c, static and cyclic (clayK)
//   T4  friction part of k of a c-phi soil by phi and the water table
//       (cphiFrictionK)
//   T5  k of sand by phi and the water table (sandK)
// The cohesion bands of T3 are the same soil in both unit systems: the SI
// limits are the English ones converted to kPa, so a soil gets the same
// band, and the same modulus, whichever units the job uses.
//
// Everything here is a pure function of its arguments: the p-y models call
// these routines from the parallel loops over piles.
#pragma once

#include <cstdint>

namespace quorl::soil {

// T1: e50 of soft clay at cohesion c; 0.001 for generic units.
double softClayE50(double c, std::int32_t iunits);
// T2: e50 of stiff clay at cohesion c; generic units give `current` back.
double stiffClayE50(double c, std::int32_t iunits, double current);
// T3: k of clay at cohesion c for the loading; generic units give
// `current` back.
double clayK(double c, std::int32_t iunits, std::int32_t kcyclic, double current);
// T4: the part of k of a c-phi soil that its friction angle phi (radians)
// adds, above the water table when gamma exceeds the threshold of the
// units; 0 for generic units.
double cphiFrictionK(double phi, double gamma, std::int32_t iunits);
// T5: k of sand at friction angle phi (radians, taken as at most 40
// degrees), above or below the water table by gamma; 0 for generic units.
// A friction angle of 0 degrees or less gives 0.
double sandK(double phi, double gamma, std::int32_t iunits);

// eps50 := T1 at c.
void EPS50CLAY(double c, double& eps50, std::int32_t iunits);
// eps50 := T2 at c; generic units leave it.
void EPS50STF(double c, double& eps50, std::int32_t iunits);
// By soil type: soft clay, silt and soft clay with user J (1, 7, 13) take
// T1, the stiff clays (2, 3, 10) take T2; any other type leaves eps50.
void EPS50CLS(double c, double& eps50, std::int32_t soilType, std::int32_t iunits);
// The strain the echo shows: the input eps50In when it is positive (flag
// 0); otherwise flag 1 and eps50In changed as EPS50CLS changes it.
void EPS50DEF(double c, double eps50In, double& eps50, std::int32_t iunits, std::int32_t soilType,
              std::int32_t& flag);
// k := T3 at c for the loading; generic units leave k.
void KSTIFF(double c, double& k, std::int32_t iunits, std::int32_t kcyclic);
// k := T3 at c for the loading plus T4 at phi and gamma; generic units
// leave k.
void KCPHI(double gamma, double c, double phi, double& k, std::int32_t iunits, std::int32_t kcyclic);
// The moduli the echo shows for static and for cyclic loading.  Both start
// as the input kIn; when kIn > 0 the flag is 0 and nothing changes.
// Otherwise the flag is 1 and, by soil type: stiff clays with free water and
// with initial k (2, 10) take T3 static and cyclic; silt (7) takes KCPHI for
// static and for cyclic loading; sands (4, 8) take T5 for static loading and
// keep kIn for cyclic loading; any other type keeps kIn for both.
void KDEFAULT(double c, double phi, double gamma, double kIn, double& kStatic, double& kCyclic, std::int32_t iunits,
              std::int32_t soilType, std::int32_t& flag);

}  // namespace quorl::soil
