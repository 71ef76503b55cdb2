#include "DebugDirectives.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AsmText.h"
#include "FunctionText.h"
#include "InstructionText.h"
#include "Pass2.h"
#include "RegisterArguments.h"

namespace yorva {

namespace {

struct DirectiveFields {
  unsigned attributes = 0, type = 0, place = 0, fourth = 0;
};

// The hexadecimal fields behind the first blank; false when fewer than `wanted` are there
// (an argument's name may follow its third field).
bool readFields(const char* text, DirectiveFields& f, int wanted) {
  const char* blank = std::strchr(text, ' ');
  return blank && std::sscanf(blank + 1, "%xH %xH %xH %xH", &f.attributes, &f.type, &f.place, &f.fourth) >= wanted;
}

// A 16-bit field as the assembler reads a number: one more digit when the value would
// begin with a letter digit (a place below fp is above 9FFFh).
std::string hexField(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, value > 0x9FFF ? "%05XH" : "%04XH", value & 0xFFFF);
  return text;
}

// The variable whose name, from its second character up to a "$", is this.
const VariableEntry* findVariable(Pass2& p, char cls, const std::string& name) {
  const std::uint16_t count = table_count(p, TK_Variables);
  for (std::uint16_t v = 1; v < count; ++v) {
    const VariableEntry* e = variable_entry(p, v);
    if (!e->name || e->name[0] != cls) continue;
    const char* end = std::strchr(e->name + 1, '$');
    const std::size_t n = end ? static_cast<std::size_t>(end - e->name - 1) : std::strlen(e->name + 1);
    if (name.size() == n && name.compare(0, n, e->name + 1, n) == 0) return e;
  }
  return nullptr;
}

// The register place of a variable that lives in registers, 0 when it lives on the stack.
std::uint16_t registerPlace(Pass2& p, const VariableEntry* e) {
  if (!e || e->kind == 255) return 0;
  if (e->argument_parts[0]) {
    const std::uint16_t lo = register_place_code(e->argument_parts[0]);
    return e->argument_parts[1] ? static_cast<std::uint16_t>(register_place_code(e->argument_parts[1]) << 8 | lo) : lo;
  }
  return e->home ? register_place_code(physical_register_of(p, e->home)) : 0;
}

// The text between the first two double quotes of a directive.
std::string quotedText(const char* text) {
  const char* open = std::strchr(text, '"');
  if (!open) return "";
  const char* close = std::strchr(open + 1, '"');
  return std::string(open + 1, close ? close : open + 1 + std::strlen(open + 1));
}

// The variable a directive's quoted name describes: the first pass writes the C name; a
// name written as the variable's own ("ax$1", its class letter first) is read too. `shown`
// gets the C name.
const VariableEntry* describedVariable(Pass2& p, char cls, const char* text, std::string& shown) {
  std::string name = quotedText(text);
  if (auto dollar = name.find('$'); dollar != std::string::npos) name.resize(dollar);
  shown = name;
  if (const VariableEntry* e = findVariable(p, cls, name)) return e;
  if (name.empty() || name[0] != cls) return nullptr;
  const VariableEntry* e = findVariable(p, cls, name.substr(1));
  if (e) shown = name.substr(1);
  return e;
}

// Where a register argument's value lives once the entry has copied it: the copy's frame
// slot (an offset from fp, as the stack arguments' are) or its register; 0 when it has no
// copy or the copy has no place yet.
bool argumentCopyPlace(Pass2& p, const VariableEntry* argument, unsigned& place, bool& in_register) {
  const char* copy = argument && argument->name ? find_argument_copy(p, argument->name) : nullptr;
  const VariableEntry* e = copy ? variable_entry(p, variable_of(p, copy)) : nullptr;
  if (!e) return false;
  if (e->kind == 255) {
    place = static_cast<unsigned>(-static_cast<std::int32_t>(e->offset)) & 0xFFFF;
    in_register = false;
    return true;
  }
  place = registerPlace(p, e);
  in_register = true;
  return place != 0;
}

void emitArgument(Pass2& p, const char* text) {
  DirectiveFields f;
  if (!readFields(text, f, 3)) {
    asm_printf(p, "%s\n", text);
    return;
  }
  const FunctionFacts& facts = p.writer.function;
  std::string name;
  const VariableEntry* argument = describedVariable(p, 'a', text, name);
  // The debugger reads a register when bit 2 is set and the frame otherwise: the bit
  // follows the place.
  bool in_register = true;
  unsigned place = 0;
  for (const auto& entry : facts.argument_places)
    if (entry.argument == name) {
      place = entry.place;
      in_register = entry.in_register;
    }
  if (!place && !argumentCopyPlace(p, argument, place, in_register)) place = registerPlace(p, argument);
  unsigned attributes = f.attributes;
  if (place) {
    attributes = in_register ? attributes | 4u : attributes & ~4u;
  } else {
    place = f.place;
    if (!(f.attributes & 4)) {
      place -= facts.argument_base;
      if (!is_main_function(p)) place += FrameCorrection(p);
    }
    place += PushRoutineCorrection(p);
  }
  const char* quote = std::strchr(text, '"');
  asm_printf(p, "CARGUMENT %02XH %s %s", attributes & 0xFF, hexField(f.type & 0xFFFF).c_str(),
             hexField(place & 0xFFFF).c_str());
  asm_printf(p, " %s\n", quote ? quote : "");
}

void emitLocal(Pass2& p, const char* text) {
  const char* last = std::strrchr(text, '"');
  DirectiveFields f;
  if (!last || !std::strchr(text, '"') || std::strchr(text, '"') == last || !readFields(text, f, 4)) {
    asm_printf(p, "%s\n", text);
    return;
  }
  std::string shown;
  const VariableEntry* e = describedVariable(p, 'l', text, shown);
  unsigned attributes = f.attributes, place = f.place;
  if (e) {
    attributes &= ~8u;
    if (e->kind == 255) {
      attributes &= ~4u;
      place = e->offset;
    } else if (const std::uint16_t r = registerPlace(p, e)) {
      attributes |= 4u;  // a register the allocator chose: read there
      place = r;
    } else {
      attributes |= e->offset ? 4u : 8u;
    }
  }
  asm_printf(p, "CLOCAL %02XH %s %s %s", attributes & 0xFF, hexField(f.type & 0xFFFF).c_str(),
             hexField(place & 0xFFFF).c_str(), hexField(f.fourth & 0xFFFF).c_str());
  asm_printf(p, " \"%s\"%s\n", shown.c_str(), last + 1);
}

// Whether the return address of the current function lies on the stack.
bool returnAddressOnStack(const Pass2& p) {
  const FunctionFacts& f = p.writer.function;
  if (is_interrupt_function(p)) return f.interrupt_kind == 2 || f.interrupt_kind == 4;
  return (f.calls_seen && (f.save_mask & (1u << 29))) || (f.stack_probe && !is_main_function(p)) || f.push_routine_mode;
}

}  // namespace

