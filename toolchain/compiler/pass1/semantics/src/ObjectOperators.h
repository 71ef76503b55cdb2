// The operators that work on objects rather than values: "&", the members "." and "->",
// subscripts, the four increments and decrements, and the store into a bit field. An
// address is an operator node; an object at an address is an indirection over it. A
// post-increment of a plain variable is deferred: the expression reads the value before
// the change, the increment is carried out when the variable is read again or when the
// full expression ends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace yelta {

struct Pass1;
struct SemanticEntry;
struct SymbolRecord;

void address_of(Pass1& p);
// The address of the designator leaf of e (an array's or a function's, which stands for its
// own address): the address node passes a private copy of the leaf through, marked so; the
// mark is no business of the leaf's other uses. e takes the address node.
void address_of_designator(Pass1& p, SemanticEntry& e);
// The member named by the token just scanned, of the structure or union on top.
void member_of(Pass1& p);
void member_through_pointer(Pass1& p);
void subscript(Pass1& p);
// base[index] from the two top entries once they are checked: the element at the scaled sum.
void build_subscript(Pass1& p);
void pre_increment(Pass1& p, bool decrement);
void post_increment(Pass1& p, bool decrement);

// The pending post-increments carried out, the last first.
void run_pending_increments(Pass1& p);
// The first pending increment of the variable carried out (before it is read again).
void run_pending_increment_of(Pass1& p, const SymbolRecord& s);
// Before a value leaves the expression (a condition, a return): the top entry's value is
// kept in a temporary when it reads a variable that a pending increment changes, then
// the increments are carried out.
void settle_pending_increments(Pass1& p);
bool pending_increments(const Pass1& p);
// Before the variable `name` is stored inside an expression: an operand below `below` that
// stands for another variable through the node of an earlier store which reads `name`
// ("x = y * 2; x += ++y") reads its own variable instead, which still holds the old value.
void reread_pending_operands(Pass1& p, const char* name, std::size_t below);

// The assignment into a bit field (target below the value): the unit is read, the field's
// bits replaced and the unit stored. False when the target is no bit field.
bool store_bit_field(Pass1& p);

}  // namespace yelta
