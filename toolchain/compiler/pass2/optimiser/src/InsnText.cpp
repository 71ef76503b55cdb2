/*
 * Translates between lines of text and target instruction records, in both directions. For
 * building, buildLine appends one record per line and OperandParser fills its operands; the
 * register map in InsnText outlives the call, so v3 in a later call with the same map is still the
 * same register. For dumping, Dumper formats records and numbers unbound registers afresh, so its
 * v numbers need not match those of the input. A malformed line throws, and the records already
 * appended stay in the list.
 */
#include "InsnText.h"

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "Pass2.h"
#include "RegisterAssignment.h"
#include "TargetInsns.h"

namespace yorva {

namespace {

// Strips spaces and tabs only; a carriage return stays part of the text.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

[[noreturn]] void bad(const std::string& line, const char* why) {
  throw std::invalid_argument("instruction text \"" + line + "\": " + why);
}

const char* const* nameSlot(Pass2& p, const std::string& name) { return insn_name_slot(p, name); }

// Base 0 lets the prefix choose the radix: "0x1f" is 31 and "010" is 8. The whole string must be
// used up, so a dumped immediate such as "0fbh" cannot be read back.
std::int32_t number(const std::string& s, const std::string& line) {
  try {
    std::size_t used = 0;
    const long v = std::stol(s, &used, 0);
    if (used != s.size()) bad(line, "a number expected");
    return static_cast<std::int32_t>(v);
  } catch (const std::logic_error&) {
    // Covers stol's own invalid_argument and out_of_range, and also the exception that bad throws
    // inside the try, which is raised again with the same message.
    bad(line, "a number expected");
  }
}

struct OperandParser {
  Pass2& p;
  InsnText& text;
  const std::string& line;

  // The part is cut off before the class, so the class comes first: "v3:11.2" is register 3, class
  // 11, part 2.
  void registerOperand(TargetOperand& o, std::string s) {
    std::uint16_t part = 0;
    if (auto dot = s.find('.'); dot != std::string::npos) {
      part = static_cast<std::uint16_t>(number(s.substr(dot + 1), line));
      s = s.substr(0, dot);
    }
    o.part = part;
    if (s[0] == 'v' && s.size() > 1 && std::isdigit(static_cast<unsigned char>(s[1]))) {
      std::uint16_t cls = 0;
      if (auto colon = s.find(':'); colon != std::string::npos) {
        cls = static_cast<std::uint16_t>(number(s.substr(colon + 1), line));
        s = s.substr(0, colon);
      }
      const auto n = static_cast<unsigned>(number(s.substr(1), line));
      // The class counts only where the number is first named; a different class on a later
      // mention is ignored.
      auto it = text.registers.find(n);
      if (it == text.registers.end()) {
        if (s.find(':') == std::string::npos && !cls) bad(line, "a new virtual register needs its class");
        it = text.registers.emplace(n, new_temp_register(p, cls)).first;
      }
      o.vreg = it->second;
      // Width in bits to size in bytes: 16 gives 2. A physical register returns by the path below,
      // which leaves size untouched.
      o.size = static_cast<std::uint16_t>(class_width(register_range(p, o.vreg)->cls) / 8);
      return;
    }
    const PhysicalRegister r = register_by_name(s.c_str());
    if (!r || r >= 32) bad(line, "a register expected");
    o.vreg = fixed_register(p, r);
    o.reg = r;
  }

  // Here open is both a position and a test: 0 means nothing stands before the bracket. "4[v2]"
  // has open 1, so the text before it gives value 4 and v2 becomes the base.
  void memory(TargetOperand& o, const std::string& s) {
    const auto open = s.find('[');
    const auto close = s.find(']');
    if (close != s.size() - 1) bad(line, "a closing bracket expected");
    std::string inner = s.substr(open + 1, close - open - 1);
    o.kind = OK_Based;
    // The plus is kept as value 1 on a based operand, the same combination that based prints as
    // "[ea+]".
    if (inner == "ea+") {
      inner = "ea";
      o.value = 1;
    } else if (open && s[0] == '_') {  // a symbol indexed by a register
      // The kind must be set before symbol runs, because symbol adds kSymbolicBit to it.
      o.kind = OK_RegisterBased;
      symbol(o, s.substr(0, open));
    } else if (open) {
      o.value = number(s.substr(0, open), line);
    }
    registerOperand(o, inner);
  }

