#include "soil/py_print.hpp"

#include <string>
#include <vector>

#include "model/input.hpp"
#include "model/unit_table.hpp"
#include "report/units.hpp"
#include "soil/pyframe.hpp"

namespace quorl::soil {
namespace {

using unit::ECHOFILE;
using unit::PLOTFILE;

constexpr double kAboveGround = static_cast<double>(1e-6f);
constexpr int kUserCurves = 5;  // soil type of user p-y curves within a layer

// Check codes of a request.
enum Code : std::int32_t {
  kGenerate = 0,
  kCapCurve = 1,
  kFurtherCapCurve = 2,
  kAboveGround3 = 3,
  kBelowTip = 4,
  kAboveCap = 5,
  kAboveHead = 6,
};

using Codes = Table<std::int32_t, model::cap::NPYPRT>;

Codes checkCodes(const model::Job& job) {
  const auto& O = job.optin;
  const auto& P = job.piles;
  const double CAPTHK = job.capin.CAPTHK;
  const bool cap = job.opt.ICAPOPT > 0;
  Codes code;
  for (int i = 1; i <= O.NPYPRT; ++i) {
    const int p = O.PPGRP(i);
    const double X = O.PPDEP(i);
    const double xhead = P.XHEAD(p);
    code(i) = kGenerate;
    if (X - P.PGROUND(p) - xhead <= kAboveGround) code(i) = kAboveGround3;
    if (X > job.props.PRLEN(P.PPROP(p)) + xhead) code(i) = kBelowTip;
    if (cap && X <= xhead - CAPTHK) code(i) = kAboveCap;
    if (!cap && X <= xhead) code(i) = kAboveHead;
  }
  if (cap) {
    bool first = true;
    for (int i = 1; i <= O.NPYPRT; ++i) {
      const double xhead = P.XHEAD(O.PPGRP(i));
      const double X = O.PPDEP(i);
      if (code(i) != kGenerate || X < xhead - CAPTHK || X > xhead) continue;
      code(i) = first ? kCapCurve : kFurtherCapCurve;
      first = false;
    }
  }
  return code;
}

// The layer whose curve a node at X takes: the first whose bottom lies
// below X; 0 when none does.
int layerOfNode(const model::SoilTables& S, double X) {
  for (int l = 1; l <= S.NLAYWK; ++l)
    if (S.ZLBOT(l) > X) return l;
  return 0;
}

// The layer of user p-y curves that holds X: the first layer holding X
// when it is one, else the node's layer when that is one; 0 otherwise.  At
// a boundary between two layers the node takes the lower layer's curve, so
// that layer is asked too: the frame prints nothing for user curves.
int userCurveLayer(const model::SoilTables& S, double X) {
  for (int l = 1; l <= S.NLAYWK; ++l) {
    if (S.ZLTOP(l) <= X && X <= S.ZLBOT(l)) {
      if (S.LAYTYPE(l) == kUserCurves) return l;
      break;
    }
  }
  const int node = layerOfNode(S, X);
  return node > 0 && S.LAYTYPE(node) == kUserCurves ? node : 0;
}

class Listing {
 public:
  explicit Listing(model::Job& job) : job_(job), io_(job.io) {}

  // The listing; its status (see PYPRINT).
  std::int32_t run() {
    auto& S = job_.soil;
    const auto& O = job_.optin;
    S.NLAYWK = job_.fdn.NLAYIN;
    const Codes code = checkCodes(job_);
    io_.write(ECHOFILE, R"((/,/,5X,"* GENERATED P-Y CURVES *",/,/,5X,"NUMBER OF CURVES  :",I5))", {O.NPYPRT});
    io_.write(PLOTFILE, R"((5X,"* GENERATED P-Y CURVES *",/,5X,I5))", {O.NPYPRT});
    for (int i = 1; i <= O.NPYPRT; ++i) request(i, code(i));
    return status_;
  }

 private:
  // The head of a message that the curve is not generated, left open for
  // its reason: the curve and pile numbers and the requested depth X.  The
  // wide head has three more blanks after the comma.
  void head(int i, int p, double X, bool wide) {
    static constexpr platform::Layout kHead =
        R"((/,/,9X,"CURVE NUMBER              =",I5,/,/,9X,"PILE GROUP NUMBER         =",I5,/,/,)"
        R"(9X,"CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ",F10.2,1X,A2,",",/,9X,\))";
    static constexpr platform::Layout kWideHead =
        R"((/,/,9X,"CURVE NUMBER              =",I5,/,/,9X,"PILE GROUP NUMBER         =",I5,/,/,)"
        R"(9X,"CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ",F10.2,1X,A2,",",/,9X,\))";
    io_.write(ECHOFILE, wide ? kWideHead : kHead, {i, p, report::UNLEN(job_, X), label()});
  }
  // The reason, with the coordinate v it names.
  void reason(const platform::Layout& layout, double v) {
    io_.write(ECHOFILE, layout, {report::UNLEN(job_, v), label()});
  }
  std::string_view label() const { return job_.lbl.UOLEN2; }

