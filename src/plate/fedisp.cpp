/*
 * Prints the step heading, a displacement table and a reaction table on the plate listing, one row
 * per node in node order. The two tables take their values from differently shaped arrays: ASDIS
 * is indexed by component and node, REACT is one long vector with six entries per node.
 */
#include "plate/fedisp.hpp"

namespace quorl::plate {

namespace {

constexpr platform::Layout kStep = R"(("   STEP =",I5,"   TIME =",F10.4))";
constexpr platform::Layout kDispTitle = R"((/," ",5X,"DISPLACEMENTS"))";
constexpr platform::Layout kDispHeading =
    R"((/," ",5X,"NODE",5X,"X-DISP",8X,"Y-DISP",7X,"Z-DISP",8X,"XZ-ROT.",7X,"YZ-ROT.",7X,"Z-ROT"))";
constexpr platform::Layout kReactTitle = R"((/," ",5X,"REACTIONS"))";
constexpr platform::Layout kReactHeading =
    R"((/," ",5X,"NODE",4X,"X-FORCE",7X,"Y-FORCE",7X,"Z-FORCE",6X,"XZ-MOMENT",6X,"YZ-MOMENT",5X,"Z-MOMENT"))";
constexpr platform::Layout kNodeRow = "(I10,6E14.6)";

}  // namespace

bool FEDISP(platform::FileUnits& io, const PlateDeck& deck, std::int32_t ISTEP, double TCUR,
            const Array2<double>& ASDIS, const Array1<double>& REACT) {
  const int NPOIN = deck.c.NPOIN;
  // Each later write stands left of "&& ok", so it is still tried after a failure while the result
  // stays false.
  bool ok = io.write(plateunit::LISTING, kStep, {ISTEP, TCUR});
  ok = io.write(plateunit::LISTING, kDispTitle) && ok;
  ok = io.write(plateunit::LISTING, kDispHeading) && ok;
  for (std::int32_t n = 1; n <= NPOIN; ++n)
    ok = io.write(plateunit::LISTING, kNodeRow,
                  {n, ASDIS(1, n), ASDIS(2, n), ASDIS(3, n), ASDIS(4, n), ASDIS(5, n), ASDIS(6, n)}) &&
         ok;
  ok = io.write(plateunit::LISTING, kReactTitle) && ok;
  ok = io.write(plateunit::LISTING, kReactHeading) && ok;
  for (std::int32_t n = 1; n <= NPOIN; ++n) {
    // Offset of the node's six reactions: node 3 gives 12, so entries 13 to 18.
    const int v = (n - 1) * 6;
    ok = io.write(plateunit::LISTING, kNodeRow,
                  {n, REACT(v + 1), REACT(v + 2), REACT(v + 3), REACT(v + 4), REACT(v + 5), REACT(v + 6)}) &&
         ok;
  }
  return ok;
}

}  // namespace quorl::plate
