#include "InstructionText.h"

#include <cstdio>
#include <cstring>

#include "AsmText.h"
#include "DebugDirectives.h"
#include "FunctionText.h"
#include "Pass2.h"
#include "RuntimeRoutines.h"

namespace yorva {

namespace {

std::string signedOffset(std::int32_t value) {
  const auto v = static_cast<std::int16_t>(value);
  if (!v) return "";
  return v > 0 ? format("+0%hxh", static_cast<std::uint16_t>(v)) : format("-0%hxh", static_cast<std::uint16_t>(-v));
}

const char* variableName(Pass2& p, const TargetOperand& o) {
  if (!o.var || o.var >= table_count(p, TK_Variables)) return nullptr;
  return variable_entry(p, o.var)->name;
}

// A member of a structure argument is reached through an address made from the
// argument's, so the operand carries the mark rather than the argument's name.
bool isArgument(Pass2& p, const TargetOperand& o) {
  if (o.stack_argument) return true;
  const char* name = variableName(p, o);
  return name && name[0] == 'a';
}

std::string registerOf(Pass2& p, const TargetOperand& o) {
  if (phys_of(o)) return register_name(phys_of(o));
  if (o.vreg) return register_name(physical_register_of(p, o.vreg));
  return "";
}

std::string direct(const TargetOperand& o, bool inImmediate) {
  if (!is_symbolic(o)) {
    const auto v = static_cast<std::uint32_t>(o.value);
    std::string s = o.seg == 2 ? format("0%lxh:", static_cast<unsigned long>(v >> 16)) : "";
    return s + format("0%hxh", static_cast<std::uint16_t>(v & 0xFFFF));
  }
  std::string s = inImmediate ? "" : o.seg == 2 ? "FAR " : "NEAR ";
  return s + CodeSymbolName(o) + signedOffset(o.value);
}

std::string wrapped(const TargetOperand& o) {
  if (!is_symbolic(o)) {
    const auto v = static_cast<std::uint32_t>(o.value);
    std::string s = o.seg == 2 ? format("0%lx:", static_cast<unsigned long>(v >> 16)) : "";
    return s + format("0%hxh", static_cast<std::uint16_t>(v & 0xFFFF));
  }
  std::string s = o.seg == 2 ? "FAR " : "NEAR ";
  const std::string offset = signedOffset(o.value);
  return s + (offset.empty() ? CodeSymbolName(o) : "(" + CodeSymbolName(o) + offset + ")");
}

std::string displacement(Pass2& p, const TargetOperand& o, bool inImmediate) {
  if (is_symbolic(o)) {
    std::string s = inImmediate ? "" : o.seg == 1 ? "NEAR " : o.seg == 2 ? "FAR " : "";
    if (o.name) s += CodeSymbolName(o);
    return s + signedOffset(o.value);
  }
  const unsigned base = phys_of(o) ? phys_of(o) : o.vreg ? physical_register_of(p, o.vreg) : 0;
  const char* name = variableName(p, o);
  if (option_given(p, O_Lv) && base == PR_Fp && name && (name[0] == 'l' || name[0] == 'a')) {
    std::string s = std::string("_") + (name + 1);
    if (o.value) s += format("+0%hxh", static_cast<std::uint16_t>(o.value));
    return s;
  }
  const std::int16_t d = printed_displacement(p, o);
  if (!d) return "";
  if (base == PR_Fp || base == PR_Bp) return format("%hd", d);
  return format("0%hxh", static_cast<std::uint16_t>(d));
}

std::string registerBased(Pass2& p, const TargetOperand& o, bool inImmediate) {
  return displacement(p, o, inImmediate) + "[" + registerOf(p, o) + "]";
}

std::string based(Pass2& p, const TargetOperand& o) {
  const std::string reg = registerOf(p, o);
  if (o.value == 1 && reg == "ea") return "[ea+]";
  if (!o.value && !o.sym) return "[" + reg + "]";
  const unsigned correction = o.frame ? PushRoutineCorrection(p) : 0;
  const auto d = static_cast<std::uint16_t>(o.value + o.sym + correction);
  // Signed, a slot below fp or bp takes the short displacement the size estimate counted on.
  if (reg == "fp" || reg == "bp") return format("%hd", static_cast<std::int16_t>(d)) + "[" + reg + "]";
  return format("0%hxh", d) + "[" + reg + "]";
}

bool firstIsWordOrSp(const TargetInsn* r) {
  const unsigned reg = phys_of(r->op1);
  return kind_of(r->op1) == OK_Register && (reg == PR_Fp || reg == PR_Sp || is_word_register(reg));
}

std::string immediate(Pass2& p, TargetInsn* r, TargetOperand& o) {
  const unsigned sub = sub_of(o);
  if (is_symbolic(o)) {
    std::string s = sub ? format("#BYTE%u ", sub) : "";
    s += "OFFSET ";
    const bool hasBase = phys_of(o) || o.vreg;
    const std::string inner = hasBase ? registerBased(p, o, true) : direct(o, true);
    return s + (o.value && !hasBase ? "(" + inner + ")" : inner);
  }
  const auto lowSigned = static_cast<std::int16_t>(static_cast<std::int8_t>(o.value & 0xFF));
  if (!sub) {
    if (firstIsWordOrSp(r)) return format("#%-2hd", lowSigned);
    if (kind_of(r->op1) == OK_Register && phys_of(r->op1) == PR_Ea)
      return format("0%lxh", static_cast<unsigned long>(o.value & 0xFFFF));
    return format("#0%lxh", static_cast<unsigned long>(o.value & 0xFF));
  }
  unsigned correction = 0;
  if (!is_main_function(p) && o.frame) {
    // Only a stack argument lies above the saved frame base and return address.
    if (isArgument(p, o)) o.value += FrameCorrection(p);
    correction = PushRoutineCorrection(p);
  }
  if (sub <= 2) return format("#BYTE%u %-2hd", sub, static_cast<std::int16_t>(o.value + correction));
  return format("#%-2hd", static_cast<std::int16_t>(static_cast<std::int8_t>((o.value + correction) & 0xFF)));
}

// Instructions printed in a form of their own; false for the general form.
bool emitSpecial(Pass2& p, TargetInsn* r) {
  switch (r->opcode) {
    case IO_Label: EchoIntermediateLine(p, static_cast<std::uint32_t>(r->op1.value)); return true;
    case IO_Stasm: EmitDirectiveRecord(p, r); return true;
    case IO_NamedLabel: asm_printf(p, "%s :\n", insn_name_of(r) ? insn_name_of(r) : ""); return true;
    case IO_Rt: EmitEpilogue(p); return true;
    case IO_Swi: asm_printf(p, "\tswi\t%s\n", CodeSymbolName(r->op1).c_str()); return true;
    case IO_Extbw: asm_printf(p, "\textbw\t%s\n", register_name(low_part_of(phys_of(r->op2)))); return true;
    case IO_InterruptControl: asm_printf(p, "\t%s\n", sub_of(r->op1) ? "di" : "ei"); return true;
    default: break;
  }
  const bool symbolicJump = (r->opcode == IO_Bl || r->opcode == IO_B || (r->opcode == IO_Bal && kind_of(r->op2))) &&
                            is_symbolic(r->op1) && kind_of(r->op1) != OK_Named && r->op1.name;
  if (symbolicJump) {
    asm_printf(p, "\t%s\t%s\n", opcode_info(r->opcode).mnemonic, CodeSymbolName(r->op1).c_str());
    return true;
  }
  if (r->opcode == IO_Tb || r->opcode == IO_Rb || r->opcode == IO_Sb) {
    // The assembler's "." binds closer than "+": "_x+01h.2" reads as _x plus the bit address
    // 01h.2, so a byte at an offset goes in parentheses.
    const unsigned k = kind_of(r->op1);
    const bool direct = k == OK_Direct || k == OK_Direct2 || k == OK_FarDirect || k == OK_NearDirect;
    const bool memory = direct || (k == OK_Bit && is_symbolic(r->op1));
    const std::string bit = k == OK_Register ? registerOf(p, r->op1) : memory ? wrapped(r->op1) : WriteOperand(p, r, r->op1);
    asm_printf(p, "\t%s\t%s.%ld\n", opcode_info(r->opcode).mnemonic, bit.c_str(), static_cast<long>(r->op2.value));
    return true;
  }
  return false;
}

// What "lea" loads: it takes a number, so a symbol indexed by a register is its OFFSET,
// never a NEAR or FAR access ("lea NEAR _r[er0]" does not assemble).
std::string eaSource(Pass2& p, TargetInsn* r, TargetOperand& o) {
  if (kind_of(o) == OK_RegisterBased && is_symbolic(o)) return "OFFSET " + registerBased(p, o, true);
  return WriteOperand(p, r, o);
}

// Under /Lv a load of a local variable names it in a comment.
std::string localComment(Pass2& p, const TargetInsn* r) {
  if (!option_given(p, O_Lv) || (r->opcode != IO_Mov && r->opcode != IO_L) || kind_of(r->op1) != OK_Register) return "";
  const char* name = variableName(p, r->op1);
  return name && name[0] == 'l' ? format("\t;; _%s", name) : "";
}

}  // namespace

std::int16_t printed_displacement(Pass2& p, const TargetOperand& o) {
  const unsigned base = phys_of(o) ? phys_of(o) : o.vreg ? physical_register_of(p, o.vreg) : 0;
  const bool argument = isArgument(p, o);
  unsigned correction = argument || o.frame ? PushRoutineCorrection(p) : 0;
  // A stack argument lies above the saved frame base and return address.
  if (argument && base == PR_Fp && !is_main_function(p)) correction += FrameCorrection(p);
  return static_cast<std::int16_t>(o.sym + o.value + correction);
}

// The reader keeps names as the intermediate file spells them, which is the assembler's
// spelling too ("_x" for the C name x, "__imulj5sw" for a routine).
std::string CodeSymbolName(const TargetOperand& o) {
  if (!o.name || !*o.name) return "";
  const char* name = *o.name;
  if (std::strncmp(name, "$Segname$", 9) == 0 && std::strlen(name) > 9) return name + 9;
  return name;
}

std::string WriteOperand(Pass2& p, TargetInsn* r, TargetOperand& o) {
  switch (kind_of(o)) {
    case OK_Direct: case OK_Direct2: case OK_FarDirect: case OK_NearDirect: return direct(o, false);
    case OK_Bit: return wrapped(o);
    case OK_RegisterBased: return registerBased(p, o, false);
    case OK_Based: return based(p, o);
    case OK_Immediate: return immediate(p, r, o);
    case OK_Register: return registerOf(p, o);
    case OK_Label: return HelperName(p, o.sym);
    case OK_Named: return o.name && *o.name ? *o.name : "";
    case OK_Indirect: case OK_IndirectDebug: return "[" + registerBased(p, o, false) + "]";
    case OK_FarPointer: {
      std::string s = (o.seg_vreg ? register_name(physical_register_of(p, o.seg_vreg)) : "DSR") + std::string(":");
      if (is_symbolic(o)) s += "OFFSET ";
      return s + (registerOf(p, o) == "ea" ? based(p, o) : registerBased(p, o, false));
    }
    case OK_Dsr: return "DSR";
    case OK_Segment: return "#SEG " + CodeSymbolName(o);
    default: return "";
  }
}

void EmitInstruction(Pass2& p, TargetInsn* r) {
  if (r->opcode == IO_Empty || !(r->flags & kEmitBit)) return;
  if (emitSpecial(p, r)) return;
  if (r->opcode == IO_St) std::swap(r->op1, r->op2);
  const bool eaFirst = kind_of(r->op1) == OK_Register && registerOf(p, r->op1) == "ea";
  std::string line = "\t";
  line += r->opcode == IO_L && eaFirst ? "l" : opcode_info(r->opcode).mnemonic;
  if (!(r->opcode == IO_L && eaFirst)) line += "\t";
  if ((r->opcode == IO_Inc || r->opcode == IO_Dec) && r->op1.extra) {
    const auto* seg = static_cast<const TargetOperand*>(r->op1.extra);
    if (kind_of(*seg) == OK_Segment && is_symbolic(*seg)) line += "seg " + CodeSymbolName(*seg) + ":";
  }
  line += WriteOperand(p, r, r->op1);
  if (kind_of(r->op2)) {
    line += eaFirst ? "\t" : ",\t";
    line += r->opcode == IO_L && eaFirst ? eaSource(p, r, r->op2) : WriteOperand(p, r, r->op2);
  }
  line += localComment(p, r);
  asm_printf(p, "%s\n", line.c_str());
  track_argument_registers(p, r);
}

void EchoIntermediateLine(Pass2& p, std::uint32_t position) {
  FunctionFacts& f = p.writer.function;
  if (!position || position == f.echoed_position) return;
  f.echoed_position = position;
  std::FILE* in = p.input.text;
  if (!in) return;
  const long back = std::ftell(in);
  if (back < 0 || std::fseek(in, static_cast<long>(position), SEEK_SET) != 0) option_fatal(p, F0016);
  std::string line;
  for (int c; (c = std::fgetc(in)) != EOF;) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (std::ferror(in) || std::fseek(in, back, SEEK_SET) != 0) option_fatal(p, F0016);
  if (line.empty() || line.back() != '\n') line.push_back('\n');
  if (line.size() >= 2 && line[line.size() - 2] == '\r') line.erase(line.size() - 2, 1);
  asm_printf(p, "\n%s", line.c_str());
}

}  // namespace yorva
