// Reading the plate data deck of a flexible cap.
//
// readPlateDeck takes the whole deck as text: the title, the control
// values and the load-stepping values, then the blocks that the control
// values count (elements, nodes, restraints, materials, loads and added
// stiffnesses per node, per element area, at a point and along an element
// side, pile points).  It echoes the deck to the plate listing (unit
// plateunit::LISTING, connected by the caller), checks the control values
// and the mesh, and locates the points of the deck in the mesh.  A deck
// that fails a check gets its diagnosis and the listing of the rest of the
// deck on the plate listing and the status PLATE_DECK_ERROR; the process
// goes on.
//
// The title is the listing's first record (layout 12A6); the echo and the
// diagnoses follow it.  Every record after the title is read in free
// format: each starts on a new line, takes as many lines as its values
// need, and leaves the rest of its last line unread.  The checks and their
// error numbers: plate/checks.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plate/checks.hpp"
#include "plate/deck.hpp"
#include "platform/units.hpp"

namespace quorl::plate {

struct DeckRead {
  std::int32_t status = 0;        // 0, or the run status of a deck that failed a check
  std::string title;              // the deck's title (72 characters at most)
  std::optional<PlateDeck> deck;  // the deck, when status is 0
  // The front limit of the frontal solver for the deck's mesh (MAXFRONT)
  // and the maximum front width it comes from; set once the mesh is read.
  std::int32_t maxfront = 0;
  std::int32_t frontwidth = 0;
  DeckErrors errors;              // the occurrences of each error number
  bool listingWritten = true;     // false when a record could not be written to the listing
};

// The pile points stand for the piles 1 to NCTSTI of the pile group: with
// piles at the pile points (KPILRES > 0) a deck with more points than the
// group has piles fails CHECK1.  Without the pile count, the capacity of
// the pile table is the bound.
DeckRead readPlateDeck(platform::FileUnits& io, std::string_view text);
DeckRead readPlateDeck(platform::FileUnits& io, std::string_view text, std::int32_t npiles);

}  // namespace quorl::plate
