// Kasmo's reporter: fatal errors end the run, errors and warnings are counted and
// printed in pass 2 with their source position, command errors come from the command
// line, and internal errors report a broken invariant of the assembler itself.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace kasmo {

struct Asm;

// Thrown to end the run; the driver catches it and exits with the status.
struct RunStop {
  int status;
};

struct LineMessage {
  int kind;  // 1 error, 0 warning
  int number;
};

struct DiagState {
  std::uint32_t warningMask = 0x6F;
  std::array<LineMessage, 5> line{};
  int lineCount = 0;      // messages raised on the current statement
  int lineRecorded = 0;   // of them kept for the listing (at most 5)
  std::string pendingText;
  int pendingChar = -1;
  std::uint32_t errors = 0;
  std::uint32_t warnings = 0;
  std::uint32_t dclErrors = 0;
  // Command errors count neither as errors nor as warnings, but the run that ignored an
  // option ends with status 1 at least, so that a build notices.
  std::uint32_t commandErrors = 0;
  bool commandPhase = false;  // command-line definitions entered at the start of a pass
};

void reportError(Asm& a, int number);
void reportErrorText(Asm& a, int number, std::string_view text);
void reportErrorChar(Asm& a, int number, int c);
void reportWarning(Asm& a, int number);
[[noreturn]] void reportFatal(Asm& a, int number, std::string_view text = {});
[[noreturn]] void reportInternal(Asm& a, std::string_view text, std::string_view module);

// "rpeast" with the letter of every disabled class replaced by "-".
std::string warningClassText(const Asm& a);
void printLineMessage(const Asm& a, std::FILE* out, int index);
void clearLineMessages(Asm& a);

}  // namespace kasmo
