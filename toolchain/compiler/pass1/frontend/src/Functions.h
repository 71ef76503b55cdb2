// Function definitions: the state from the start of a definition (after its declarator) to
// the "}" of its body, and the blocks of the body with their scope levels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yelta {

struct Pass1;
struct SymbolRecord;

struct FunctionState {
  SymbolRecord* symbol = nullptr;      // the function being defined
  std::uint16_t parameter_list = 0;
  bool in_header = false;              // from the declarator to the "{" of the body
  std::uint16_t block_number = 0;      // the current block of the body
  std::uint16_t next_block = 0;
  std::vector<std::uint16_t> enclosing_blocks;
  std::vector<std::string> identifiers;     // an old-style definition's identifier list
  std::vector<SymbolRecord*> parameters;    // a prototype's parameters
  std::vector<SymbolRecord*> declared;      // the old-style declarations of the header
  bool stack_check = false;                 // /ST as the body began: a pragma inside it acts on the next
};

// The parser is about to shift a token after a declarator that may begin a definition.
void start_function_definition(Pass1& p);
// A declaration in the header of an old-style definition: a parameter, or null when the
// name is not one of the list (E4007, E4008).
SymbolRecord* declare_old_style_parameter(Pass1& p);
// The scope level: 0 at file scope.
std::uint8_t scope_level(const Pass1& p);

}  // namespace yelta
