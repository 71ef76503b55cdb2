// A function's block of the intermediate file: the FUNCTION line with its ten fields, one
// line per instruction of the function's list, the closing directives and ENDFN. The front
// end's hooks build the list's block and line records while the definition is read, and
// keep what each block declares for its debug descriptions.
#include <cstring>
#include <string>

#include "Diag.h"
#include "Functions.h"
#include "Intermediate.h"
#include "IntermediateWriter.h"
#include "IrInstructions.h"
#include "Parser.h"
#include "Pass1.h"
#include "Pools.h"
#include "SourceComments.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

constexpr std::size_t kSegmentNameLimit = 255;

bool debugging(const Pass1& p) { return option_given(p, O_SD); }

std::uint16_t functionNumber(const SymbolRecord& f) { return get_le16(f.descriptor + 1); }

// The line record of the last shifted token's line.
void appendLineRecord(Pass1& p, const ShiftedToken& t, std::uint8_t inner) {
  const std::uint16_t n = ir_append_pseudo(p, IR_Line, OK_LineMarker | (static_cast<std::uint32_t>(inner) << IF_InnerShift), t.line);
  IrInstruction* i = ir_at(p, n);
  i->op1.line_a = p.writer.token_file;
  i->op1.line_b = t.line_start;
  i->op1.col_a = 0;
  i->op1.col_b = 0;
  i->op1.col_c = 1;
}

// Bytes of the return value: 0 for a void function.
std::uint16_t returnSize(Pass1& p, const SymbolRecord& f) {
  if (f.descriptor_length == 3 && base_class_of(f) == BC_Void) return 0;
  return type_size(p, f.descriptor + 3, f.descriptor_length - 3, sized(f));
}

// A function without parameters that returns its value in memory still takes the
// result's address in a register; a __noreg one (any with "...") takes it on the stack
// with the rest, as its callers push it.
int registerBytes(const SymbolRecord& f) {
  const std::uint8_t c = base_class_of(f);
  const bool inMemory = f.descriptor_length == 3 && (c == BC_Double || c == BC_Struct || c == BC_Union);
  if (f.register_area || (f.attributes & SA_Noreg)) return f.register_area;
  return inMemory ? 2 : 0;
}

std::string ownSegment(Pass1& p, const SymbolRecord& f) {
  if (const SegmentRecord* s = f.segment) {
    if (s->named) return "'" + s->name + "'";
    char text[32];
    std::snprintf(text, sizeof text, "'0x%.2x:0x%.4x'", s->physical, s->offset);
    return text;
  }
  if (option_given(p, O_Zc)) return "''";
  std::string name = "$$" + std::string(internal_name(f) + 1) + "$" + p.writer.unit_name;
  if (name.size() > kSegmentNameLimit) name.resize(kSegmentNameLimit);
  return "'" + name + "'";
}

const char* onOff(const Pass1& p, int row) { return option_given(p, row) ? "ON" : "OFF"; }

// 0 ordinary, 1 or 2 an interrupt function of category 1 or 2, 3 or 4 a software-interrupt
// function of category 1 or 2.
std::uint16_t functionKind(const SymbolRecord& f) {
  const std::uint32_t category = f.placement >> 16;
  if (f.pragma_kind == PA_Interrupt) return category == 2 ? 2 : 1;
  if (f.pragma_kind == PA_Swi) return category == 1 ? 3 : category == 2 ? 4 : 1;
  return 0;
}

int physicalSegment(const Pass1& p, const SymbolRecord& f) {
  if (const SegmentRecord* s = f.segment) return s->named ? (s->near ? 0 : 65535) : s->physical;
  if (functionKind(f) != 0) return 0;
  return option_given(p, O_ML) ? 65535 : 0;
}

