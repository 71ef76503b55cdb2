// Assembler-syntax values: numbers, symbols of the assembler-level store, the one
// two-operand operator, segment:offset pairs, register forms, and the watch filled from
// them with the target's registers and memory spaces.
#pragma once

#include "ExpState.h"

namespace lumevo {

ExpSemantic asmNumberValue(std::uint64_t value);
// Symbol look-ups; false with error 1003 when the name is not found.
bool asmSymbol(const ExpSemantic& ident, ExpSemantic& out);
bool asmUnitSymbol(const ExpSemantic& unit, const ExpSemantic& ident, ExpSemantic& out);
bool asmSegmentSymbol(const ExpSemantic& ident, ExpSemantic& out);
ExpSemantic asmSum(const ExpSemantic& left, char op, std::uint64_t right);
ExpSemantic asmPair(const ExpSemantic& segment, const ExpSemantic& offset);
// Keeps the value of an address or number parse.
bool asmResult(const ExpSemantic& value);
// Appends a list element; only numbers and symbols found in the first search.
bool asmListAppend(const ExpSemantic& term);
// Register forms; false with the displacement's or bit's error when out of range.
bool asmLocation(int kind, int reg, std::int64_t disp, ExpSemantic& out);
bool asmDisplaced(int kind, int reg, std::uint64_t magnitude, bool negative, ExpSemantic& out);
bool asmRegisterBit(int reg, std::uint64_t bit, ExpSemantic& out);
// Fills the watch record, reading the target; false with error 1002 when a read fails.
bool fillAsmWatch(const ExpSemantic& value);

}  // namespace lumevo
