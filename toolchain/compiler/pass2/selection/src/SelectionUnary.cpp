/*
 * Generates code for runs of one unary operator and for single complements and negations done in
 * place. A run is opened by start_unary_chain, counted outwards by extend_unary_chain and turned
 * into code by apply_unary_chain, which passes the count to generate; that chooses by operator,
 * operand kind, width and parity. The counts are shared state in SelectionState, and the enclosing
 * count waits on chain_stack, so each start needs its own apply. The result replaces the
 * operator's entry on the value stack, and the operand's entry above it is then popped.
 */
#include "SelectionUnary.h"

#include "Operations.h"
#include "Pass2.h"
#include "Reader.h"
#include "RuntimeRoutines.h"
#include "SelectionActions.h"
#include "SelectionBits.h"
#include "SelectionCalls.h"
#include "SelectionParts.h"
#include "SelectionTokens.h"

namespace yorva {

namespace {

// The index selects the slot in unary_counts and unary_operators. The code generation below tests
// the bare numbers, so 0, 1 and 2 must keep these operators.
unsigned operatorIndex(Pass2& p, unsigned op) {
  switch (op) {
    case TO_Complement: return 0;
    case TO_LogicalNot: return 1;
    case TO_Negate: return 2;
    default: internal_error_exit(p);
  }
}

// Every width other than byte and word gets the long class, so doubles and far pointers have to be
// sorted out by the callers.
std::uint16_t homeClass(ValueWidth w) { return w == VW_Byte ? kByteHome : w == VW_Word ? kWordHome : kLongHome; }
std::uint16_t temporaryClass(ValueWidth w) { return w == VW_Byte ? kByteTemporary : w == VW_Word ? kWordTemporary : kLongTemporary; }

// x's value in r (a long by its two words).
void loadValue(Pass2& p, OperandDescriptor r, const OperandDescriptor& x, ValueWidth w) {
  if (w == VW_Byte) return load_part(p, r, x, PI_Byte0);
  if (w == VW_Word) return load_part(p, r, x, PI_LowWord);
  // r is a copy, so setting its part here leaves the caller's descriptor unchanged.
  for (std::uint16_t n : {PI_LowWord, PI_HighWord}) {
    r.part = n;
    load_part(p, r, x, n);
  }
}

unsigned bytesOf(ValueWidth w) { return w == VW_Byte ? 1 : w == VW_Word ? 2 : 4; }

void complement(Pass2& p, const OperandDescriptor& r, const OperandDescriptor& x, ValueWidth w) {
  loadValue(p, r, x, w);
  // Exclusive-or with 255 inverts one byte, so a word takes two steps and a long four: 0x0F35
  // becomes 0xF0CA.
  for (unsigned b = 0; b < bytesOf(w); ++b) emit_on_parts(p, IO_Xor, r, byte_part_of(bytesOf(w), b), immediate_operand(p, 255), 0);
}

// 0 - x, byte by byte with the borrow.
void negate(Pass2& p, OperandDescriptor r, const OperandDescriptor& x, ValueWidth w) {
  if (w == VW_Byte) {
    loadValue(p, r, x, w);
    return emit_instruction(p, IO_Neg, r, p.descriptors.none);
  }
  if (w == VW_Word) {
    // r starts as 0 and the loaded copy is subtracted from it. The low half must come first, as
    // the second step takes its borrow: for 1, 0 - 1 gives 0xFF with a borrow, and 0 - 0 less the
    // borrow gives 0xFF, together 0xFFFF.
    emit_instruction(p, IO_Mov, r, immediate_operand(p, 0));
    OperandDescriptor t = temporary(p, kWordTemporary, x);
    t.size = 2;
    load_part(p, t, x, PI_LowWord);
    emit_on_parts(p, IO_Sub, r, PI_LowWord, t, PI_LowWord);
    return emit_on_parts(p, IO_Subc, r, PI_HighWord, t, PI_HighWord);
  }
  // Both words are loaded first: on this core a "subc" right after a memory access is a
  // doubtful combination.
  OperandDescriptor t = temporary(p, kLongTemporary, x);
  t.size = 4;
  loadValue(p, t, x, VW_Long);
  // Only the lowest byte uses a plain subtraction. The borrow out of byte 1 must survive the move
  // that clears the high word, because byte 2 consumes it: 0 - 0x00000100 gives the bytes 00, FF,
  // FF, FF from the lowest up.
  for (std::uint16_t word : {PI_LowWord, PI_HighWord}) {
    emit_on_parts(p, IO_Mov, r, word, immediate_operand(p, 0), 0);
    const unsigned low = word == PI_LowWord ? PI_Byte0 : PI_Byte2;
    emit_on_parts(p, word == PI_LowWord ? IO_Sub : IO_Subc, r, low, t, low);
    emit_on_parts(p, IO_Subc, r, low + 1, t, low + 1);
  }
}

// r = 1 exactly when x is 0 (odd), or when x is not 0 (even).
void logicalNot(Pass2& p, const OperandDescriptor& r, const OperandDescriptor& x, ValueWidth w, bool odd) {
  if (w == VW_Byte || w == VW_Word) {
    OperandDescriptor t = temporary(p, w == VW_Byte ? kByteTemporary : kWordTemporary, x);
    t.size = static_cast<std::uint16_t>(bytesOf(w));
    // An odd run needs no branch: the load leaves Z in bit 6 of the PSW, which is shifted down to
    // bit 0 and masked. No instruction may come between the load and the copy of the PSW, or Z
    // could describe something else.
    if (odd) {
      loadValue(p, t, x, w);  // sets Z
      emit_instruction(p, IO_Mov, r, p.descriptors.psw);
      emit_instruction(p, IO_Srl, r, immediate_operand(p, 6));
      return emit_instruction(p, IO_And, r, immediate_operand(p, 1));
    }
    // The 0 is placed before the load because the branch tests the flags the load leaves. For x =
    // 5 the branch is not taken and r becomes 1; for x = 0 it skips that move and r stays 0.
    emit_instruction(p, IO_Mov, r, immediate_operand(p, 0));
    loadValue(p, t, x, w);
    const char* const* zero = new_selection_label(p);
    emit_branch_instruction(p, IO_Beq, zero);
    emit_instruction(p, IO_Mov, r, immediate_operand(p, 1));
    return define_label(p, zero);
  }
  // A long by its words, a far pointer by its offset and its segment byte.
  emit_instruction(p, IO_Mov, r, immediate_operand(p, odd ? 0 : 1));
  // r already holds the answer for a nonzero operand, and either branch keeps it. Only when both
  // parts are 0 does control reach the last move: with an odd run, 0x00010000 passes the first
  // test, leaves at the second and keeps 0.
  const char* const* nonzero = new_selection_label(p);
  OperandDescriptor t = temporary(p, kWordTemporary, x);
  t.size = 2;
  load_part(p, t, x, PI_LowWord);
  emit_branch_instruction(p, IO_Bne, nonzero);
  OperandDescriptor high = t;
  // A far pointer has three bytes, so its upper part is tested through a byte temporary; a word
  // load there would reach past the operand.
  if (x.size == 3) {
    high = temporary(p, kByteTemporary, x);
    high.size = 1;
  }
  load_part(p, high, x, x.size == 3 ? PI_Byte2 : PI_HighWord);
  emit_branch_instruction(p, IO_Bne, nonzero);
  emit_instruction(p, IO_Mov, r, immediate_operand(p, odd ? 1 : 0));
  define_label(p, nonzero);
}

// A float or double's truth through its routine: r0 holds 1 exactly when it is 0.
void floatingLogicalNot(Pass2& p, OperandDescriptor& entry, const OperandDescriptor& x, ValueWidth w, bool odd) {
  const unsigned size = w == VW_Double ? 8 : 4;
  push_operand_value(p, x, size);
  call_routine(p, w == VW_Double ? RR_Dlnot : RR_Flnot, size);
  OperandDescriptor r = home_register_operand(p, kByteHome, entry, 0);
  emit_instruction(p, IO_Mov, r, fixed_register_operand(p, PR_R0, 1));
  // An even run wants the opposite sense: for !!2.5 the routine gives 0 and the exclusive-or makes
  // it 1.
  if (!odd) emit_instruction(p, IO_Xor, r, immediate_operand(p, 1));
  set_result_operand(entry, r);
}

// The routine leaves its result on the stack. A double stays there and is described as a stacked
// operand; a float is popped into a long register.
void floatingNegation(Pass2& p, OperandDescriptor& entry, const OperandDescriptor& x, ValueWidth w) {
  if (w == VW_Double) {
    push_operand_value(p, x, 8);
    call_routine(p, RR_Dneg, 0);
    OperandDescriptor stacked = make_operand(p, OK_Stacked);
    stacked.size = 8;
    return set_result_operand(entry, stacked);
  }
  push_operand_value(p, x, 4);
  call_routine(p, RR_Fneg, 0);
  OperandDescriptor r = home_register_operand(p, kLongHome, entry, 0);
  emit_instruction(p, IO_Pop, r, p.descriptors.none);
  set_result_operand(entry, r);
}

// An even chain of complements or negations: the operand's value, copied.
void copyOperand(Pass2& p, OperandDescriptor& entry, const OperandDescriptor& x, ValueWidth w) {
  // Pushing a double already makes the copy, so the stacked bytes are the result.
  if (w == VW_Double) {
    push_operand_value(p, x, 8);
    OperandDescriptor stacked = make_operand(p, OK_Stacked);
    stacked.size = 8;
    return set_result_operand(entry, stacked);
  }
  if (w == VW_Other && x.size != 3) not_selected(p);
  const ValueWidth as = w == VW_Float ? VW_Long : w == VW_Other ? VW_Long : w;
  OperandDescriptor r = home_register_operand(p, homeClass(as), entry, 0);
  r.size = static_cast<std::uint16_t>(bytesOf(as));
  loadValue(p, r, x, as);
  set_result_operand(entry, r);
}

// An object's address is never null, and its bytes are link-time numbers that no one load
// tests (!"" tested only the offset's high byte): its logical not is decided.
void addressLogicalNot(Pass2& p, OperandDescriptor& entry, bool odd) {
  OperandDescriptor r = home_register_operand(p, kByteHome, entry, 0);
  emit_instruction(p, IO_Mov, r, immediate_operand(p, odd ? 0 : 1));
  set_result_operand(entry, r);
}

// The order of the tests matters. Bit operands and symbolic addresses are taken out before any
// width is looked at, and even runs of complement or negation become copies before the floating
// cases, so - -f calls no negation routine.
void generate(Pass2& p, unsigned index, unsigned count, OperandDescriptor& entry, const OperandDescriptor& x) {
  if (is_bit_value(x)) return select_bit_unary(p, index, count, entry, x);
  if (index == 1 && kind_of(x) == OK_Immediate && is_symbolic(x)) return addressLogicalNot(p, entry, count & 1);
  // A logical not is tested at the width of its operand, since its entry describes the truth
  // value; the other operators work at the width of their result.
  const ValueWidth w = value_width_of(entry.disp2 == TO_LogicalNot ? x : entry);
  const bool odd = count & 1;
  if (index != 1 && !odd) return copyOperand(p, entry, x, w);
  if (index == 1 && (w == VW_Float || w == VW_Double)) return floatingLogicalNot(p, entry, x, w, odd);
  if (index == 2 && (w == VW_Float || w == VW_Double)) return floatingNegation(p, entry, x, w);
  if (w == VW_Other && !(index == 1 && x.size == 3)) not_selected(p);
  if (index == 1) {
    OperandDescriptor r = home_register_operand(p, kByteHome, entry, 0);
    logicalNot(p, r, x, w, odd);
    return set_result_operand(entry, r);
  }
  OperandDescriptor r = home_register_operand(p, homeClass(w), entry, 0);
  r.size = static_cast<std::uint16_t>(bytesOf(w));
  if (index == 0) complement(p, r, x, w);
  else negate(p, r, x, w);
  set_result_operand(entry, r);
}

}  // namespace

void start_unary_chain(Pass2& p) {
  SelectionState& s = p.selection;
  const OperandDescriptor& op = s.matcher.shifted;
  const unsigned i = operatorIndex(p, op.disp2);
  check_chain_stack_depth(p, s.chain_stack.size());
  // The same operator may occur again inside the operand, as in ~(a + ~b), so the enclosing count
  // is saved before this run starts at 1.
  s.chain_stack.push_back(s.unary_counts[i]);
  // The node counts as not computed until apply_unary_chain has produced its value.
  if (op.tree) op.tree->selection &= static_cast<std::uint8_t>(~kNodeComputed);
  s.unary_operators[i] = op;
  s.unary_counts[i] = 1;
  ValueStack& v = p.descriptors.stack;
  // The operator's entry goes on the value stack before the operand's, which is why
  // apply_unary_chain finds it one below the top.
  v.slots[push_slot(p, v.slots, v.depth)] = op;
}

void extend_unary_chain(Pass2& p) {
  SelectionState& s = p.selection;
  const unsigned i = operatorIndex(p, s.matcher.shifted.disp2);
  const std::uint16_t count = ++s.unary_counts[i];
  // The count is also the distance from the top of the shift stack: 2 selects the entry just below
  // the top one. A count above the stack's depth would index before its start.
  if (count > s.matcher.shift_count) internal_error_exit(p);
  const OperandDescriptor& op = s.matcher.shifts[s.matcher.shift_count - count];
  s.unary_operators[i] = op;
  if (op.tree) op.tree->selection &= static_cast<std::uint8_t>(~kNodeComputed);
}

void apply_unary_chain(Pass2& p) {
  SelectionState& s = p.selection;
  OperandDescriptor& entry = value_entry(p, 1);
  const OperandDescriptor x = value_entry(p, 0);
  const unsigned i = operatorIndex(p, entry.disp2);
  const OperandDescriptor& outer = s.unary_operators[i];
  // The entry was pushed by start_unary_chain; it now takes its variable, register, node and size
  // from the operator recorded last, before generate uses them for the width and the home
  // register.
  entry.variable = outer.variable;
  entry.reg = outer.reg;
  entry.tree = outer.tree;
  entry.size = outer.size;
  const unsigned count = s.unary_counts[i];
  if (s.chain_stack.empty()) internal_error_exit(p);
  // This run's count has been read by now, so the slot can return to the enclosing run before any
  // code is generated.
  s.unary_counts[i] = s.chain_stack.back();
  s.chain_stack.pop_back();
  generate(p, i, count, entry, x);
  entry.is_object = 1;
  if (outer.tree) outer.tree->selection |= kNodeComputed;
  pop_values(p, 1);
}

void select_in_place_unary(Pass2& p) {
  OperandDescriptor& entry = value_entry(p, 1);
  const OperandDescriptor x = value_entry(p, 0);
  const ValueWidth w = value_width_of(entry);
  if (is_bit_value(x)) {
    select_bit_in_place_unary(p, entry, x);
  } else if (w == VW_Float || w == VW_Double) {
    if (entry.disp2 != TO_Negate) not_selected(p);
    floatingNegation(p, entry, x, w);
  } else {
    if (w == VW_Other) not_selected(p);
    // The value is computed in a temporary and then stored, so the operand is read completely
    // before it is overwritten. The operand itself then serves as the result.
    OperandDescriptor r = temporary(p, temporaryClass(w), x);
    r.size = static_cast<std::uint16_t>(bytesOf(w));
    if (entry.disp2 == TO_Complement) complement(p, r, x, w);
    else negate(p, r, x, w);
    // A long is stored by its two words, the way loadValue fetches it.
    if (w == VW_Long) {
      for (std::uint16_t n : {PI_LowWord, PI_HighWord}) {
        r.part = n;
        store_part(p, x, r, n);
      }
    } else {
      store_operand(p, x, r);
    }
    set_result_operand(entry, x);
  }
  entry.is_object = 1;
  pop_values(p, 1);
}

}  // namespace yorva
