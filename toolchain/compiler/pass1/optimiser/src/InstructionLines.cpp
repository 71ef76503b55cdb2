// One intermediate instruction as one line: a tab, the mnemonic, a tab and up to three
// operands, each a run of prefixes (register, qualifiers, memory space, pointer class)
// and a body chosen by the operand's kind. The pseudo-instructions (labels, line and
// block records, inline assembly, switch markers) have forms of their own.
#include <cstdio>
#include <string>

#include "DebugDirectives.h"
#include "Intermediate.h"
#include "IntermediateWriter.h"
#include "IrInstructions.h"
#include "Pass1.h"
#include "Pragma.h"
#include "Semantics.h"
#include "SourceComments.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// The leading 0 lets the number start with a digit even when its first hex digit is a letter. The
// value is cut to 16 bits and not padded: 0x1f gives "01fh", 0 gives "00h".
std::string hex16(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0%hxh", static_cast<unsigned short>(value));
  return buffer;
}

// A variable operand's name: a frame object's name ends at its first blank.
std::string variableName(const IrOperand& o) {
  // The symbol's name wins over the operand's text; with neither, the result is an empty string.
  std::string name = o.symbol ? internal_name(*o.symbol) : o.text ? o.text : "";
  const std::size_t blank = name.find(' ');
  return blank == std::string::npos ? name : name.substr(0, blank);
}

std::string immediateBody(const IrOperand& o) {
  char buffer[40];
  if (o.var == 3) return "#" + hex16(o.offset);
  // Both halves are padded to eight digits, high word first, so no zero inside the number is lost:
  // value[1] = 0x3ff00000 and value[0] = 0 give "#03ff0000000000000h".
  if (o.var == BC_Double) {
    std::snprintf(buffer, sizeof buffer, "#0%08x%08xh", static_cast<unsigned>(o.value[1]), static_cast<unsigned>(o.value[0]));
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "#0%xh", static_cast<unsigned>(o.value[0]));
  return buffer;
}

std::string operandBody(const IrOperand& o) {
  char buffer[48];
  switch (operand_kind(o)) {
    case OK_Immediate:
      // An immediate that names an object stands for its address and is written as "#" and the
      // name; its numeric fields are not used.
      if (inner_kind(o) == OK_Frame) return "#" + variableName(o);
      if (o.flags & IF_Named) return "#" + variableName(o);
      return immediateBody(o);
    case OK_Memory:
      // A software-interrupt function is reached through its vector-table entry.
      if (o.symbol && o.symbol->pragma_kind == PA_Swi) return vector_entry_name(*o.symbol);
      if (o.symbol || o.text) return variableName(o);
      return hex16(o.offset);
    case OK_ThroughPointer:
      // A zero offset is left out: p with offset 4 is "04h[p]", with offset 0 "[p]".
      return o.offset ? hex16(o.offset) + "[" + variableName(o) + "]" : "[" + variableName(o) + "]";
    case OK_Temporary:
      // Temporaries count from 1 in the operand but from 0 in the text, so temp 1 is "@R0".
      return "@R" + std::to_string(static_cast<int>(o.temp) - 1);
    case OK_ThroughTemporary:
      return "[@R" + std::to_string(static_cast<int>(o.temp) - 1) + "]";
    case OK_Text:
      return o.text ? o.text : "";
    case OK_Member:
      return "[" + std::string(o.text ? o.text : "") + "]";
    case OK_Frame:
      return (o.flags & IF_Stack) ? "stack" : variableName(o);
    case OK_Bit: {
      // The bit number is packed in the flags. The base in the brackets is a temporary, a named
      // variable or a bare address, tried in that order.
      const unsigned bit = (o.flags & IF_BitMask) >> IF_BitShift;
      if (inner_kind(o) == OK_Temporary) std::snprintf(buffer, sizeof buffer, "[@R%d].%u", static_cast<int>(o.temp) - 1, bit);
      else if (o.symbol || o.text) return "[" + variableName(o) + "]." + std::to_string(bit);
      else std::snprintf(buffer, sizeof buffer, "[0%hxh].%u", static_cast<unsigned short>(o.offset), bit);
      return buffer;
    }
    case OK_Label:
      return "_$L" + std::to_string(o.offset);
    case OK_LabelAddress:
      return "#_$L" + std::to_string(o.offset);
    default:
      return {};
  }
}

const char* byDefault(const Pass1& p) { return p.options.data_access == 2 ? "fp." : "np."; }

