// The small operations on an operand's derivation string that the operators share: the
// size of what a pointer or array points at, turning an array into a pointer to its first
// element, and stripping one derivation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace yelta {

struct Pass1;
struct SemanticEntry;

// The size of the object the first derivation (a pointer or an array) leads to; 0 when it
// is not known (void, an undefined structure, a function).
std::uint16_t pointed_size(Pass1& p, std::uint8_t base, std::uint16_t tag, const std::uint8_t* d, std::size_t length,
                           std::uint8_t memory = 0);
// The same for an entry.
std::uint16_t entry_pointed_size(Pass1& p, const SemanticEntry& e);
// The entry's memory bits as type qualifiers: where what its innermost pointer reaches lives.
std::uint8_t memory_qualifiers(const SemanticEntry& e);
// An entry whose type starts with an array becomes a pointer to its first element.
void decay_array(Pass1& p, SemanticEntry& e);
// An entry whose type is a function becomes a pointer to it (the function stands for its
// address).
void decay_function(Pass1& p, SemanticEntry& e);
// Removes the first derivation of the entry's type.
void strip_derivation(SemanticEntry& e);
// The type is a pointer to void.
bool is_void_pointer(const SemanticEntry& e);
// The type is a function, or a pointer to a function.
bool is_function_or_pointer(const SemanticEntry& e);

}  // namespace yelta
