#include "SelectionBlockMoves.h"

#include "Diag.h"
#include "Labels.h"
#include "Operations.h"
#include "Pass2.h"
#include "SelectionActions.h"
#include "SelectionParts.h"
#include "SelectionTokens.h"

namespace yorva {

namespace {

constexpr std::uint16_t kEaClass = 17;
constexpr std::int32_t kMinusTwo = 254;  // "add" of -2, as the byte immediate reads it

// Far memory: a far symbol, or memory at a far pointer's register.
bool isFarMemory(const OperandDescriptor& d) {
  const unsigned kind = kind_of(d);
  if (is_symbolic(d)) return (kind == OK_Direct || kind == OK_RegisterBased) && d.model == 2;
  return (kind == OK_Based || kind == OK_RegisterBased) && d.ptr_class == 3;
}

// "lea" of an operand's address: a symbol by its offset, memory at a register as it is.
// "lea" takes no segment: a far operand's segment byte goes into the register after ea's,
// from which the accesses through ea take DSR.
OperandDescriptor loadEa(Pass2& p, const OperandDescriptor& d) {
  OperandDescriptor ea = temporary(p, kEaClass, d);
  const bool far = isFarMemory(d);
  if (far) {
    OperandDescriptor segment = temporary(p, kByteTemporary, d);
    if (segment.reg != ea.reg + 1) internal_error_exit(p);
    segment.size = 1;
    OperandDescriptor from = d;
    if (is_symbolic(d)) {
      set_kind(from, OK_Segment);
      from.is_object = 0;
    } else {
      from = make_operand(p, OK_Register);
      from.reg = static_cast<std::uint16_t>(d.reg + 1);
    }
    from.size = 1;
    emit_load(p, segment, from);
  }
  OperandDescriptor address = d;
  address.ptr_class = 0;
  if (kind_of(d) == OK_Direct && is_symbolic(d)) {
    set_kind(address, OK_Immediate);
    address.is_object = 0;
  }
  emit_instruction(p, IO_L, ea, address);
  ea.ptr_class = far ? 3 : 0;
  return ea;
}

// Memory at ea, after the access with ea's post-increment when asked.
OperandDescriptor throughEa(Pass2& p, const OperandDescriptor& ea, bool post_increment, std::uint16_t size) {
  OperandDescriptor d = make_operand(p, OK_Based);
  d.reg = ea.reg;
  d.value = post_increment ? 1 : 0;
  d.size = size;
  d.ptr_class = ea.ptr_class;
  return d;
}

bool isMemoryAtRegister(const OperandDescriptor& d) { return kind_of(d) == OK_RegisterBased || kind_of(d) == OK_Based; }

// The word of an operand that the loop moves: a symbol indexed by the counter, memory at a
// register through a copy of that register that the loop steps down.
struct LoopOperand {
  OperandDescriptor at;
  OperandDescriptor pointer;
  bool stepped = false;
};

LoopOperand loopOperand(Pass2& p, const OperandDescriptor& d, const OperandDescriptor& counter, unsigned size) {
  LoopOperand o{d, {}, false};
  o.at.size = 2;
  if (isMemoryAtRegister(d)) {
    OperandDescriptor base = make_operand(p, OK_Register);
    base.reg = d.reg;
    base.size = 2;
    o.pointer = temporary(p, kWordTemporary, d);
    emit_load(p, o.pointer, base);
    // A far object's segment byte follows its pointer register, where the access takes it
    // for DSR: the stepped copy needs it after its own.
    if (d.ptr_class == 3 && !is_symbolic(d)) {
      OperandDescriptor segment = temporary(p, kByteTemporary, d);
      if (segment.reg != o.pointer.reg + 1) internal_error_exit(p);
      OperandDescriptor byte = make_operand(p, OK_Register);
      byte.reg = static_cast<std::uint16_t>(d.reg + 1);
      byte.size = 1;
      emit_load(p, segment, byte);
    }
    o.at.reg = o.pointer.reg;
    o.at.value += static_cast<std::int32_t>(size - 2);
    o.stepped = true;
    return o;
  }
  set_kind(o.at, OK_RegisterBased);
  o.at.reg = counter.reg;
  return o;
}

// A constant block: a zeroed word stored through ea with post-increment, half the
// constant's size times.
void storeConstantBlock(Pass2& p, OperandDescriptor dst, const OperandDescriptor& src) {
  // A block constant covers its own size, at the end of the target; any other fills it.
  const bool sized = src.variable && (src.variable->flags & kClassMask) == OC_Block && src.size >= 2 && src.size <= dst.size;
  const unsigned size = sized ? src.size : dst.size;
  OperandDescriptor word = temporary(p, kWordTemporary, dst), counter = temporary(p, kWordTemporary, dst);
  emit_load(p, word, immediate_operand(p, 0));
  OperandDescriptor count = immediate_operand(p, static_cast<std::int32_t>(size / 2));
  add_immediate(p, IO_Mov, counter, count);
  dst.value += static_cast<std::int32_t>(dst.size - size);
  const OperandDescriptor ea = loadEa(p, dst);
  const char* const* loop = new_selection_label(p);
  define_label(p, loop);
  emit_instruction(p, IO_St, throughEa(p, ea, true, 2), word);
  emit_instruction(p, IO_Add, counter, immediate_operand(p, -1));
  emit_branch_instruction(p, IO_Bne, loop);
}

}  // namespace

void move_block(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src) {
  if (kind_of(src) == OK_Immediate) return storeConstantBlock(p, dst, src);
  unsigned size = dst.size;
  if (size & 1) {
    OperandDescriptor d = dst, s = src;
    d.value += static_cast<std::int32_t>(size - 1);
    s.value += static_cast<std::int32_t>(size - 1);
    copy_part(p, d, s, PI_Byte0);
    --size;
  }
  OperandDescriptor counter = temporary(p, kWordTemporary, dst);
  emit_load(p, counter, immediate_operand(p, static_cast<std::int32_t>(size - 2)));
  const LoopOperand from = loopOperand(p, src, counter, size), to = loopOperand(p, dst, counter, size);
  const char* const* loop = new_selection_label(p);
  define_label(p, loop);
  OperandDescriptor word = temporary(p, kWordTemporary, src);
  load_part(p, word, from.at, PI_LowWord);
  store_part(p, to.at, word, PI_LowWord);
  const OperandDescriptor minus2 = immediate_operand(p, kMinusTwo);
  if (from.stepped) emit_instruction(p, IO_Add, from.pointer, minus2);
  if (to.stepped) emit_instruction(p, IO_Add, to.pointer, minus2);
  emit_instruction(p, IO_Add, counter, minus2);
  emit_branch_instruction(p, IO_Blt, loop);
}

// All eight bytes are in two 32-bit registers before the first is stored: the value by
// its address in ea, popped when its value was pushed, or a constant by its words.
void move_double(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src) {
  OperandDescriptor low = temporary(p, kLongTemporary, src), high = temporary(p, kLongTemporary, src);
  low.size = high.size = 4;
  if (kind_of(src) == OK_Stacked) {
    emit_instruction(p, IO_Pop, low, p.descriptors.none);
    emit_instruction(p, IO_Pop, high, p.descriptors.none);
  } else if (kind_of(src) == OK_Immediate) {
    for (unsigned n : {PI_LowWord, PI_HighWord}) {
      low.part = high.part = static_cast<std::uint16_t>(n);
      load_part(p, low, src, n);
      load_part(p, high, src, n == PI_LowWord ? PI_Word2 : PI_Word3);
    }
    low.part = high.part = 0;
  } else {
    const OperandDescriptor ea = loadEa(p, src);
    emit_instruction(p, IO_L, low, throughEa(p, ea, true, 4));
    emit_instruction(p, IO_L, high, throughEa(p, ea, false, 4));
  }
  const OperandDescriptor ea = loadEa(p, dst);
  emit_instruction(p, IO_St, throughEa(p, ea, true, 4), low);
  emit_instruction(p, IO_St, throughEa(p, ea, false, 4), high);
}

}  // namespace yorva