  // "DSR:[er0]", "r2:4[er0]": the memory through a segment register.
  void farPointer(TargetOperand& o, const std::string& segment) {
    // Must follow memory, since it replaces the kind set there and keeps the base and
    // displacement. The scratch operand is needed just for its register number.
    TargetOperand seg{};
    registerOperand(seg, segment);
    o.kind = OK_FarPointer;
    o.seg_vreg = seg.vreg;
  }

  // The search starts at 1, so the first character is never taken for a sign. The sign goes along
  // with the number: "_x-2" gives name "_x" and value -2.
  void symbol(TargetOperand& o, const std::string& s) {
    const auto plus = s.find_first_of("+-", 1);
    o.name = nameSlot(p, s.substr(0, plus));
    o.kind |= kSymbolicBit;
    if (plus != std::string::npos) o.value = number(s.substr(plus), line);
  }

  // The order of the tests matters: "#SEG " and "#BYTE" come before the plain "#", and the closing
  // bracket before the leading "_", or "_x[er0]" would be taken for direct memory.
  TargetOperand parse(const std::string& s) {
    TargetOperand o{};
    if (s.empty()) bad(line, "an operand expected");
    if (s == "(stack)") {
      o.kind = OK_Stacked;
    } else if (s.rfind("#SEG ", 0) == 0) {
      o.kind = OK_Segment;
      symbol(o, trim(s.substr(5)));
    } else if (s.rfind("#BYTE", 0) == 0 && s.size() > 7 && (s[5] == '1' || s[5] == '2')) {
      o.kind = OK_Immediate | (static_cast<std::uint32_t>(s[5] - '0') << kSubShift);
      const std::string body = trim(s.substr(6));
      if (body.rfind("OFFSET ", 0) == 0) symbol(o, trim(body.substr(7)));
      else o.value = number(body, line);
    } else if (s[0] == '#') {
      o.kind = OK_Immediate;
      if (s.size() > 1 && s[1] == '_') symbol(o, s.substr(1));
      else o.value = number(s.substr(1), line);
    } else if (s.back() == ']') {
      // Looks backwards from the bracket, so a class colon inside it is left alone: "r2:4[v1:8]"
      // splits into "r2" and "4[v1:8]".
      const auto colon = s.rfind(':', s.find('['));
      memory(o, colon == std::string::npos ? s : s.substr(colon + 1));
      if (colon != std::string::npos) farPointer(o, s.substr(0, colon));
    } else if (s[0] == '_') {
      o.kind = OK_Direct;
      symbol(o, s);
    } else {
      o.kind = OK_Register;
      const auto mark = s.find('!');
      if (mark != std::string::npos) {
        o.kind |= kIsVarBit;
        o.var = static_cast<std::uint16_t>(mark + 1 < s.size() ? number(s.substr(mark + 1), line) : 1);
      }
      registerOperand(o, s.substr(0, mark));
    }
    return o;
  }
};

// The first row wins where mnemonics repeat, so "bl" gives IO_Bl and never IO_RoutineCall. Row 0
// is skipped because 0 means not found.
unsigned opcodeOf(const std::string& mnemonic) {
  for (unsigned op = 1; op < kInsnOpcodes; ++op)
    if (mnemonic == opcode_info(op).mnemonic) return op;
  return 0;
}

std::uint16_t appendRecord(Pass2& p, unsigned opcode) {
  const std::uint16_t n = insn_new(p);
  insn_at(p, n)->opcode = static_cast<std::uint8_t>(opcode);
  insn_append(p, n);
  return n;
}

std::uint16_t buildLine(Pass2& p, InsnText& text, const std::string& line) {
  std::istringstream words(line);
  std::string head;
  words >> head;
  if (head == "line") {
    TargetInsn* r = insn_at(p, appendRecord(p, IO_Label));
    r->op1.kind = OK_Direct2;
    std::string v;
    words >> v;
    r->op1.value = number(v, line);
    return r->self;
  }
  if (head == "stasm") {
    TargetInsn* r = insn_at(p, appendRecord(p, IO_Stasm));
    std::string form;
    words >> form;
    // The form number is stored in the sub field of the kind, where line reads it back with
    // sub_of.
    r->op1.kind = OK_Direct2 | (static_cast<std::uint32_t>(number(form, line)) << kSubShift);
    std::string rest;
    std::getline(words, rest);
    r->op1.text = nameSlot(p, trim(rest))[0];
    return r->self;
  }
  // Tested before the mnemonic lookup, so "add :" is a label named "add". The space before the
  // colon is required.
  if (line.size() > 2 && line.compare(line.size() - 2, 2, " :") == 0) {
    TargetInsn* r = insn_at(p, appendRecord(p, IO_NamedLabel));
    r->op1.kind = OK_Named;
    r->op1.name = nameSlot(p, trim(line.substr(0, line.size() - 2)));
    return r->self;
  }
  const unsigned opcode = opcodeOf(head);
  if (!opcode) bad(line, "an unknown mnemonic");
  std::string rest;
  std::getline(words, rest);
  std::vector<std::string> operands;
  std::stringstream list(rest);
  for (std::string item; std::getline(list, item, ',');) operands.push_back(trim(item));
  if (operands.size() > 2 || (operands.size() == 1 && operands[0].empty())) bad(line, "at most two operands");
  OperandParser parser{p, text, line};
  // The record joins the list before its operands are parsed, so an operand error leaves it there.
  const std::uint16_t n = appendRecord(p, opcode);
  TargetInsn* r = insn_at(p, n);
  if (!operands.empty()) r->op1 = parser.parse(operands[0]);
  if (operands.size() == 2) r->op2 = parser.parse(operands[1]);
  return n;
}

// The names map ties register numbers to dump numbers. dump_insns uses one Dumper for the whole
// list, so a register keeps its number from line to line; dump_insn starts again at v1.
struct Dumper {
  Pass2& p;
  std::map<std::uint16_t, unsigned> names;

