// The parameter-list record a function entry of a type descriptor points to (pool kind 14,
// by its 16-bit index): the parameter symbols of a prototype, linked through their chain
// link and never entered in the table while the list is only declared, and whether the
// list ends in ", ...". An identifier list (old style) is a list of names beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yelta {

struct Pass1;
struct SymbolRecord;

enum ParameterListKind : std::uint8_t { PL_Declared = 0, PL_Defined = 2 };

struct ParameterListRecord {
  std::uint8_t kind;
  std::uint8_t variadic;
  SymbolRecord* parameters;          // null for empty parentheses
  SymbolRecord* defined_parameters;  // as a definition last settled them
};

// The parameters of the function declarator being read; they nest with its declarators.
struct ParameterListBuilder {
  std::vector<SymbolRecord*> parameters;
  std::vector<std::string> identifiers;
  bool variadic = false;
};

struct ParameterListState {
  std::vector<ParameterListBuilder> open;  // one per "(" being read
  std::vector<std::string> last_identifiers;  // the identifier list of the last declarator
  bool comparing_definition = false;  // a definition is being compared with its declaration
};

ParameterListRecord& parameter_list_record(Pass1& p, std::uint16_t index);
// A new record holding the parameters of the innermost open list (none for empty
// parentheses); the open list is closed.
std::uint16_t new_parameter_list(Pass1& p, bool with_parameters);
// A copy of the record, so that two declarations do not share one.
std::uint16_t copy_parameter_list(Pass1& p, std::uint16_t index);
// The two lists of one function compared, with their warnings.
void compare_parameter_lists(Pass1& p, std::uint16_t existing, std::uint16_t added);

// A list of one unnamed "void" parameter: no parameters.
bool is_lone_void(const SymbolRecord* first);

void open_parameter_list(Pass1& p);
ParameterListBuilder& current_parameter_list(Pass1& p);

}  // namespace yelta
