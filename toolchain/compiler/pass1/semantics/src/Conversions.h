// Value conversions: where a value is assigned, passed or returned it takes the target's
// type through the conversion operator of the pair (a widening, a narrowing, a change
// between integer and floating point), or is only retyped where the pair needs no code.
// Also the narrowing of casts and the width conversion of a shift count.
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;
struct SemanticEntry;
struct SymbolRecord;

// Entry e becomes the base type as an assigned, passed or returned value does.
void convert_value(Pass1& p, SemanticEntry& e, std::uint8_t target);
// The top entry down to the base type of the entry below it, when that type is narrower
// (or is bit); the conversion of a cast to a narrower type.
void narrow_conversion(Pass1& p);
// The operator that brings a shift count of the source type to the target's width; 0
// when none is needed.
std::uint8_t int_width_conversion(std::uint8_t target, std::uint8_t source);
// The top entry converted by op (when nonzero) to the base type of the entry below it.
void apply_conversion(Pass1& p, std::uint8_t op);
// W5022, W5023 and W5024 for a value of entry e converted to the target base type.
void check_conversion_loss(Pass1& p, const SemanticEntry& e, std::uint8_t target);
// The top entry converted to the declared base type of a parameter (an argument) or of
// the function (a returned value), with the conversion and truncation warnings.
void convert_for_passing(Pass1& p, std::uint8_t target, bool is_return);

}  // namespace yelta
