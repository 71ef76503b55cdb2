#include "SelectionCalls.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "Diag.h"
#include "Labels.h"
#include "LoadsStores.h"
#include "Operations.h"
#include "Options.h"
#include "Pass2.h"
#include "RegisterAssignment.h"
#include "RuntimeRoutines.h"
#include "SelectionActions.h"
#include "SelectionMoves.h"
#include "SelectionParts.h"

namespace yorva {

namespace {

constexpr std::int32_t kLargestSpStep = 126;  // the largest even step "add sp" takes

bool isArgument(const OperandTreeNode* t) { return t && t->kind == NK_Operator && t->op == TO_Argument; }
bool isCall(const OperandTreeNode* t) { return t && t->kind == NK_Operator && t->op == TO_Call; }

// Scalars and pointers of up to 4 bytes may travel in registers; blocks and doubles never.
bool mayTravelInRegisters(const OperandTreeNode* argument) {
  const OperandValueRecord* v = argument->value;
  return v->width >= 1 && v->width <= 4 && (v->flags & kClassMask) != OC_Block;
}

std::uint8_t bytesOf(unsigned first, unsigned n) {
  std::uint8_t mask = 0;
  for (unsigned b = first; b < first + n && b < 4; ++b) mask = static_cast<std::uint8_t>(mask | 1u << b);
  return mask;
}

// The bytes of r0-r3 that the argument being selected travels in, 0 for the stack. The
// arguments of a call come before it, those on the stack first and the callee's first
// argument last, so the ones listed after this one are the callee's earlier arguments.
// They fill r0-r3 in the callee's order while they fit: a wider argument starts at an
// even byte, and one that would reach beyond r3 goes on the stack.
std::uint8_t argumentBytes(Pass2& p) {
  std::vector<const OperandTreeNode*> arguments;
  const StatementItem* s = p.selection.statement;
  for (; s && !isCall(s->tree); s = s->next)
    if (isArgument(s->tree)) arguments.push_back(s->tree);
  if (!s || (s->tree->call_form & kCallStackArguments)) return 0;
  unsigned total = 0;
  std::uint8_t mask = 0;
  for (auto a = arguments.rbegin(); a != arguments.rend(); ++a) {
    const unsigned size = (*a)->value->width;
    const unsigned align = size != 1 && (total & 1) ? 1 : 0;
    mask = 0;
    if (!mayTravelInRegisters(*a) || total + align + size > 4) continue;
    mask = bytesOf(total + align, size);
    total += align + size;
  }
  return mask;
}

OperandDescriptor fixedRegister(Pass2& p, PhysicalRegister r, std::uint16_t size) {
  OperandDescriptor d = make_operand(p, OK_Register);
  d.reg = fixed_register(p, r);
  d.size = size;
  return d;
}

void push(Pass2& p, const OperandDescriptor& r) { emit_instruction(p, IO_Push, r, p.descriptors.none); }

void pushPart(Pass2& p, std::uint16_t cls, const OperandDescriptor& arg, unsigned part) {
  OperandDescriptor t = temporary(p, cls, arg);
  load_part(p, t, arg, part);
  push(p, t);
}

void passInRegisters(Pass2& p, const OperandDescriptor& arg, unsigned size, std::uint8_t bytes) {
  SelectionState& s = p.selection;
  if (s.argument_bytes & bytes) {
    std::fprintf(p.diag.trace, "an argument's register already holds an earlier argument of the call\n");
    internal_error_exit(p);
  }
  s.argument_bytes = static_cast<std::uint8_t>(s.argument_bytes | bytes);
  s.pushed_bytes = static_cast<std::uint16_t>(s.pushed_bytes - (size >= 3 ? 4 : 2));
  unsigned first = 0;
  while (!(bytes & 1u << first)) ++first;
  if (size == 3) return move_to_result_registers(p, arg, 3);
  const PhysicalRegister r = size == 1 ? byte_register(first) : size == 2 ? word_register(first) : PR_Xr0;
  OperandDescriptor d = fixedRegister(p, r, static_cast<std::uint16_t>(size));
  const std::uint16_t from = p.target_list.tail;
  move_into_register(p, d, arg);
  s.register_arguments.push_back({from, p.target_list.tail, d, {}, false});
}

// A routine is called while register arguments of a call wait in r0-r3: each is moved into
// a temporary instead, which the allocation keeps across the routine, and from there into
// its register at the call.
void moveArgumentsAside(Pass2& p) {
  for (SelectionState::RegisterArgumentMove& a : p.selection.register_arguments) {
    if (a.moved_aside || !a.from || a.from == a.last) continue;
    const std::uint16_t cls = a.fixed.size == 1 ? kByteTemporary : a.fixed.size == 2 ? kWordTemporary : kLongTemporary;
    a.held = temporary(p, cls, a.fixed);
    a.held.size = a.fixed.size;
    a.moved_aside = true;
    for (TargetInsn* r = insn_next(p, insn_at(p, a.from)); r; r = insn_next(p, r)) {
      for (TargetOperand* o : {&r->op1, &r->op2}) {
        if (kind_of(*o) != OK_Register || o->vreg != a.fixed.reg) continue;
        const std::uint16_t part = o->part;
        fill_target_operand(p, *o, a.held);
        o->part = part;
      }
      if (r->self == a.last) break;
    }
  }
}

// The register arguments that a routine made wait in temporaries reach their registers.
void loadArgumentRegisters(Pass2& p) {
  for (SelectionState::RegisterArgumentMove& a : p.selection.register_arguments)
    if (a.moved_aside) move_into_register(p, a.fixed, a.held);
  p.selection.register_arguments.clear();
}

// A structure goes from its end towards its start: an odd last byte first, then its words
// by a loop over a counter that steps down by 2 to below 0.
void pushBlock(Pass2& p, const OperandDescriptor& arg, unsigned size) {
  if (size & 1) {
    OperandDescriptor last = arg;
    last.value += static_cast<std::int32_t>(size - 1);
    pushPart(p, kByteTemporary, last, PI_Byte0);
    --size;
  }
  if (!size) return;
  OperandDescriptor counter = temporary(p, kWordTemporary, arg);
  emit_load(p, counter, immediate_operand(p, static_cast<std::int32_t>(size - 2)));
  OperandDescriptor address = temporary(p, kWordTemporary, arg);
  OperandDescriptor word = arg;
  if (kind_of(arg) == OK_RegisterBased || kind_of(arg) == OK_Based) {
    OperandDescriptor base = make_operand(p, OK_Register);
    base.reg = arg.reg;
    base.size = 2;
    emit_load(p, address, base);
  } else {
    OperandDescriptor start = arg;
    set_kind(start, OK_Immediate);
    emit_load(p, address, start);
    set_kind(word, OK_RegisterBased);
    word.value = 0;
    set_flag(word.flags, kSymbolicBit, false);
    word.disp2 = 0;
    word.frame_rel = 0;
  }
  word.reg = address.reg;
  word.value += static_cast<std::int32_t>(size - 2);
  word.size = 2;
  const char* const* loop = new_selection_label(p);
  OperandDescriptor label = p.descriptors.label;
  label.name_ref = loop;
  append_target_instruction(p, IO_NamedLabel, label, p.descriptors.none);
  pushPart(p, kWordTemporary, word, PI_LowWord);
  const OperandDescriptor minus2 = immediate_operand(p, 254);
  emit_instruction(p, IO_Add, address, minus2);
  emit_instruction(p, IO_Add, counter, minus2);
  emit_branch_instruction(p, IO_Blt, loop);
}

void pushArgument(Pass2& p, const OperandDescriptor& arg, unsigned size, bool block) {
  if (block) return pushBlock(p, arg, size);
  switch (size) {
    case 0:
    case 1: return pushPart(p, kByteTemporary, arg, PI_Byte0);
    case 2:
      // A double pushed by its value and a long call result are on the stack already.
      if (kind_of(arg) == OK_Stacked || (kind_of(arg) == OK_CallResult && arg.size == 4)) return;
      return pushPart(p, kWordTemporary, arg, PI_LowWord);
    case 3:
      pushPart(p, kByteTemporary, arg, PI_Byte2);
      return pushPart(p, kWordTemporary, arg, PI_LowWord);
    case 4:
    case 5: {
      if (size == 5) pushPart(p, kByteTemporary, arg, PI_Byte4);
      OperandDescriptor t = temporary(p, kLongTemporary, arg);
      t.size = 4;
      move_into_register(p, t, arg);
      return push(p, t);
    }
    case 8: return push_operand_value(p, arg, 8);  // on the stack already when computed there
    default:
      return pushBlock(p, arg, size);
  }
}

const char* nameOf(const OperandDescriptor& d) { return d.variable && d.variable->name ? d.variable->name : ""; }

void setArgumentRegisters(Pass2& p, std::uint16_t insn, std::uint8_t bytes) { insn_at(p, insn)->op1.aux32 = bytes; }

bool isIndirection(const OperandTreeNode* t) { return t && t->kind == NK_Operator && t->op == TO_Indirect; }

// A far callee: its segment byte, then its offset word pushed, and the routine that pops
// them into pc.
void callThroughRoutine(Pass2& p, const OperandDescriptor& segment, const OperandDescriptor& offset, std::uint8_t bytes) {
  push(p, segment);
  push(p, offset);
  OperandDescriptor routine = make_operand(p, OK_Label);
  routine.disp2 = RR_Indr;
  setArgumentRegisters(p, append_target_instruction(p, IO_RoutineCall, routine, p.descriptors.none), bytes);
}

// The call instruction by the callee: a fixed address, a symbol, or a pointer.
void emitCall(Pass2& p, OperandDescriptor callee, const OperandTreeNode* call, std::uint8_t bytes) {
  if (kind_of(callee) == OK_Immediate && !is_symbolic(callee)) {
    set_kind(callee, OK_Direct);
    callee.model = p.options.memory_model == 2 ? 2 : 1;
    return setArgumentRegisters(p, append_target_instruction(p, IO_Bl, callee, p.descriptors.none), bytes);
  }
  if (kind_of(callee) == OK_Direct && is_symbolic(callee)) {
    const char* name = nameOf(callee);
    const bool interrupt_control = std::strcmp(name, "____EI") == 0 || std::strcmp(name, "____DI") == 0;
    if (interrupt_control && !option_given(p, O_Za)) {
      set_sub(callee, std::strcmp(name, "____DI") == 0 ? 1 : 0);
      append_target_instruction(p, IO_InterruptControl, callee, p.descriptors.none);
      return;
    }
    const bool software_interrupt = (call && (call->call_form & kCallSoftwareInterrupt)) || std::strncmp(name, "__vct", 5) == 0;
    const unsigned opcode = software_interrupt ? IO_Swi : IO_Bl;
    return setArgumentRegisters(p, append_target_instruction(p, opcode, callee, p.descriptors.none), bytes);
  }
  // "call [p]": the function is the memory p points at, its address p's value, which the
  // indirection holds in its base register (the segment byte in the next one).
  if (isIndirection(call ? call->left : nullptr)) {
    if (kind_of(callee) != OK_Based) not_selected(p);
    OperandDescriptor address = make_operand(p, OK_Register);
    address.reg = callee.reg;
    address.size = 2;
    if (callee.ptr_class != 3) return setArgumentRegisters(p, append_target_instruction(p, IO_Bl, address, p.descriptors.none), bytes);
    OperandDescriptor segment = make_operand(p, OK_Register);
    segment.reg = static_cast<std::uint16_t>(callee.reg + 1);
    segment.size = 1;
    return callThroughRoutine(p, segment, address, bytes);
  }
  // A pointer's value: a near one by its register, a far one through the routine that
  // takes the callee's segment and offset from the stack.
  if (holds_far_pointer(p, callee)) callee.size = 3;
  if (callee.size < 3 || !callee.is_object) {
    OperandDescriptor t = temporary(p, kWordTemporary, callee);
    load_part(p, t, callee, PI_LowWord);
    return setArgumentRegisters(p, append_target_instruction(p, IO_Bl, t, p.descriptors.none), bytes);
  }
  OperandDescriptor segment = temporary(p, kByteTemporary, callee), offset = temporary(p, kWordTemporary, callee);
  load_part(p, segment, callee, PI_Byte2);
  load_part(p, offset, callee, PI_LowWord);
  callThroughRoutine(p, segment, offset, bytes);
}

void takeBackStack(Pass2& p, unsigned bytes) {
  for (; bytes >= kLargestSpStep; bytes -= kLargestSpStep)
    emit_instruction(p, IO_Add, p.descriptors.sp, immediate_operand(p, kLargestSpStep));
  if (bytes) emit_instruction(p, IO_Add, p.descriptors.sp, immediate_operand(p, static_cast<std::int32_t>(bytes)));
}

// The call's entry names the registers its result arrives in; a double stays on the stack.
void resultRegisters(Pass2& p, OperandDescriptor& entry) {
  if (entry.size == 8) {
    OperandDescriptor stacked = make_operand(p, OK_Stacked);
    stacked.size = 8;
    set_result_operand(entry, stacked);
  } else {
    set_result_operand(entry, result_register(p, entry.size));
  }
  entry.is_object = 1;
}

// Four bytes of d into a long temporary, pushed: a constant's words from `first_word` on,
// memory from d's address plus `offset`.
void pushFourBytes(Pass2& p, const OperandDescriptor& d, unsigned first_word, std::int32_t offset) {
  OperandDescriptor t = temporary(p, kLongTemporary, d);
  t.size = 4;
  OperandDescriptor from = d;
  from.value += is_plain_immediate(d) ? 0 : offset;
  const bool high = first_word != PI_LowWord;
  for (std::uint16_t n : {PI_LowWord, PI_HighWord}) {
    t.part = n;
    const unsigned word = n == PI_LowWord ? unsigned{PI_Word2} : unsigned{PI_Word3};
    load_part(p, t, from, high && is_plain_immediate(d) ? word : n);
  }
  t.part = 0;
  push(p, t);
}

}  // namespace

OperandDescriptor result_register(Pass2& p, std::uint16_t size) {
  return fixedRegister(p, size == 4 ? PR_Xr0 : size <= 1 ? PR_R0 : PR_Er0, size);
}

void move_to_result_registers(Pass2& p, const OperandDescriptor& value, std::uint16_t size) {
  if (size != 3) {
    OperandDescriptor r = result_register(p, size);
    return move_into_register(p, r, value);
  }
  OperandDescriptor offset = fixedRegister(p, PR_Er0, 2), segment = fixedRegister(p, PR_R2, 1);
  load_part(p, offset, value, PI_LowWord);
  load_part(p, segment, value, PI_Byte2);
}

void push_operand_value(Pass2& p, const OperandDescriptor& d, unsigned size) {
  if (size != 8) return pushFourBytes(p, d, PI_LowWord, 0);
  if (kind_of(d) == OK_Stacked) return;
  pushFourBytes(p, d, PI_Word2, 4);
  pushFourBytes(p, d, PI_LowWord, 0);
}

void select_argument(Pass2& p) {
  SelectionState& s = p.selection;
  const OperandDescriptor& op = value_entry(p, 1);
  const unsigned size = op.size;
  const bool block = op.variable && (op.variable->flags & kClassMask) == OC_Block;
  const OperandDescriptor arg = value_entry(p, 0);
  if (kind_of(arg) == OK_Bit) not_selected(p);  // a bit passed as an argument
  s.pushed_bytes = static_cast<std::uint16_t>((s.pushed_bytes + size + 1) & ~1u);
  if (const std::uint8_t bytes = argumentBytes(p)) passInRegisters(p, arg, size, bytes);
  else pushArgument(p, arg, size, block);
  pop_values(p, 1);
}

void select_call(Pass2& p) {
  SelectionState& s = p.selection;
  OperandDescriptor& entry = value_entry(p, 1);
  const OperandDescriptor callee = value_entry(p, 0);
  const unsigned pushed = s.pushed_bytes;
  const std::uint8_t bytes = s.argument_bytes;
  s.pushed_bytes = 0;
  s.argument_bytes = 0;
  loadArgumentRegisters(p);
  emitCall(p, callee, entry.tree, bytes);
  takeBackStack(p, pushed);
  resultRegisters(p, entry);
  pop_values(p, 1);
}

void call_routine(Pass2& p, int routine, unsigned bytes) {
  moveArgumentsAside(p);
  OperandDescriptor d = make_operand(p, OK_Label);
  d.disp2 = static_cast<std::uint16_t>(routine);
  append_target_instruction(p, IO_RoutineCall, d, p.descriptors.none);
  takeBackStack(p, bytes);
}

}  // namespace yorva

