// The program's icons, drawn small by the project: the marks of the code windows' mark
// column (228 nothing, 230 an enabled breakpoint, 232 a disabled one, 249 an executed
// instruction), 12 pixels square so that they fit a text row.
#include "resources/VexoResourceSet.h"

namespace {

const char* const kNone[] = {
    "12 12 1 1", ". c None",
    "............", "............", "............", "............", "............", "............",
    "............", "............", "............", "............", "............", "............"};

const char* const kBreakEnabled[] = {
    "12 12 3 1", ". c None", "r c #D00000", "d c #800000",
    "............", "....dddd....", "..ddrrrrdd..", "..drrrrrrd..", ".drrrrrrrrd.", ".drrrrrrrrd.",
    ".drrrrrrrrd.", ".drrrrrrrrd.", "..drrrrrrd..", "..ddrrrrdd..", "....dddd....", "............"};

const char* const kBreakDisabled[] = {
    "12 12 2 1", ". c None", "r c #D00000",
    "............", "....rrrr....", "..rr....rr..", "..r......r..", ".r........r.", ".r........r.",
    ".r........r.", ".r........r.", "..r......r..", "..rr....rr..", "....rrrr....", "............"};

const char* const kExecuted[] = {
    "12 12 2 1", ". c None", "g c #008000",
    "............", "............", "..........g.", ".........gg.", "........gg..", ".g.....gg...",
    ".gg...gg....", "..gg.gg.....", "...ggg......", "....g.......", "............", "............"};

}  // namespace

const char* const* CVexoResourceSet::FindIcon(UINT id) const {
  switch (id) {
    case 228: return kNone;
    case 230: return kBreakEnabled;
    case 232: return kBreakDisabled;
    case 249: return kExecuted;
    default: return nullptr;
  }
}
