#include "LineInput.h"

#include "Diag.h"
#include "Pass2.h"
#include "platform/Interrupt.h"
#include "platform/Path.h"

namespace yorva {

namespace {

// No trigraphs, no joined lines, and a Ctrl-Z at the end is text like any other byte.
const compiler::LineReaderConfig kConfig{2047, false, false, false};

}  // namespace

void PassLineHooks::line_too_long() { report_fatal(p_, F1003); }
void PassLineHooks::read_failed() { report_fatal(p_, F1006); }

void open_line_input(Pass2& p, const std::string& path) {
  LineInputState& in = p.input;
  close_line_input(p);
  in.hooks = std::make_unique<PassLineHooks>(p);
  in.reader = std::make_unique<compiler::LineReader>(kConfig, *in.hooks);
  switch (in.reader->open(platform::nativePath(path))) {
    case compiler::LineReader::OpenResult::Ok: break;
    case compiler::LineReader::OpenResult::CannotMeasure: option_fatal(p, F0016);
    default: option_fatal(p, F0014, {path});
  }
  in.text = std::fopen(platform::nativePath(path).c_str(), "r");
  if (!in.text) option_fatal(p, F0016);
}

void start_line_input(Pass2& p) {
  if (!p.input.reader->read_block()) report_fatal(p, F2002);
}

char* read_next_line(Pass2& p) {
  if (platform::interruptRequested()) stop_on_interrupt(p);
  if (p.diag.line == 0xFFFFFFFFu) report_fatal(p, F2003);
  p.diag.line = p.diag.line + 1;
  LineInputState& in = p.input;
  in.line_offset = in.reader->offset();
  char* line = in.reader->read_line();
  const std::size_t n = in.reader->line_length();
  in.has_line_feed = n > 0 && line[n - 1] == '\n';
  return line;
}

char* current_line(Pass2& p) { return p.input.reader->line(); }

bool close_line_input(Pass2& p) {
  LineInputState& in = p.input;
  bool ok = true;
  if (in.reader) ok = in.reader->close();
  if (in.text) ok = std::fclose(in.text) == 0 && ok;
  in.text = nullptr;
  return ok;
}

}  // namespace yorva
