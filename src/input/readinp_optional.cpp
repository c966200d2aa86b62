// The optional sections of the input data file, each present only when its
// switch of the option record is exactly 1.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "input/input_reader.hpp"

namespace quorl::input {
namespace {

using platform::freeRef;
using platform::FreeTarget;
namespace cap = model::cap;

// Builds the name by which a table entry is passed to the reader, with the 1-based index the
// tables use: idx("PPGRP", 3) gives "PPGRP(3)". The overloads below do the same for two and three
// indices.
std::string idx(std::string_view name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }
std::string idx(std::string_view name, int i, int j) {
  return std::string(name) + "(" + std::to_string(i) + "," + std::to_string(j) + ")";
}
std::string idx(std::string_view name, int i, int j, int k) {
  return std::string(name) + "(" + std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(k) + ")";
}

// Works through the requests in file order and stores each value straight into the option tables.
// On the first failure it returns false, and the values of the requests read before it stay in the
// job.
bool readPrintRequests(model::Job& job, InputReader& in) {
  auto& O = job.optin;
  if (!in.header("p-y print requests")) return false;
  if (!in.read("NPYPRT", {freeRef(O.NPYPRT)}) || !in.count(O.NPYPRT, cap::NPYPRT, "NPYPRT")) return false;
  for (int i = 1; i <= O.NPYPRT; ++i) {
    // Each request takes two or three reads: the PPGRP and PPDEP pair, the count PPNY, and the
    // deflections when that count is positive.
    if (!in.read(idx("PPGRP", i) + ", " + idx("PPDEP", i), {freeRef(O.PPGRP(i)), freeRef(O.PPDEP(i))})) return false;
    // A count of 0 lists the curve at the model's own points, a negative one
    // at none; neither brings a record of deflections.
    if (!in.read(idx("PPNY", i), {freeRef(O.PPNY(i))}) || !in.countAtMost(O.PPNY(i), cap::NPPY, idx("PPNY", i)))
      return false;
    if (O.PPNY(i) > 0) {
      // All deflections of a request go through a single read, so the targets are collected first.
      // The array has room for cap::NPPY entries, which is why PPNY must pass its check before
      // this loop. With PPNY(2) = 3, t[0] to t[2] refer to PPY(2,1) to PPY(2,3), and the span
      // hides the unused rest.
      std::array<FreeTarget, cap::NPPY> t{};
      for (int k = 1; k <= O.PPNY(i); ++k) t[static_cast<std::size_t>(k - 1)] = freeRef(O.PPY(i, k));
      if (!in.read("PPY(" + std::to_string(i) + ",1.." + std::to_string(O.PPNY(i)) + ")",
                   std::span<const FreeTarget>(t.data(), static_cast<std::size_t>(O.PPNY(i)))))
        return false;
    }
  }
  return true;
}

// Reads three nested levels: sets, curves of a set, points of a curve. Index 0 of the tables is
// set aside for the level above: PYCNIN(s,0) is the number of curves in set s, while PYCNIN(s,k)
// with k from 1 is the number of points of curve k.
bool readUserPy(model::Job& job, InputReader& in) {
  auto& O = job.optin;
  if (!in.header("user p-y curves")) return false;
  if (!in.read("NPYSIN", {freeRef(O.NPYSIN)}) || !in.count(O.NPYSIN, cap::NPYSET, "NPYSIN")) return false;
  for (int s = 1; s <= O.NPYSIN; ++s) {
    if (!in.read(idx("PYSIDIN", s) + ", " + idx("PYCNIN", s, 0), {freeRef(O.PYSIDIN(s)), freeRef(O.PYCNIN(s, 0))}))
      return false;
    // This count bounds the second index of every access in the loop below, so it is checked
    // before the first curve is read.
    if (!in.count(O.PYCNIN(s, 0), cap::NPYCRV, "NUMBER OF CURVES " + idx("PYCNIN", s, 0))) return false;
    for (int k = 1; k <= O.PYCNIN(s, 0); ++k) {
      // Entry 0 of PYCPIN holds one value belonging to the whole curve, read ahead of the point
      // count; the points themselves start at index 1. PYCYIN gets no entry 0 here.
      if (!in.read(idx("PYCPIN", s, k, 0), {freeRef(O.PYCPIN(s, k, 0))})) return false;
      if (!in.read(idx("PYCNIN", s, k), {freeRef(O.PYCNIN(s, k))})) return false;
      if (!in.count(O.PYCNIN(s, k), cap::NPYPT, "NUMBER OF POINTS " + idx("PYCNIN", s, k))) return false;
      for (int p = 1; p <= O.PYCNIN(s, k); ++p)
        if (!in.read(idx("PYCPIN", s, k, p) + ", " + idx("PYCYIN", s, k, p),
                     {freeRef(O.PYCPIN(s, k, p)), freeRef(O.PYCYIN(s, k, p))}))
          return false;
    }
  }
  return true;
}

// TABLES H and I: curves of point pairs.
template <class Ids, class Counts, class First, class Second>
bool readCurves(InputReader& in, std::string_view header, std::string_view countName, std::int32_t& n,
                std::string_view idName, Ids& ids, std::string_view ptsName, Counts& pts, std::string_view aName,
                First& a, std::string_view bName, Second& b) {
  // The count and the tables arrive by reference, so the same code fills the axial and the
  // torsional tables of the job. The names serve only as labels for the reader and must be passed
  // in step with the tables they describe.
  if (!in.header(header)) return false;
  if (!in.read(countName, {freeRef(n)}) || !in.count(n, cap::NLSCRV, countName)) return false;
  for (int j = 1; j <= n; ++j) {
    if (!in.read(idx(idName, j) + ", " + idx(ptsName, j), {freeRef(ids(j)), freeRef(pts(j))})) return false;
    // The check comes between the record that brings the count and the loop that uses it as an
    // index limit for both point tables.
    if (!in.count(pts(j), cap::NLSPT, idx(ptsName, j))) return false;
    for (int p = 1; p <= pts(j); ++p)
      if (!in.read(idx(aName, j, p) + ", " + idx(bName, j, p), {freeRef(a(j, p)), freeRef(b(j, p))})) return false;
  }
  return true;
}

// Uses the same layout as the user p-y curves: MPNCIN(s,0) counts the curves of set s, and
// MPMIN(s,k,0) is a value for the whole curve. Set 1, curve 2 with three points fills
// MPMIN(1,2,0), then MPNCIN(1,2) = 3, then the pairs at indices 1 to 3.
bool readMomentCurvature(model::Job& job, InputReader& in) {
  auto& O = job.optin;
  if (!in.header("moment-curvature sets")) return false;
  if (!in.read("NMPIN", {freeRef(O.NMPIN)}) || !in.count(O.NMPIN, cap::NMPSET, "NMPIN")) return false;
  for (int s = 1; s <= O.NMPIN; ++s) {
    if (!in.read(idx("MPIDIN", s) + ", " + idx("MPNCIN", s, 0), {freeRef(O.MPIDIN(s)), freeRef(O.MPNCIN(s, 0))}))
      return false;
    if (!in.count(O.MPNCIN(s, 0), cap::NMPCRV, "NUMBER OF CURVES " + idx("MPNCIN", s, 0))) return false;
    for (int k = 1; k <= O.MPNCIN(s, 0); ++k) {
      if (!in.read(idx("MPMIN", s, k, 0), {freeRef(O.MPMIN(s, k, 0))})) return false;
      // Both integers go to the point count: the second is kept.
      if (!in.read(idx("MPNCIN", s, k), {freeRef(O.MPNCIN(s, k)), freeRef(O.MPNCIN(s, k))})) return false;
      if (!in.count(O.MPNCIN(s, k), cap::NMPPT, "NUMBER OF POINTS " + idx("MPNCIN", s, k))) return false;
      for (int p = 1; p <= O.MPNCIN(s, k); ++p)
        if (!in.read(idx("MPMIN", s, k, p) + ", " + idx("MPCIN", s, k, p),
                     {freeRef(O.MPMIN(s, k, p)), freeRef(O.MPCIN(s, k, p))}))
          return false;
    }
  }
  return true;
}

// Each set has only one level below it: a record with its identifier and point count, then one
// read of three values per point.
bool readDepthFactors(model::Job& job, InputReader& in) {
  auto& O = job.optin;
  if (!in.header("reduction factors along depth")) return false;
  if (!in.read("NRFSET", {freeRef(O.NRFSET)}) || !in.count(O.NRFSET, cap::NRFSET, "NRFSET")) return false;
  for (int s = 1; s <= O.NRFSET; ++s) {
    if (!in.read(idx("RFSID", s) + ", " + idx("RFNPT", s), {freeRef(O.RFSID(s)), freeRef(O.RFNPT(s))})) return false;
    if (!in.count(O.RFNPT(s), cap::NRFPT, idx("RFNPT", s))) return false;
    for (int p = 1; p <= O.RFNPT(s); ++p)
      if (!in.read(idx("RFDEP", s, p) + ", " + idx("RFPF", s, p) + ", " + idx("RFYF", s, p),
                   {freeRef(O.RFDEP(s, p)), freeRef(O.RFPF(s, p)), freeRef(O.RFYF(s, p))}))
        return false;
  }
  return true;
}

// A flat list without sets. NSMOV is also cleared by readOptionalSections, so it is zero when this
// section is not read.
bool readSoilMovement(model::Job& job, InputReader& in) {
  auto& O = job.optin;
  if (!in.header("soil movement")) return false;
  if (!in.read("NSMOV", {freeRef(O.NSMOV)}) || !in.count(O.NSMOV, cap::NSMOV, "NSMOV")) return false;
  for (int i = 1; i <= O.NSMOV; ++i)
    if (!in.read(idx("SMDEP", i) + ", " + idx("SMOVY", i) + ", " + idx("SMOVZ", i),
                 {freeRef(O.SMDEP(i)), freeRef(O.SMOVY(i)), freeRef(O.SMOVZ(i))}))
      return false;
  return true;
}

bool readGraphicsOptions(model::Job& job, InputReader& in) {
  auto& O = job.optin;
  if (!in.header("graphics options")) return false;
  if (!in.read("NGRSTA, IGRYLST, IGRZLST", {freeRef(O.NGRSTA), freeRef(O.IGRYLST), freeRef(O.IGRZLST)}))
    return false;
  // The plots divide every pile into NGRSTA segments.
  if (!in.within(O.NGRSTA, model::bounds::Count{1, model::bounds::kNoLimit}, "PLOT SEGMENTS NGRSTA")) return false;
  // NGRY and its values are in the file only when this switch is exactly 1; otherwise both keep
  // what they held. The two lists are independent, and when both are present the Y list comes
  // first.
  if (O.IGRYLST == 1) {
    if (!in.read("NGRY", {freeRef(O.NGRY)}) || !in.count(O.NGRY, cap::NGRLIST, "NGRY")) return false;
    // The curves of the graphics file are evaluated at these deflections
    // one by one, in the order given.
    for (int k = 1; k <= O.NGRY; ++k)
      if (!in.read(idx("GRYVAL", k), {freeRef(O.GRYVAL(k))})) return false;
  }
  if (O.IGRZLST == 1) {
    if (!in.read("NGRZ", {freeRef(O.NGRZ)}) || !in.count(O.NGRZ, cap::NGRLIST, "NGRZ")) return false;
    for (int k = 1; k <= O.NGRZ; ++k)
      if (!in.read(idx("GRZVAL", k), {freeRef(O.GRZVAL(k))})) return false;
  }
  return true;
}

}  // namespace

// Runs the section readers in file order and stops at the first one that fails, returning false.
// The reader moves forward through one file, so a section must be consumed completely before the
// next begins.
bool readOptionalSections(model::Job& job, InputReader& in) {
  const auto& o = job.opt;
  auto& O = job.optin;
  // The soil movement reader sets this count only when its switch is 1. Without the reset, a job
  // with the section switched off would keep an earlier count.
  O.NSMOV = 0;
  // The sections in the order of the file, each with its field of the
  // option record.
  struct Section {
    // A copy of the switch, taken when the table below is built.
    std::int32_t option;
    std::string_view field;
    // The lambdas capture the job and the reader by reference, so a Section must not outlive this
    // call.
    std::function<bool()> read;
  };
  // The order here is the order in the file, not that of the option record: field 11 comes before
  // field 5. Sorting the entries by field number would make the readers meet the wrong sections.
  const std::array<Section, 8> sections{{
      {o.KPYPRINT, "OPTREC(11) KPYPRINT", [&] { return readPrintRequests(job, in); }},
      {o.IUSRPY, "OPTREC(5) IUSRPY", [&] { return readUserPy(job, in); }},
      {o.IUSRLS, "OPTREC(6) IUSRLS",
       [&] {
         return readCurves(in, "axial load-displacement curves", "NLSIN", O.NLSIN, "LSIDIN", O.LSIDIN, "LSNPIN",
                           O.LSNPIN, "LSQIN", O.LSQIN, "LSDIN", O.LSDIN);
       }},
      {o.IUSRTR, "OPTREC(7) IUSRTR",
       [&] {
         return readCurves(in, "torque-rotation curves", "NTRIN", O.NTRIN, "TRIDIN", O.TRIDIN, "TRNPIN", O.TRNPIN,
                           "TRTIN", O.TRTIN, "TRRIN", O.TRRIN);
       }},
      {o.IUSRMPHI, "OPTREC(9) IUSRMPHI", [&] { return readMomentCurvature(job, in); }},
      {o.IRFDEP, "OPTREC(13) IRFDEP", [&] { return readDepthFactors(job, in); }},
      {o.ISOILMOV, "OPTREC(14) ISOILMOV", [&] { return readSoilMovement(job, in); }},
      {o.IGRAF, "OPTREC(15) IGRAF", [&] { return readGraphicsOptions(job, in); }},
  }};
  // Only a switch of 1 brings its section.  A switch of another value than
  // 0 whose section was left in the file makes every later section read the
  // wrong lines, so the fault of a later section names such switches.
  std::vector<const Section*> otherSwitches;
  for (const auto& section : sections) {
    // A switch of 0 is passed over silently, while one of 2, say, is remembered in case a later
    // section fails. The stored pointers stay valid because the array is const and lives until the
    // return.
    if (section.option != 1) {
      if (section.option != 0) otherSwitches.push_back(&section);
      continue;
    }
    if (section.read()) continue;
    // Only switches ahead of the failing section are named, since later ones cannot have shifted
    // its lines. With IUSRPY = 2 and a failure in the axial curves, the note begins "OPTREC(5)
    // IUSRPY = 2". If every section reads well, no note is given.
    for (const Section* other : otherSwitches)
      in.note(std::string(other->field) + " = " + std::to_string(other->option) +
              " READS NO SECTION: ONLY THE VALUE 1 BRINGS ITS SECTION");
    return false;
  }
  return true;
}

}  // namespace quorl::input