std::uint16_t register_place_code(unsigned reg) {
  if (reg >= PR_R15 && reg <= PR_R0) return static_cast<std::uint16_t>(0x14 + (PR_R0 - reg));
  if (reg >= PR_Er10 && reg <= PR_Er0) return static_cast<std::uint16_t>(0x24 + (PR_Er0 - reg));
  switch (reg) {
    case PR_Bp: return 0x2A;
    case PR_Fp: return 0x2B;
    case PR_Ea: return 0x0A;
    case PR_Psw: return 0x07;
    case PR_Xr0: return 0x2524;
    case PR_Xr4: return 0x2726;
    case PR_Xr8: return 0x2928;
    default: return 0;
  }
}

std::uint16_t append_stasm_line(Pass2& p, unsigned form, const char* text) {
  const std::uint16_t n = insn_new(p);
  TargetInsn* r = insn_at(p, n);
  r->opcode = IO_Stasm;
  r->op1.kind = OK_Direct2 | (form << kSubShift);
  r->op1.text = text;
  insn_append(p, n);
  return n;
}

void EmitDirectiveRecord(Pass2& p, TargetInsn* r) {
  const char* text = r->op1.text;
  if (!text) return;
  if (sub_of(r->op1) != 2) {
    asm_printf(p, "%s\n", text);
    EmitCret(p, text);
    return;
  }
  if (std::strncmp(text, "CARGUMENT ", 10) == 0) emitArgument(p, text);
  else if (std::strncmp(text, "CLOCAL ", 7) == 0) emitLocal(p, text);
  else asm_printf(p, "%s\n", text);
}

