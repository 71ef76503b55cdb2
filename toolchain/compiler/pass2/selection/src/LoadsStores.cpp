#include "LoadsStores.h"

#include "Emission.h"
#include "Pass2.h"
#include "RegisterAssignment.h"

namespace yorva {

namespace {

constexpr std::uint16_t kByteTemporary = 14, kWordTemporary = 13, kLongTemporary = 12;

std::uint16_t sizeOfClass(std::uint16_t cls) { return is_byte_class(cls) ? 1 : is_long_class(cls) ? 4 : 2; }

void setInitialRegister(Pass2& p, std::uint16_t reg, std::uint16_t cls) {
  set_physical_register(p, reg, class_initial_register(cls));
}

// A fresh register holds a value, whatever operand it was made like: a displacement from
// it is no frame offset, even when it holds a pointer read from a stack argument.
void clearFrameMarks(OperandDescriptor& d) {
  d.frame_rel = 0;
  d.stack_argument = 0;
}

OperandDescriptor& homeInto(Pass2& p, std::uint16_t cls, OperandDescriptor& d, unsigned n, OperandDescriptor& out, bool set_word_part) {
  OperandTreeNode* node = d.tree ? d.tree : &p.descriptors.dummy_node;
  if (!node->reg || !register_part(p, node->reg, n)) ensure_home_register(p, 1, cls, node);
  const std::uint16_t r = register_part(p, node->reg, n);
  if (set_word_part) {
    if (n == 0) d.reg = r;
    set_flag(d.flags2, kWordPartBit, n & 1);
  }
  setInitialRegister(p, r, cls);
  out = d;
  set_kind(out, OK_Register);
  out.reg = r;
  out.disp2 = 0;
  out.part = 0;
  out.size = sizeOfClass(cls);
  clearFrameMarks(out);
  return out;
}

std::uint16_t classOf(Pass2& p, const OperandDescriptor& d) {
  const std::uint16_t cls = d.reg ? register_range(p, d.reg)->cls : 0;
  return cls <= 3 ? 10 : cls;
}

// The byte selector form of part `part` of an address constant.
OperandDescriptor addressByte(const OperandDescriptor& src, unsigned part) {
  OperandDescriptor b = src;
  select_part_address(src, b, part);
  return b;
}

void byteMoves(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& low, const OperandDescriptor& high) {
  const std::uint16_t part = dst.part;
  dst.part = static_cast<std::uint16_t>(2 * part + 1);
  emit_instruction(p, IO_Mov, dst, low);
  dst.part = static_cast<std::uint16_t>(2 * part + 2);
  emit_instruction(p, IO_Mov, dst, high);
  dst.part = part;
}

bool constantAddressNode(const OperandTreeNode* t) {
  auto is_k = [](const OperandTreeNode* n) { return n && n->kind == NK_Operator && n->op == TO_Address && n->right; };
  return t && (is_k(t) || is_k(t->left));
}

void loadImmediate(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src) {
  const std::uint16_t cls = classOf(p, dst);
  OperandDescriptor imm = src;
  if (is_byte_class(cls)) return emit_instruction(p, IO_Mov, dst, imm);
  if (is_symbolic(src)) {
    if (constantAddressNode(src.tree) && dst.part != 0 && dst.size != 4) return emit_instruction(p, IO_Mov, dst, imm);
    return byteMoves(p, dst, addressByte(src, PI_Byte0), addressByte(src, PI_Byte1));
  }
  const auto v = static_cast<std::int16_t>(src.value);
  imm.value = v & 0xFF;
  // A fixed register (an argument or result register such as xr0) has no class: its size
  // tells a long one.
  const bool wide = is_long_class(cls) || dst.size == 4;
  const bool split = (wide && dst.part <= PI_HighWord) || (!wide && dst.part == 0);
  if (src.size == 1 || fits_signed7(v) || !split) return emit_instruction(p, IO_Mov, dst, imm);
  OperandDescriptor high = src;
  high.value = (v >> 8) & 0xFF;
  byteMoves(p, dst, imm, high);
}

// The frame-relative address part of an fp-based operand: T = fp + offset.
void frameAddress(Pass2& p, const OperandDescriptor& src, OperandDescriptor& dst, unsigned n) {
  if (n != PI_LowWord) {
    OperandDescriptor& t = new_temp_part(p, kByteTemporary, &src, n);
    OperandDescriptor zero = p.descriptors.templates[OK_Immediate];
    zero.value = 0;
    emit_instruction(p, IO_Mov, t, zero);
    dst = t;
    return;
  }
  OperandDescriptor t{};
  t = src;
  new_temp_operand(p, kWordTemporary, &src, t);
  emit_instruction(p, IO_Mov, t, p.descriptors.fp);
  const auto disp = static_cast<std::int16_t>(src.disp2);
  const auto o = static_cast<std::int16_t>(src.value + disp);
  OperandDescriptor imm = p.descriptors.templates[OK_Immediate];
  imm.value = o;
  // Only an argument's place moves with the registers that the push routine saves above the
  // frame; a local lies below fp either way, so its offset is final here (also that of a
  // member or element, whose displacement is not below 0).
  imm.frame_rel = src.frame_rel;
  imm.stack_argument = src.stack_argument;
  const bool plain = o < 0 && disp < 0;
  if ((plain || !src.frame_rel) && fits_signed7(o)) {
    emit_instruction(p, IO_Add, t, imm);
  } else {
    OperandDescriptor low = imm, high = imm;
    if (plain) {
      low.value = o & 0xFF;
      high.value = (o >> 8) & 0xFF;
    } else {
      set_sub(low, 1);
      set_sub(high, 2);
    }
    t.part = PI_LowWord;
    emit_instruction(p, IO_Add, t, low);
    t.part = PI_HighWord;
    emit_instruction(p, IO_Addc, t, high);
    t.part = 0;
  }
  dst = t;
}

void baseAddress(Pass2& p, const OperandDescriptor& src, OperandDescriptor& dst, unsigned n) {
  if (n != PI_LowWord) {
    if ((n == PI_HighWord || n == PI_Byte2) && is_symbolic(src)) set_kind(dst, OK_Segment);
    // A far address formed on a register: its segment byte is in the register after.
    if ((n == PI_HighWord || n == PI_Byte2) && !is_symbolic(src) && src.ptr_class == 3) {
      set_kind(dst, OK_Register);
      dst.reg = static_cast<std::uint16_t>(src.reg + 1);
      dst.size = 1;
      dst.value = 0;
      dst.disp2 = 0;
      dst.part = 0;
      dst.ptr_class = 0;
    }
    return;
  }
  OperandDescriptor imm = src;
  set_kind(imm, OK_Immediate);
  imm.reg = 0;
  if (!is_symbolic(imm)) imm.value += static_cast<std::int16_t>(imm.disp2);
  OperandDescriptor t = src;
  new_temp_operand(p, kWordTemporary, &src, t);
  if (src.reg == p.descriptors.fp.reg) {
    emit_instruction(p, IO_Mov, t, p.descriptors.fp);
  } else {
    OperandDescriptor base = src;
    set_kind(base, OK_Register);
    base.disp2 = 0;
    base.value = 0;
    base.part = 0;
    base.size = 2;
    emit_load(p, t, base);
  }
  add_immediate(p, IO_Add, t, imm);
  dst = t;
}

void byteCopy(Pass2& p, OperandDescriptor dst, OperandDescriptor src) {
  OperandDescriptor t = src;
  new_temp_operand(p, kWordTemporary, &src, t);
  for (std::uint16_t part : {PI_LowWord, PI_HighWord}) {
    t.part = part;
    emit_load(p, t, src);
    store_operand(p, dst, t);
    ++src.value;
    ++dst.value;
  }
}

}  // namespace

void new_temp_operand(Pass2& p, std::uint16_t cls, const OperandDescriptor* src, OperandDescriptor& dst) {
  const std::uint16_t reg = new_temp_register(p, cls);
  setInitialRegister(p, reg, cls);
  set_kind(dst, OK_Register);
  dst.reg = reg;
  if (src) dst.variable = src->variable;
  dst.flags2 &= ~(kRegMask | kRegCountMask);
  dst.disp2 = 0;
  dst.part = 0;
  dst.ptr_class = 0;
  dst.size = sizeOfClass(cls);
  clearFrameMarks(dst);
}

OperandDescriptor& new_temp_part(Pass2& p, std::uint16_t cls, const OperandDescriptor* src, unsigned n) {
  OperandDescriptor& t = p.descriptors.temps[n % kParts];
  if (!t.tree) t = p.descriptors.templates[OK_Register];
  new_temp_operand(p, cls, src, t);
  return t;
}

OperandDescriptor& home_register_operand(Pass2& p, std::uint16_t cls, OperandDescriptor& d, unsigned n) {
  return homeInto(p, cls, d, n, p.descriptors.result_regs_b[n % kParts], true);
}
OperandDescriptor& home_register_scratch0(Pass2& p, std::uint16_t cls, OperandDescriptor& d, unsigned n) {
  return homeInto(p, cls, d, n, p.descriptors.result_regs_a[n % kParts], false);
}

namespace {
std::uint16_t classBySize(const OperandDescriptor& d) { return d.size == 4 ? 9 : d.size == 1 ? 11 : 10; }
}  // namespace

OperandDescriptor& home_register_by_size(Pass2& p, OperandDescriptor& d, unsigned n) {
  return home_register_operand(p, classBySize(d), d, n);
}
OperandDescriptor& home_register_by_size0(Pass2& p, OperandDescriptor& d, unsigned n) {
  return home_register_scratch0(p, classBySize(d), d, n);
}

OperandDescriptor& register_part_slot(Pass2& p, const OperandDescriptor& d, unsigned n) {
  OperandDescriptor& out = p.descriptors.reg_parts[n % kParts];
  out = d;
  out.reg = register_part(p, d.reg, n);
  set_kind(out, OK_Register);
  set_flag(out.flags2, kWordPartBit, n & 1);
  return out;
}

void emit_load(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src) {
  const unsigned k = kind_of(src);
  if (k == OK_Immediate) return loadImmediate(p, dst, src);
  // A narrower read of a wider register takes its low part, as a read of memory does
  // (a byte operation on a word that stayed a word, e.g. a volatile's product).
  if (k == OK_Register && src.part == PI_Whole && dst.part == PI_Whole && kind_of(dst) == OK_Register &&
      dst.size < src.size && dst.size <= 2) {
    OperandDescriptor low;
    select_part(p, src, low, dst.size == 1 ? PI_Byte0 : PI_LowWord);
    return emit_instruction(p, IO_Mov, dst, low);
  }
  emit_instruction(p, k == OK_Register || k == OK_Segment ? IO_Mov : IO_L, dst, src);
}

void load_word(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src) {
  if (is_formed_address(src)) return load_part(p, dst, src, PI_LowWord);
  emit_load(p, dst, src);
}

void store_operand(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src) {
  OperandDescriptor value = src;
  if (kind_of(src) == OK_CallResult) select_part(p, src, value, PI_LowWord);
  if (kind_of(dst) == OK_Register) emit_instruction(p, IO_Mov, dst, value);
  else emit_instruction(p, IO_St, dst, value);
}

void load_part(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src, unsigned n) {
  OperandDescriptor& part = p.descriptors.part_ops[n % kParts];
  select_part(p, src, part, n);
  emit_load(p, dst, part);
}

void store_part(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src, unsigned n) {
  OperandDescriptor& part = p.descriptors.part_ops[n % kParts];
  select_part(p, dst, part, n);
  store_operand(p, part, src);
}

namespace {
void copyThrough(Pass2& p, std::uint16_t cls, const OperandDescriptor& dst, const OperandDescriptor& src) {
  OperandDescriptor t = src;
  new_temp_operand(p, cls, &src, t);
  emit_load(p, t, src);
  store_operand(p, dst, t);
}
}  // namespace

void copy_through_temp(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src) { copyThrough(p, kByteTemporary, dst, src); }
void copy_through_temp16(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src) { copyThrough(p, kWordTemporary, dst, src); }

void copy_part(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src, unsigned n) {
  select_part(p, src, p.descriptors.work_x, n);
  select_part(p, dst, p.descriptors.work_y, n);
  copy_through_temp(p, p.descriptors.work_y, p.descriptors.work_x);
}

void copy_part16(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src, unsigned n) {
  select_part(p, src, p.descriptors.work_x, n);
  select_part(p, dst, p.descriptors.work_y, n);
  copy_through_temp16(p, p.descriptors.work_y, p.descriptors.work_x);
}

void copy_by_size(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src, unsigned size) {
  if (size < 2 || size > 6) return;
  if (size == 2) return byteCopy(p, dst, src);
  if (size == 3) {
    OperandDescriptor t = src, u = src;
    new_temp_operand(p, kWordTemporary, &src, t);
    new_temp_operand(p, kByteTemporary, &src, u);
    t.part = PI_LowWord;
    load_part(p, t, src, PI_Byte0);
    t.part = PI_HighWord;
    load_part(p, t, src, PI_Byte1);
    load_part(p, u, src, PI_Byte2);
    t.part = PI_LowWord;
    store_part(p, dst, t, PI_Byte0);
    t.part = PI_HighWord;
    store_part(p, dst, t, PI_Byte1);
    store_part(p, dst, u, PI_Byte2);
    return;
  }
  OperandDescriptor t = src;
  new_temp_operand(p, kLongTemporary, &src, t);
  for (std::uint16_t part = PI_Byte0; part <= PI_Byte3; ++part) {
    t.part = part;
    load_part(p, t, src, part);
  }
  for (std::uint16_t part = PI_Byte0; part <= PI_Byte3; ++part) {
    t.part = part;
    store_part(p, dst, t, part);
  }
  if (size == 5) {
    OperandDescriptor u = src;
    new_temp_operand(p, kByteTemporary, &src, u);
    load_part(p, u, src, PI_Byte4);
    store_part(p, dst, u, PI_Byte4);
  } else if (size == 6) {
    OperandDescriptor s4 = src, d4 = dst;
    s4.value += 4;
    d4.value += 4;
    byteCopy(p, d4, s4);
  }
}

void store_by_size(Pass2& p, const OperandDescriptor* dst, OperandDescriptor& src) {
  if (!dst) return;
  if (dst->size == 4) {
    for (std::uint16_t part : {PI_LowWord, PI_HighWord}) {
      src.part = part;
      store_part(p, *dst, src, part);
    }
    src.part = 0;
  } else {
    store_part(p, *dst, src, dst->size == 2 ? PI_LowWord : PI_Byte0);
  }
}

void address_of_frame_operand(Pass2& p, const OperandDescriptor& src, OperandDescriptor& dst, unsigned n) {
  if (src.reg && src.reg == p.descriptors.fp.reg && !is_symbolic(src)) return frameAddress(p, src, dst, n);
  baseAddress(p, src, dst, n);
}

}  // namespace yorva
