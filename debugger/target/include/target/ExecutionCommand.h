// The execution control: starts, steps, resets and stops the target and polls it for a
// break. It owns the break-condition flag word, builds the break record that every start
// sends from the break lists, writes the pending memory changes to the emulator before
// each start, and keeps what the last poll reported. It also carries the real-time RAM
// and LCD reads (RealtimeReads.cpp).
//
// Status after an operation: 0x100 started or still running, 0x200 stopped at a break,
// 2 or 4 failed (a failed flush of the pending changes gives 2 and starts nothing).
// The simulator's results are not examined, except by the polls.
#pragma once

#include "target/BreakParameters.h"
#include "target/TargetProperty.h"
#include "target/TargetResources.h"

// Bits of the break-condition flag word.
enum BreakConditionBit : WORD {
  BREAK_ON_POWER_DOWN = 0x01,
  BREAK_ON_TRACE_COUNT = 0x02,
  BREAK_EXTERNAL_1 = 0x04,
  BREAK_POINTS_ENABLED = 0x08,  // kept by the debugger itself on kinds 7 and 8
  BREAK_ON_ROM_NA_ACCESS = 0x10,
  BREAK_ON_RAM_NA_ACCESS = 0x20,
  BREAK_EXTERNAL_2 = 0x40,
};

// What a caller copies out after a poll.
struct CBreakResult {
  CCodeAddress m_PcAddress;
  CCodeAddress m_BreakAddress;
  DWORD m_dwBreakDetail = 0;
  DWORD m_dwBreakStatus = 0;
  DWORD m_dwAddressPassLeft = 0;
  DWORD m_dwDataPassLeft1 = 0;
  DWORD m_dwDataPassLeft2 = 0;
};

class CExecutionCommand : public CTargetCommand {
 public:
  // Bit 3 of the flag word is set for the kinds that keep it themselves (5, 7, 8).
  CExecutionCommand();

  // --- Run control. Each flushes the pending changes first (Terminate does not).
  CExecutionCommand& Go();
  CExecutionCommand& GoBreak(WORD savedCode);
  // On the simulator: a run with the break record, and a run that breaks at the address.
  CExecutionCommand& GoQov();
  CExecutionCommand& GoQovToAddress(DWORD address);
  CExecutionCommand& StepIn();
  // On the simulator the steps are polled as one; a count of 0 is refused (status 4).
  CExecutionCommand& StepInCount(WORD count);
  CExecutionCommand& StepOver();
  CExecutionCommand& StepOverCount(WORD count);
  // The emulator gets a reset for mode 0 only; the break causes are emptied and the
  // caches but the code and trace caches marked.
  CExecutionCommand& Reset(int mode);
  CExecutionCommand& ResetSystem(BYTE mode);
  // A reset before a run: only the program counter is marked.
  CExecutionCommand& ResetForRun(int mode);
  CExecutionCommand& Terminate();

  // Writes the pending code, general (both in debug mode 0 only) and data changes to the
  // emulator, each list emptied once sent; on the simulator the lists stay. A failed
  // write gives status 2 and leaves the lists for the next flush. Returns IsOk().
  bool FlushPendingChanges();

  // --- Polls. keepPassCount: the address break's remaining pass count is not taken.
  CExecutionCommand& CheckBreakAfterGo(BOOL keepPassCount = 0);
  CExecutionCommand& CheckBreakAfterStep();
  CExecutionCommand& ReadBreakResult(CBreakResult* result);
  CExecutionCommand& ReadBreakAddress(CCodeAddress* address);
  CExecutionCommand& ReadPcAddress(CCodeAddress* address);
  // The last poll found the target stopped at a break.
  bool IsBreakDetected() const { return m_wStatus == TARGET_BREAK; }

