/*
 * Turns the text a build tool prints, together with how its process ended, into error and warning
 * counts and a verdict. Feed takes blocks cut at any point, gathers each line in m_partial and
 * passes it to countLine once its newline has come. The totals grow from call to call, and Finish
 * adds a last line that had no newline, so it belongs after the last Feed.
 */
#include "ostra/build/StepCounter.h"

#include <algorithm>
#include <cctype>

namespace ostra::build {

namespace {

// The number of a summary line "<marker> <blanks> : <blanks> <digits>", else -1.
int summaryValue(std::string_view line, std::string_view marker) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos || line.substr(first, marker.size()) != marker) return -1;
  std::size_t at = line.find_first_not_of(' ', first + marker.size());
  if (at == std::string_view::npos || line[at] != ':') return -1;
  at = line.find_first_not_of(' ', at + 1);
  if (at == std::string_view::npos || !std::isdigit(static_cast<unsigned char>(line[at]))) return -1;
  long value = 0;
  // The cap is applied at each digit, so value stays at 1000000 or less and even a very long
  // number can't overflow.
  for (; at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])); ++at)
    value = std::min(value * 10 + (line[at] - '0'), 1000000L);
  return static_cast<int>(value);
}

}  // namespace

void StepCounter::countLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.find("Fatal Error") != std::string_view::npos || line.find("Fatal error") != std::string_view::npos)
    m_fatal = true;
  // The linker and the converter print no summary: each message line counts.
  if (m_tool == ToolKind::Linker) {
    if (line.rfind("Warning W", 0) == 0) ++m_warnings;
    if (line.rfind("Error E", 0) == 0) ++m_errors;
    return;
  }
  if (m_tool == ToolKind::Converter) {
    if (line.rfind("Error ", 0) == 0) ++m_errors;
    return;
  }
  const bool compiler = m_tool == ToolKind::Compiler;
  // Summary numbers are added up: two summaries with 2 and 3 errors give 5.
  if (int n = summaryValue(line, compiler ? "Error(s)" : "Errors"); n >= 0) m_errors += n;
  if (int n = summaryValue(line, compiler ? "Warning(s)" : "Warnings"); n >= 0) m_warnings += n;
}

void StepCounter::Feed(std::string_view block) {
  for (std::size_t end; (end = block.find('\n')) != std::string_view::npos; block.remove_prefix(end + 1)) {
    m_partial.append(block.substr(0, end));
    countLine(m_partial);
    m_partial.clear();
  }
  m_partial.append(block);
}

StepVerdict StepCounter::Finish(const platform::ProcessExit& exit) {
  if (!m_partial.empty()) countLine(m_partial);
  m_partial.clear();
  StepVerdict v{m_errors, m_warnings, false};
  // Status 1 alone is no failure: with no counted line and no fatal error it ends as 0 errors and
  // 1 warning.
  const bool errorStatus = !exit.started || exit.signal != 0 || exit.status >= 2;
  v.failed = errorStatus || m_fatal || v.errors > 0;
  // A failure always counts, whatever the tool printed; so do the warnings its status tells of.
  if (v.failed) v.errors = std::max(v.errors, 1);
  if (exit.status == 1 && !v.failed) v.warnings = std::max(v.warnings, 1);
  return v;
}

}  // namespace ostra::build
