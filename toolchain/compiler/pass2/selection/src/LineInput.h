// The lines of the intermediate file: read in blocks of 2047 bytes and cut at line feeds,
// a carriage return before a line feed dropped and zero bytes skipped. Only a final line
// feed is lost at the end of the file; a last line without one is read whole. Each line
// read counts one on the line number that diagnostics print, and its file offset is kept
// for the writer, which reads the text of data blocks again through the second handle.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "compiler/LineReader.h"

namespace yorva {

struct Pass2;

// The pass's line readers (the intermediate file's and the response files') end the run on
// a line too long for the line buffer (F1003) and on a failed read (F1006).
class PassLineHooks : public compiler::LineReaderHooks {
 public:
  explicit PassLineHooks(Pass2& p) : p_(p) {}
  [[noreturn]] void line_too_long() override;
  [[noreturn]] void read_failed() override;

 private:
  Pass2& p_;
};

struct LineInputState {
  std::unique_ptr<compiler::LineReaderHooks> hooks;
  std::unique_ptr<compiler::LineReader> reader;
  std::FILE* text = nullptr;       // the same file as a text stream
  std::uint32_t line_offset = 0;   // the file offset of the current line's first byte
  bool has_line_feed = false;      // the current line ended in a line feed
};

// Opens the file on both handles: F0014 when it cannot be opened, F0016 when its length or
// the second handle cannot be had.
void open_line_input(Pass2& p, const std::string& path);
// Reads the first block: F2002 when the file holds no byte at all.
void start_line_input(Pass2& p);
// The next line (a line feed, when it had one, and a zero byte end it); an empty text at
// the end of the file. F2003 when the line number is at its largest.
char* read_next_line(Pass2& p);
char* current_line(Pass2& p);
// Closes both handles; false when a close failed.
bool close_line_input(Pass2& p);

}  // namespace yorva
