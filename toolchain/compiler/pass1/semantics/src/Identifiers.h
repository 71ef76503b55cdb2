// The two ends of an expression: identifiers and constants push their entries, and the
// expression statement checks a value that is thrown away and ends the statement. Also
// the numbering of the variables a function uses and the names of compiler temporaries.
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;
struct SymbolRecord;

// Kinds of the function's variable table.
enum VariableKind : std::uint8_t {
  VT_AddressTaken = 0, VT_LocalStatic = 1, VT_External = 2, VT_InMemory = 3, VT_Temporary = 4, VT_Register = 5,
  VT_Automatic = 6,
};

// Pool kind 20: one per variable the function uses, numbered from 1 in order of first use.
struct VariableEntry {
  const char* name;
  std::uint8_t kind;
  std::uint8_t keeps_read;  // a temporary that keeps an object read through a pointer for later blocks
  std::uint16_t size;
};

void push_identifier(Pass1& p);
// The variable of the symbol pushed as push_identifier does.
void push_variable(Pass1& p, SymbolRecord& s);
void push_constant(Pass1& p);
// Gives the current value the number of its variable (the top entry's).
void number_variable(Pass1& p);
// The number of a variable, entered with that size and kind on its first use.
std::uint16_t variable_number(Pass1& p, const char* name, std::uint16_t size, std::uint8_t kind);
VariableEntry* variable_entry(Pass1& p, std::uint16_t number);
// A new "@T" name: one counter for the source file; past 65535 the pass stops (F1003).
const char* new_temporary_name(Pass1& p);
void end_expression_statement(Pass1& p);

}  // namespace yelta
