/*
 * Recovers the stress resultants at every integration point from the nodal displacements and
 * writes them to the plate listing, followed by their extremes. In the same pass it gathers the
 * point values into weighted sums at the nodes, which are turned into averages only after the last
 * element and go with the displacements to the step data unit. The matrices and point coordinates
 * come from the element records in the context, so an element pass must have filled those first.
 */
#include "plate/festres.hpp"

#include <algorithm>
#include <cmath>

#include "report/report_texts.hpp"

namespace quorl::plate {

namespace {

constexpr platform::Layout kTitle = R"((/,10X,"STRESSES",/))";
constexpr platform::Layout kHeading =
    R"((/," ","G,P.",2X,"X-COORD.",2X,"Y-COORD.",3X,"SIGMA_XX",4X,"SIGMA_YY",4X,"SIGMA_XY",3X,"X-MOMENT",4X,"Y-MOMENT",3X,"XY-MOMENT",2X,"XZ-S,FORCE",2X,"YZ-S,FORCE"))";
constexpr platform::Layout kElement = R"((/,5X,"ELEMENT NO.=",I5))";
constexpr platform::Layout kPoint = "(I5,2F10.4,8E13.5)";
constexpr platform::Layout kMaxTitle = R"((/,10X,"MAXIMUM STRESSES",/))";
constexpr platform::Layout kMinTitle = R"((/,10X,"MINIMUM STRESSES",/))";
constexpr platform::Layout kExtremeHeading =
    R"((" ","    ",2X,"        ",2X,"        ",3X,"SIGMA_XX",4X,"SIGMA_YY",4X,"SIGMA_XY",3X,"X-MOMENT",4X,"Y-MOMENT",3X,"XY-MOMENT",2X,"XZ-S,FORCE",2X,"YZ-S,FORCE"))";
// The leading 10 + 6 + 9 = 25 columns match the I5,2F10.4 of kPoint, so the extremes line up under
// the point values.
constexpr platform::Layout kExtremeValues = "(10X,A6,9X,8E13.5)";
constexpr platform::Layout kExtremeWhere = "(10X,A6,9X,I6,7I12)";
constexpr platform::Layout kStepHeader = R"(("STEP_DATA",/,"14"))";
constexpr platform::Layout kStepNames =
    R"(("UX UY UZ ROTX ROTY ROTZ ","SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ"))";
constexpr platform::Layout kStep = "(A,I8)";  // texts::kStep and the step
constexpr platform::Layout kNodeRow = "(I5,15E12.4)";

// A point closer to a node than this fraction of its element's size sits
// on the node.
constexpr double kCoincident = 1e-9;

// Each of the eight resultants has its own extreme, so the entries may come from different
// elements. element holds the deck's label, not the internal number.
struct Extremes {
  double value[8];
  std::int32_t element[8];
  std::int32_t point[8];
};

bool writeExtremes(platform::FileUnits& io, const platform::Layout& title, const Extremes& x) {
  bool ok = io.write(plateunit::LISTING, title);
  // The write stands before && so that it is still carried out after an earlier one has failed; ok
  // only remembers the failure.
  ok = io.write(plateunit::LISTING, kExtremeHeading) && ok;
  ok = io.write(plateunit::LISTING, kExtremeValues,
                {"STRESS", x.value[0], x.value[1], x.value[2], x.value[3], x.value[4], x.value[5], x.value[6],
                 x.value[7]}) &&
       ok;
  ok = io.write(plateunit::LISTING, kExtremeWhere,
                {"ELEM. ", x.element[0], x.element[1], x.element[2], x.element[3], x.element[4], x.element[5],
                 x.element[6], x.element[7]}) &&
       ok;
  ok = io.write(plateunit::LISTING, kExtremeWhere,
                {"IP    ", x.point[0], x.point[1], x.point[2], x.point[3], x.point[4], x.point[5], x.point[6],
                 x.point[7]}) &&
       ok;
  return ok;
}

// The size of an element: the longer diagonal of its corners.
double elementSize(const PlateDeck& deck, int e) {
  auto dist = [&](int a, int b) {
    const int na = deck.ELNODE(a, e), nb = deck.ELNODE(b, e);
    return std::hypot(deck.NODXY(1, na) - deck.NODXY(1, nb), deck.NODXY(2, na) - deck.NODXY(2, nb));
  };
  // Corners 1 and 3, and 2 and 4, are opposite each other. Taking the longer diagonal keeps the
  // size meaningful in a skewed element, where one diagonal can be short.
  return std::max(dist(1, 3), dist(2, 4));
}

}  // namespace

// Returns false when at least one record could not be written; the nodal results are completed all
// the same. The sums in nodal are cleared on entry, so nothing carries over from an earlier step.
bool FESTRES(platform::FileUnits& io, const PlateContext& ctx, const PlateDeck& deck, std::int32_t ISTEP,
             const Array2<double>& ASDIS, NodalStress& nodal) {
  const PlateControl& c = deck.c;
  const int NNODE = c.NNODE;
  const int npoints = c.NGAUS * c.NGAUS;
  bool ok = io.write(plateunit::LISTING, kTitle);
  ok = io.write(plateunit::LISTING, kHeading) && ok;
  nodal.NODSTR.fill(0.0);
  nodal.NODWGT.fill(0.0);
  nodal.COISTR.fill(0.0);
  nodal.COICNT.fill(0);

  Extremes hi{}, lo{};
  Table2<double, 6, kMaxNodes> ELDISP;
  for (int e = 1; e <= c.NELEM; ++e) {
    const ElementRecord& rec = ctx.record(e);
    ok = io.write(plateunit::LISTING, kElement, {deck.ELELAB(e)}) && ok;
    for (int k = 1; k <= NNODE; ++k)
      for (int d = 1; d <= 6; ++d) ELDISP(d, k) = ASDIS(d, deck.ELNODE(k, e));
    const double size = elementSize(deck, e);
    for (int igp = 1; igp <= npoints; ++igp) {
      double s[8];
      // The membrane part uses displacement components 1 and 2 and fills s[0] to s[2]. The plate
      // part below uses components 3 to 5 and fills s[3] to s[7].
      for (int i = 1; i <= 3; ++i) {
        double sum = 0.0;
        for (int k = 1; k <= NNODE; ++k)
          for (int j = 1; j <= 2; ++j) sum += rec.DBMSTO(i, 2 * (k - 1) + j, igp) * ELDISP(j, k);
        s[i - 1] = sum;
      }
      // The drilling rotation enters no resultant.
      for (int i = 1; i <= 5; ++i) {
        double sum = 0.0;
        for (int k = 1; k <= NNODE; ++k)
          for (int j = 1; j <= 3; ++j) sum += rec.DBPSTO(i, 3 * (k - 1) + j, igp) * ELDISP(2 + j, k);
        s[2 + i] = sum;
      }
      const double gx = rec.GPXY(1, igp), gy = rec.GPXY(2, igp);
      ok = io.write(plateunit::LISTING, kPoint,
                    {static_cast<std::int32_t>(igp), gx, gy, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]}) &&
           ok;

      // Extremes; of equal values the first met stays.
      for (int i = 0; i < 8; ++i) {
        // The first point sets both extremes. Starting from zero would report a maximum of 0 for a
        // resultant that is negative throughout, such as -5 and -3, where the maximum is -3.
        if (e == 1 && igp == 1) {
          hi.value[i] = lo.value[i] = s[i];
          hi.element[i] = lo.element[i] = deck.ELELAB(1);
          hi.point[i] = lo.point[i] = 1;
          continue;
        }
        if (s[i] > hi.value[i]) {
          hi.value[i] = s[i];
          hi.element[i] = deck.ELELAB(e);
          hi.point[i] = igp;
        }
        if (s[i] < lo.value[i]) {
          lo.value[i] = s[i];
          lo.element[i] = deck.ELELAB(e);
          lo.point[i] = igp;
        }
      }

      // Inverse-square-distance weights of the element's nodes.
      for (int k = 1; k <= NNODE; ++k) {
        const int n = deck.ELNODE(k, e);
        const double d = std::hypot(deck.NODXY(1, n) - gx, deck.NODXY(2, n) - gy);
        // The weight 1 / d^2 would overflow or divide by zero here, so such a point goes to
        // separate sums. The limit scales with the element: a size of 4 gives 4e-9.
        if (d <= kCoincident * size) {
          for (int i = 1; i <= 8; ++i) nodal.COISTR(i, n) += s[i - 1];
          nodal.COICNT(n) += 1;
          continue;
        }
        // Points of every element sharing the node add to the same sums. Values 10 and 20 at
        // distances 1 and 2 weigh 1 and 0.25, and average to (10 + 5) / 1.25 = 12.
        const double w = 1.0 / (d * d);
        for (int i = 1; i <= 8; ++i) nodal.NODSTR(i, n) += w * s[i - 1];
        nodal.NODWGT(n) += w;
      }
    }
  }
  // Without elements no point has set the extremes, and their tables are left out.
  if (c.NELEM > 0) {
    ok = writeExtremes(io, kMaxTitle, hi) && ok;
    ok = writeExtremes(io, kMinTitle, lo) && ok;
  }

