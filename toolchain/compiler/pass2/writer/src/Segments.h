// The standard segments of a source (15 kinds, each with its name part, type, alignment
// and placement), their names, and the segment lines that switch the current stream to
// a function's code segment or to a data segment. A kind is marked used when a segment of
// it is opened, and the file declares the segments used.
#pragma once

#include <string>

namespace yorva {

struct Pass2;

enum SegmentKind : int {
  SK_Nvar, SK_Fvar, SK_Ninitvar, SK_Ninittab, SK_Finitvar, SK_Finittab, SK_Ntab, SK_Ftab,
  SK_Nnvdata, SK_InitInfo, SK_ContentOfInit, SK_Ncod, SK_Fcod, SK_InterruptCode, SK_Fnvdata,
  kSegmentKinds
};

// "$$NCODmain": "$$", "X" under /SYS, the name part and for most kinds the unit name, cut
// to the identifier length.
std::string SegmentName(Pass2& p, int kind);
// The declaration lines of the segments used, the user segments and the declarations.
std::string segment_declarations(Pass2& p);
// Prints "\n\trseg name" when the standard kind is not the current segment, and marks it used.
void switch_standard_segment(Pass2& p, int kind);
// The code segment of the current function: absolute, user or the standard kind.
void SwitchCodeSegment(Pass2& p, int standard_kind);
// Adds or updates a user segment in the sorted list.
void add_user_segment(Pass2& p, const std::string& name, int type, int placement);

}  // namespace yorva
