// Where a run's errors go besides the log: the run's end records that a command failed,
// and a run without windows writes each error as "file:line: text" to its error stream.
#include "MacroErrorReport.h"

#include "frame/MainFrame.h"
#include "macrorun/MacroRun.h"

namespace {

std::FILE* g_pErrorStream = nullptr;

// The command that runs now, for the errors its body reports.
struct CommandPlace {
  CString file;
  int line = 0;
} g_place;

void writeLine(const CString& file, int line, const std::string& text) {
  std::fprintf(g_pErrorStream, "%s:%d: %s\n", file.GetString(), line, text.c_str());
}

}  // namespace

void SetMacroErrorStream(std::FILE* stream) { g_pErrorStream = stream; }

void ReportMacroError(const CString& file, int line, const std::string& text) {
  if (!g_pErrorStream) return;
  writeLine(file, line, text);
  std::fflush(g_pErrorStream);
}

void SetMacroCommandPlace(const CString& file, int line) { g_place = {file, line}; }

void MacroCommandError(CMainFrame& frame, const std::string& text) {
  if (frame.m_nMacroRunEnd == MacroRunEnd::Completed) frame.m_nMacroRunEnd = MacroRunEnd::CommandFailed;
  if (!g_pErrorStream) return;
  // The log's texts begin their lines with a line break, and a few hold more than one
  // line (a message and the file it names): one line here, its pieces joined by blanks.
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    if (end > at) line += (line.empty() ? "" : " ") + text.substr(at, end - at);
    at = end + 1;
  }
  writeLine(g_place.file, g_place.line, line);
  std::fflush(g_pErrorStream);
}