  // --- Break conditions.
  CExecutionCommand& SetBreakMode(DWORD mode);
  CExecutionCommand& SendBreakConditions();
  CExecutionCommand& ReadBreakConditions();
  // Clears bits 0 to 5 and sends the word.
  CExecutionCommand& ClearBreakConditions();
  // The bit (one of BreakConditionBit) after a read of the conditions, 1 or 0.
  int GetBreakConditionBit(WORD bit);
  // Sets the bit for 1 and clears it for any other value; the next send carries it.
  CExecutionCommand& SetBreakConditionBit(WORD bit, int value);
  int IsExternalBreakEnabled(int channel);
  CExecutionCommand& SetExternalBreakEnable(int enable1, int enable2);
  // Edges of the external break inputs (0 high to low, 1 low to high), emulators only:
  // -1 on the simulator, for a failed read, or for another byte.
  int GetExternalBreakEdge(int channel);
  CExecutionCommand& SetExternalBreakEdges(BYTE edge1, BYTE edge2);
  CExecutionCommand& SetExternalBreakEdge(BYTE edge1);

  // The break record of the lists as they are now, kept in m_BreakParam.
  void PrepareBreakParameters();

  // --- Real-time RAM and LCD.
  // How many more real-time watch addresses can be set.
  BYTE GetWatchAddressRoom();
  CExecutionCommand& ReadWatchData(WORD count, const WORD* numbers, RTRDDATA* values);
  CExecutionCommand& ReadRealtimeRam(WORD start, WORD byteCount, BYTE watchCount, const ADRSINF_2* watch,
                                     WORD* countOut, BYTE* bytes, BYTE* valueCount, RTWCHRDDATA* values);
  // 1 when the n data bytes were read into bytes; 0 (bytes untouched) otherwise.
  int ReadRealtimeRamBlock(DWORD address, WORD count, BYTE* bytes);
  CExecutionCommand& SetRealtimeSegment(BYTE segment, WORD value1, WORD value2);
  CExecutionCommand& ResetSyncOut();
  CExecutionCommand& GetLcdInfo(WORD* first, WORD* second);
  // bytes holds count + 11.
  CExecutionCommand& ReadLcdData(WORD selector, WORD count, WORD* first, WORD* countOut, BYTE* bytes);

  // --- The break lists of the target resources (null before a connection's set-up).
  static CPermBrkPointCollection* GetPermBrkPoint() { return g_pPermBrkPoints; }
  // Run to cursor and step over.
  static CTmpBrkPointCollection* GetTmpBrkPointCollection() { return g_pRunToBrkPoints; }
  // The address break of the break conditions and the macro go commands.
  static CTmpBrkPointCollection* GetTmpBrkPoint2() { return g_pAddressBreaks; }
  static CRamDataMatchBrkCollection* GetRamDataMatchBrk1() { return g_pRamMatchBreak1; }
  static CRamDataMatchBrkCollection* GetRamDataMatchBrk2() { return g_pRamMatchBreak2; }
  static CDataMatchStatusCollection* GetDataMatchStatus() { return g_pDataMatchStatus; }
  // The trace start trigger: its PC match, its RAM match and its switches.
  static CTmpBrkPointCollection* GetTraceModeAddressList() { return g_pTracePcMatch; }
  static CRamDataMatchBrkCollection* GetTraceModeStatusList() { return g_pTraceRamMatch; }
  static CTraceModeStatusCollection* GetTraceModeConditionList() { return g_pTraceModeStatusList; }

  WORD m_wBreakConditions = 0;
  DWORD m_dwBreakDetail = 0;
  CCodeAddress m_PcAddress;
  CCodeAddress m_BreakAddress;
  DWORD m_dwBreakStatus = 0;
  WORD m_wAddressPassLeft = 0;
  WORD m_wDataPassLeft1 = 0;
  WORD m_wDataPassLeft2 = 0;
  DWORD m_nBreakMode = 0;
  BreakParameters m_BreakParam;

