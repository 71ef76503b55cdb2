// The data of initialised static objects: where an object's label, values and reservation
// go, and the data line (or, for a located scalar, the start-up move) of each value. The
// walk over an initialiser (Initializers.h) calls these in the order of the object's
// bytes; automatic objects get assignments from the walk instead. At the end of the unit
// the string literals get their storage here too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace yelta {

struct Pass1;
struct SegmentRecord;
struct SymbolRecord;

enum InitMode : std::uint8_t { IM_Static = 0, IM_Table = 1, IM_Automatic = 2 };

struct InitializedObject {
  SymbolRecord* object = nullptr;
  std::uint16_t offset = 0;
  std::uint8_t mode = IM_Static;
  std::uint8_t kind = 0;         // the segment kind of its values
  SegmentRecord* segment = nullptr;  // the named user segment whose blocks take it
  bool located = false;
  bool by_moves = false;         // a located scalar: its value is a start-up move
  bool error = false;            // nothing more is written for it
};

// The object's mode, label and blocks; false (E4034, E4035 or E4007 given) when its
// initialiser writes nothing.
bool begin_initialised_object(Pass1& p, SymbolRecord& s, bool already_defined);
// The reservation of a static object and its start-up copy size.
void end_initialised_object(Pass1& p);
InitializedObject& current_initialised(Pass1& p);

void emit_byte(Pass1& p, std::uint8_t value);
void emit_word(Pass1& p, std::uint16_t value);
// Offset word and segment byte; the offset counts 4 bytes in an array element's place.
void emit_far_pointer(Pass1& p, std::uint32_t value);
// Low word first; a float object's value is its bit pattern.
void emit_long(Pass1& p, std::uint32_t value, bool is_float);
void emit_double(Pass1& p, std::uint64_t bits);
// A name or an address expression; `literal` when it names a string literal.
void emit_symbol_byte(Pass1& p, std::string_view text, bool literal);
void emit_symbol_word(Pass1& p, std::string_view text, bool literal);
void emit_address(Pass1& p, std::string_view text);
// A segment operand ("SIZE    " and a segment name, or the name) as a byte or a word.
void write_segment_operand_data(Pass1& p, std::string_view text, int width);
void emit_zero_fill(Pass1& p, std::uint16_t bytes);
void emit_align(Pass1& p);
// The characters of a literal in an array of `room` bytes (0: the array takes the length
// and the zero); W4007 when they do not fit.
void emit_string(Pass1& p, const std::string& text, std::uint16_t room);

// The storage of every string literal that kept a use, one table block each.
void write_string_literals(Pass1& p);
// "\tDB\t" lines of the characters, in runs of 250, with ", 00H" when the zero is included.
std::string string_data_lines(std::string_view text, bool with_zero);

}  // namespace yelta
