#include "SourceComments.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "CompileMode.h"
#include "DebugDirectives.h"
#include "Diag.h"
#include "IntermediateWriter.h"
#include "IrInstructions.h"
#include "Pass1.h"

namespace yelta {

namespace {

constexpr std::size_t kCommentLength = 1023;

bool debugging(const Pass1& p) { return option_given(p, O_SD); }

// The line of the source at that position: up to its line feed, at most 1023 bytes. Zero
// bytes are left out, as the source reader leaves them out: the comment is written as a C
// string, and one cut short there would lose its line feed and swallow the next line.
std::string readLineAt(Pass1& p, std::uint16_t file, std::uint32_t position) {
  WriterState& w = p.writer;
  if (w.comment_file != file) {
    close_comment_source(p);
    if (file >= w.files.size()) internal_error(p);
    w.comment_source = std::fopen(w.files[file].path.c_str(), "rb");
    if (!w.comment_source) fatal_after_outputs(p, F0023);
    w.comment_file = file;
  }
  if (std::fseek(w.comment_source, static_cast<long>(position), SEEK_SET) != 0) fatal_after_outputs(p, F0023);
  std::string line;
  int c;
  while (line.size() < kCommentLength && (c = std::fgetc(w.comment_source)) != EOF) {
    if (c == '\0') continue;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (std::ferror(w.comment_source)) fatal_after_outputs(p, F0023);
  if (line.empty() || line.back() != '\n') line.push_back('\n');
  return line;
}

// The columns a statement's line record gives when its tree item holds no span of its own:
// from the first character that is no blank or tab to the last one before the line end
// (trailing blanks are no part of the statement).
struct ColumnSpan {
  std::uint16_t first, last;
};

ColumnSpan lineSpan(const std::string& line) {
  std::size_t end = line.size();
  while (end > 0 && std::string_view(" \t\r\n").find(line[end - 1]) != std::string_view::npos) --end;
  const std::size_t lead = std::min(line.find_first_not_of(" \t"), end);
  const auto first = static_cast<std::uint16_t>(lead + 1);
  return {first, std::max(first, static_cast<std::uint16_t>(end))};
}

void writeLinea(std::FILE* out, std::uint16_t file, std::uint16_t kind, std::uint16_t line, std::uint16_t first,
                std::uint16_t last) {
  std::string text = "CLINEA " + debug_word(file) + debug_word(kind) + debug_word(line) + debug_word(first) + debug_word(last);
  text.pop_back();
  emit(out, "\tstasm \"%s\"\n", text.c_str());
}

void writeFunctionLine(Pass1& p, std::FILE* out) {
  WriterState& w = p.writer;
  const std::string line = readLineAt(p, w.function_file, w.function_position);
  emit(out, "\n;;%s", line.c_str());
  const ColumnSpan span = lineSpan(line);
  if (debugging(p)) writeLinea(out, w.function_file, 1, w.function_line, span.first, span.last);
}

// Writes the record's source line as a comment; its span, unless the record carries one.
ColumnSpan writeRecordComment(Pass1& p, std::FILE* out, const IrInstruction& i) {
  const std::string line = readLineAt(p, static_cast<std::uint16_t>(i.op1.line_a), i.op1.line_b);
  emit(out, "\n;;%s", line.c_str());
  if (i.op1.col_a != 0) return {i.op1.col_a, i.op1.col_b};
  return lineSpan(line);
}

void writeBlockBegin(Pass1& p, std::FILE* out, std::uint16_t block) {
  WriterState& w = p.writer;
  emit(out, "\tstasm \"CBLOCK %hu %hu %hu\"\n", w.function_number, block, w.blocks[block].line);
  describe_block(p, out, block);
  emit(out, "\n");
}

}  // namespace

void close_comment_source(Pass1& p) {
  WriterState& w = p.writer;
  if (w.comment_source) std::fclose(w.comment_source);
  w.comment_source = nullptr;
  w.comment_file = -1;
}

void write_source_comment(Pass1& p, std::FILE* out, std::uint16_t file, std::uint32_t position) {
  emit(out, "\n;;%s", readLineAt(p, file, position).c_str());
}

void write_line_record(Pass1& p, std::FILE* out, const IrInstruction& i) {
  WriterState& w = p.writer;
  w.current_line = i.op1.offset;
  if (inner_kind(i.op1) == 2 && debugging(p))
    emit(out, "\tstasm \"CBLOCKEND %hu 2 %hu\"\n", w.function_number, w.current_line);
  const ColumnSpan span = writeRecordComment(p, out, i);
  if (debugging(p)) writeLinea(out, static_cast<std::uint16_t>(i.op1.line_a), i.op1.col_c, i.op1.offset, span.first, span.last);
}

void write_block_record(Pass1& p, std::FILE* out, const IrInstruction& i) {
  WriterState& w = p.writer;
  const std::uint16_t block = i.op1.offset;
  if (block >= w.blocks.size()) internal_error(p);
  ScopeBlockRecord& b = w.blocks[block];
  if (operand_kind(i.op1) != 0) {
    b.state |= BS_Exited;
    if (!(b.state & BS_Entered)) return;
    b.state |= BS_Closed;
    if (debugging(p) && block != 1)
      emit(out, "\tstasm \"CBLOCKEND %hu %hu %hu\"\n", w.function_number, block, static_cast<std::uint16_t>(i.op1.line_b >> 16));
    return;
  }
  if (b.state & BS_Exited) return;
  if (block == 2) {
    if (debugging(p)) writeBlockBegin(p, out, 1);
    writeFunctionLine(p, out);
  }
  if (debugging(p)) writeBlockBegin(p, out, block);
  b.state |= BS_Entered;
}

}  // namespace yelta
