// DTP and RTP: the trace pointer shown and cleared; DST: the stack from SP up to the reset
// vector's initial stack pointer; TIME: the last run's execution time.
#include "frame/ViewFrames.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "macrorun/MacroRegisters.h"
#include "macrorun/MacroVexo.h"
#include "platform/Text.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/TraceMemoryCommand.h"

namespace {

constexpr int kCodeDtp = 806, kCodeRtp = 808, kCodeDst = 820, kCodeTime = 830;
constexpr int kKindCount = 361, kKindSp = 79;

CNqBaseApp& app() { return *GetNqBaseApp(); }

void showTracePointer(CMainFrame& frame, MacroInfo&) {
  if (!app().m_pTraceMemCmd) return;
  DWORD pointer = 0;
  BOOL overflow = FALSE;
  TraceMemGetPointer(*app().m_pTraceMemCmd, &pointer, &overflow);
  std::string line = platform::format("\r\nTrace data number : %ld", static_cast<long>(pointer));
  if (overflow) line += " (Overflow)";
  MacroLogText(frame, line);
}

void resetTracePointer(CMainFrame&, MacroInfo&) {
  if (!app().m_pTraceMemCmd) return;
  ApplyTraceMemManipulator(*app().m_pTraceMemCmd, TraceMemClear);
  UpdateDocumentsOf({g_pTraceTemplate, g_pTraceSimTemplate});
}

// The words from SP up to the stack's top, which the reset vector at code address 0 holds.
void showStack(CMainFrame& frame, MacroInfo& info) {
  CNqBaseApp& a = app();
  DWORD n = 0;
  for (int i = 0; i < info.params.GetSize(); ++i)
    if (info.params[i].kind == kKindCount) n = static_cast<DWORD>(info.params[i].value);
  if (!a.m_pCodeMem) return;
  CMemWord vector{0, 0x20};
  a.m_pCodeMem->Seek(CCodeAddress(0)).ReadWord(vector);
  if (!a.m_pCodeMem->IsOk()) return;
  ULONGLONG sp = 0;
  if (!ReadMacroRegister(kKindSp, sp)) return;
  const DWORD top = vector.m_wValue;
  const DWORD available = (top - static_cast<DWORD>(sp)) / 2 + 1;
  if (n == 0 || static_cast<WORD>(n) > available) n = available;
  DWORD address = static_cast<DWORD>(sp);
  for (DWORD i = 0; i < n && address <= top; ++i, address += 2) {
    ULONGLONG low = 0, high = 0;
    if (!ReadMacroMemoryByte(address, low) || !ReadMacroMemoryByte(address + 1, high)) return;
    MacroLogText(frame, platform::format("\r\n%04lXH : %04lXH", static_cast<unsigned long>(address),
                                         static_cast<unsigned long>(high * 0x100 + low)));
  }
}

// The break check's fourth value is the run's time in units of 100 microseconds.
void showTime(CMainFrame& frame, MacroInfo&) {
  if (!app().m_pExecCmd) return;
  CBreakResult result;
  app().m_pExecCmd->ReadBreakResult(&result);
  MacroLogText(frame, platform::format("\r\nTimer : %ld us", static_cast<long>(result.m_dwBreakDetail) * 100));
}

}  // namespace

void AddTracePointerStackAndTimeBodies(MacroBodyTable& bodies) {
  bodies[kCodeDtp] = showTracePointer;
  bodies[kCodeRtp] = resetTracePointer;
  bodies[kCodeDst] = showStack;
  bodies[kCodeTime] = showTime;
}
