// A soil profile of uniform layers written straight into a job's soil
// tables, as the echo would derive it: layer l from its top to its bottom
// (X, down from the origin) with its type, and the profile points 2l-1 and
// 2l at its top and bottom carrying the layer's unit weight, cohesion,
// friction angle (given in degrees), strain at 50 % stress and the axial
// ultimates (unit side friction and tip resistance, 0 for the soil's own).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "model/job.hpp"

namespace quorl::test {

struct SoilLayer {
  std::int32_t type;
  double top, bottom;
  double gamma = 0.0, c = 0.0, phiDeg = 0.0, e50 = 0.0, fmax = 0.0, qmax = 0.0;
};

inline void setSoilLayers(model::Job& job, std::initializer_list<SoilLayer> layers) {
  constexpr double kPi = 3.14159265358979323846;
  auto& S = job.soil;
  int l = 0;
  for (const SoilLayer& y : layers) {
    ++l;
    S.LAYTYPE(l) = y.type;
    S.ZLTOP(l) = y.top;
    S.ZLBOT(l) = y.bottom;
    for (int k = 0; k < 2; ++k) {
      const int p = 2 * l - 1 + k;
      S.SLDEP(p) = S.SLDEP2(p) = k == 0 ? y.top : y.bottom;
      S.SLGAM(p) = y.gamma;
      S.SLSTR(p) = y.c;
      S.SLPHI(p) = y.phiDeg * kPi / 180.0;
      S.SLE50(p) = y.e50;
      S.SLFMAX(p) = y.fmax;
      S.SLQMAX(p) = y.qmax;
    }
  }
  S.NLAYWK = l;
  S.NSLPT(1) = S.NSLPT(2) = 2 * l;
  job.fdn.NLAYIN = l;
}

}  // namespace quorl::test
