// Messages are printed in pass 2 only: every check runs again there, so a message of
// pass 1 would be a duplicate. The command line and the device definition file are read
// once, before the passes, and print their messages at once.
#include "Diag.h"

#include "Asm.h"
#include "Messages.h"
#include "platform/Path.h"

namespace kasmo {

namespace {

const char* kindName(int kind) { return kind == 1 ? "Error" : "Warning"; }

std::string readingFileName(Asm& a) {
  if (!a.lex.files.empty()) return currentFile(a).name;
  return a.files.names[FR_Source];
}

unsigned long readingFileLine(Asm& a) {
  return a.lex.files.empty() ? 0UL : static_cast<unsigned long>(currentFile(a).line);
}

void printPending(Asm& a, std::FILE* out) {
  if (!a.diag.pendingText.empty() || a.diag.pendingChar >= 0) {
    if (a.diag.pendingChar >= 0)
      std::fprintf(out, " : %c (%02X)", a.diag.pendingChar, a.diag.pendingChar);
    else
      std::fprintf(out, " : %s", a.diag.pendingText.c_str());
  }
  a.diag.pendingText.clear();
  a.diag.pendingChar = -1;
}

void report(Asm& a, int kind, int number, const char* text) {
  DiagState& d = a.diag;
  if (a.pass == P_CommandLine || d.commandPhase) {
    std::fprintf(a.console, "\nCommand Error : %s", text);
    printPending(a, a.console);
    ++d.commandErrors;
    return;
  }
  if (a.sym.deviceMode) {
    std::fprintf(a.console, "\n%s(%lu) : %s %02d : %s", readingFileName(a).c_str(),
                 readingFileLine(a), kindName(kind), number, text);
    printPending(a, a.console);
    if (kind == 1) ++d.dclErrors;
    return;
  }
  if (a.pass == P_Two) {
    if (d.lineRecorded < static_cast<int>(d.line.size())) d.line[d.lineRecorded++] = {kind, number};
    ++d.lineCount;
    std::fprintf(a.errOut, "\n%s(%lu):%lu: %s %02d : %s", readingFileName(a).c_str(),
                 readingFileLine(a), static_cast<unsigned long>(a.stmt.lineNo), kindName(kind),
                 number, text);
    printPending(a, a.errOut);
    if (kind == 1)
      ++d.errors;
    else
      ++d.warnings;
    return;
  }
  a.diag.pendingText.clear();
  a.diag.pendingChar = -1;
}

}  // namespace

void reportError(Asm& a, int number) { report(a, 1, number, errorText(number)); }

void reportErrorText(Asm& a, int number, std::string_view text) {
  a.diag.pendingText = std::string(text);
  a.diag.pendingChar = -1;
  reportError(a, number);
}

void reportErrorChar(Asm& a, int number, int c) {
  a.diag.pendingText.clear();
  a.diag.pendingChar = c & 0xFF;
  reportError(a, number);
}

void reportWarning(Asm& a, int number) {
  if (a.pass != P_CommandLine && (warningClass(number) & a.diag.warningMask) == 0) {
    a.diag.pendingText.clear();
    a.diag.pendingChar = -1;
    return;
  }
  report(a, 0, number, warningText(number));
}

void reportFatal(Asm& a, int number, std::string_view text) {
  std::fputs("\n", a.console);
  if (number != F_FileNotFound && number != F_NoSource)
    std::fprintf(a.console, "%s %lu : ", readingFileName(a).c_str(), readingFileLine(a));
  std::fprintf(a.console, "Fatal Error %02d: %s ", number, fatalText(number));
  if (!text.empty()) std::fprintf(a.console, ": %.*s ", static_cast<int>(text.size()), text.data());
  std::fputs("\n", a.console);
  throw RunStop{3};
}

void reportInternal(Asm& a, std::string_view text, std::string_view module) {
  std::fputs("\n** KASMO Internal Error \n", a.console);
  std::string file = platform::fileNameOf(module);
  std::fprintf(a.console, "**  line:%lu [%.*s%s]\n", static_cast<unsigned long>(a.stmt.lineNo),
               static_cast<int>(text.size()), text.data(), file.c_str());
  throw RunStop{3};
}

std::string warningClassText(const Asm& a) {
  static const struct {
    std::uint32_t cls;
    char letter;
  } kLetters[] = {{0x01, 'r'}, {0x02, 'p'}, {0x04, 'e'}, {0x08, 'a'}, {0x20, 's'}, {0x40, 't'}};
  std::string out;
  for (const auto& l : kLetters) out += (a.diag.warningMask & l.cls) ? l.letter : '-';
  return out;
}

void printLineMessage(const Asm& a, std::FILE* out, int index) {
  const LineMessage& m = a.diag.line[static_cast<std::size_t>(index)];
  std::fprintf(out, " ** %s %02d: %s\n", kindName(m.kind), m.number,
               m.kind == 1 ? errorText(m.number) : warningText(m.number));
}

void clearLineMessages(Asm& a) {
  a.diag.lineCount = 0;
  a.diag.lineRecorded = 0;
}

}  // namespace kasmo