void writeHead(Pass1& p, std::FILE* out, const SymbolRecord& f) {
  const char* name = internal_name(f);
  if (std::strcmp(name, "_main") == 0) p.writer.main_defined = true;
  const std::string segment = ownSegment(p, f);
  const int physical = physicalSegment(p, f);
  if (p.pragma.function_opt_switch) emit(out, p.pragma.function_opt_switch == 1 ? "\nopton\n" : "\noptoff\n");
  emit(out, "\nFUNCTION\t%s\t%s,\t%s,\t%hu,\t%hu,\t%d,\t%d,\t%s,\t'%d',\t", name, p.functions.stack_check ? "on" : "off",
       (f.attributes & SA_Noreg) ? "on" : "off", functionKind(f), returnSize(p, f), 0, registerBytes(f),
       segment.c_str(), physical);
  emit(out, "OD_%s,\tOM_%s,\tOT_%s,\tOL_%s,\tOG_%s,\tOA_%s,\tZP_%s,\tORP_%s,\tORPN_%s\n", onOff(p, O_Od), onOff(p, O_Om),
       onOff(p, O_Ot), onOff(p, O_Ol), onOff(p, O_Og), onOff(p, O_Oa), onOff(p, O_Zp), onOff(p, O_Orp), onOff(p, O_Orpn));
  if (debugging(p)) emit(out, "\tstasm \"CFUNCTION %hu\"\n", p.writer.function_number);
}

}  // namespace

std::FILE* code_stream(Pass1& p) { return p.outputs.scratch[SS_Code].stream; }

void writer_function_begins(Pass1& p) {
  WriterState& w = p.writer;
  ir_list_init(p);
  w.asm_lines.clear();
  w.asm_texts.clear();
  w.blocks.assign(3, ScopeBlockRecord{});
  const ShiftedToken& t = last_shifted(p);
  w.token_file = current_source(p).number;
  w.function_file = w.token_file;
  w.function_line = t.line;
  w.function_position = t.line_start;
  w.first_tag = tag_count(p);
  w.blocks[1].line = t.line;
}

void writer_block_opens(Pass1& p, std::uint16_t block) {
  WriterState& w = p.writer;
  if (block >= w.blocks.size()) w.blocks.resize(block + 1u);
  w.blocks[block].line = last_shifted(p).line;
  w.token_file = current_source(p).number;
  ir_append_pseudo(p, IR_Block, 0, block);
}

void writer_block_closes(Pass1& p, std::uint16_t block) {
  const std::uint16_t n = ir_append_pseudo(p, IR_Block, 1, block);
  ir_at(p, n)->op1.line_b = static_cast<std::uint32_t>(last_shifted(p).line) << 16;
}

void writer_body_ends(Pass1& p) {
  p.writer.token_file = current_source(p).number;
  appendLineRecord(p, last_shifted(p), 2);
}

void writer_keep_block_symbol(Pass1& p, SymbolRecord* s) {
  WriterState& w = p.writer;
  if (!p.functions.symbol || is_tag(*s)) return;
  if (s->block >= w.blocks.size()) w.blocks.resize(s->block + 1u);
  w.blocks[s->block].symbols.insert(w.blocks[s->block].symbols.begin(), s);
}

void writer_asm_statement(Pass1& p, const std::vector<std::string>& lines) {
  if (!p.functions.symbol) {
    for (const std::string& line : lines) emit(code_stream(p), "stasm\t\"%s\"\n", quote_for_intermediate(p, line).c_str());
    return;
  }
  WriterState& w = p.writer;
  const AsmLine* head = nullptr;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    w.asm_texts.push_back(*it);
    w.asm_lines.push_back({w.asm_texts.back().c_str(), head});
    head = &w.asm_lines.back();
  }
  const std::uint16_t n = ir_append_pseudo(p, IR_Asm, 0, 0);
  ir_at(p, n)->op1.lines = head;
}

void write_function_block(Pass1& p) {
  const SymbolRecord& f = *p.functions.symbol;
  WriterState& w = p.writer;
  std::FILE* out = code_stream(p);
  w.function_number = functionNumber(f);
  w.current_line = w.function_line;
  writeHead(p, out, f);
  for (IrInstruction* i = ir_first(p); i; i = ir_next(p, i)) write_instruction(p, out, *i);
  if (debugging(p)) {
    emit(out, "\tstasm \"CBLOCKEND %hu 1 %hu\"\n", w.function_number, w.current_line);
    emit(out, "\tstasm \"CFUNCTIONEND %hu\"\n", w.function_number);
  }
  emit(out, "ENDFN\t%s\n", internal_name(f));
  w.blocks.clear();
  // The function's tags are described in its blocks, never among the unit's.
  for (std::uint16_t tag = w.first_tag; tag < tag_count(p); ++tag)
    if (w.described_tags.size() <= tag) w.described_tags.resize(tag + 1u, 0);
  for (std::uint16_t tag = w.first_tag; tag < tag_count(p); ++tag)
    if (!w.described_tags[tag]) w.described_tags[tag] = 2;
}

}  // namespace yelta
