// The table of stack use per function that the list file gets under /LE: the bytes of
// locals, of saved context and of other pushes, and their total.
#pragma once

#include <string>

namespace yorva {

struct Pass2;

// Appends the current function's row.
void RecordStackUse(Pass2& p);
// The table's text; empty when no function was recorded.
std::string stack_report_text(const Pass2& p);
// Replaces the list file by a complete copy with the table appended (F0015 when it cannot
// be read or written, F0023 when a write fails). Nothing when no function was recorded.
void AppendStackReport(Pass2& p, const std::string& list_path);

}  // namespace yorva
