// The reductions of the file-level statements, the function boundaries, the data blocks
// and the switch tables: the source's settings for the assembly file's header, the stasm
// texts, and the data blocks, whose lines are copied unchanged into the data stream after
// their segment line. They also keep the reader's state: whether a function or a data
// block is open, its trees and labels, the "opton"/"optoff" switch.
#include <cstring>

#include "DataBlocks.h"
#include "Diag.h"
#include "FunctionPipeline.h"
#include "FunctionText.h"
#include "InputFiles.h"
#include "Labels.h"
#include "Options.h"
#include "Reader.h"
#include "Parser.h"
#include "Pass2.h"
#include "ReaderGrammar.h"
#include "Tables.h"
#include "AsmText.h"
#include "Segments.h"

namespace yorva {

void TypeAction(Pass2& p) { p.writer.type_string = std::string(current_string(p).text).substr(0, 31); }

void RomwindowAction(Pass2& p) {
  p.writer.romwindow = format("%s\t0%lxh,\t0%lxh", "romwindow", static_cast<unsigned long>(production_value(p, 2).low),
                              static_cast<unsigned long>(production_value(p, 4).low));
}

void NoromwinAction(Pass2& p) { p.writer.noromwin = true; }
void FastfloatAction(Pass2& p) { p.writer.fastfloat = true; }

// /SS or an earlier statement has the last word.
void StacksizeAction(Pass2& p) {
  const Token& size = production_value(p, 2);
  if (p.writer.stack_size) return report_warning_at_token(p, W8070);
  if (size.high || !size.low || size.low > 65535) return report_warning_at_token(p, W8013);
  p.writer.stack_size = static_cast<std::uint16_t>(size.low);
}

void StasmKindAction(Pass2& p) { p.writer.stasm_kind = static_cast<std::uint8_t>(production_value(p, 1).sub_code); }

// Inside a function the text is a statement of its own (an inline assembly node whose
// operator is the kind and whose name is the text), which code selection turns into a
// stasm line record in its place; outside, kind 2 goes to the global directives and the
// others to the current stream.
void StasmTextAction(Pass2& p) {
  const char* text = current_string(p).text;
  if (p.reader.in_function) {
    OperandTreeNode* n = new_tree_node(p, NK_InlineAssembly);
    n->op = p.writer.stasm_kind;
    const std::size_t length = std::strlen(text) + 1;
    char* copy = function_arena_alloc(p, length);
    std::memcpy(copy, text, length);
    n->value->name = copy;
    append_statement(p, n);
    return;
  }
  if (p.writer.stasm_kind == 2) p.writer.global_directives.emplace_back(text);
  else asm_printf(p, "%s\n", text);
  note_source_file(p, text);
}
// A segment that the source's pragmas define but nothing of this unit lies in: declared
// all the same, so that the text may name it, and left to the linker to place.
void extern_segment(Pass2& p, int kind) {
  static constexpr int kUserType[] = {5, 0, 4, 1};  // code, data, nvdata, table
  std::string name;
  copy_segment_name(p, name);
  clear_segment_name(p);
  add_user_segment(p, name, kUserType[kind], 1);
}

void opt_line(Pass2& p) { p.reader.opt_switch = static_cast<std::uint8_t>(production_value(p, 1).sub_code); }

void FunctionResetAction(Pass2& p) {
  reset_function_facts(p);
  // The comments of the file's head, or of the function before, mark none of its statements.
  p.writer.current_mark = 0;
  p.reader.in_function = true;
  p.reader.function_flags.fill(0);
  p.reader.operation = p.reader.last_operation = 0;
  p.tables.symbol_heads.fill(nullptr);
  // Each function's frame starts empty: the slots of the one before are not its own.
  p.frame = FrameState{};
  start_function_trees(p);
}

// The head line's kind, return size, spare word and register argument bytes; arguments
// at or above the last lie on the stack.
void function_numbers(Pass2& p) {
  FunctionFacts& f = p.writer.function;
  f.interrupt_kind = static_cast<std::uint8_t>(production_value(p, 2).low);
  p.reader.return_value_size = static_cast<std::uint16_t>(production_value(p, 4).low);
  f.second_value = static_cast<std::uint16_t>(production_value(p, 6).low);
  f.argument_base = static_cast<std::uint16_t>(production_value(p, 8).low);
}

void FunctionAction(Pass2& p) {
  FunctionFacts& f = p.writer.function;
  f.name = production_value(p, 2).text;
  if (f.name == "_main") {
    p.writer.has_main = true;
    f.interrupt_kind = 0;
  }
  if (f.placement == CP_User) {
    // The physical segment 65535 lets the linker place the code anywhere.
    add_user_segment(p, f.user_segment, 5, p.reader.quoted_number == 65535 ? 1 : 0);
  }
}

void function_position(Pass2& p) {
  FunctionFacts& f = p.writer.function;
  f.placement = CP_Absolute;
  position_value(p, f.bank, f.address);
}

void function_segment_name(Pass2& p) {
  FunctionFacts& f = p.writer.function;
  f.placement = CP_User;
  copy_segment_name(p, f.user_segment);
  clear_segment_name(p);
}

void function_no_segment(Pass2& p) { p.writer.function.placement = CP_Standard; }

void EndFunctionAction(Pass2& p) {
  finish_function_trees(p);
  finish_function_code(p);
  // The next function, and the options line of the assembly file, start from the command
  // line's switches again.
  restore_command_line_optimisation(p);
  resolve_optimisation(p);
  check_labels(p, 1);
  check_labels(p, 0);
  reset_function_tables(p);
  end_function_trees(p);
  ReaderState& r = p.reader;
  r.in_function = false;
  r.operation = r.last_operation = 0;
  r.opt_switch = 0;
  r.pointer_difference = 0;
  p.diag.end_of_file_flag = false;
}

void define_label(Pass2& p) {
  const char* name = production_value(p, 1).text;
  define_label_entry(p, name);
  place_label(p, find_label(p, name));
}
void return_line(Pass2& p) { append_return(p); }

// A block's BEGIN opens the data block (its strings stay as written); its copy closes it.
void info_block_keyword(Pass2& p) { p.writer.block.keyword_offset = production_value(p, 1).line_offset; }
void info_block_begin(Pass2& p) {
  p.reader.in_data_block = true;
  p.writer.block.begin_offset = p.writer.block.keyword_offset;
}
void info_block_end(Pass2& p) { p.writer.block.end_offset = p.writer.block.keyword_offset; }
void block_segment_name(Pass2& p) {
  copy_segment_name(p, p.writer.block.segment);
  p.writer.block.absolute = false;
}
void block_without_segment_name(Pass2& p) {
  p.writer.block.segment.clear();
  p.writer.block.absolute = false;
}
void block_segment_position(Pass2& p) {
  p.writer.block.segment.clear();
  p.writer.block.absolute = true;
  position_value(p, p.writer.block.bank, p.writer.block.address);
}
void copy_data_block(Pass2& p) { finish_data_block(p); }
void copy_nvar_block(Pass2& p) { finish_data_block(p); }
void copy_fvar_block(Pass2& p) { finish_data_block(p); }
void copy_ninitvar_block(Pass2& p) { finish_data_block(p); }
void copy_finitvar_block(Pass2& p) { finish_data_block(p); }
void copy_table_init_block(Pass2& p) { finish_data_block(p); }
void copy_ntab_block(Pass2& p) { finish_data_block(p); }
void copy_ftab_block(Pass2& p) { finish_data_block(p); }
void copy_nvdata_block(Pass2& p) { finish_data_block(p); }
void content_of_init_begin(Pass2& p) {
  p.reader.in_data_block = true;
  p.writer.in_init_block = true;
}
void content_of_init_end(Pass2& p) {
  p.reader.in_data_block = false;
  p.writer.in_init_block = false;
}

}  // namespace yorva
