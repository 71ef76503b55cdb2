// The reductions of the file-level statements, the function boundaries, the data blocks
// and the switch tables. What they make of the assembly text is not built yet; they keep
// the reader's state: whether a function or a data block is open, the labels, the
// "opton"/"optoff" switch.
#include "FunctionPipeline.h"
#include "Labels.h"
#include "Parser.h"
#include "Pass2.h"
#include "ReaderGrammar.h"
#include "Tables.h"

namespace yorva {

void TypeAction(Pass2&) {}
void RomwindowAction(Pass2&) {}
void NoromwinAction(Pass2&) {}
void FastfloatAction(Pass2&) {}
void StacksizeAction(Pass2&) {}
void StasmKindAction(Pass2&) {}
void StasmTextAction(Pass2&) {}
void extern_segment(Pass2&, int) {}

void opt_line(Pass2& p) { p.reader.opt_switch = static_cast<std::uint8_t>(production_value(p, 1).sub_code); }

void FunctionResetAction(Pass2& p) {
  p.reader.in_function = true;
  p.reader.function_flags.fill(0);
  p.reader.operation = p.reader.last_operation = 0;
  p.tables.symbol_heads.fill(nullptr);
}

void FunctionAction(Pass2&) {}
void function_position(Pass2&) {}
void function_segment_name(Pass2&) {}
void function_no_segment(Pass2&) {}

void EndFunctionAction(Pass2& p) {
  finish_function_code(p);
  check_labels(p, 1);
  check_labels(p, 0);
  reset_function_tables(p);
  ReaderState& r = p.reader;
  r.in_function = false;
  r.operation = r.last_operation = 0;
  r.opt_switch = 0;
  p.diag.end_of_file_flag = false;
}

void define_label(Pass2& p) { define_label_entry(p, production_value(p, 1).text); }
void return_line(Pass2&) {}
void switch_table_begin(Pass2&) {}
void switch_table_end(Pass2&) {}

// A block's BEGIN opens the data block (its strings stay as written); its copy closes it.
void info_block_keyword(Pass2&) {}
void info_block_begin(Pass2& p) { p.reader.in_data_block = true; }
void info_block_end(Pass2&) {}
void block_segment_name(Pass2&) {}
void block_without_segment_name(Pass2&) {}
void block_segment_position(Pass2&) {}
void copy_data_block(Pass2& p) { p.reader.in_data_block = false; }
void copy_nvar_block(Pass2& p) { p.reader.in_data_block = false; }
void copy_fvar_block(Pass2& p) { p.reader.in_data_block = false; }
void copy_ninitvar_block(Pass2& p) { p.reader.in_data_block = false; }
void copy_finitvar_block(Pass2& p) { p.reader.in_data_block = false; }
void copy_table_init_block(Pass2& p) { p.reader.in_data_block = false; }
void copy_ntab_block(Pass2& p) { p.reader.in_data_block = false; }
void copy_ftab_block(Pass2& p) { p.reader.in_data_block = false; }
void copy_nvdata_block(Pass2& p) { p.reader.in_data_block = false; }
void content_of_init_begin(Pass2& p) { p.reader.in_data_block = true; }
void content_of_init_end(Pass2& p) { p.reader.in_data_block = false; }

}  // namespace yorva