  void request(int i, std::int32_t code) {
    const auto& O = job_.optin;
    const auto& P = job_.piles;
    const auto& S = job_.soil;
    const int p = O.PPGRP(i);
    const double X = O.PPDEP(i);
    const int prop = P.PPROP(p);
    const int n = O.PPNY(i) == 0 ? 17 : O.PPNY(i);
    const double xhead = P.XHEAD(p);

    switch (code) {
      case kFurtherCapCurve:
        io_.write(ECHOFILE,
                  R"((/,/,9X,"CURVE NUMBER              =",I5,/,/,9X,"AT PILE CAP LEVEL, DEPTH  =",F10.2,1X,A2,/,/,)"
                  R"(9X,"CURVE NOT GENERATED SINCE ONLY ONE CURVE ",/,9X,"AT PILE CAP LEVEL CAN BE PRINTED "))",
                  {i, report::UNLEN(job_, X), label()});
        return notGenerated(i, p);
      case kAboveGround3:
        head(i, p, X, false);
        reason(R"(("IS ABOVE OR EQUAL TO THE SOIL GROUND ","FOR REQUIRED PILE, ",F10.2,1X,A2))", xhead + P.PGROUND(p));
        return notGenerated(i, p);
      case kBelowTip:
        head(i, p, X, false);
        reason(R"(("IS BELOW TIP OF REQUIRED PILE, ",F10.2,1X,A2))", xhead + job_.props.PRLEN(prop));
        return notGenerated(i, p);
      case kAboveCap:
        head(i, p, X, false);
        reason(R"(("IS ABOVE TOP OF PILE CAP, ",F10.2,1X,A2))", xhead - job_.capin.CAPTHK);
        return notGenerated(i, p);
      case kAboveHead:
        head(i, p, X, false);
        reason(R"(("IS ABOVE TOP OF REQUIRED PILE, ",F10.2,1X,A2))", xhead);
        return notGenerated(i, p);
      default:
        break;
    }

    // A job without soil layers has neither top nor bottom but the first
    // layer's (empty) top: every request below it lies below the soil.
    const double bottom = S.NLAYWK >= 1 ? S.ZLBOT(S.NLAYWK) : S.ZLTOP(1);
    const int L = userCurveLayer(S, X);
    if (S.ZLTOP(1) >= X) {
      head(i, p, X, false);
      reason(R"(("IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP, ",F10.2,1X,A2))", S.ZLTOP(1));
      return notGenerated(i, p);
    }
    if (X >= bottom) {
      head(i, p, X, true);
      reason(R"(("IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM, ",F10.2,1X,A2))", bottom);
      return notGenerated(i, p);
    }
    if (L > 0) {
      head(i, p, X, true);
      io_.write(ECHOFILE, R"(("IS WITHIN LAYER ",I3,", WHICH IS SET AS USER DEFINED P-Y CURVES"))", {L});
      return notGenerated(i, p);
    }

    if (code == kCapCurve) {
      io_.write(ECHOFILE,
                R"((/,/,9X,"CURVE NUMBER              =",I5,/,/,9X,"AT PILE CAP LEVEL, DEPTH  =",F10.2,1X,A2,/,/,)"
                R"(9X,"NUMBER OF POINTS ON CURVE =",I5))",
                {i, report::UNLEN(job_, X), label(), n});
    } else {
      io_.write(ECHOFILE,
                R"((/,/,9X,"CURVE NUMBER              =",I5,/,/,9X,"PILE GROUP NUMBER         =",I5,/,/,)"
                R"(9X,"DEPTH                     =",F10.2,1X,A2,/,/,9X,"NUMBER OF POINTS ON CURVE =",I5))",
                {i, p, report::UNLEN(job_, X), label(), n});
    }
    io_.write(PLOTFILE, "(I5,I5,I5)", {i, p, n});
    generate(i, p, X);
  }

  void notGenerated(int i, int p) { io_.write(PLOTFILE, "(I5,I5,I5)", {i, p, 0}); }

  // The curve of request i at X on pile p: one node in a state of its own.
  void generate(int i, int p, double X) {
    const auto& P = job_.piles;
    const auto& S = job_.soil;
    const int prop = P.PPROP(p);

    model::PileState state;
    state.diag = model::Diagnostics(io_);
    state.diag.pile = p;
    if (status_ != 0) state.diag.fail(status_);
    state.NODEDEP(1) = X;
    state.NODEDEP(2) = X + job_.nodes.HINC(prop);
    const int layer = layerOfNode(S, X);
    for (int l = 1; l <= S.NLAYWK; ++l) {
      state.NDLAYF(l) = l == layer ? 1 : 0;
      state.NDLAYL(l) = layer > 0 && l >= layer ? 1 : 0;
    }
    // The equivalent layer depths are those pile p's analyses computed.
    state.LAYEQD = job_.work.pile(p).LAYEQD;
    state.CAPPDAT(1) = P.PGROUND(p);

    PyMode mode;
    mode.kind = PyMode::Kind::Print;
    mode.KPYPRINT = job_.opt.KPYPRINT;
    mode.IPILEM = p;
    mode.NPYPTS = job_.optin.PPNY(i);
    mode.IPYREQ = i;
    mode.io = &io_;

    model::NodeVec Y, ES, SMOVA, SMOVB, PMOVE, PSOIL;
    PyArrays arrays{Y, ES, SMOVA, SMOVB, PMOVE, PSOIL};
    // A listing of the input's curves, apart from any analysis, with the
    // multipliers of the latest analysis that recombined them (the job's
    // when none did).
    model::Evaluation ev;
    ev.factors = job_.grp.latestFactors();
    PYGEN({job_, p, state, ev}, mode, prop, arrays);

    if (status_ == 0 && state.diag.failed()) {
      status_ = state.diag.status();
      if (!state.diag.detail().empty()) job_.faultDetail = state.diag.detail();
    }
  }

  model::Job& job_;
  platform::FileUnits& io_;
  // The code of the listing's first failed curve: the curves after it print
  // nothing of their models.
  std::int32_t status_ = 0;
};

}  // namespace

std::int32_t PYPRINT(model::Job& job) { return Listing(job).run(); }

}  // namespace quorl::soil
