#include "AsmText.h"

#include <cstdarg>
#include <cstdio>

#include "Pass2.h"
#include "platform/Text.h"

namespace yorva {

std::string& current_stream(Pass2& p) { return p.writer.streams[p.writer.current]; }

void asm_printf(Pass2& p, const char* format, ...) {
  va_list args;
  va_start(args, format);
  current_stream(p) += platform::vformat(format, args);
  va_end(args);
}

void code_line(Pass2& p, const char* format, ...) {
  va_list args;
  va_start(args, format);
  current_stream(p) += platform::vformat(format, args);
  va_end(args);
  p.writer.function.code_offset = static_cast<std::uint16_t>(p.writer.function.code_offset + 2);
}

void switch_stream(Pass2& p, WorkStream s) {
  p.writer.saved = p.writer.current;
  p.writer.current = s;
}

void restore_stream(Pass2& p) { p.writer.current = p.writer.saved; }

}  // namespace yorva
