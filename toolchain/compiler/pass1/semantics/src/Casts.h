// Casts and type names: a type name in a cast or in sizeof becomes an entry without a
// node on the semantic stack; a cast converts the operand above it to that type
// and the pair becomes one entry; sizeof replaces its operand by an unsigned int constant.
#pragma once

namespace yelta {

struct Pass1;
struct SemanticEntry;

// The type name just read (its specifiers and abstract declarator) as an entry.
void push_type_name(Pass1& p);
// The type entry below the operand: the operand converted to the type replaces both.
void cast_expression(Pass1& p);
// An array or a function designator as the address it stands for (a node of its own when
// it is the object's leaf).
void decay_designator(Pass1& p, SemanticEntry& e);
// The operand (an expression or a type entry) replaced by its size.
void sizeof_expression(Pass1& p);

}  // namespace yelta
