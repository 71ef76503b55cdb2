/*
 * Collects one row of stack use per function, formats the rows as a table and adds the table to
 * the end of the list file. The rows are copied from the current function's facts, so
 * RecordStackUse must run once these are final and before the next function resets them.
 */
#include "StackReport.h"

#include <cerrno>
#include <cstdio>

#include "AsmText.h"
#include "Diag.h"
#include "Pass2.h"
#include "platform/ReplacingFile.h"

namespace yorva {

void RecordStackUse(Pass2& p) {
  const FunctionFacts& f = p.writer.function;
  p.writer.stack_use.push_back({f.name, f.frame_size, f.saved_size, f.extra_stack});
}

std::string stack_report_text(const Pass2& p) {
  if (p.writer.stack_use.empty()) return "";
  std::string out = format("\n\n%28cSTACK INFORMATION\n", ' ');
  out += format("%28c-----------------\n\n", ' ');
  out += format("%2cFUNCTION                         LOCALS    CONTEXT    OTHERS    TOTAL\n", ' ');
  out += format("%2c--------                         ------    -------    ------    -----\n", ' ');
  for (const StackUseRecord& r : p.writer.stack_use) {
    // The sum is cut to 16 bits like its parts: 65000 + 1000 + 0 would print as 464.
    const auto total = static_cast<unsigned short>(r.locals + r.context + r.others);
    out += format("%2c%-33s%-10hu%-11hu%-10hu%-10hu\n", ' ', r.name.c_str(), r.locals, r.context, r.others, total);
  }
  return out;
}

void AppendStackReport(Pass2& p, const std::string& list_path) {
  const std::string table = stack_report_text(p);
  if (table.empty()) return;
  // Opened first: a list file that is no regular file (a fifo) is refused before it is read.
  platform::ReplacingFile out;
  if (!out.open(list_path)) option_fatal(p, F0015);
  std::string old;
  if (std::FILE* in = std::fopen(list_path.c_str(), "rb")) {
    char buffer[8192];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) old.append(buffer, n);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    // A list file that does not exist yet counts as empty, and the table alone becomes its
    // contents. Another reason for the failed open ends the run.
    if (failed) option_fatal(p, F0015);
  } else if (errno != ENOENT) {
    option_fatal(p, F0015);
  }
  std::fwrite(old.data(), 1, old.size(), out.stream());
  std::fwrite(table.data(), 1, table.size(), out.stream());
  if (!out.commit()) option_fatal(p, F0023);
}

}  // namespace yorva