void EmitCret(Pass2& p, const char* text) {
  int first = 0, second = 0;
  if (std::strncmp(text, "CBLOCK ", 7) != 0 || std::sscanf(text + 7, "%d %d ", &first, &second) != 2 || second != 2) return;
  if (!returnAddressOnStack(p)) return;
  const FunctionFacts& f = p.writer.function;
  unsigned offset;
  if (f.push_routine_mode) {
    offset = f.frame_size + 12u;
  } else {
    offset = f.frame_size - ReturnAddressSize(p) + f.saved_size;
    if (f.stack_probe && f.early_er0_pop) offset -= 2;
  }
  asm_printf(p, "CRET %04XH\n", offset & 0xFFFF);
}

void CompleteFunctionDirective(Pass2& p) {
  WriterState& w = p.writer;
  const FunctionFacts& f = w.function;
  const std::string want = f.name.empty() ? "" : f.name.substr(1);
  w.directive_completed.resize(w.global_directives.size());
  for (std::size_t i = 0; i < w.global_directives.size(); ++i) {
    std::string& entry = w.global_directives[i];
    const std::size_t open = entry.find('"');
    const std::size_t close = open == std::string::npos ? open : entry.find('"', open + 1);
    if (close == std::string::npos || entry.compare(open + 1, close - open - 1, want) != 0) continue;
    if (w.directive_completed[i]) return;
    std::size_t blanks[8], at = close;
    int found = 0;
    for (; found < 8 && (at = entry.find(' ', at + 1)) != std::string::npos; ++found) blanks[found] = at;
    if (found < 8) return;
    unsigned attribute = 0;
    if (std::sscanf(entry.c_str() + blanks[4] + 1, "%02xH", &attribute) != 1) return;
    unsigned flags = 0;
    if (f.calls_seen || f.stack_probe || (f.push_routine_mode && !f.return_address_pushed)) flags |= 1;
    if (f.used_regs & (1u << PR_Fp)) flags |= 2;
    if (!option_given(p, O_nsout)) flags |= 0x80;
    const unsigned total = (f.extra_stack + f.saved_size + f.frame_size) & 0xFFFF;
    const unsigned lo = total & 0xFF, hi = total >> 8;
    std::string part = format(lo > 0x9F ? " %02XH %03XH" : " %02XH %02XH", (attribute | flags) & 0xFF, lo);
    part += format(hi > 0x9F ? " %03XH" : " %02XH", hi);
    entry = entry.substr(0, blanks[4]) + part + entry.substr(blanks[7]);
    w.directive_completed[i] = true;
    return;
  }
}

void track_argument_registers(Pass2& p, const TargetInsn* r) {
  // A move from the entry register, or its store into a frame slot (a copy that kept no
  // register; a store names its register first).
  const bool toRegister = r->opcode == IO_Mov && kind_of(r->op1) == OK_Register && kind_of(r->op2) == OK_Register;
  const bool toSlot = r->opcode == IO_St && kind_of(r->op1) == OK_Register && kind_of(r->op2) == OK_RegisterBased &&
                      phys_of(r->op2) == PR_Fp && !is_symbolic(r->op2);
  if (!toRegister && !toSlot) return;
  const std::uint16_t var = toRegister ? r->op2.var : r->op1.var;
  if (!var || var >= table_count(p, TK_Variables)) return;
  const char* name = variable_entry(p, var)->name;
  if (!name || name[0] != 'a') return;
  const char* end = std::strchr(name + 1, '$');
  const std::string argument(name + 1, end ? end : name + std::strlen(name));
  const std::uint16_t place = toRegister ? register_place_code(phys_of(r->op1))
                                         : static_cast<std::uint16_t>(printed_displacement(p, r->op2));
  auto& places = p.writer.function.argument_places;
  for (auto& entry : places)
    if (entry.argument == argument) {
      entry.place = place;
      entry.in_register = toRegister;
      return;
    }
  places.push_back({argument, place, toRegister});
}

}  // namespace yorva
