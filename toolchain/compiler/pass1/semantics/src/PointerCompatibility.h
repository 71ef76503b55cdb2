// Where two pointer operands meet (comparison, difference, assignment, argument, return,
// the conditional operator) their types are compared here: levels of indirection, array
// bounds, parameter lists, memory qualifiers, const and the pointed-to base types. A
// warning leaves the operands as they are; an error (the caller's error flag) makes the
// caller turn the expression into an error operand.
#pragma once

#include <cstddef>
#include <cstdint>

namespace yelta {

struct Pass1;
struct SemanticEntry;

// Two derivation strings (a is the target's side): true when they agree, after reporting
// what differs. `text` names the operator in the messages. With own_level_first the two
// strings begin at the operands' own pointer level, whose memory is not compared.
bool compare_type_strings(Pass1& p, const std::uint8_t* a, std::size_t a_length, const std::uint8_t* b,
                          std::size_t b_length, std::uint8_t a_base, std::uint8_t b_base, const char* text, bool error,
                          bool own_level_first);
// The objects the two pointers reach: memory qualifiers, const, base types.
void compare_pointed_types(Pass1& p, const SemanticEntry& a, const SemanticEntry& b, const char* text, bool error);
// The two top entries (the target or left operand below): arrays facing pointers are
// taken as pointers, then both comparisons. False after an error.
bool check_pointer_operands(Pass1& p, const char* text, bool error);
// A pointer meets the plain operand `depth` entries below the top: false when it is
// rejected (E5026), true when accepted, possibly with W5002.
bool check_pointer_against_value(Pass1& p, std::size_t depth, const char* text, bool error);
// Two parameter-list records compared parameter by parameter (W5009, W5002, W4009, W5008).
void compare_prototypes(Pass1& p, std::uint16_t first, std::uint16_t second);
// A software-interrupt function is meant to be called through its vector: W8057 when its
// address goes into a pointer to a function (the target's descriptor), which also counts
// as a use of the function.
void check_swi_address(Pass1& p, const std::uint8_t* target, std::size_t length, const SemanticEntry& value);

}  // namespace yelta