  // The header goes out only while the unit has nothing written to it, so later steps append their
  // blocks beneath the same header.
  if (io.written(plateunit::STEPDATA) == 0) {
    ok = io.write(plateunit::STEPDATA, kStepHeader) && ok;
    ok = io.write(plateunit::STEPDATA, kStepNames) && ok;
  }
  ok = io.write(plateunit::STEPDATA, kStep, {texts::kStep, ISTEP}) && ok;
  for (int n = 1; n <= c.NPOIN; ++n) {
    for (int i = 1; i <= 8; ++i) {
      double& v = nodal.NODSTR(i, n);
      // Points sitting on the node take precedence: their plain mean replaces the weighted sum
      // altogether. A node that no element names has neither count nor weight and gets 0, which
      // also avoids dividing by zero.
      if (nodal.COICNT(n) > 0) v = nodal.COISTR(i, n) / nodal.COICNT(n);
      else if (nodal.NODWGT(n) > 0.0) v /= nodal.NODWGT(n);
      else v = 0.0;
    }
    ok = io.write(plateunit::STEPDATA, kNodeRow,
                  {deck.NODLAB(n), ASDIS(1, n), ASDIS(2, n), ASDIS(3, n), ASDIS(4, n), ASDIS(5, n), ASDIS(6, n),
                   nodal.NODSTR(1, n), nodal.NODSTR(2, n), nodal.NODSTR(3, n), nodal.NODSTR(4, n),
                   nodal.NODSTR(5, n), nodal.NODSTR(6, n), nodal.NODSTR(7, n), nodal.NODSTR(8, n)}) &&
         ok;
  }
  return ok;
}

}  // namespace quorl::plate
