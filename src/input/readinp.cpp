// The input stage: the heads of the reports, then the input data file read
// section by section into the input tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "input/input_reader.hpp"
#include "input/readinp.hpp"
#include "model/analysis_plan.hpp"
#include "model/named_files.hpp"
#include "model/status_codes.hpp"
#include "model/unit_table.hpp"
#include "platform/paths.hpp"
#include "report/datehead.hpp"
#include "report/text.hpp"
#include "report/units.hpp"
#include "report/words.hpp"

namespace quorl::input {
namespace {

using platform::freeRef;
using platform::freeText;
namespace bounds = model::bounds;

// The two subtitle lines of the report banners.
constexpr std::string_view BANSUB1 = "Analysis of pile groups under a cap";
constexpr std::string_view BANSUB2 = "with nonlinear soil-pile interaction";

std::string fixed(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, n));
  t.resize(n, ' ');
  return t;
}

std::string trimRight(std::string_view s) {
  auto e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// "NAME(i,a..b)" for the messages of the reader.
std::string rec(std::string_view name, int i, int a, int b) {
  return std::string(name) + "(" + std::to_string(i) + "," + std::to_string(a) + ".." + std::to_string(b) + ")";
}
std::string rec(std::string_view name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }
std::string rec(std::string_view name, int i, int j) {
  return std::string(name) + "(" + std::to_string(i) + "," + std::to_string(j) + ")";
}

// The control values of a load case or combination without which the
// analysis cannot run, integers 3 to 7 of the case (int(k)): the thread
// request, the loading, the number of cycles of cyclic loading and the cap
// and pile iteration limits.  A pile iteration limit of 0 allows one solve.
template <class Int>
bool controlIntegersOk(InputReader& in, std::string_view table, int row, Int value) {
  const auto name = [&](std::string_view what, int k) { return std::string(what) + " " + rec(table, row, k); };
  if (!in.within(value(3), bounds::kThreads, name("REQUESTED THREADS", 3)) ||
      !in.code(value(4), bounds::kLoading, name("LOADING", 4)))
    return false;
  if (value(4) == 0 && !in.within(value(5), bounds::kCycles, name("NUMBER OF CYCLES", 5))) return false;
  return in.within(value(6), bounds::kIterations, name("CAP ITERATIONS", 6)) &&
         in.within(value(7), bounds::kPileIterations, name("PILE ITERATIONS", 7));
}

// A three-dimensional job with a flexible cap hands every analysis to the
// plate path as a plate data deck.
bool plateDeck(const model::Job& job) { return model::capAnalysis(job) != model::CapAnalysis::Rigid; }

// Reals 3 and 4 of a load case or combination (real(k)): the first load
// fraction and the smallest load increment.  (The tolerances, reals 1 and 2,
// are taken as they stand: one of 0 or less is never met, and the analysis
// reports that it did not converge.)  A first fraction of 0 or less never reaches
// the full load, a smallest increment of 0 or less halves a failing step
// without end.  The increment of a step is never below the smaller of the
// two, so each makes at most kMaxLoadSteps steps of the whole load.  The
// plate deck of a flexible cap (plateDeck) holds both in its stepping record.
template <class Real>
bool controlRealsOk(InputReader& in, std::string_view table, int row, bool plateDeck, Real value) {
  const auto name = [&](std::string_view what, int k) { return std::string(what) + " " + rec(table, row, k); };
  const auto incrementOk = [&](int k, std::string_view what) {
    const double& v = value(k);
    if (!(plateDeck ? in.within(v, bounds::kPlateLoadIncrement, name(what, k))
                    : in.within(v, bounds::kLoadIncrement, name(what, k))))
      return false;
    const double steps = bounds::loadSteps(v);
    if (steps <= bounds::kMaxLoadSteps) return true;
    const std::string count = steps < 1e9 ? std::to_string(static_cast<long>(std::ceil(steps))) : realText(steps, 6);
    return in.refuse(&v, name(what, k) + " = " + realText(v) + " TAKES " + count + " STEPS TO THE WHOLE LOAD, ABOVE " +
                             std::to_string(bounds::kMaxLoadSteps) + ", THE MOST LOAD STEPS OF AN ANALYSIS");
  };
  return incrementOk(3, "LOAD INCREMENT FACTOR") && incrementOk(4, "MINIMUM LOAD INCREMENT FACTOR");
}

// One read of consecutive items of a table: ref(k) for k = first .. last.
template <class Ref>
bool readList(InputReader& in, const std::string& record, int first, int last, Ref ref) {
  std::array<platform::FreeTarget, 64> t{};
  const int n = last - first + 1;
  for (int k = first; k <= last; ++k) t[static_cast<std::size_t>(k - first)] = freeRef(ref(k));
  return in.read(record, std::span<const platform::FreeTarget>(t.data(), static_cast<std::size_t>(n)));
}

void writeHeads(model::Job& job) {
  auto& io = job.io;
  const std::string ver = fixed(job.names.VERSTXT, 12);
  const std::string sub1 = fixed(BANSUB1, 40), sub2 = fixed(BANSUB2, 40);
  for (int u : {unit::RESFILE, unit::ECHOFILE, unit::SUMFILE})
    io.write(u, R"((5X,73("="),//,20X,"  QUORL for Windows, Version ",A12,//,20X,A,/,20X,A,//,5X,73("="),//))",
             {std::string_view(ver), std::string_view(sub1), std::string_view(sub2)});
  io.write(unit::RUNFILE, R"((/,10X,"  QUORL for Windows, Version ",A12,/))", {std::string_view(ver)});
  io.flush(unit::RUNFILE);

  // Parts of a file name as the heads print them: drive of at most 3
  // characters and extension of at most 5, each without trailing blanks.
  struct Split {
    std::string drive, dir, name, ext;
  };
  auto split = [&](int record) {
    auto p = platform::splitPath(job.names.file(record));
    return Split{trimRight(p.drive.substr(0, 3)), trimRight(p.dir), trimRight(p.name), trimRight(p.ext.substr(0, 5))};
  };
  const Split inp = split(rec::INPFILE);
  struct Line {
    int record;
    platform::Layout layout;
  };
  static constexpr std::array<Line, 5> kFiles{{
      {rec::ECHOFILE, R"((5X,"Name of output echo file    : ",A,A))"},
      {rec::RESFILE, R"((5X,"Name of output results file : ",A,A))"},
      {rec::SUMFILE, R"((5X,"Name of output summary file : ",A,A))"},
      {rec::PLOTFILE, R"((5X,"Name of plot output file    : ",A,A))"},
      {rec::RUNFILE, R"((5X,"Name of runtime file        : ",A,A,//))"},
  }};
  for (int u : {unit::RESFILE, unit::ECHOFILE}) {
    const std::string b1 = trimRight(job.names.BANTXT1), b2 = trimRight(job.names.BANTXT2);
    io.write(u, "(5X,A,/,5X,A,/)", {std::string_view(b1), std::string_view(b2)});
    io.write(u, R"((5X,"Path to file locations      : ",A,A,/,5X,"Name of input data file     : ",A,A))",
             {std::string_view(inp.drive), std::string_view(inp.dir), std::string_view(inp.name),
              std::string_view(inp.ext)});
    for (const auto& f : kFiles) {
      const Split s = split(f.record);
      io.write(u, f.layout, {std::string_view(s.name), std::string_view(s.ext)});
    }
  }
}

void storeConstants(model::Job& job) {
  job.con.PI = static_cast<double>(3.14159f);
  job.con.TOL5 = 1.0E-5;
  job.con.TOL6 = 1.0E-6;
  job.con.TOL14 = 1.0E-14;
  job.piles.PFAC.fill(1.0);
  job.piles.YFAC.fill(1.0);
  job.piles.PFACY.fill(1.0);
  job.piles.YFACY.fill(1.0);
  job.piles.PFACZ.fill(1.0);
  job.piles.YFACZ.fill(1.0);
}

bool readTitleAndOptions(model::Job& job, InputReader& in, std::int32_t& status, bool openGraphics) {
  auto& t = job.title;
  if (!in.textLine(t.TITLE, "TITLE LINE 1") || !in.textLine(t.TITLE2, "TITLE LINE 2")) return false;
  const report::Words20A4 words(t.TITLE);
  job.io.write(unit::RUNFILE, "(/,12X,20A4,//)", words.items());
  job.io.write(unit::RUNFILE, R"((5X,"READING * TITLE AND VERSION"))");

  auto& o = job.opt;
  if (!in.header("options")) return false;
  if (!in.read("OPTREC(1..16)",
               {freeRef(o.IUNITS), freeRef(o.KANALYS), freeRef(o.ICAPOPT), freeRef(o.IFLEXCAP), freeRef(o.IUSRPY),
                freeRef(o.IUSRLS), freeRef(o.IUSRTR), freeRef(o.IGRPRED), freeRef(o.IUSRMPHI), freeRef(o.IFAXOPT),
                freeRef(o.KPYPRINT), freeRef(o.OPT12), freeRef(o.IRFDEP), freeRef(o.ISOILMOV), freeRef(o.IGRAF),
                freeRef(o.IGRAFBIN)}))
    return false;
  // The analysis type decides how the pile group is read and which solver
  // runs; every other field of the record gives each of its values a meaning.
  if (!in.code(o.KANALYS, bounds::kAnalysisType, "ANALYSIS TYPE KANALYS OPTREC(2)")) return false;
  o.GRPDIR(1) = 1.0;
  o.GRPDIR(2) = 1.0;
  if (o.IGRPRED == 3 && !in.read("GRPDIR(1..2)", {freeRef(o.GRPDIR(1)), freeRef(o.GRPDIR(2))})) return false;
  o.NPTAXC = 19;

  // The graphics file is opened in the form the option asks for.
  if (openGraphics && !openNamed(job, rec::GRAFFILE, unit::GRAFFILE,
                                 o.IGRAFBIN == 0 ? platform::Form::Formatted : platform::Form::Unformatted, status))
    return false;
  report::UNITLABEL(job, o.IUNITS == 1 ? 1 : (o.IUNITS == 2 ? -1 : 0));
  report::COLLABELS(job, o.KANALYS);
  return true;
}

// The mesh of the plate fits its data deck: the nodes within the deck's
// counts, the front within the frontal solver's, and the coordinates,
// FCOFF(1) -+ CAPDIM(1)/2 along the length and -FCOFF(2) -+ CAPDIM(2)/2
// across, within the deck's fields.
bool plateMeshOk(const model::Job& job, InputReader& in) {
  const auto& c = job.capin;
  const std::int64_t nx = c.FCNEL(1), ny = c.FCNEL(2);
  const std::string elements = "PLATE ELEMENTS FCNEL(1..2) = " + std::to_string(nx) + " " + std::to_string(ny);
  const std::int64_t nodes = bounds::plateNodes(nx, ny);
  if (nodes > bounds::kMaxPlateNodes)
    return in.refuse(&c.FCNEL(2), elements + " MAKE " + std::to_string(nodes) + " NODES, ABOVE " +
                                      std::to_string(bounds::kMaxPlateNodes) + ": THE PLATE DECK HOLDS AT MOST " +
                                      std::to_string(bounds::kMaxPlateNodes) + " NODES");
  const std::int64_t front = bounds::plateFront(nx, ny);
  if (front > bounds::kMaxPlateFront)
    return in.refuse(&c.FCNEL(1), elements + " MAKE A FRONT OF " + std::to_string(front) + " VARIABLES, ABOVE " +
                                      std::to_string(bounds::kMaxPlateFront) +
                                      ": THE FRONT OF THE PLATE EQUATIONS HOLDS 12 FCNEL(1) + 36 VARIABLES");
  const auto spanOk = [&](const double& offset, double extent, const char* what, const char* span) {
    if (std::fabs(offset) + 0.5 * extent <= bounds::kMaxPlateCoordinate) return true;
    return in.refuse(&offset, std::string(what) + " = " + realText(offset) + ": THE MESH FROM " + span +
                                  " MUST LIE WITHIN -9999.9999 TO 9999.9999, THE COORDINATES OF THE PLATE DECKS");
  };
  return spanOk(c.FCOFF(1), c.CAPLEN, "OFFSET OF THE PLATE MESH ALONG THE LENGTH FCOFF(1)",
                "FCOFF(1) - CAPDIM(1)/2 TO FCOFF(1) + CAPDIM(1)/2") &&
         spanOk(c.FCOFF(2), c.CAPWID, "OFFSET OF THE PLATE MESH ACROSS THE WIDTH FCOFF(2)",
                "-FCOFF(2) - CAPDIM(2)/2 TO -FCOFF(2) + CAPDIM(2)/2");
}

// The plate of a flexible cap needs a plan, a thickness, and a Poisson's
// ratio inside (-1, 1), where its elasticity is defined.
bool flexibleCapOk(const model::Job& job, InputReader& in) {
  const auto& c = job.capin;
  if (!in.within(c.CAPLEN, bounds::kPositiveLength, "LENGTH OF THE FLEXIBLE CAP CAPDIM(1)") ||
      !in.within(c.CAPWID, bounds::kPositiveLength, "WIDTH OF THE FLEXIBLE CAP CAPDIM(2)") ||
      !in.within(c.CAPTHK, bounds::kPositiveLength, "THICKNESS OF THE FLEXIBLE CAP CAPDIM(3)"))
    return false;
  const double nu = c.FCMAT(2);
  if (!(nu > -1.0 && nu < 1.0))
    return in.refuse(&c.FCMAT(2), "POISSON'S RATIO OF THE CAP FCMAT(2) = " + report::realText(12, 4, nu) +
                                      " IS OUTSIDE -1 TO 1 (BOTH EXCLUDED)");
  return plateMeshOk(job, in);
}

bool readCap(model::Job& job, InputReader& in) {
  auto& c = job.capin;
  const auto& o = job.opt;
  if (!in.header("cap")) return false;
  if (!in.read("CAPDIM(1..3)", {freeRef(c.CAPLEN), freeRef(c.CAPWID), freeRef(c.CAPTHK)})) return false;
  if (!in.within(c.CAPLEN, bounds::kExtent, "CAP LENGTH CAPDIM(1)") ||
      !in.within(c.CAPWID, bounds::kExtent, "CAP WIDTH CAPDIM(2)") ||
      !in.within(c.CAPTHK, bounds::kExtent, "CAP THICKNESS CAPDIM(3)"))
    return false;
  // The passive resistance of an embedded cap acts over its thickness.
  if (o.ICAPOPT >= 1 && !in.within(c.CAPTHK, bounds::kPositiveLength, "THICKNESS OF THE EMBEDDED CAP CAPDIM(3)"))
    return false;
  c.ICAPSPR = 0;
  if (o.ICAPOPT > 1) {
    if (!in.read("EMBEDDED CAP (ICAPSPR, ICAPMOD, NCAPINC, CAPFHD(1..3))",
                 {freeRef(c.ICAPSPR), freeRef(c.ICAPMOD), freeRef(c.NCAPINC), freeRef(c.CAPFHD(1)),
                  freeRef(c.CAPFHD(2)), freeRef(c.CAPFHD(3))}))
      return false;
    if (!in.code(c.ICAPSPR, bounds::kCapModel, "CAP MODEL ICAPSPR")) return false;
    // The spring model treats the cap as a virtual pile of NCAPINC segments.
    if (c.ICAPSPR == 1 && !in.within(c.NCAPINC, bounds::kCapSegments, "SEGMENTS OF THE CAP THICKNESS NCAPINC"))
      return false;
  }
  if (o.IFLEXCAP > 0) {
    if (!in.read("FLEXIBLE CAP (FCOFF(1..2), FCNEL(1..2), FCMAT(1..2))",
                 {freeRef(c.FCOFF(1)), freeRef(c.FCOFF(2)), freeRef(c.FCNEL(1)), freeRef(c.FCNEL(2)),
                  freeRef(c.FCMAT(1)), freeRef(c.FCMAT(2))}))
      return false;
    if (!in.within(c.FCNEL(1), bounds::kElements, "PLATE ELEMENTS ALONG THE LENGTH FCNEL(1)") ||
        !in.within(c.FCNEL(2), bounds::kElements, "PLATE ELEMENTS ALONG THE WIDTH FCNEL(2)") ||
        !in.within(c.FCMAT(1), bounds::kModulus, "YOUNG'S MODULUS OF THE CAP FCMAT(1)"))
      return false;
    // Only a three-dimensional analysis hands the cap to the plate run; a
    // two-dimensional job reads the record and keeps its rigid cap.
    if (o.KANALYS == 3 && !flexibleCapOk(job, in)) return false;
  }
  return true;
}

// The integer part of a real, within +-1E+9.
std::int32_t integerPart(double v) { return static_cast<std::int32_t>(std::clamp(v, -1e9, 1e9)); }

// The values of the increment list of a load case in a foundation-stiffness
// mode (1 or more; an ordinary analysis does not use them): its load levels,
// printed in F10.4 fields, and, closing the list of a mode of 11 or more
// with more than 12 values, the twelve parameters: the basis, and the
// degree of freedom, target and search iterations of a target deflection
// (a search of no iterations analyses nothing; its tolerance is taken as it
// stands).  The degree of
// freedom picks the target among the parameters even for the total-load
// basis.  On the target basis the target of a level is the target times
// the level factor: neither is 0.  k is the value just read; line(j) the
// line of value j.
template <class Line>
bool estimationValueOk(const model::Job& job, InputReader& in, int i, int k, Line line) {
  const auto& L = job.loads;
  if (L.LCINT(i, 9) <= 0) return true;
  const int n = L.LCINT(i, 17);
  const int levels = L.LCINT(i, 9) >= 11 && n > 12 ? n - 12 : n;
  const auto name = [&](std::string_view what) { return std::string(what) + " " + rec("LCINC", i, k); };
  if (k <= levels) return in.within(L.LCINC(i, k), bounds::kLevelFactor, name("LOAD LEVEL"));
  const int p = k - levels;
  const double v = L.LCINC(i, k);
  const bool target = L.LCINC(i, levels + 1) == 1.0;
  if (p == 1) {
    if (!in.code(L.LCINC(i, k), bounds::kEstimationBasis, name("ESTIMATION BASIS"))) return false;
    for (int j = 1; target && j <= levels; ++j)
      if (!in.magnitude(L.LCINC(i, j), line(j), bounds::kTargetLevelFactor,
                        "LOAD LEVEL " + rec("LCINC", i, j) + " OF THE TARGET BASIS " + rec("LCINC", i, k)))
        return false;
    return true;
  }
  const std::int32_t dof = integerPart(L.LCINC(i, levels + 2));
  if (p == 2) {
    const std::string what = name("INTEGER PART OF THE TARGET DOF");
    if (!target) return dof <= bounds::kTargetDof.high || in.within(dof, bounds::kTargetDof, what);
    return job.opt.KANALYS == 2 ? in.code(dof, bounds::kTargetDof2D, what) : in.within(dof, bounds::kTargetDof, what);
  }
  if (!target) return true;
  // Parameters 3 to 8: the targets of X, Y, Z and of the rotations about
  // X, Y, Z; the third degree of freedom of a two-dimensional job is the
  // rotation about Z.
  const int place = job.opt.KANALYS == 2 && (dof == 3 || dof == 6) ? 8 : 2 + dof;
  if (p == place) return in.magnitude(L.LCINC(i, k), bounds::kTargetDeflection, name("TARGET DEFLECTION"));
  if (p == 10)
    return in.within(integerPart(v), bounds::kSearchIterations, name("INTEGER PART OF THE SEARCH ITERATIONS"));
  return true;
}

bool readLoadCases(model::Job& job, InputReader& in) {
  namespace cap = model::cap;
  auto& L = job.loads;
  if (!in.header("load cases")) return false;
  if (!in.read("NLCASE, ENVOPT(1,1..3), ENVX(1)",
               {freeRef(L.NLCASE), freeRef(L.ENVOPT(1, 1)), freeRef(L.ENVOPT(1, 2)), freeRef(L.ENVOPT(1, 3)),
                freeRef(L.ENVX(1))}))
    return false;
  if (!in.count(L.NLCASE, cap::NLCASE, "NLCASE")) return false;
  if (L.ENVOPT(1, 1) > 0) {
    if (!readList(in, "ENVCOL(1..25,1)", 1, 25, [&](int k) -> auto& { return L.ENVCOL(k, 1); })) return false;
  }
  for (int i = 1; i <= L.NLCASE; ++i) {
    if (!readList(in, rec("LCINT", i, 1, 7), 1, 7, [&](int k) -> auto& { return L.LCINT(i, k); }) ||
        !controlIntegersOk(in, "LCINT", i, [&](int k) -> const auto& { return L.LCINT(i, k); }))
      return false;
    if (!in.read(rec("LCREAL", i, 1, 4), {freeRef(L.LCREAL(i, 1)), freeRef(L.LCREAL(i, 2)),
                                          freeRef(L.LCREAL(i, 3)), freeRef(L.LCREAL(i, 4))}) ||
        !controlRealsOk(in, "LCREAL", i, plateDeck(job), [&](int k) -> const auto& { return L.LCREAL(i, k); }))
      return false;
    if (!in.textLine(L.LCNAME(i), rec("LCNAME", i))) return false;
    if (!in.read(rec("LCINT", i, 8, 14) + ", " + rec("LCSPEC", i),
                 {freeRef(L.LCINT(i, 8)), freeRef(L.LCINT(i, 9)), freeRef(L.LCINT(i, 10)), freeRef(L.LCINT(i, 11)),
                  freeRef(L.LCINT(i, 12)), freeRef(L.LCINT(i, 13)), freeRef(L.LCINT(i, 14)), freeRef(L.LCSPEC(i))}))
      return false;
    // The plate of a flexible cap has no foundation stiffness to estimate.
    if (plateDeck(job) && L.LCINT(i, 9) > 0 &&
        !in.refuse(&L.LCINT(i, 9), "STIFFNESS MODE " + rec("LCINT", i, 9) + " = " + std::to_string(L.LCINT(i, 9)) +
                                       ", A JOB WITH A FLEXIBLE CAP ANALYSES ORDINARY LOAD CASES ONLY"))
      return false;
    if (!in.read("PRINT AND TOLERANCE RECORD OF LOAD CASE " + std::to_string(i),
                 {freeRef(L.LCINT(i, 18)), freeRef(L.LCINT(i, 19)), freeRef(L.LCREAL(i, 5)), freeRef(L.LCINT(i, 20)),
                  freeRef(L.LCREAL(i, 6)), freeRef(L.LCREAL(i, 7)), freeRef(L.LCINT(i, 21)),
                  freeRef(L.LCINT(i, 22))}))
      return false;
    if (!in.read(rec("LCINT", i, 23), {freeRef(L.LCINT(i, 23))})) return false;
    if (!readList(in, rec("LCINT", i, 26, 50), 26, 50, [&](int k) -> auto& { return L.LCINT(i, k); })) return false;
    if (!in.read(rec("LCINT", i, 15), {freeRef(L.LCINT(i, 15))})) return false;
    if (!in.count(L.LCINT(i, 15), cap::NCONC, "NUMBER OF CONCENTRATED LOADS " + rec("LCINT", i, 15))) return false;
    for (int l = 1; l <= L.LCINT(i, 15); ++l)
      if (!readList(in, "LCCONC(" + std::to_string(i) + "," + std::to_string(l) + ",1..9)", 1, 9,
                    [&](int k) -> auto& { return L.LCCONC(i, l, k); }))
        return false;
    if (!in.read(rec("LCINT", i, 16), {freeRef(L.LCINT(i, 16))})) return false;
    if (!in.count(L.LCINT(i, 16), cap::NDIST, "NUMBER OF DISTRIBUTED-LOAD ROWS " + rec("LCINT", i, 16)))
      return false;
    for (int r = 1; r <= L.LCINT(i, 16); ++r)
      if (!in.read("DISTRIBUTED-LOAD ROW " + std::to_string(r) + " OF LOAD CASE " + std::to_string(i),
                   {freeRef(L.LCDIST(i, r, 1)), freeRef(L.LCDIST(i, r, 2)), freeRef(L.LCDIST(i, r, 3)),
                    freeRef(L.LCDIST(i, r, 4)), freeRef(L.LCDIST(i, r, 5)), freeRef(L.LCDIST(i, r, 6)),
                    freeRef(L.LCDFAC(i, r, 1)), freeRef(L.LCDIST(i, r, 7)), freeRef(L.LCDFAC(i, r, 2))}))
        return false;
    if (!in.read(rec("LCINT", i, 17), {freeRef(L.LCINT(i, 17))})) return false;
    if (!in.count(L.LCINT(i, 17), cap::NINC, "NUMBER OF INCREMENT VALUES " + rec("LCINT", i, 17))) return false;
    std::array<long, cap::NINC + 1> lines{};
    for (int k = 1; k <= L.LCINT(i, 17); ++k) {
      if (!in.read(rec("LCINC", i, k), {freeRef(L.LCINC(i, k))})) return false;
      lines[static_cast<std::size_t>(k)] = in.lastLine();
      if (!estimationValueOk(job, in, i, k, [&](int j) { return lines[static_cast<std::size_t>(j)]; })) return false;
    }
    if (L.LCSPEC(i) == 1) {
      if (!readList(in, rec("LCSDOF", i, 1, 6), 1, 6, [&](int k) -> auto& { return L.LCSDOF(i, k); }) ||
          !readList(in, rec("LCSVAL", i, 1, 6), 1, 6, [&](int k) -> auto& { return L.LCSVAL(i, k); }) ||
          !readList(in, rec("LCSVAL", i, 7, 12), 7, 12, [&](int k) -> auto& { return L.LCSVAL(i, k); }))
        return false;
      if (!in.read(rec("LCSLOC", i, 1, 3),
                   {freeRef(L.LCSLOC(i, 1)), freeRef(L.LCSLOC(i, 2)), freeRef(L.LCSLOC(i, 3))}))
        return false;
    }
  }
  return true;
}

bool readCombinations(model::Job& job, InputReader& in) {
  namespace cap = model::cap;
  auto& L = job.loads;
  if (!in.header("load combinations")) return false;
  if (!in.read("NLCOMB, ENVOPT(2,1..3), ENVX(2)",
               {freeRef(L.NLCOMB), freeRef(L.ENVOPT(2, 1)), freeRef(L.ENVOPT(2, 2)), freeRef(L.ENVOPT(2, 3)),
                freeRef(L.ENVX(2))}))
    return false;
  if (!in.count(L.NLCOMB, cap::NLCOMB, "NLCOMB")) return false;
  if (L.ENVOPT(2, 1) > 0) {
    if (!readList(in, "ENVCOL(1..25,2)", 1, 25, [&](int k) -> auto& { return L.ENVCOL(k, 2); })) return false;
  }
  for (int m = 1; m <= L.NLCOMB; ++m) {
    if (!readList(in, rec("CMINT", m, 1, 7), 1, 7, [&](int k) -> auto& { return L.CMINT(m, k); }) ||
        !controlIntegersOk(in, "CMINT", m, [&](int k) -> const auto& { return L.CMINT(m, k); }))
      return false;
    if (!in.read(rec("CMREAL", m, 1, 4), {freeRef(L.CMREAL(m, 1)), freeRef(L.CMREAL(m, 2)),
                                          freeRef(L.CMREAL(m, 3)), freeRef(L.CMREAL(m, 4))}) ||
        !controlRealsOk(in, "CMREAL", m, plateDeck(job), [&](int k) -> const auto& { return L.CMREAL(m, k); }))
      return false;
    if (!in.textLine(L.CMNAME(m), rec("CMNAME", m))) return false;
    if (!in.read(rec("CMREAL", m, 5, 6) + ", " + rec("CMINT", m, 8),
                 {freeRef(L.CMREAL(m, 5)), freeRef(L.CMREAL(m, 6)), freeRef(L.CMINT(m, 8))}))
      return false;
    if (!in.read("PRINT AND TOLERANCE RECORD OF LOAD COMBINATION " + std::to_string(m),
                 {freeRef(L.CMINT(m, 9)), freeRef(L.CMINT(m, 10)), freeRef(L.CMINT(m, 11)), freeRef(L.CMREAL(m, 7)),
                  freeRef(L.CMREAL(m, 8)), freeRef(L.CMINT(m, 12)), freeRef(L.CMINT(m, 13))}))
      return false;
    if (!in.read(rec("CMINT", m, 14), {freeRef(L.CMINT(m, 14))})) return false;
    if (!readList(in, rec("CMINT", m, 16, 40), 16, 40, [&](int k) -> auto& { return L.CMINT(m, k); })) return false;
    // The member count is read a second time; this value governs.
    if (!in.read(rec("CMINT", m, 8), {freeRef(L.CMINT(m, 8))})) return false;
    // A count of 0 or less: no members, the combination has no load.
    if (!in.countAtMost(L.CMINT(m, 8), cap::NMEMB, "NUMBER OF MEMBER CASES " + rec("CMINT", m, 8))) return false;
    for (int j = 1; j <= L.CMINT(m, 8); ++j)
      if (!in.read(rec("CMINT", m, 40 + j) + ", " + rec("CMREAL", m, 8 + j),
                   {freeRef(L.CMINT(m, 40 + j)), freeRef(L.CMREAL(m, 8 + j))}))
        return false;
  }
  return true;
}

bool readDistributedSets(model::Job& job, InputReader& in) {
  namespace cap = model::cap;
  auto& L = job.loads;
  if (!in.header("distributed-load sets")) return false;
  if (!in.read("NDLSET", {freeRef(L.NDLSET)})) return false;
  if (!in.count(L.NDLSET, cap::NDLSET, "NDLSET")) return false;
  for (int s = 1; s <= L.NDLSET; ++s) {
    if (!in.read(rec("NDLPT", s), {freeRef(L.NDLPT(s))})) return false;
    if (!in.count(L.NDLPT(s), cap::NDLPT, rec("NDLPT", s))) return false;
    for (int p = 1; p <= L.NDLPT(s); ++p)
      if (!in.read(rec("DLDEP", s, p) + ", " + rec("DLVAL", s, p), {freeRef(L.DLDEP(s, p)), freeRef(L.DLVAL(s, p))}))
        return false;
  }
  return true;
}

// A y-multiplier divides the deflection at which a p-y curve is read; the
// values of the rows are used unless the multipliers are estimated
// (IGRPRED 1 or 3).
bool yMultiplierOk(const model::Job& job, InputReader& in, const double& y, const std::string& name) {
  const std::int32_t option = job.opt.IGRPRED;
  return option == 1 || option == 3 || in.within(y, bounds::kPositive, name);
}

// The coordinates of a pile head and its ground line: lengths.
struct Column {
  int k;
  std::string_view name;
};
template <class Real>
bool headOk(InputReader& in, std::string_view table, int row, std::initializer_list<Column> columns, Real value) {
  for (const auto& c : columns)
    if (!in.within(value(c.k), bounds::kLength, std::string(c.name) + " " + rec(table, row, c.k))) return false;
  return true;
}

// The references of a pile row into the tables, by their column of the row
// (ref(k)): the pile property, the user p-y curve set, the axial (and in
// three dimensions the torsional) curve and the set of reduction factors.
struct References {
  int property, pyCurve, axialCurve, torsionCurve, depthFactors;
};
constexpr References kReferences2D{3, 4, 5, 0, 6};
constexpr References kReferences3D{3, 4, 5, 6, 7};

template <class Ref>
bool referencesOk(InputReader& in, std::string_view table, int row, const References& c, Ref ref) {
  const auto name = [&](std::string_view what, int k) { return std::string(what) + " " + rec(table, row, k); };
  return in.within(ref(c.property), bounds::kPileProperty, name("PILE PROP", c.property)) &&
         in.within(ref(c.pyCurve), bounds::kPyCurveSet, name("P-Y CURVE", c.pyCurve)) &&
         in.within(ref(c.axialCurve), bounds::kHeadCurve, name("L-S CURVE", c.axialCurve)) &&
         (c.torsionCurve == 0 || in.within(ref(c.torsionCurve), bounds::kHeadCurve, name("T-R CURVE", c.torsionCurve))) &&
         in.within(ref(c.depthFactors), bounds::kDepthFactorSet, name("R-F-L SET", c.depthFactors));
}

bool readPileGroup(model::Job& job, InputReader& in) {
  namespace cap = model::cap;
  auto& F = job.fdn;
  if (!in.header("pile group")) return false;
  if (job.opt.KANALYS == 2) {
    if (!in.read("NGRP2D", {freeRef(F.NGRP2D)})) return false;
    if (!in.count(F.NGRP2D, cap::NPILES, "NGRP2D")) return false;
    for (int r = 1; r <= F.NGRP2D; ++r) {
      if (!readList(in, rec("GRP2DI", r, 1, 6), 1, 6, [&](int k) -> auto& { return F.GRP2DI(r, k); }) ||
          !in.code(F.GRP2DI(r, 1), bounds::kConnection, "HEAD CONNECTION CONNECT " + rec("GRP2DI", r, 1)) ||
          !in.within(F.GRP2DI(r, 2), bounds::kPilesOfARow, "NO OF PILE " + rec("GRP2DI", r, 2)) ||
          !referencesOk(in, "GRP2DI", r, kReferences2D, [&](int k) -> const auto& { return F.GRP2DI(r, k); }) ||
          !readList(in, rec("GRP2DA", r, 1, 5), 1, 5, [&](int k) -> auto& { return F.GRP2DA(r, k); }) ||
          !yMultiplierOk(job, in, F.GRP2DA(r, 4), "Y-MULTIPLIER " + rec("GRP2DA", r, 4)) ||
          !readList(in, rec("GRP2DB", r, 1, 4), 1, 4, [&](int k) -> auto& { return F.GRP2DB(r, k); }) ||
          !headOk(in, "GRP2DB", r, {{1, "VERT"}, {2, "HOR"}, {4, "GROUND"}},
                  [&](int k) -> const auto& { return F.GRP2DB(r, k); }))
        return false;
    }
  } else if (job.opt.KANALYS == 3) {
    if (!in.read("NGRP3D", {freeRef(F.NGRP3D)})) return false;
    if (!in.count(F.NGRP3D, cap::NPILES, "NGRP3D")) return false;
    for (int r = 1; r <= F.NGRP3D; ++r) {
      if (!readList(in, rec("GRP3DI", r, 1, 8), 1, 8, [&](int k) -> auto& { return F.GRP3DI(r, k); }) ||
          !in.code(F.GRP3DI(r, 1), bounds::kConnection, "HEAD CONNECTION CONNECTY " + rec("GRP3DI", r, 1)) ||
          !in.code(F.GRP3DI(r, 2), bounds::kConnection, "HEAD CONNECTION CONNECTZ " + rec("GRP3DI", r, 2)) ||
          !referencesOk(in, "GRP3DI", r, kReferences3D, [&](int k) -> const auto& { return F.GRP3DI(r, k); }) ||
          !readList(in, rec("GRP3DA", r, 1, 7), 1, 7, [&](int k) -> auto& { return F.GRP3DA(r, k); }) ||
          !yMultiplierOk(job, in, F.GRP3DA(r, 4), "Y-MULTIPLIER Y " + rec("GRP3DA", r, 4)) ||
          !yMultiplierOk(job, in, F.GRP3DA(r, 6), "Y-MULTIPLIER Z " + rec("GRP3DA", r, 6)) ||
          !readList(in, rec("GRP3DB", r, 1, 6), 1, 6, [&](int k) -> auto& { return F.GRP3DB(r, k); }) ||
          !headOk(in, "GRP3DB", r, {{1, "CorX"}, {2, "CorY"}, {3, "CorZ"}, {6, "GROUND"}},
                  [&](int k) -> const auto& { return F.GRP3DB(r, k); }))
        return false;
    }
  }
  return true;
}

bool readProperties(model::Job& job, InputReader& in) {
  namespace cap = model::cap;
  auto& F = job.fdn;
  if (!in.header("pile properties")) return false;
  if (!in.read("NPROPIN", {freeRef(F.NPROPIN)})) return false;
  if (!in.count(F.NPROPIN, cap::NPROP, "NPROPIN")) return false;
  for (int p = 1; p <= F.NPROPIN; ++p) {
    if (!in.read(rec("PROPIN", p, 1, 2), {freeRef(F.PROPIN(p, 1)), freeRef(F.PROPIN(p, 2))})) return false;
    if (!in.count(F.PROPIN(p, 2), cap::NSEC, "NUMBER OF SECTIONS " + rec("PROPIN", p, 2))) return false;
    if (!in.read(rec("PROPIN", p, 3) + ", " + rec("PROPLIN", p) + ", " + rec("PROPIN", p, 4),
                 {freeRef(F.PROPIN(p, 3)), freeRef(F.PROPLIN(p)), freeRef(F.PROPIN(p, 4))}))
      return false;
    // The finite-difference segments of a pile fill its node table.
    if (!in.count(F.PROPIN(p, 3), 100, "NUMBER OF SEGMENTS " + rec("PROPIN", p, 3))) return false;
    // The node spacing is the length over the segments.
    if (!in.within(F.PROPLIN(p), bounds::kPositiveLength, "PILE LENGTH " + rec("PROPLIN", p)) ||
        !in.code(F.PROPIN(p, 4), bounds::kPileType, "PILE TYPE " + rec("PROPIN", p, 4)))
      return false;
    for (int k = 1; k <= F.PROPIN(p, 2); ++k)
      if (!in.read("SECTION " + std::to_string(k) + " OF PILE PROPERTY " + std::to_string(p),
                   {freeRef(F.SECFRIN(p, k)), freeRef(F.SECTOIN(p, k)), freeRef(F.SECXSIN(p, k)),
                    freeRef(F.SECEIN(p, k)), freeRef(F.SECMYIN(p, k)), freeRef(F.SECMZIN(p, k))}) ||
          !in.within(F.SECFRIN(p, k), bounds::kLength, "FROM DEPTH " + rec("SECFRIN", p, k)) ||
          !in.within(F.SECTOIN(p, k), bounds::kLength, "TO DEPTH " + rec("SECTOIN", p, k)) ||
          !in.within(F.SECEIN(p, k), bounds::kModulus, "MODULUS E " + rec("SECEIN", p, k)))
        return false;
  }
  return true;
}

bool readCrossSections(model::Job& job, InputReader& in) {
  namespace cap = model::cap;
  auto& F = job.fdn;
  if (!in.header("cross sections")) return false;
  if (!in.read("NXSEC", {freeRef(F.NXSEC)})) return false;
  if (!in.count(F.NXSEC, cap::NXSEC, "NXSEC")) return false;
  for (int i = 1; i <= F.NXSEC; ++i) {
    // The first two integers both go to XSID: the second is kept.
    if (!in.read(rec("XSID", i) + ", " + rec("XSTYPE", i),
                 {freeRef(F.XSID(i)), freeRef(F.XSID(i)), freeRef(F.XSTYPE(i))}))
      return false;
    if (!in.read(rec("XSNAME", i), {freeText(F.XSNAME(i), 80)})) return false;
    if (!readList(in, rec("XSPROP", i, 1, 8), 1, 8, [&](int k) -> auto& { return F.XSPROP(i, k); }) ||
        !in.within(F.XSPROP(i, 1), bounds::kExtent, "DIAMETER " + rec("XSPROP", i, 1)))
      return false;
    if (!in.read(rec("XSPROP", i, 9, 17) + ", " + rec("XSTAPER", i),
                 {freeRef(F.XSPROP(i, 9)), freeRef(F.XSPROP(i, 10)), freeRef(F.XSPROP(i, 11)),
                  freeRef(F.XSPROP(i, 12)), freeRef(F.XSPROP(i, 13)), freeRef(F.XSPROP(i, 14)),
                  freeRef(F.XSPROP(i, 15)), freeRef(F.XSPROP(i, 16)), freeRef(F.XSPROP(i, 17)),
                  freeRef(F.XSTAPER(i))}))
      return false;
    F.XSPROP(i, 18) = 0.0;
    if (F.XSTAPER(i) > 0) {
      if (!readList(in, rec("XSPROP", i, 19, 26), 19, 26, [&](int k) -> auto& { return F.XSPROP(i, k); }) ||
          !in.within(F.XSPROP(i, 19), bounds::kExtent, "DIAMETER AT THE BOTTOM " + rec("XSPROP", i, 19)) ||
          !readList(in, rec("XSPROP", i, 27, 36), 27, 36, [&](int k) -> auto& { return F.XSPROP(i, k); }))
        return false;
    } else {
      for (int j = 1; j <= 17; ++j) F.XSPROP(i, j + 18) = F.XSPROP(i, j);
      F.XSPROP(i, 36) = 0.0;
    }
  }
  return true;
}

bool readLayers(model::Job& job, InputReader& in) {
  namespace cap = model::cap;
  auto& F = job.fdn;
  if (!in.header("soil layers")) return false;
  if (!in.read("NLAYIN", {freeRef(F.NLAYIN)})) return false;
  if (!in.count(F.NLAYIN, cap::NLAYER, "NLAYIN")) return false;
  for (int l = 1; l <= F.NLAYIN; ++l) {
    if (!in.read(rec("LAYIDIN", l) + ", " + rec("LAYTYPIN", l), {freeRef(F.LAYIDIN(l)), freeRef(F.LAYTYPIN(l))}))
      return false;
    if (!in.read(rec("LAYVAL", l, 0, 1), {freeRef(F.LAYVAL(l, 0)), freeRef(F.LAYVAL(l, 1))}) ||
        !in.within(F.LAYVAL(l, 0), bounds::kLength, "X OF THE LAYER TOP " + rec("LAYVAL", l, 0)) ||
        !in.within(F.LAYVAL(l, 1), bounds::kLength, "X OF THE LAYER BOTTOM " + rec("LAYVAL", l, 1)))
      return false;
    // X is positive downward: the bottom lies below the top, and the soil
    // profile interpolates over the thickness.
    const double thickness = F.LAYVAL(l, 1) - F.LAYVAL(l, 0);
    if (!in.within(thickness, bounds::kPositiveLength,
                   "THICKNESS " + rec("LAYVAL", l, 1) + " - " + rec("LAYVAL", l, 0) + " OF LAYER " + std::to_string(l)))
      return false;
    if (!in.read(rec("LAYNROW", l) + ", " + rec("LAYNVAL", l), {freeRef(F.LAYNROW(l)), freeRef(F.LAYNVAL(l))}))
      return false;
    if (!in.count(F.LAYNROW(l), cap::NLAYROW, rec("LAYNROW", l))) return false;
    // A value count of 0 or less stores nothing; each record still takes its line.
    if (!in.countAtMost(F.LAYNVAL(l), cap::NLAYVAL, rec("LAYNVAL", l))) return false;
    for (int row = 1; row <= F.LAYNROW(l); ++row) {
      const int n = F.LAYNVAL(l) > 0 ? F.LAYNVAL(l) : 0;
      std::array<platform::FreeTarget, model::cap::NLAYVAL> t{};
      for (int k = 1; k <= n; ++k) t[static_cast<std::size_t>(k - 1)] = freeRef(F.LAYVAL(l, 2 * k + (row - 1)));
      const std::string what = (row == 1 ? "TOP VALUES OF LAYER " : "BOTTOM VALUES OF LAYER ") + std::to_string(l);
      if (!in.read(what, std::span<const platform::FreeTarget>(t.data(), static_cast<std::size_t>(n)))) return false;
    }
  }
  return true;
}

}  // namespace

bool readOptionalSections(model::Job& job, InputReader& in);

namespace {

// The input stage; openGraphics: the graphics file is connected too.
void readInput(model::Job& job, std::int32_t& status, bool openGraphics) {
  writeHeads(job);
  report::DATEHEAD(job);
  storeConstants(job);
  InputReader in(job, status);
  if (!readTitleAndOptions(job, in, status, openGraphics)) return;
  if (!readCap(job, in)) return;
  if (!readLoadCases(job, in) || !readCombinations(job, in) || !readDistributedSets(job, in)) return;
  if (!readPileGroup(job, in) || !readProperties(job, in) || !readCrossSections(job, in) || !readLayers(job, in))
    return;
  if (!readOptionalSections(job, in)) return;
  status = 0;
}

}  // namespace

void READINP(model::Job& job, std::int32_t& status) { readInput(job, status, true); }

std::int32_t readInputTables(model::Job& job, const std::string& path) {
  if (!job.io.open(unit::INPFILE, path, platform::Form::Formatted, platform::Existing::MustExist,
                   platform::Access::ReadOnly))
    return status::INPUT_MISSING;
  std::int32_t status = 0;
  readInput(job, status, false);
  job.io.close(unit::INPFILE);
  return status;
}

}  // namespace quorl::input
