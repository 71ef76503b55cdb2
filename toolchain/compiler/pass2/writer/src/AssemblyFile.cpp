#include "AssemblyFile.h"

#include <cstdio>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "AsmText.h"
#include "Diag.h"
#include "InputFiles.h"
#include "Pass2.h"
#include "PublicNames.h"
#include "Reader.h"
#include "RuntimeRoutines.h"
#include "Segments.h"
#include "StackReport.h"
#include "SwitchTables.h"
#include "Tables.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"

namespace yorva {

namespace {

bool isFolder(const std::string& path) {
  struct stat st{};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The first line of the intermediate file, the first pass's own options comment.
// The first `count` lines of the intermediate file (fewer when it is shorter), read
// without moving the reader.
std::vector<std::string> leadingLines(Pass2& p, unsigned count) {
  std::vector<std::string> lines;
  std::FILE* in = p.input.text;
  if (!in) return lines;
  const long back = std::ftell(in);
  if (back < 0 || std::fseek(in, 0, SEEK_SET) != 0) option_fatal(p, F0016);
  int c = 0;
  while (lines.size() < count && c != EOF) {
    std::string line;
    while ((c = std::fgetc(in)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (c != EOF || !line.empty()) lines.push_back(line);
  }
  if (std::ferror(in) || std::fseek(in, back, SEEK_SET) != 0) option_fatal(p, F0016);
  return lines;
}

std::string firstIntermediateLine(Pass2& p) {
  const std::vector<std::string> lines = leadingLines(p, 1);
  return lines.empty() ? "" : lines[0];
}

// The driver's /Fi names the intermediate file in its private folder, whose name changes
// from run to run: the options line keeps only what the user gave.
std::string withoutDriverIntermediate(const Pass2& p, std::string line) {
  if (!driver_mode(p)) return line;
  const std::string item = "/Fi" + p.options.args[p.options.arg_index] + " ";
  const std::size_t at = line.find(item);
  if (at != std::string::npos) line.erase(at, item.size());
  return line;
}

// Given on the command line, not only in force by a default rule.
bool optionGiven(const Pass2& p, int row) { return (p.options.table[row].flags & OF_Given) != 0; }

std::string markerOptionsLine(const Pass2& p) {
  static constexpr int kOrder[] = {O_MS, O_ML, O_near, O_far, O_SYS, O_Fa, O_SS, O_SL, O_SD, O_Od, O_Og, O_Oa, O_Ot,
                                   O_Om, O_Ol, O_W, O_LE, O_Zs, O_Lv, O_Za, O_ZA2, O_nofar, O_nsout, O_Orp, O_Orpn};
  std::string options;
  for (int row : kOrder) {
    if (!optionGiven(p, row)) continue;
    const char* name = p.options.table[row].name;
    if (row == O_Fa) options += format("/%s%s ", name, option_argument(p, O_Fa).c_str());
    else if (row == O_SS) options += format("/%s %hu ", name, p.options.stack_size);
    else if (row == O_SL) options += format("/%s %hu ", name, p.options.identifier_length);
    else if (row == O_W) options += format("/%s %hu ", name, p.options.warning_level);
    else options += format("/%s ", name);
  }
  return ";; Compile Options : " + (options.empty() ? std::string("No command line options") : options) + "\n";
}

std::string driverOptionsLine(const Pass2& p) {
  std::string line = p.writer.options_line;
  if (optionGiven(p, O_Fa)) line += format("/%s%s ", "Fa", option_argument(p, O_Fa).c_str());
  for (int row : {O_Lv, O_Zs, O_nsout})
    if (optionGiven(p, row)) line += format("/%s ", p.options.table[row].name);
  return line + "\n";
}

std::string settingsLines(const Pass2& p) {
  const WriterState& w = p.writer;
  std::string out = format("\ttype (%s) \n", w.type_string.c_str());
  if (w.fastfloat) out += "\tfastfloat\n";
  out += format("\tmodel %s, %s\n", p.options.memory_model == 2 ? "large" : "small",
                   p.options.data_access == 2 ? "far" : "near");
  if (option_given(p, O_nofar)) out += "\tnofar\n";
  if (!w.romwindow.empty()) out += "\t" + w.romwindow + "\n";
  if (w.noromwin) out += "\tnoromwin\n";
  return out;
}

bool sourceHadErrors(const Pass2& p) { return p.diag.errors != p.writer.errors_at_start; }

void writeAssemblyFile(Pass2& p) {
  const std::string text = assembly_text(p);
  platform::ReplacingFile out;
  if (!out.open(p.writer.asm_path)) option_fatal(p, F0015);
  std::fwrite(text.data(), 1, text.size(), out.stream());
  if (!out.commit()) option_fatal(p, F0023);
}

std::string listFileName(const Pass2& p) { return p.source.base + ".ler"; }

// Neither output may be a file the run reads: checked before the intermediate file is
// read, and again before anything is written, once its CFILE lines have named the sources.
void refuseOutputsOverInputs(Pass2& p) {
  if (names_an_input(p, p.writer.asm_path)) option_fatal(p, F0015);
  if (option_given(p, O_LE) && names_an_input(p, listFileName(p))) option_fatal(p, F0015);
}

}  // namespace

std::string assembly_file_name(const Pass2& p) {
  const std::string& fa = option_argument(p, O_Fa);
  if (!option_given(p, O_Fa) || fa.empty()) return p.source.base + ".asm";
  if (isFolder(fa)) return platform::joinPath(fa, p.source.base + ".asm");
  const std::string folder = platform::folderOf(fa);
  std::string name = platform::fileNameOf(fa);
  const std::size_t dot = platform::extensionDot(name);
  std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  if (extension.empty() || extension == ".") extension = ".asm";
  if (stem.empty()) stem = p.source.base;
  return folder + stem + extension;
}

std::string assembly_text(Pass2& p) {
  WriterState& w = p.writer;
  std::string out = p.options.marker_mode ? markerOptionsLine(p) : driverOptionsLine(p);
  out += ";; Version Number  : Ver.3.41.8\n";
  out += format(";; File Name       : %s\n\n", (p.source.base + p.source.extension).c_str());
  out += settingsLines(p);
  out += segment_declarations(p);
  if (w.has_main) out += format("\tSTACKSEG 0%hxh\n", w.stack_size ? w.stack_size : std::uint16_t{1024});
  out += "CVERSION 3.41.8\n";
  for (const std::string& d : w.global_directives) out += d + "\n";
  for (const std::string& s : w.streams) out += s;
  out += routine_declarations(p);
  out += "\n\tend\n";
  return out;
}

void pass2_file_init(Pass2& p) {
  p.writer = WriterState{};
  p.target_passes = TargetPassState{};
  p.writer.errors_at_start = p.diag.errors;
}
void pass2_file_term(Pass2& p) { p.writer.stack_use.clear(); }
void free_file_list(Pass2&) {}

void start_assembly_file(Pass2& p) {
  p.writer.asm_path = assembly_file_name(p);
  p.writer.options_line = withoutDriverIntermediate(p, firstIntermediateLine(p));
  if (option_given(p, O_SS)) p.writer.stack_size = p.options.stack_size;
  // The header names the source even when no CFILE line does.
  for (const std::string& line : leadingLines(p, kHeaderLines)) note_header_source(p, line);
  refuseOutputsOverInputs(p);
  collect_public_names(p);
  read_intermediate_file(p);
}

void finish_assembly_file(Pass2& p) {
  refuseOutputsOverInputs(p);
  if (sourceHadErrors(p)) {
    std::remove(p.writer.asm_path.c_str());
  } else {
    write_switch_tables(p);
    writeAssemblyFile(p);
    if (option_given(p, O_LE)) AppendStackReport(p, listFileName(p));
  }
  tables_reset_for_next_file(p);
}

// The assembly file is written only once it is complete, so a fatal stop or an interrupt
// has nothing of its own to remove, and the old file stays as it was.
void discard_outputs(Pass2&) {}

// A comment line is read ahead of the statement it belongs to, so it becomes the current
// mark only when the next token is shifted. The first comment of a function's body is the
// function's own source line.
void note_comment_line(Pass2& p, std::uint32_t offset) {
  p.writer.pending_mark = offset;
  FunctionFacts& f = p.writer.function;
  if (p.reader.in_function && !f.source_position) f.source_position = offset;
}

void note_shift(Pass2& p) {
  WriterState& w = p.writer;
  if (!w.pending_mark) return;
  w.current_mark = w.pending_mark;
  w.pending_mark = 0;
}

std::uint32_t statement_mark(const Pass2& p) { return p.writer.current_mark; }

}  // namespace yorva