  // The leading 0 is always written: 251 becomes "0fbh". Negative values show their 32-bit
  // pattern, -1 as "0ffffffffh".
  std::string hex(std::int32_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "0%xh", static_cast<unsigned>(v));
    return b;
  }
  std::string registerText(const TargetOperand& o) {
    std::string s;
    if (phys_of(o)) s = register_name(phys_of(o));
    else s = "v" + std::to_string(names.emplace(o.vreg, names.size() + 1).first->second);
    if (o.part) s += "." + std::to_string(o.part);
    return s;
  }
  std::string segmentRegister(const TargetOperand& o) {
    // No segment register number means DSR. One that is not yet bound is printed as a v number
    // from the shared map.
    const unsigned bound = o.seg_vreg ? physical_register_of(p, o.seg_vreg) : unsigned{PR_Dsr};
    if (bound) return register_name(bound);
    TargetOperand seg{};
    seg.vreg = o.seg_vreg;
    return registerText(seg);
  }
  std::string symbolText(const TargetOperand& o) {
    std::string s = o.name && *o.name ? *o.name : "?";
    if (o.value > 0) s += "+" + hex(o.value);
    if (o.value < 0) s += "-" + hex(-o.value);
    return s;
  }
  std::string immediate(const TargetOperand& o) {
    std::string body;
    if (is_symbolic(o)) body = "OFFSET " + symbolText(o);
    else if (o.value < 0 && o.value >= -64) body = std::to_string(o.value);
    else body = sub_of(o) ? std::to_string(o.value) : hex(o.value);
    if (sub_of(o)) return "#BYTE" + std::to_string(sub_of(o)) + " " + body;
    return is_symbolic(o) ? "#" + body : "#" + body;
  }
  std::string based(const TargetOperand& o) {
    if (phys_of(o) == PR_Ea && o.value == 1 && kind_of(o) == OK_Based) return "[ea+]";
    std::string disp = is_symbolic(o) ? symbolText(o) : o.value ? std::to_string(o.value) : "";
    TargetOperand base = o;
    base.part = 0;
    return disp + "[" + registerText(base) + "]";
  }
  std::string operand(const TargetOperand& o) {
    switch (kind_of(o)) {
      case OK_Register: return registerText(o);
      case OK_Immediate: return immediate(o);
      case OK_Direct: case OK_FarDirect: case OK_NearDirect: case OK_Direct2: return symbolText(o);
      case OK_RegisterBased: case OK_Based: return based(o);
      case OK_FarPointer: return segmentRegister(o) + ":" + based(o);
      case OK_Segment: return "#SEG " + symbolText(o);
      case OK_Stacked: return "(stack)";
      case OK_Dsr: return "DSR";
      case OK_Named: return o.name && *o.name ? *o.name : "?";
      case OK_Label: return o.name && *o.name ? *o.name : "routine " + std::to_string(o.sym);
      case OK_Bit: {
        // A bit operand keeps the kind of what it wraps in its sub field. Moving that into the
        // kind field lets operand print the inner part by recursion, so bit 3 of er0 reads
        // "(er0+03h)".
        TargetOperand inner = o;
        inner.kind = (o.kind & ~(kKindMask | kSubMask)) | sub_of(o);
        return "(" + operand(inner) + "+" + hex(static_cast<std::int32_t>((o.kind & kBitnoMask) >> kBitnoShift)) + ")";
      }
      default: return "(kind " + std::to_string(kind_of(o)) + ")";
    }
  }
  std::string line(const TargetInsn* r) {
    // These opcodes have an empty mnemonic in the table, so their text is made here.
    switch (r->opcode) {
      case IO_Label: return "line " + std::to_string(r->op1.value);
      case IO_Stasm: return "stasm " + std::to_string(sub_of(r->op1)) + " " + (r->op1.text ? r->op1.text : "");
      case IO_NamedLabel: return std::string(insn_name_of(r) ? insn_name_of(r) : "?") + " :";
      case IO_InterruptControl: return sub_of(r->op1) ? "di" : "ei";
      default: break;
    }
    std::string s = opcode_info(r->opcode).mnemonic;
    if (kind_of(r->op1) != OK_None || kind_of(r->op2) != OK_None) s += " " + operand(r->op1);
    if (kind_of(r->op2) != OK_None) s += ", " + operand(r->op2);
    return s;
  }
};

}  // namespace

std::uint16_t build_insns(Pass2& p, InsnText& text, const std::string& lines) {
  std::uint16_t first = 0;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    line = trim(line);
    if (line.empty()) continue;
    const std::uint16_t n = buildLine(p, text, line);
    // Only the first record's number is kept; text with nothing but blank lines returns 0.
    if (!first) first = n;
  }
  return first;
}

std::uint16_t text_register(const InsnText& text, unsigned n) {
  auto it = text.registers.find(n);
  return it == text.registers.end() ? 0 : it->second;
}

std::string dump_insn(Pass2& p, const TargetInsn* r) { return Dumper{p, {}}.line(r); }

std::string dump_insns(Pass2& p) {
  Dumper d{p, {}};
  std::string out;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    // Clearing kEmitBit is enough to hide a record. op_is_printed is not asked, so "movstk" and
    // "movreg" do appear.
    if (r->opcode == IO_Empty || !(r->flags & kEmitBit)) continue;
    out += d.line(r) + "\n";
  }
  return out;
}

}  // namespace yorva
