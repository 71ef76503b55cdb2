// Operand tests that several directives share.
#pragma once

#include <cstdint>

#include "Target.h"

namespace kasmo {

struct Asm;
struct SymbolRecord;

// The once rule: a directive that stands once per source may be accepted in pass 1 when
// it has no position yet, in pass 2 when it has none or its position is this statement.
bool onceAllows(const Asm& a, const OncePos& once);
// Records this statement as the directive's position.
void takeOnce(Asm& a, OncePos& once);
// True when the directive was accepted on another statement.
bool takenElsewhere(const Asm& a, const OncePos& once);

// Reads an absolute expression: a forward reference is error 21, a relocatable value
// error 35. Returns false (after the message) when the value cannot be used.
bool readAbsoluteExpression(Asm& a, std::uint32_t& value);

// The tests of a value that a name or the location takes (EQU, SET, the typed definitions,
// ORG) on the expression just evaluated: not a forward reference (21), an ordinary value
// (36), a plain relocation or a "." bit address (37). Returns the error, or -1.
int simpleValueError(const Asm& a);

// The head of SEGMENT and COMM: the name that may be defined here and the usage-type
// keyword. False (after the message, line skipped) when the statement goes no further;
// NUMBER defines nothing.
bool readNameAndUsage(Asm& a, SymbolRecord*& name, std::uint32_t& usage);

// True when the token just read is a usage-type keyword (CODE ... NUMBER); gives its usage.
bool usageKeyword(const Asm& a, int kind, std::uint32_t& usage);

// Reads the placement of a segment or communal: "#" expression or ANY, else the default
// of the type by the memory and data models. Leaves the following token unread.
void readPlacement(Asm& a, std::uint32_t usage, std::uint32_t& physState, std::uint32_t& physSeg);

// True when the next token ends the line (without consuming it).
bool atLineEnd(Asm& a);

// The definition rule of names: in pass 1 the name must not be defined yet; in pass 2 it
// may carry only the definition this statement made in pass 1.
bool mayDefineHere(const Asm& a, const SymbolRecord& s);

}  // namespace kasmo