// The pointer class the operand's type gives, when it differs from what its kind implies.
std::string pointerClass(Pass1& p, const IrOperand& o) {
  const std::uint8_t k = operand_kind(o);
  // These two kinds take their class from the instruction, not from their type: write_instruction
  // sets far_pointer_operand just before it asks for the second or third operand's text.
  if (k == OK_Temporary || k == OK_Text) return p.writer.far_pointer_operand ? "fp." : "";
  std::string prefix;
  if (o.type_len) {
    const std::uint8_t* t = o.type;
    std::size_t i = 0;
    const bool pointer = t[0] == DV_Pointer;
    if (pointer) i += 2;
    // A leading pointer takes two descriptor bytes and an array level three, so i ends at the
    // element's type, or at type_len when nothing follows.
    const std::size_t arraysFrom = i;
    while (i < o.type_len && t[i] == DV_Array) i += 3;
    if (i > arraysFrom) {
      // For a pointer to an array the symbol's own attributes decide; without a symbol or a
      // leading pointer the operand's flags do.
      const bool useSymbol = o.symbol && pointer;
      const std::uint32_t a = useSymbol ? o.symbol->attributes : 0;
      const bool huge = useSymbol ? (a & SA_Huge) != 0 : (o.flags & IF_Huge) != 0;
      const bool nearQ = useSymbol ? (a & SA_Near) != 0 : (o.flags & IF_Near) != 0;
      const bool farQ = useSymbol ? (a & SA_Far) != 0 : (o.flags & IF_Far) != 0;
      const bool area = useSymbol ? (a & 0x180) != 0 : (o.flags & IF_AreaMask) != 0;
      // Huge wins, then near without area bits. Near with area bits but without far gives no
      // prefix under either default; with no qualifier, np. is written unless data_access is 2.
      if (huge) prefix = "hp.";
      else if (nearQ && !area) prefix = "np.";
      else if (!farQ && p.options.data_access != 2) prefix = nearQ ? "" : "np.";
      else if (!farQ) prefix = "";
      else prefix = "fp.";
    } else if (i >= o.type_len) {
      // A 2-byte pointer is near whatever the default (the hidden result address under /far).
      if (!o.symbol && pointer) prefix = o.pointer_size == 2 ? "np." : byDefault(p);
    } else if (t[i] == DV_Function) {
      // Pointers to functions follow the memory model, not the default for data.
      if (pointer) prefix = p.options.memory_model == 2 ? "fp." : "np.";
    } else if (o.type_len > 2) {
      const std::uint8_t q = t[i + 1];
      prefix = (q & Q_Huge) ? "hp." : (q & Q_Near) ? "np." : (q & Q_Far) ? "fp." : byDefault(p);
    }
  }
  // This comes last because it overrides whatever the type chose above: a 3-byte pointer constant
  // without a symbol is far.
  if (k == OK_Immediate && !o.symbol && o.type_len && o.type[0] == DV_Pointer && o.pointer_size == 3) prefix = "fp.";
  return prefix;
}

std::string memorySpace(const IrOperand& o) {
  const std::uint8_t k = operand_kind(o);
  if (k == OK_Temporary || k == OK_Text) return {};
  if (o.flags & IF_Near) {
    const bool frame = k == OK_Frame || inner_kind(o) == OK_Frame;
    if (frame && (o.flags & IF_AreaMask)) {
      // A near frame object with area bits normally gets no space prefix; the exception is an
      // operand without a type of its own whose symbol is an array.
      const bool arrayOwn = o.symbol && o.symbol->descriptor_length && o.symbol->descriptor[0] == DV_Array && !o.type_len;
      return arrayOwn ? "n." : "";
    }
    return "n.";
  }
  if (o.flags & IF_Far) return "f.";
  if (o.flags & IF_Huge) return "h.";
  return {};
}

bool isDifference(const IrInstruction& i) {
  return i.pointer_mode == 2 && (i.opcode == IR_Subp || i.opcode == IR_SubInt);
}

// The trailing size of the object whose address an immediate names.
std::string sizeField(Pass1& p, const IrInstruction& i) {
  const std::string_view m = ir_mnemonic(i.opcode);
  const bool addressOp = m == "movi" || m == "movp" || m == "addi" || m == "addp";
  if ((m == "movi" || m == "movp") && operand_kind(i.op3) != OK_None) return {};
  // The first operand is preferred to the second, and the third is never looked at. An immediate
  // without a symbol has no object to measure.
  const bool first = operand_kind(i.op1) == OK_Immediate;
  const IrOperand* o = first ? &i.op1 : operand_kind(i.op2) == OK_Immediate ? &i.op2 : nullptr;
  if (!o || !o->symbol) return {};
  const SymbolRecord& s = *o->symbol;
  const std::uint8_t c = base_class_of(s);
  const bool aggregate = ((c == BC_Struct || c == BC_Union) && !(s.descriptor_length && s.descriptor[0] == DV_Array)) ||
                         (o->type_len && o->type[0] == DV_Array) || (s.descriptor_length && s.descriptor[0] == DV_Array);
  // Two cases qualify: an address instruction on a struct, union or array, and an untyped
  // immediate that is the first operand or belongs to an address instruction. An object of 6 bytes
  // adds "#06h".
  const bool wanted = (addressOp && aggregate) || (o->type_len == 0 && (first || addressOp));
  if (!wanted) return {};
  return ",\t#" + hex16(symbol_size(p, s));
}