 private:
  // The poll's report, as both polls and both targets give it.
  struct BreakReport {
    BYTE state = 0;
    DWORD pc = 0, breakAddress = 0, breakStatus = 0, detail = 0;
    WORD addressPassLeft = 0, dataPassLeft1 = 0, dataPassLeft2 = 0;
    bool hasDataPassLeft2 = true;
  };
  // Sends the start (status 0x100 when it went out); start flushes the changes first.
  template <class Emulator, class Simulator>
  CExecutionCommand& launch(Emulator emulator, Simulator simulator);
  template <class Emulator, class Simulator>
  CExecutionCommand& start(Emulator emulator, Simulator simulator);
  template <class Emulator, class Simulator>
  CExecutionCommand& reset(Emulator emulator, Simulator simulator, bool marksAll);
  bool readGoReport(BreakReport& report);
  bool readStepReport(BreakReport& report);
  void takeStop(const BreakReport& report, bool keepPassCount, bool withPassCounts);
  bool usesBreakConditionCommands() const;
  CExecutionCommand& simulatorRun(const DWORD* stopAt);
  // The simulator's steps of a StepInCount still to start.
  WORD m_wSimStepsLeft = 0;
};

// Chainable forms of the run control, and manipulators of those with an argument.
CExecutionCommand& ExecGo(CExecutionCommand& command);
CExecutionCommand& ExecGoBreak(CExecutionCommand& command, WORD savedCode);
CExecutionCommand& ExecGoQov(CExecutionCommand& command);
CExecutionCommand& ExecGoQovToAddress(CExecutionCommand& command, DWORD address);
CExecutionCommand& ExecStepIn(CExecutionCommand& command);
CExecutionCommand& ExecStepInCount(CExecutionCommand& command, WORD count);
CExecutionCommand& ExecStepOver(CExecutionCommand& command);
CExecutionCommand& ExecStepOverCount(CExecutionCommand& command, WORD count);
CExecutionCommand& ExecReset(CExecutionCommand& command, int mode);
CExecutionCommand& ExecResetSystem(CExecutionCommand& command, BYTE mode);
CExecutionCommand& ExecResetForRun(CExecutionCommand& command, int mode);
CExecutionCommand& ExecTerminate(CExecutionCommand& command);
CExecutionCommand& ExecCheckBreakAfterGo(CExecutionCommand& command, BOOL keepPassCount);
CExecutionCommand& ExecCheckBreakAfterStep(CExecutionCommand& command);
CTargetManipulator<CExecutionCommand, WORD> ExecGoBreakWith(WORD savedCode);
CTargetManipulator<CExecutionCommand, DWORD> ExecGoQovToAddressWith(DWORD address);
CTargetManipulator<CExecutionCommand, WORD> ExecStepInCountWith(WORD count);
CTargetManipulator<CExecutionCommand, WORD> ExecStepOverCountWith(WORD count);
CTargetManipulator<CExecutionCommand, int> ExecResetWith(int mode);
CTargetManipulator<CExecutionCommand, BYTE> ExecResetSystemWith(BYTE mode);
CTargetManipulator<CExecutionCommand, int> ExecResetForRunWith(int mode);
CTargetManipulator<CExecutionCommand, BOOL> ExecCheckBreakAfterGoWith(BOOL keepPassCount);

// Properties of the break-condition bits (read after a read of the conditions; written
// into the word the next send carries), of channel 1's external break edge, and of the
// break result (read only).
using CExecutionProperty = CTargetProperty<CExecutionCommand, int>;
CExecutionProperty PowerDownBreakProperty(int* variable);
CExecutionProperty TraceCountBreakProperty(int* variable);
CExecutionProperty ExternalBreakProperty(int* variable);
CExecutionProperty BreakpointEnableProperty(int* variable);
CExecutionProperty RomNaAccessBreakProperty(int* variable);
CExecutionProperty RamNaAccessBreakProperty(int* variable);
CExecutionProperty ExternalBreakEdgeProperty(int* variable);
CTargetProperty<CExecutionCommand, CBreakResult> BreakResultProperty(CBreakResult* variable);
