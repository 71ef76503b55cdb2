// The message counts of one tool step, read from the step's whole output line by line, so
// that a summary split between two reads counts once and every pass's summary counts:
// the compiler driver's two passes each print "Error(s)     :  N" and "Warning(s)   :  N",
// the assembler "  Errors   : N" and "  Warnings : N"; the step's counts are their sums.
// The linker and the converter print no summary; their message lines are counted.
// The exit status and a signal decide the verdict with them: every tool ends with 0 when
// clean, 1 with warnings only and 2 or more with errors.
#pragma once

#include <string>
#include <string_view>

#include "platform/Process.h"
#include "ostra/build/ToolSteps.h"

namespace ostra::build {

struct StepVerdict {
  int errors = 0;
  int warnings = 0;
  bool failed = false;
};

class StepCounter {
 public:
  explicit StepCounter(ToolKind tool) : m_tool(tool) {}
  void Feed(std::string_view block);
  // The counts and the verdict once the tool has ended.
  StepVerdict Finish(const platform::ProcessExit& exit);

 private:
  void countLine(std::string_view line);

  ToolKind m_tool;
  std::string m_partial;  // the start of a line whose end has not come yet
  int m_errors = 0;
  int m_warnings = 0;
  bool m_fatal = false;
};

}  // namespace ostra::build
