#include "group/embedded_cap.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "group/pilestf.hpp"
#include "model/data_error.hpp"
#include "model/single.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "pile/nodes.hpp"
#include "soil/pyframe.hpp"

namespace quorl::group {
namespace {

// Single-precision constants, as the double values compared.
constexpr double kGroundTol = model::sp(-1.0e-6f);
constexpr double kNoMovement = model::kSingleTol14;

// Steps of the differences of the spring model: its reaction is one
// evaluation of the curves, without closure noise.
constexpr double kSpringStepT = 1.0000000116860974e-07;
constexpr double kSpringStepR = 1.0000000091613401e-13;

void addInto(Vec6& F, const Vec6& d) {
  for (int i = 1; i <= 6; ++i) F(i) += d(i);
}
void addInto(Mat6x6& K, const Mat6x6& d) {
  for (int i = 1; i <= 36; ++i) K(i) += d(i);
}

bool sameDisplacement(const std::array<double, 6>& a, const Vec6& U) {
  for (int i = 1; i <= 6; ++i)
    if (a[static_cast<std::size_t>(i - 1)] != U(i)) return false;
  return true;
}

// The passive load at the kept means.
PassiveLoad keptLoad(const model::Job& job) {
  return passiveLoad(job.grp.CAPPASZ, job.grp.CAPPASF, job.capin.CAPTHK, passiveLevel(job));
}

// Central differences of an evaluation f(w, out) over the six components
// (f gives what its pile solutions came to): all forward perturbations,
// then all backward, up to the first that fails (K is then 0).
template <class Eval>
EvaluationStatus differences(const Vec6& U, const double (&h)[7], Mat6x6& K, Eval&& f) {
  K.fill(0.0);
  Vec6 w = U, out;
  Mat6x6 plus;
  EvaluationStatus e;
  for (int j = 1; j <= 6; ++j) {
    w(j) = U(j) + h[j];
    e.add(f(w, out));
    w(j) = U(j);
    if (e.failed()) {
      K.fill(0.0);
      return e;
    }
    for (int i = 1; i <= 6; ++i) plus(6 * (j - 1) + i) = out(i);
  }
  for (int j = 1; j <= 6; ++j) {
    w(j) = U(j) - h[j];
    e.add(f(w, out));
    w(j) = U(j);
    if (e.failed()) {
      K.fill(0.0);
      return e;
    }
    for (int i = 1; i <= 6; ++i) K(6 * (j - 1) + i) = ((plus(6 * (j - 1) + i) - out(i)) / h[j]) * 0.5;
  }
  return e;
}

// Whether the rows of the virtual pile, its property and its section are
// those prepareCapPile sets for the cap's thickness, segments and width,
// every number bit for bit.
bool capPilePrepared(const model::Job& job) {
  const auto& ci = job.capin;
  const auto& R = job.props;
  const auto& S = job.SECTAB;
  const double width = soil::capWidth(job);
  return job.piles.PPROP(job.piles.NPILES + 1) == kCapProp && R.PRINC(kCapProp) == ci.NCAPINC &&
         model::sameBits(R.PRLEN(kCapProp), ci.CAPTHK) && R.PRNSEC(kCapProp) == 1 && R.PRTYPE(kCapProp) == 1 &&
         model::sameBits(S.SXTOP(kCapProp, 1), 0.0) && model::sameBits(S.SXBOT(kCapProp, 1), ci.CAPTHK) &&
         model::sameBits(S.SXTOP(kCapProp, 2), static_cast<double>(1.2f) * ci.CAPTHK) &&
         model::sameBits(S.SDTOP(kCapProp, 1), width) && model::sameBits(S.SDBOT(kCapProp, 1), width) &&
         model::sameBits(job.nodes.HINC(kCapProp), ci.CAPTHK / ci.NCAPINC);
}

// Records of the reaction block: the node line and the labelled pairs.
constexpr platform::Layout kBlockHead = R"((/,1X,"REACTIONS CAP"))";
constexpr platform::Layout kBlockNode = "(1X,I5,1P,2(1X,E15.7))";
constexpr platform::Layout kBlockPair = "(1X,A6,1P,2(1X,E15.7))";

}  // namespace

double capMovement(const Vec6& U) { return std::sqrt(U(2) * U(2) + U(3) * U(3)); }

double passiveLevel(const model::Job& job) { return job.piles.XPILE(job.piles.NPILES); }

void keepCapMeans(const Solution& sol, const Vec6& U) {
  const int n = sol.job.piles.NPILES;
  double g = 0.0, q = 0.0;
  for (int p = 1; p <= n; ++p) {
    g += sol.work.pile(p).CAPPDAT(1);
    q += sol.work.pile(p).CAPPDAT(2);
  }
  auto& grp = sol.grp;
  grp.CAPPASZ = n > 0 ? g / n : 0.0;
  grp.CAPPASF = n > 0 ? q / n : 0.0;
  for (int i = 1; i <= 6; ++i) grp.CAPPASU[static_cast<std::size_t>(i - 1)] = U(i);
  grp.capMeansKept = true;
}

PassiveLoad passiveLoad(double g, double q, double CAPTHK, double X0) {
  PassiveLoad L;
  if (!(g < kGroundTol)) return L;
  double e = std::fabs(g), f = 0.0;
  if (e > CAPTHK) {
    f = (e - CAPTHK) * q / e;
    e = CAPTHK;
  }
  L.FP = ((q + f) * 0.5) * e;
  L.MP = ((e * 0.5 - X0) * f + 0.5 * (q - f) * (e / 3.0 - X0)) * e;
  return L;
}

CapDirection capDirection(const Vec6& U) {
  CapDirection d;
  const double s = std::fabs(U(2)) + std::fabs(U(3));
  if (!(s > kNoMovement)) return d;
  d.moving = true;
  d.r = std::fabs(U(2)) / s;
  d.sy = U(2) >= 0.0 ? -1.0 : 1.0;
  d.sz = U(3) >= 0.0 ? -1.0 : 1.0;
  return d;
}

void splitPassive(const PassiveLoad& L, const CapDirection& d, Vec6& Fp) {
  Fp.fill(0.0);
  if (!d.moving) return;
  Fp(2) = L.FP * d.r * d.sy;
  Fp(3) = L.FP * (1.0 - d.r) * d.sz;
  Fp(5) = (1.0 - d.r) * L.MP * d.sz;
  Fp(6) = -(L.MP * d.r) * d.sy;
}

EvaluationStatus CAPPASV(const Solution& sol, Vec6& Fp, const Vec6& U, CapPassiveData* table,
                         const model::Evaluation& ev) {
  Fp.fill(0.0);
  // The means of the group-force evaluation at U; the tangent's
  // evaluations (STIFF) leave them alone.
  EvaluationStatus e;
  if (!sol.grp.capMeansKept || !sameDisplacement(sol.grp.CAPPASU, U)) {
    Vec6 tmp;
    e.add(FVEC(sol, tmp, U, Closure::AtLeastRecorded, ev));
  }
  // The evaluations at U read the cap movement of the passive load before
  // this one; the next evaluations read that of U.
  sol.grp.CAPMOVE = capMovement(U);
  if (e.failed()) return e;
  const PassiveLoad L = keptLoad(sol.job);
  splitPassive(L, capDirection(U), Fp);
  if (table) {
    table->FpY = std::fabs(Fp(2));
    table->FpZ = std::fabs(Fp(3));
    table->position = std::fabs(Fp(2)) > 0.0 ? Fp(6) / Fp(2) : passiveLevel(sol.job);
  }
  return e;
}

EvaluationStatus PASVSTF(const Solution& sol, Mat6x6& Kp, const Vec6& U, const model::Evaluation& ev) {
  // The load at every perturbed displacement: the piles' cap values of
  // the group force there and the direction of its horizontal movement, so
  // that the columns of U2 and U3 carry the change of the direction split.
  const DifferenceSteps s = pileSteps(sol.job);
  const double ht = s.translation, hr = s.rotation;
  const double h[7] = {0.0, ht, ht, ht, hr, hr, hr};
  return differences(U, h, Kp, [&](const Vec6& w, Vec6& out) {
    Vec6 tmp;
    EvaluationStatus e;
    e.add(FVEC(sol, tmp, w, Closure::SameSolves, ev));
    // Each perturbed passive load leaves its own cap movement for the
    // evaluations after it.
    sol.grp.CAPMOVE = capMovement(w);
    splitPassive(keptLoad(sol.job), capDirection(w), out);
    return e;
  });
}

std::int32_t prepareCapPile(model::Job& job) {
  const auto& ci = job.capin;
  std::int32_t status = 0;
  if (!(ci.CAPTHK > 0.0) || !std::isfinite(ci.CAPTHK)) {
    model::dataError(job, status, "THE EMBEDDED CAP HAS NO THICKNESS (CAPDIM(3) = " + std::to_string(ci.CAPTHK) + ")",
                     "THE CAP ON SOIL SPRINGS");
    return status;
  }
  if (ci.NCAPINC < 1 || ci.NCAPINC > model::kNodeSlots - 7) {
    model::dataError(job, status, "THE EMBEDDED CAP HAS " + std::to_string(ci.NCAPINC) + " SEGMENTS (NCAPINC)",
                     "THE CAP ON SOIL SPRINGS: 1 TO 100 SEGMENTS");
    return status;
  }
  // Set at the entry of every analysis that needs them, alike after the
  // first: the revision of the input tables advances only when they change,
  // so that the records of the cap's curves stand.
  if (!capPilePrepared(job)) ++job.inputRevision;
  auto& R = job.props;
  auto& S = job.SECTAB;
  R.PRINC(kCapProp) = ci.NCAPINC;
  R.PRLEN(kCapProp) = ci.CAPTHK;
  R.PRNSEC(kCapProp) = 1;
  R.PRTYPE(kCapProp) = 1;
  S.SXTOP(kCapProp, 1) = 0.0;
  S.SXBOT(kCapProp, 1) = ci.CAPTHK;
  S.SXTOP(kCapProp, 2) = static_cast<double>(1.2f) * ci.CAPTHK;
  S.SDTOP(kCapProp, 1) = S.SDBOT(kCapProp, 1) = soil::capWidth(job);
  job.nodes.HINC(kCapProp) = ci.CAPTHK / ci.NCAPINC;
  // The cap is no pile of a closely spaced group and has no user curves
  // and no reduction factors along depth.
  auto& P = job.piles;
  const int c = P.NPILES + 1;
  P.PPROP(c) = kCapProp;
  P.PPYCRV(c) = 0;
  P.PRFSET(c) = 0;
  P.PFAC(c) = P.YFAC(c) = 1.0;
  return 0;
}

EvaluationStatus placeCapNodes(const Solution& sol) {
  const int c = sol.job.piles.NPILES + 1;
  const auto place = [](const model::Job& jb, int p, model::PileState& s, pile::PileWork&) {
    if (jb.opt.IUSRPY == 1) {
      // With user p-y curves in the job the cap has node depths only: no
      // soil layer, so no springs, and no comparison with the deepest
      // layer.
      for (int l = 1; l <= jb.soil.NLAYWK; ++l) s.NDLAYF(l) = s.NDLAYL(l) = 0;
      const int n = jb.capin.NCAPINC;
      const double h = jb.capin.CAPTHK / n;
      s.NODEDEP(1) = jb.piles.XPILE(p);
      for (int i = 1; i <= n; ++i) s.NODEDEP(i + 1) = s.NODEDEP(i) + h;
      return;
    }
    pile::NODE({jb, p, s, {}});
  };
  EvaluationStatus e;
  e.add(pile::forEachPile(sol.job, sol.piles(), c, c, 1, place));
  return e;
}

CapReaction CAPSPRDST(const Solution& sol, double uy, double thz, double uz, double thy, const model::Evaluation& ev,
                      bool block) {
  CapReaction r;
  // The cap's curves belong to the evaluation, with the cap's own
  // multipliers (its row: 1): it is no pile of a closely spaced group.
  model::Evaluation capEval = ev;
  capEval.factors = {};
  const int n = sol.job.capin.NCAPINC;
  const double h = sol.job.capin.CAPTHK / n;
  const int c = sol.job.piles.NPILES + 1;
  // Rigid-body deflections along the thickness, by repeated addition.
  model::NodeVec y, z, d, es;
  y(1) = uy;
  z(1) = uz;
  for (int k = 1; k <= n; ++k) {
    y(k + 1) = y(k) + h * thz;
    z(k + 1) = z(k) - h * thy;
  }
  for (int k = 1; k <= n + 1; ++k) d(k) = std::sqrt(z(k) * z(k) + y(k) * y(k));

  const auto springs = [&](const model::Job& jb, int p, model::PileState& s, pile::PileWork& w) {
    for (int k = 1; k <= n + 1; ++k) {
      w.Y(k) = d(k);
      w.SMOVA(k) = w.SMOVB(k) = 0.0;
      w.ES(k) = w.PMOVE(k) = w.PSOIL(k) = 0.0;
    }
    soil::PyMode mode = soil::PyMode::forAnalysis();
    mode.capPile = true;
    soil::PyArrays a = pile::arraysOf(w);
    soil::PYGEN({jb, p, s, capEval}, mode, kCapProp, a);
    for (int k = 1; k <= n + 1; ++k) es(k) = w.ES(k);
  };
  r.evaluation.add(pile::forEachPile(sol.job, sol.piles(), c, c, 1, springs));
  if (r.evaluation.failed()) return r;

  auto& io = sol.io;
  if (block) io.write(unit::RESFILE, kBlockHead);
  double SY = 0.0, SZ = 0.0, S1 = 0.0, S2 = 0.0;
  double interior = 0.0;  // the arm of the last interior node
  for (int k = 1; k <= n + 1; ++k) {
    const double py = es(k) * y(k), pz = es(k) * z(k);
    double wk = h, arm = 0.0;
    if (k == 1) {
      wk = h / 2.0;
      arm = h / 4.0;
    } else if (k == n + 1) {
      wk = h / 2.0;
      arm = interior + h / 4.0 + h / 2.0;
    } else {
      interior += h;
      arm = interior;
    }
    if (block) {
      io.write(unit::RESFILE, kBlockNode, {static_cast<std::int32_t>(k + 3), es(k), h});
      io.write(unit::RESFILE, kBlockPair, {std::string_view("DISP  "), y(k), z(k)});
      io.write(unit::RESFILE, kBlockPair, {std::string_view("RES   "), py, pz});
      io.write(unit::RESFILE, kBlockPair, {std::string_view("FORCE "), SY, SZ});
      io.write(unit::RESFILE, kBlockPair, {std::string_view("MOMENT"), S1, S2});
    }
    SY += wk * py;
    SZ += wk * pz;
    S1 += wk * py * arm;
    S2 -= wk * pz * arm;
  }
  if (block) {
    io.write(unit::RESFILE, kBlockPair, {std::string_view("FORCE "), SY, SZ});
    io.write(unit::RESFILE, kBlockPair, {std::string_view("MOMENT"), S1, S2});
  }
  r.Vy = -SY;
  r.Vz = -SZ;
  r.Mz = -S1;
  r.My = -S2;
  return r;
}

EvaluationStatus CAPSPRLOC(const Solution& sol, Vec6& f, const Vec6& u, const model::Evaluation& ev, bool block) {
  f.fill(0.0);
  if (!capPilePrepared(sol.job))
    throw std::logic_error("the rows of the embedded cap's virtual pile are not set for its thickness and segments");
  const auto& P = sol.job.piles;
  const int c = P.NPILES + 1;
  pile::Mat6 TT, T, RT, R;
  pile::PTRANS(P, c, TT, T, RT, R);
  Vec6 uloc;
  times6(R, u, uloc);
  EvaluationStatus e = placeCapNodes(sol);
  if (e.failed()) return e;
  const CapReaction r = CAPSPRDST(sol, uloc(2), uloc(6), uloc(3), uloc(5), ev, block);
  e.add(r.evaluation);
  if (e.failed()) return e;
  const double m = P.PNPILE(c);
  Vec6 floc;
  floc.fill(0.0);
  floc(2) = r.Vy * m;
  floc(3) = r.Vz * m;
  floc(5) = r.My * m;
  floc(6) = r.Mz * m;
  times6(RT, floc, f);
  return e;
}

EvaluationStatus CAPSPRVEC(const Solution& sol, Vec6& Fs, const Vec6& U, const model::Evaluation& ev, bool block) {
  Fs.fill(0.0);
  const auto& P = sol.job.piles;
  pile::Mat6 TT, T, RT, R;
  pile::PTRANS(P, P.NPILES + 1, TT, T, RT, R);
  Vec6 u, f;
  times6(T, U, u);
  const EvaluationStatus e = CAPSPRLOC(sol, f, u, ev, block);
  if (e.failed()) return e;
  times6(TT, f, Fs);
  return e;
}

EvaluationStatus CAPSPRSTF(const Solution& sol, Mat6x6& Ks, const Vec6& U, const model::Evaluation& ev) {
  const double h[7] = {0.0, kSpringStepT, kSpringStepT, kSpringStepT, kSpringStepR, kSpringStepR, kSpringStepR};
  return differences(U, h, Ks, [&](const Vec6& w, Vec6& out) { return CAPSPRVEC(sol, out, w, ev, true); });
}

EvaluationStatus embeddedCapForce3D(const Solution& sol, const Vec6& U, Vec6& F, CapPassiveData& table,
                                    const model::Evaluation& ev) {
  table = CapPassiveData{};
  const model::Job& job = sol.job;
  if (job.opt.ICAPOPT < 1) return {};
  Vec6 Fc;
  EvaluationStatus e;
  if (job.capin.ICAPSPR == 0) {
    e = CAPPASV(sol, Fc, U, &table, ev);
  } else if (job.capin.ICAPSPR == 1) {
    e = CAPSPRVEC(sol, Fc, U, ev, true);
  } else {
    return {};
  }
  if (e.failed()) return e;
  addInto(F, Fc);
  return e;
}

EvaluationStatus embeddedCapTangent3D(const Solution& sol, const Vec6& U, Mat6x6& K, const model::Evaluation& ev) {
  const model::Job& job = sol.job;
  if (job.opt.ICAPOPT < 1) return {};
  Mat6x6 Kc;
  EvaluationStatus e;
  if (job.capin.ICAPSPR == 0) {
    e = PASVSTF(sol, Kc, U, ev);
  } else if (job.capin.ICAPSPR == 1) {
    e = CAPSPRSTF(sol, Kc, U, ev);
  } else {
    return {};
  }
  if (e.failed()) return e;
  addInto(K, Kc);
  return e;
}

EvaluationStatus embeddedCap3D(const Solution& sol, const Vec6& U, Vec6& F, Mat6x6& K, CapPassiveData& table,
                               const model::Evaluation& ev) {
  table = CapPassiveData{};
  Vec6 Fc;
  Fc.fill(0.0);
  EvaluationStatus e = embeddedCapForce3D(sol, U, Fc, table, ev);
  if (e.failed()) return e;
  e.add(embeddedCapTangent3D(sol, U, K, ev));
  if (e.failed()) return e;
  addInto(F, Fc);
  return e;
}

}  // namespace quorl::group
