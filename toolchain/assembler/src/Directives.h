// The directive handlers that the keyword table binds to directive names. Each reads its
// operands and the end of its line from the lexer; the argument of its entry says which
// variant it is (the segment kind, the output bit, the conditional kind).
#pragma once

#include "Tokens.h"

namespace kasmo {

struct Asm;

// Output switches (LIST, NOLIST, ...) and the print-file layout.
void dirOutputOn(Asm& a, const KeywordEntry& e);
void dirOutputOff(Asm& a, const KeywordEntry& e);
void dirTab(Asm& a, const KeywordEntry& e);
void dirDate(Asm& a, const KeywordEntry& e);
void dirTitle(Asm& a, const KeywordEntry& e);
void dirPage(Asm& a, const KeywordEntry& e);
void dirNoPage(Asm& a, const KeywordEntry& e);
void dirInclude(Asm& a, const KeywordEntry& e);

// Conditional assembly: IF, IFDEF, IFNDEF (by argument), ELSE, ENDIF.
void dirIf(Asm& a, const KeywordEntry& e);
void dirElse(Asm& a, const KeywordEntry& e);
void dirEndif(Asm& a, const KeywordEntry& e);

// Names.
void dirDefine(Asm& a, const KeywordEntry& e);
void dirEqu(Asm& a, const KeywordEntry& e);
void dirSet(Asm& a, const KeywordEntry& e);
void dirTyped(Asm& a, const KeywordEntry& e);
void dirPublic(Asm& a, const KeywordEntry& e);
void dirExtrn(Asm& a, const KeywordEntry& e);
void dirComm(Asm& a, const KeywordEntry& e);

// Data.
void dirDb(Asm& a, const KeywordEntry& e);
void dirDw(Asm& a, const KeywordEntry& e);

// Segments and location.
void dirAbsoluteSegment(Asm& a, const KeywordEntry& e);
void dirRseg(Asm& a, const KeywordEntry& e);
void dirSegment(Asm& a, const KeywordEntry& e);
void dirStackseg(Asm& a, const KeywordEntry& e);
void dirOrg(Asm& a, const KeywordEntry& e);
void dirDs(Asm& a, const KeywordEntry& e);
void dirDbit(Asm& a, const KeywordEntry& e);
void dirAlign(Asm& a, const KeywordEntry& e);
void dirEnd(Asm& a, const KeywordEntry& e);

// Target and models.
void dirType(Asm& a, const KeywordEntry& e);
void dirModel(Asm& a, const KeywordEntry& e);
void dirRomWindow(Asm& a, const KeywordEntry& e);
void dirNoRomWin(Asm& a, const KeywordEntry& e);
void dirNoFar(Asm& a, const KeywordEntry& e);
void dirFastFloat(Asm& a, const KeywordEntry& e);
void dirSafeA2(Asm& a, const KeywordEntry& e);

// C debug directives.
void dirCVersion(Asm& a, const KeywordEntry& e);
void dirCFile(Asm& a, const KeywordEntry& e);
void dirCFunction(Asm& a, const KeywordEntry& e);
void dirCFunctionEnd(Asm& a, const KeywordEntry& e);
void dirCBlock(Asm& a, const KeywordEntry& e);
void dirCBlockEnd(Asm& a, const KeywordEntry& e);
void dirCLine(Asm& a, const KeywordEntry& e);
void dirCLineA(Asm& a, const KeywordEntry& e);
void dirCLabel(Asm& a, const KeywordEntry& e);
void dirCRet(Asm& a, const KeywordEntry& e);
void dirCArgument(Asm& a, const KeywordEntry& e);
void dirCLocal(Asm& a, const KeywordEntry& e);
void dirCSLocal(Asm& a, const KeywordEntry& e);
void dirCGlobal(Asm& a, const KeywordEntry& e);
void dirCSGlobal(Asm& a, const KeywordEntry& e);
void dirCStructTag(Asm& a, const KeywordEntry& e);
void dirCUnionTag(Asm& a, const KeywordEntry& e);
void dirCEnumTag(Asm& a, const KeywordEntry& e);
void dirCStructMem(Asm& a, const KeywordEntry& e);
void dirCUnionMem(Asm& a, const KeywordEntry& e);
void dirCEnumMem(Asm& a, const KeywordEntry& e);
void dirCTypedef(Asm& a, const KeywordEntry& e);

// Directives whose handlers the assembler does not have yet: they read their line and
// report that the function is not implemented.
void dirNotImplemented(Asm& a, const KeywordEntry& e);

}  // namespace kasmo
