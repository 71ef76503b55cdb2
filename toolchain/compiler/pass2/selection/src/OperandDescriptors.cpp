#include "OperandDescriptors.h"

#include <cstring>

#include "Diag.h"
#include "LoadsStores.h"
#include "Pass2.h"
#include "RegisterAssignment.h"

namespace yorva {

namespace {

// Adds n to the 16-bit offset of an address, leaving its segment.
void addToOffset(OperandDescriptor& d, unsigned n) {
  const auto v = static_cast<std::uint32_t>(d.value);
  d.value = static_cast<std::int32_t>((v & ~0xFFFFu) | ((v + n) & 0xFFFFu));
}

// The offset that a memory part starts at: part 2 the high word, parts 3 up the bytes.
unsigned partOffset(unsigned part) { return part == PI_HighWord ? 2 : part >= PI_Byte0 ? part - PI_Byte0 : 0; }

void selectPartRegister(const OperandDescriptor& src, OperandDescriptor& dst, unsigned part) {
  set_kind(dst, OK_Register);
  dst.part = 0;
  dst.value = 0;
  dst.disp2 = 0;
  switch (src.size) {
    case 1: break;
    case 2:
      if (part >= PI_Byte0) dst.part = (part & 1) ? PI_LowWord : PI_HighWord;
      break;
    case 3:
      if (part == PI_Byte0 || part == PI_Byte1) dst.part = static_cast<std::uint16_t>(part - 2);
      else if (part != PI_Whole && part != PI_LowWord) dst.reg = static_cast<std::uint16_t>(src.reg + 1);
      break;
    case 4: dst.part = static_cast<std::uint16_t>(part); break;
    default: break;
  }
  set_flag(dst.flags2, kWordPartBit, part < PI_Byte0);
  set_flag(dst.flags, kBytePartBit, part >= PI_Byte0);
}

void selectPartDirect(const OperandDescriptor& src, OperandDescriptor& dst, unsigned part) {
  if (!src.is_object) return select_part_address(src, dst, part);
  addToOffset(dst, partOffset(part));
}

void selectPartRegisterBased(Pass2& p, const OperandDescriptor& src, OperandDescriptor& dst, unsigned part) {
  if (!src.is_object) return address_of_frame_operand(p, src, dst, part);
  set_flag(dst.flags2, kWordPartBit, false);
  set_flag(dst.flags, kBytePartBit, false);
  const bool far_variable = src.var_number && variable_entry(p, src.var_number)->size_class == 3;
  if (part == PI_Byte2 && far_variable && is_variable_register(p, src.reg)) dst.reg = static_cast<std::uint16_t>(src.reg + 1);
  if (part == PI_LowWord || part == PI_HighWord) set_flag(dst.flags2, kWordPartBit, true);
  if (part >= PI_Byte0 && part <= PI_Byte3) set_flag(dst.flags, kBytePartBit, true);
  if (part >= PI_HighWord && part <= PI_Byte3) addToOffset(dst, partOffset(part));
  dst.part = 0;
}

void selectPartBased(const OperandDescriptor&, OperandDescriptor& dst, unsigned part) {
  addToOffset(dst, partOffset(part));
  dst.part = 0;
  if (part == PI_Whole) return;
  set_kind(dst, OK_RegisterBased);
  set_flag(dst.flags, kSymbolicBit, false);
  dst.disp2 = 0;
}

// The constant's bytes, refreshed from `value`: a word constant keeps its upper bytes.
void selectPartImmediate(const OperandDescriptor& src, OperandDescriptor& dst, unsigned part) {
  if (is_symbolic(src)) return select_part_address(src, dst, part);
  std::uint8_t bytes[8] = {};
  if (src.variable) std::memcpy(bytes, &src.variable->constant, 8);
  const auto v = static_cast<std::uint32_t>(src.value);
  for (unsigned i = 0; i < (src.size == 2 ? 2u : 4u); ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
  if (src.variable) std::memcpy(&src.variable->constant, bytes, 8);
  auto word = [&](unsigned w) { return static_cast<std::int32_t>(bytes[2 * w] | (bytes[2 * w + 1] << 8)); };
  if (part == PI_LowWord || part == PI_HighWord) dst.value = word(part - 1);
  else if (part >= PI_Byte0 && part <= PI_Byte7) dst.value = bytes[part - PI_Byte0];
  else if (part == PI_Word2 || part == PI_Word3) dst.value = word(part - PI_Word2 + 2);
}

// The register of a far pointer's segment byte: the number after its offset's, but for a
// fixed register (a call's result, er0) the byte after the word (r2).
std::uint16_t segmentRegister(Pass2& p, std::uint16_t reg) {
  const unsigned phys = physical_register_of(p, reg);
  if (!register_range(p, reg)->fixed || !is_word_register(phys)) return static_cast<std::uint16_t>(reg + 1);
  return fixed_register(p, byte_register(PR_R0 - low_byte_of(phys) + 2u));
}

void selectPartOfRegister(Pass2& p, const OperandDescriptor& src, OperandDescriptor& dst, unsigned part) {
  // A far pointer made from a long stays in its 32-bit register, the segment in byte 2.
  OperandDescriptor whole = src;
  const bool known = src.reg && src.reg < register_count(p);
  if (src.size == 3 && known && is_long_class(register_range(p, src.reg)->cls)) whole.size = 4;
  selectPartRegister(whole, dst, part);
  if (whole.size == 3 && known && dst.reg != src.reg) dst.reg = segmentRegister(p, src.reg);
}

void selectPartOfKind(Pass2& p, unsigned kind, const OperandDescriptor& src, OperandDescriptor& dst, unsigned part) {
  switch (kind) {
    case OK_None:
    case OK_Immediate: return selectPartImmediate(src, dst, part);
    case OK_Direct: return selectPartDirect(src, dst, part);
    case OK_RegisterBased: return selectPartRegisterBased(p, src, dst, part);
    case OK_Based: return selectPartBased(src, dst, part);
    case OK_Register: return selectPartOfRegister(p, src, dst, part);
    default: return;
  }
}

}  // namespace

void select_part_address(const OperandDescriptor& src, OperandDescriptor& dst, unsigned part) {
  if (part == PI_HighWord || part == PI_Byte2) {
    if (is_symbolic(src)) {
      set_kind(dst, OK_Segment);
      return;
    }
    set_kind(dst, OK_Immediate);
    dst.value = static_cast<std::int8_t>(static_cast<std::uint32_t>(src.value) >> 16);
    dst.model = 0;
    return;
  }
  set_kind(dst, OK_Immediate);
  set_sub(dst, part >= PI_Byte0 ? part - 2 : 0);
}

void select_part(Pass2& p, const OperandDescriptor& src_in, OperandDescriptor& dst, unsigned part) {
  const OperandDescriptor src = src_in;
  dst = src;
  const unsigned kind = kind_of(src);
  if (kind == OK_Bit) {
    // A bit operand's location is its underlying operand's; the result stays a bit operand.
    OperandDescriptor inner = src;
    set_kind(inner, sub_of(src));
    OperandDescriptor out = inner;
    selectPartOfKind(p, kind_of(inner), inner, out, part);
    dst = out;
    dst.flags = (out.flags & ~(kKindMask | kSubMask)) | OK_Bit;
    set_sub(dst, kind_of(out));
    return;
  }
  if (kind == OK_CallResult) {
    selectPartOfRegister(p, src, dst, part);
    return;
  }
  selectPartOfKind(p, kind, src, dst, part);
}

void set_result_operand(OperandDescriptor& dst, const OperandDescriptor& src) {
  constexpr std::uint32_t kLocation = kKindMask | kSubMask | kSymbolicBit | kBitnoMask | kBytePartBit;
  const bool immediate = kind_of(src) == OK_Immediate;
  const std::uint32_t attributes = immediate ? 0 : kQualMask;
  dst.flags = (dst.flags & ~(kLocation | attributes)) | (src.flags & (kLocation | attributes));
  constexpr std::uint32_t kRegisterBits = kRegMask | kWordPartBit;
  dst.flags2 = (dst.flags2 & ~kRegisterBits) | (src.flags2 & kRegisterBits);
  dst.reg = src.reg;
  dst.ptr_class = src.ptr_class;
  dst.disp2 = src.disp2;
  dst.value = src.value;
  dst.aux = src.aux;
  dst.model = src.model;
  dst.frame_rel = src.frame_rel;
  dst.stack_argument = src.stack_argument;
  dst.part = src.part;
  dst.part_copy = src.part;
  dst.debug_info = src.debug_info;
}

namespace {

OperandDescriptor& slotFromTop(Pass2& p, unsigned below) {
  ValueStack& s = p.descriptors.stack;
  if (s.depth < below + 1) internal_error_exit(p);
  return s.slots[s.depth - 1 - below];
}

bool exchanged(Pass2& p, unsigned result_below) {
  const OperandTreeNode* t = slotFromTop(p, result_below).tree;
  if (!t || t->kind != NK_Operator || !t->left || !t->right) internal_error_exit(p);
  return t->order == 2;
}

}  // namespace

void set_result3(Pass2& p, const OperandDescriptor& src) { set_result_operand(slotFromTop(p, 3), src); }
void set_result2(Pass2& p, const OperandDescriptor& src) { set_result_operand(slotFromTop(p, 2), src); }

void swap_source_operands(Pass2& p) { std::swap(slotFromTop(p, 0), slotFromTop(p, 1)); }

OperandDescriptor& source_operand_a(Pass2& p) { return slotFromTop(p, exchanged(p, 2) ? 0 : 1); }
OperandDescriptor& source_operand_b(Pass2& p) { return slotFromTop(p, exchanged(p, 2) ? 1 : 0); }

bool is_address_operand(Pass2& p, const OperandDescriptor& d) {
  const unsigned k = kind_of(d);
  if (k != OK_Direct && k != OK_RegisterBased && k != OK_FarDirect && k != OK_NearDirect) return false;
  const VariableEntry* v = d.var_number ? variable_entry(p, d.var_number) : nullptr;
  const char* name = v ? v->name : d.variable ? d.variable->name : nullptr;
  if ((name && name[0] != '$') || !v || v->kind == 0) return d.is_object == 0;
  const bool address_marks = d.variable && (d.variable->flags & (3u << 15));
  return address_marks && d.is_object == 0 && !(d.tree && d.tree->op == TO_Address);
}

bool holds_far_pointer(Pass2& p, const OperandDescriptor& d) {
  return d.size == 3 || (d.var_number && variable_entry(p, d.var_number)->width == 3);
}

bool is_far_pointer_operand(Pass2& p, const OperandDescriptor& d) {
  return !(kind_of(d) == OK_Immediate && !is_symbolic(d)) && holds_far_pointer(p, d);
}

bool fits_signed6(std::int32_t v) { return v >= -32 && v < 32; }
bool fits_signed7(std::int32_t v) { return static_cast<std::uint16_t>(v + 64) < 128; }

void start_descriptors(Pass2& p) {
  DescriptorState& s = p.descriptors;
  s.dummy_variable.name = "dummy";
  auto base = [&s](unsigned kind, std::uint16_t size) {
    OperandDescriptor d{};
    d.tree = &s.dummy_node;
    d.variable = &s.dummy_variable;
    d.size = size;
    set_kind(d, kind);
    return d;
  };
  for (unsigned k : {OK_Direct, OK_RegisterBased, OK_Based, OK_Immediate, OK_Register, OK_Label, OK_Unprinted8, OK_Named})
    s.templates[k] = base(k, 2);
  s.templates[OK_Unprinted8].disp2 = 3;
  s.templates[OK_Immediate].variable = &s.immediate_constant;
  s.none = base(OK_None, 0);
  s.label = base(OK_Named, 2);
  s.dsr = base(OK_Register, 1);
  s.fp = base(OK_Register, 2);
  s.sp = base(OK_Register, 2);
  s.work16 = base(OK_Register, 2);
  s.psw = base(OK_Register, 2);
}

OperandDescriptor make_operand(Pass2& p, unsigned kind) {
  OperandDescriptor d = p.descriptors.templates[kind < kOperandKinds ? kind : 0u];
  if (!d.tree) d = p.descriptors.none;
  set_kind(d, kind);
  return d;
}

}  // namespace yorva
