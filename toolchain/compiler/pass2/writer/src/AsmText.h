// Writing into the work streams: every emitter prints into the current stream; the code
// lines of the prologue, the probe, the frame code and the epilogue also count their
// bytes, so that the function's size that the branch passes read includes them.
#pragma once

#include <string>

#include "WriterState.h"
#include "platform/Text.h"

namespace yorva {

using platform::format;

struct Pass2;

void asm_printf(Pass2& p, const char* format, ...) __attribute__((format(printf, 2, 3)));
// As asm_printf, and 2 bytes of code for the instruction line.
void code_line(Pass2& p, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string& current_stream(Pass2& p);
// Makes a stream current and remembers the one it replaces, for restore_stream.
void switch_stream(Pass2& p, WorkStream s);
void restore_stream(Pass2& p);

}  // namespace yorva
