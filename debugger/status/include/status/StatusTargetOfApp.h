// The status window's target as the program has it: the application's command objects.
#pragma once

#include "shell/NqBaseApp.h"
#include "status/StatusLines.h"

class CStatusTargetOfApp : public CStatusTarget {
 public:
  explicit CStatusTargetOfApp(CNqBaseApp& app) : m_app(app) {}
  CPcAddress ProgramCounter() override;
  CString SymbolAt(DWORD linear) override;
  DWORD ExecutionTime() override;
  CCycleCount CycleCounter() override;
  void WriteCycleCounter(DWORD count) override;
  void TracePointer(DWORD* pointer, BOOL* overflow) override;
  void ClearTracePointer() override;
  std::vector<DWORD> BreakCauses() override;
  void ReadBreakCauses() override;
  CCodeAddress BreakAddress() override;
  CoverageCounts CountCoverage(DWORD first, DWORD last) override;

 private:
  CNqBaseApp& m_app;
};