// The debugger learns the C labels at their places; one that no goto uses is named
// "_$S" only.
bool writeCLabels(Pass1& p, std::FILE* out, std::uint16_t n) {
  bool unused = false;
  for (const auto& [key, label] : p.semantics.flow.labels) {
    const std::string& name = key.second;
    if (label.label != n || name.empty() || name[0] == '_') continue;
    // The name's quotes are escaped because they stand inside the quoted stasm text; label 26 is
    // written as 001AH.
    emit(out, "\tstasm \"CLABEL %04XH \\\"%s\\\"\"\n", n, name.c_str());
    unused = unused || !label.used;
  }
  if (unused) emit(out, "_$S%hu :\n", n);
  // True tells writeLabel that the label is already defined as "_$S", so it writes no "_$L" line.
  return unused;
}

// A target of a jump table is named twice: the table's rows name it "_$S".
void writeLabel(Pass1& p, std::FILE* out, const IrInstruction& i) {
  if (option_given(p, O_SD) && writeCLabels(p, out, i.op1.offset)) return;
  emit(out, "_$L%hu :\n", i.op1.offset);
  if (is_switch_target(p, i.op1.offset)) emit(out, "_$S%hu :\n", i.op1.offset);
}

void writeSwitchMarker(std::FILE* out, const IrInstruction& i) {
  emit(out, "\t%s%s\n", (i.op1.flags & IF_Far) ? "f." : "n.", i.op1.offset == 1 ? "SWITCH_TABLE_BEGIN" : "SWITCH_TABLE_END");
}

void writeAsm(Pass1& p, std::FILE* out, const IrInstruction& i) {
  for (const AsmLine* l = i.op1.lines; l; l = l->next) {
    std::string_view text = l->text;
    // One entry may hold several lines, and each gets its own asasm. A blank line in the middle is
    // kept, but a final newline adds no empty one.
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      const std::string_view piece = text.substr(0, end);
      emit(out, "\tasasm \"%s\"\n", quote_for_intermediate(p, piece).c_str());
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  }
}

}  // namespace

std::string operand_text(Pass1& p, const IrInstruction& i, const IrOperand& o, int position) {
  const std::uint8_t k = operand_kind(o);
  std::string text;
  if (k != OK_Temporary && k != OK_Text && o.symbol && storage_of(*o.symbol) == SC_Register) text += "r.";
  if (o.flags & IF_Const) text += "c.";
  if (o.flags & IF_Volatile) text += "v.";
  if (o.flags & IF_Page0) text += "zp.";
  if (position < 3) {
    text += memorySpace(o);
    text += pointerClass(p, o);
  } else {
    // The third operand has its pointer class before its memory space, the reverse of the first
    // two: "np.diff.n." here against "n.np." there.
    text += pointerClass(p, o);
    if (isDifference(i)) text += "diff.";
    text += memorySpace(o);
  }
  return text + operandBody(o);
}

void write_instruction(Pass1& p, std::FILE* out, const IrInstruction& i) {
  switch (i.opcode) {
    // The pseudo-instructions must leave before the operand code, as they use op1 for other
    // things, such as a label number or a list of assembly lines.
    case IR_Null: return;
    case IR_Line: return write_line_record(p, out, i);
    case IR_Block: return write_block_record(p, out, i);
    case IR_Asm: return writeAsm(p, out, i);
    case IR_Switch: return writeSwitchMarker(out, i);
    case IR_Label: return writeLabel(p, out, i);
    default: break;
  }
  // Only the mnemonic changes; the operands and the size field still go by the instruction's own
  // opcode.
  const int opcode = i.opcode == IR_DivInt && i.pointer_mode == 3 ? static_cast<int>(IR_DivLong) : i.opcode;
  std::string line = std::string("\t") + ir_mnemonic(opcode) + "\t" + operand_text(p, i, i.op1, 1);
  if (operand_kind(i.op2) != OK_None) {
    // The flag reaches pointerClass through the writer state, so it must be cleared after the
    // operand, or a later temporary would wrongly get "fp.".
    p.writer.far_pointer_operand = i.opcode == IR_Movp || i.opcode == IR_Lnotp ||
                                   ((i.opcode == IR_Cwp || i.opcode == IR_Scwp || i.opcode == IR_Clp) && i.far_cast == 3);
    line += ",\t" + operand_text(p, i, i.op2, 2);
    p.writer.far_pointer_operand = false;
  }
  const std::uint8_t k3 = operand_kind(i.op3);
  // This range test relies on the order of the OK_ values: a kind outside it is silently not
  // written.
  if (k3 >= OK_Immediate && k3 <= OK_Bit) {
    p.writer.far_pointer_operand = i.opcode == IR_Addp || (i.opcode == IR_Subp && i.pointer_mode != 1 && i.pointer_mode != 2);
    line += ",\t" + operand_text(p, i, i.op3, 3);
    p.writer.far_pointer_operand = false;
  }
  // The size field brings its own comma and tab, or is empty.
  line += sizeField(p, i);
  emit(out, "%s\n", line.c_str());
}

}  // namespace yelta
