// The operands of the segment built-ins. Inside a function __segsize reads a constant of
// the file ("_$ST" and a number) that holds the segment's size, and __segbase_n and
// __segbase_f are the address of "$Segname$" and the segment name; in static initialisers
// they are data lines that name the segment (SIZE and the name, or the name).
#pragma once

#include <cstdint>
#include <string>

namespace yelta {

struct Pass1;
struct SemanticEntry;

// The marks a value record of a segment operand in a static initialiser carries.
enum SegmentOperandMark : std::uint8_t { SOM_Size = 2, SOM_Base = 3 };

// Pushes the operand of a built-in (0 size, 1 near start, 2 far start) whose segment name
// was checked.
void push_segment_operand(Pass1& p, std::uint8_t which, const std::string& segment);
// The operand text of a segment operand of a static initialiser, or null.
const char* segment_operand_text(const SemanticEntry& e);
bool is_segment_size_operand(const SemanticEntry& e);

}  // namespace yelta
