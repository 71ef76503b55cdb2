// The source reader of the first pass: every source and header is read as logical lines
// (compiler/LineReader.h: blocks, trigraphs, splices), each physical line counted and echoed
// to the list file. The source file and every open include file have a reader of their
// own on a stack; the lexer takes its characters from the line of the innermost one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/LineReader.h"

namespace yelta {

struct Pass1;

struct OpenSource {
  std::unique_ptr<compiler::LineReader> reader;
  std::string name;             // the name diagnostics print (#line may change it)
  std::uint16_t line = 0;       // the current physical line
  std::uint32_t lines_read = 0;
  std::string path;             // as it was opened
  std::uint16_t number = 0;     // in the unit's file table, in first-inclusion order
};

class SourceHooks : public compiler::LineReaderHooks {
 public:
  explicit SourceHooks(Pass1& p) : p_(p) {}
  void physical_line(std::string_view text) override;
  void spliced(std::string_view logical) override;
  [[noreturn]] void line_too_long() override;
  [[noreturn]] void read_failed() override;

 private:
  Pass1& p_;
};

struct ReaderState {
  explicit ReaderState(Pass1& p) : hooks(p) {}
  SourceHooks hooks;
  std::vector<OpenSource> files;   // [0] the source file, then the include files
  std::string response_name;       // the response file being read, for its diagnostics
  char* line = nullptr;            // the current logical line
  std::uint32_t line_start_offset = 0;
};

// The configuration every source, header and response file is read with.
compiler::LineReaderConfig source_reader_config();

// Opens a file and pushes its reader; the result tells why it failed.
compiler::LineReader::OpenResult push_source_file(Pass1& p, const std::string& path, const std::string& name);
// Closes the innermost file and pops it; false when closing failed.
bool pop_source_file(Pass1& p);
// Closes every open file (a fatal stop).
void close_source_files(Pass1& p);

OpenSource& current_source(Pass1& p);
bool input_left(Pass1& p);
// Counts a new line (F2003 past 65535), remembers where it starts and assembles it. At the
// end of the file it gives an empty line without a line feed and counts nothing.
char* next_source_line(Pass1& p);

// What diagnostics print: the innermost file's name and line.
const std::string& current_file_name(const Pass1& p);
std::uint16_t current_line(const Pass1& p);

}  // namespace yelta