namespace yorva {

void call_routine_stack(Pass2& p, int routine, OperandDescriptor& entry, const OperandDescriptor& a,
                        const OperandDescriptor& b) {
  push_operand_value(p, a, 4);
  push_operand_value(p, b, 4);
  call_routine(p, routine, 4);
  const OperandDescriptor r = home_register_operand(p, kLongHome, entry, 0);
  emit_instruction(p, IO_Pop, r, p.descriptors.none);
  set_result_operand(entry, r);
  entry.is_object = 1;
}

namespace {

// The right operand was pushed before the left one could be: it comes off the stack into
// two long temporaries, the left goes on, and the right after it again.
void pushLeftUnderRight(Pass2& p, const OperandDescriptor& left, const OperandDescriptor& right) {
  OperandDescriptor low = temporary(p, kLongTemporary, right), high = temporary(p, kLongTemporary, right);
  low.size = high.size = 4;
  emit_instruction(p, IO_Pop, low, p.descriptors.none);
  emit_instruction(p, IO_Pop, high, p.descriptors.none);
  push_operand_value(p, left, 8);
  push(p, high);
  push(p, low);
}

}  // namespace

void call_routine_doubles(Pass2& p, int routine, OperandDescriptor& entry, OperandDescriptor a, OperandDescriptor b,
                          bool commutative) {
  if (kind_of(b) == OK_Stacked && kind_of(a) != OK_Stacked) {
    if (commutative) {
      std::swap(a, b);
    } else {
      pushLeftUnderRight(p, a, b);
      a = b;  // both on the stack now, in their order
    }
  }
  push_operand_value(p, a, 8);
  push_operand_value(p, b, 8);
  call_routine(p, routine, 8);
  OperandDescriptor stacked = make_operand(p, OK_Stacked);
  stacked.size = 8;
  set_result_operand(entry, stacked);
  entry.is_object = 1;
}

namespace {

void callOnRegisters(Pass2& p, int routine, OperandDescriptor& entry, const OperandDescriptor& a,
                     const OperandDescriptor& b, bool words) {
  OperandDescriptor first = fixedRegister(p, words ? PR_Er0 : PR_R0, words ? 2 : 1);
  OperandDescriptor second = fixedRegister(p, words ? PR_Er2 : PR_R1, words ? 2 : 1);
  move_into_register(p, first, a);
  move_into_register(p, second, b);
  call_routine(p, routine);
  const OperandDescriptor r = home_register_operand(p, words ? kWordHome : kByteHome, entry, 0);
  emit_instruction(p, IO_Mov, r, first);
  set_result_operand(entry, r);
}

}  // namespace

void call_routine_bytes(Pass2& p, int routine, OperandDescriptor& entry, const OperandDescriptor& a,
                        const OperandDescriptor& b) {
  callOnRegisters(p, routine, entry, a, b, false);
}

void call_routine_words(Pass2& p, int routine, OperandDescriptor& entry, const OperandDescriptor& a,
                        const OperandDescriptor& b) {
  callOnRegisters(p, routine, entry, a, b, true);
}

OperandDescriptor fixed_register_operand(Pass2& p, PhysicalRegister r, std::uint16_t size) { return fixedRegister(p, r, size); }

void take_routine_flags(Pass2& p) { emit_instruction(p, IO_Mov, p.descriptors.psw, fixedRegister(p, PR_R0, 1)); }

}  // namespace yorva
