// CSivromain, the simulator engine: the J5 core's memory interface, its set-up from the
// simulator description and the plug-ins that description names, and the program loader.
//
// The engine owns no memory of its own: every byte lives in the memory plug-in's three
// banks (code 0x3001, data 0x3011, general 0x3021), reached through entry points bound by
// name. An operation whose entry point is missing returns kSimNoEntryPoint (-2).
//
// The default memory layout is applied lazily (InitSetting) by the first member that
// needs it, so that the debugger's own size calls made right after construction win.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/RunState.h"
#include "engine/SimDescription.h"
#include "simulator/CpApi.h"
#include "simulator/DbgApi.h"
#include "simulator/MemApi.h"
#include "simulator/PerApi.h"
#include "simulator/SimRecords.h"

struct CoreOp;
struct CoreExec;
struct CoreRegisters;
struct CoreAccesses;
struct CoreTrace;
struct PredecodedSegment;
struct PredecodedWord;

#define SIVROENGINE_API __attribute__((visibility("default")))
// Members the core's loop calls directly, not through the library's symbol table.
#define SIVROENGINE_HIDDEN __attribute__((visibility("hidden")))

class SIVROENGINE_API CSivromain {
 public:
  // Reads "_default.cs8" in the folder of the running program (in the per-user folder
  // when the program's folder cannot be written) and loads its plug-ins.
  CSivromain();
  // The same with the description and the plug-ins looked for in `programFolder`.
  explicit CSivromain(const std::string& programFolder);
  virtual ~CSivromain();
  CSivromain(const CSivromain&) = delete;
  CSivromain& operator=(const CSivromain&) = delete;

  // ---- set-up ----
  // 1 when the description was found and read without error, else 0.
  int32_t m_readIOfile();
  void InitSetting();
  int32_t m_SetCodeMemorySize(uint32_t first, uint32_t last);
  int32_t m_SetDataMemorySize(uint32_t first, uint32_t last);
  int32_t m_SetRomWindowSize(uint32_t first, uint32_t last);
  int32_t m_SetCodeMemoryDefaultCode(uint16_t code);
  int32_t m_SetMemoryModel(uint8_t model);
  int32_t m_SetCoreRevision(const char* revision);
  int32_t m_SetTargetName(const char* name);
  void m_SetDSR(uint8_t dsr);
  uint8_t m_GetDSR() const { return m_nDSR; }
  void m_SetDsrPrefix(uint8_t flag) { m_nDsrPrefix = flag; }
  uint8_t m_GetDsrPrefix() const { return m_nDsrPrefix; }
  uint8_t GetSimRun() const { return m_nSimRun; }
  uint32_t m_LogState() const { return m_nLogState; }
  // API log on: set-up and memory writes are recorded on standard output.
  int32_t m_LogStart();
  // Inline: the core asks it on every data access. A window of 0 to 0 is none.
  bool IsRomWinRange(uint32_t address) const {
    return !(m_nRomFirst == 0 && m_nRomLast == 0) && address >= m_nRomFirst && address <= m_nRomLast;
  }
  // Two (four) hexadecimal digits at `position`; 0 when the text is too short.
  static uint8_t StrToByte(const std::string& text, std::size_t position);
  static uint16_t StrToWord(const std::string& text, std::size_t position);

  // What the description said, and every fault found in it or in loading its plug-ins,
  // one message each ("file(line): [SECTION] KEY: what").
  const SimDescription& GetDescription() const { return m_description; }
  const std::vector<std::string>& GetSetupErrors() const { return m_setupErrors; }
  const std::string& GetTargetName() const { return m_targetName; }
  uint32_t GetCodeMemoryFirst() const { return m_nCodeFirst; }
  uint32_t GetCodeMemoryLast() const { return m_nCodeLast; }
  uint32_t GetDataMemoryFirst() const { return m_nDataFirst; }
  uint32_t GetDataMemoryLast() const { return m_nDataLast; }
  uint32_t GetMemoryModel() const { return m_nMemoryModel; }
  uint32_t GetCoreRevision() const { return m_nCoreRevision; }

  // ---- memory access and maps ----
  int32_t m_WriteCodeMemory(uint32_t address, uint32_t count, const uint8_t* bytes);
  int32_t m_ReadCodeMemory(uint32_t address, uint32_t count, uint8_t* buffer);
  int32_t m_ReadDataMemory(uint32_t address, uint32_t count, uint8_t* buffer);
  int32_t m_WriteDataMemory(uint32_t address, uint32_t count, const uint8_t* bytes);
  int32_t m_WriteBitDataMemory(uint32_t address, uint8_t bit, uint8_t value);
  // One data byte of segment 0 as the core sees it (ROM window, wait cycles, unmapped
  // access). `oddWordSecond` marks the second byte of a word access at an odd address.
  int32_t ReadDMemory(uint32_t address, uint8_t* byte, bool oddWordSecond = false);
  int32_t WriteDMemory(uint32_t address, uint8_t byte, bool oddWordSecond = false);
  int32_t ReadWordDMemory(uint32_t address, uint16_t* word);
  int32_t WriteWordDMemory(uint32_t address, uint16_t word);
  int32_t m_SetMappingMIO(uint16_t count, const uint32_t* first, const uint32_t* last, const uint8_t* attribute);
  int32_t m_SetMappingPIO(uint16_t count, const uint32_t* first, const uint32_t* last, const uint8_t* attribute);
  int32_t m_SetMappingGIO(uint16_t count, const uint32_t* first, const uint32_t* last, const uint8_t* attribute);
  int32_t m_GetMappingMIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute);
  int32_t m_GetMappingPIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute);
  int32_t m_GetMappingGIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute);
  uint8_t CheckCodeMapping(uint32_t address);
  uint8_t CheckDataMapping(uint32_t address);
  bool IsRomWinRange_GMem(uint32_t address);
  int32_t m_FillMemoryJ5(uint16_t space, uint32_t first, uint32_t end, uint16_t size, uint32_t pattern);
  int32_t m_ReadIEMemory(uint32_t address, uint32_t count, uint8_t* buffer);
  int32_t m_SetIECntAddress(uint32_t first, uint32_t last, uint32_t* count);
  // Owes the wait cycles of one data access of the core to general memory (address from
  // 0x10000): the configured general memory wait, and one more in slow (7, 8) areas.
  void AddGeneralMemoryWait(uint32_t address);
  // Extra cycles owed by the current instruction, and whether they hold the pipeline.
  int32_t GetWaitCycleCount() const { return m_nWaitCycles; }
  bool GetWaitFlag() const { return m_bWaitFlag; }

  // ---- cycle loop ----
  // One machine cycle: a held cycle (stall request, owed wait cycle) or one ID cycle of the
  // current instruction, which runs whole in its first cycle. Standby requests of the
  // cycle are taken at its end. Returns 0.
  int32_t m_Execute();
  // Up to `cycles` machine cycles, fewer when the run status turns to a stopping one
  // (halt, stop, a break); the one loop every run mode goes through. Returns the cycles run.
  uint64_t m_ExecuteCycles(uint64_t cycles);
  // Core reset: registers 0, SP and PC from the vectors at 0 and 2, run status 7, cycle
  // counter 0, coprocessor and peripherals reset. 0, or -2 without the memory plug-in.
  int32_t m_SimReset();
  // Registers by number (0 to 31 the core, 32 to 47 the coprocessor; 48 to 55 single PSW
  // fields, written only). 4 for an invalid number.
  int32_t m_ReadReg(uint32_t number, uint32_t* value);
  int32_t m_WriteReg(uint32_t number, uint32_t value);
  int32_t m_ReadRegAll(uint32_t* values);
  int32_t m_GetCount(uint32_t* count) const;
  // 1 after the last ID cycle of an instruction, until the next one starts.
  uint32_t m_GetIdEnd() const { return m_nIdLeft == 0 ? 1 : 0; }
  // Co-simulation hooks, called by the run thread around each cycle.
  void m_ExternalRun();
  void m_InternalRun();
  void m_GetExternalWait();
  void m_ExternalReset();
  // Cycles counted by the core since the last reset (the debug plug-in's counter follows
  // it at the end of each m_ExecuteCycles).
  int64_t GetCoreCycles() const { return m_nCoreCycles; }
  // The 20-bit address of the instruction that ran last or runs now.
  uint32_t GetInstructionAddress() const { return m_nInstAddress; }

  // ---- Intel HEX loader ----
  int32_t m_LoadHexFile(const char* fileName);
  int32_t AnalyzeInputHexFile(const std::string& fileName);
  int32_t InputFileClassify(const std::string& fileName, int64_t& highest, int64_t& lowest);
  int32_t AnalyzeIntelHex(const std::string& fileName);
  static int32_t CheckIntelHexCheckSum(const std::string& line);

  // ---- breaks, steps, trace and counters (BreakStep.cpp) ----
  int32_t m_SetBreakPoint(uint16_t count, const uint32_t* addresses, uint16_t* setCount, uint16_t* savedCodes);
  int32_t m_ClearBreakPoint(uint16_t count, const uint32_t* addresses, const uint16_t* savedCodes);
  // Prepare a run: the break parameters stored, run status 0 (15 when the run starts on
  // the armed address break, which then lets that first instruction pass).
  int32_t m_SimStart_Break(BRKPARAM param);
  int32_t m_SimStart_Restart(uint16_t savedCode, BRKPARAM param);
  int32_t m_StepIn();
  int32_t m_StepOver();
  // A plain start: a core that stopped at a break or after reset goes on; halt and stop
  // stay until an interrupt wakes the core.
  int32_t m_SimStartPlain();
  int32_t m_SimStop();
  int32_t m_CheckBreakGo(uint8_t* hit, uint32_t* first, uint32_t* second, uint32_t* status, uint16_t* addressCount,
                         uint16_t* dataCount);
  int32_t m_CheckBreakStep(uint8_t* hit, uint32_t* first, uint32_t* second, uint32_t* status);
  int32_t m_GetBreakStatus(uint32_t* status);
  int32_t m_SetBreakCondition(uint16_t condition);
  int32_t m_GetBreakCondition(uint16_t* condition);
  int32_t m_ReadTraceMemory(uint32_t first, uint16_t count, uint16_t* read, TRMEM* records);
  int32_t m_GetTracePointer(uint32_t* pointer, uint8_t* wrapped);
  int32_t m_SetTraceCountBP(uint32_t count);
  int32_t m_GetTraceCountBP(uint32_t* count);
  int32_t m_SearchTraceMemory(uint8_t direction, uint16_t field, uint32_t value, uint32_t mask, uint32_t occurrence,
                              uint32_t* found);
  int32_t m_ClearTracePointer();
  int32_t m_GetCycleCounter(int64_t* cycles, uint8_t* overflow);
  int32_t m_SetCycleCounter(int64_t cycles);
  int32_t m_GetIEIncCount(uint32_t* count);
  // Sets up the core's process-wide decode tables now rather than at the first fetch;
  // their operations are built as fetches reach them.
  static void PrepareTables();
  // Runs record the trace, one record a machine cycle, and the instruction-executed
  // marks while this is on (the runs of the exported interface).
  void SetRecordRuns(bool on);
  // The memory plug-in is there and has its memory: a run has something to run.
  bool HasMemory() const { return m_api.mem.GetVal && m_api.mem.GetWordVal; }
  // A coprocessor or a peripheral follows the core cycle by cycle: runs then go one
  // machine cycle at a time between their hooks.
  bool HasCoSimulation() const { return !m_description.coproPath.empty() || !m_api.peripherals.empty(); }

  // ---- interrupts (Interrupts.cpp) ----
  // More than 64 sources are refused with -1.
  int32_t m_SetInterruptInfo(uint8_t count, const INTERRUPTTABLE* table);
  int32_t m_SetInterruptSetting(const INTERRUPTSETTING* settings);
  int32_t m_GetInterruptSetting(INTERRUPTSETTING* settings) const;
  void InitSfr();
  int32_t m_InitAutoInterruptCounter();
  // Halt and stop mode end when a source is requested and enabled (or has no enable bit).
  int32_t m_CheckInterruptStopHalt();

  // ---- cycle log (CycleLog.cpp) ----
  // 0, or -1 when the file cannot be created (the state is then 0).
  int32_t m_LogStart2(const char* fileName);
  int32_t m_LogStop();
  // -1 once writing the cycle log failed (the log is then closed); the failure is reported once.
  int32_t TakeCycleLogError();

 private:
  friend struct CoreExec;
  struct Plugins {
    sim::MemApi mem;
    sim::DbgApi dbg;
    sim::CpApi cp;
    std::vector<sim::PerApi> peripherals;  // one per peripheral that loaded
  };

  void construct(const std::string& programFolder);
  void loadPlugins();
  template <typename Api>
  bool bindPlugin(const std::string& path, const std::string& key, Api& api);
  void loadPeripheral(const PeripheralDescription& peripheral, std::size_t number);
  void reportSetupErrors() const;

  bool hasRangeApi() const { return m_api.mem.GetRange && m_api.mem.SetRange; }
  bool isEmptyWindow(uint16_t space) const;
  void setWindow(uint16_t space, uint32_t first, uint32_t last);
  void clearLayout(bool includeMarks);
  void applyGeneralRule(uint32_t previousLast, uint32_t otherLast);
  void fillWithDefaultCode(uint16_t space);
  void ensureSettings() {
    if (!m_bSettingsApplied) InitSetting();
  }

  // Reads into `read`, or writes `*write`, at a general address (from 0x10000); 2 when refused.
  int32_t generalByte(uint64_t address, uint8_t* read, const uint8_t* write);
  int32_t setMemorySize(bool code, uint32_t first, uint32_t last);
  bool unmappedAccess(uint32_t address);
  void oweRomWindowWait(bool oddWordSecond);
  int32_t setMapping(uint16_t space, uint16_t count, const uint32_t* first, const uint32_t* last,
                     const uint8_t* attribute, uint32_t& lastMapped);
  int32_t getMapping(uint16_t space, uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute);
  uint8_t checkMapping(uint16_t space, uint32_t address);
  int32_t writeHexByte(uint32_t address, uint8_t byte);

  bool apiLogOn() const { return m_nLogState == 1; }
  void logCodeRange(const char* heading) const;
  void logDataRange(const char* heading) const;
  void logRomWindow(const char* heading) const;
  void logWindowLine(const char* label, uint16_t space) const;
  void logWrittenBytes(uint16_t space, uint32_t base, uint32_t first, uint32_t last, uint32_t end);
  void logWrite(uint16_t segment0Space, uint32_t address, uint32_t count);

  std::string m_programFolder;
  std::string m_targetName = "_default";
  SimDescription m_description;
  std::vector<std::string> m_setupErrors;
  bool m_bDescriptionRead = false;
  Plugins m_api;

  uint32_t m_nCodeFirst = 1, m_nCodeLast = 0;  // invalid until set
  uint32_t m_nDataFirst = 1, m_nDataLast = 0;
  uint32_t m_nRomFirst = 1, m_nRomLast = 0;
  int32_t m_nDefaultCode = -1;                 // -1: never set
  bool m_bSettingsApplied = false;
  uint8_t m_nMemoryModel = 1;
  uint32_t m_nCoreRevision = 0;
  uint8_t m_nDSR = 0;
  uint8_t m_nDsrPrefix = 0;
  uint8_t m_nSimRun = kReset;
  uint32_t m_nLogState = 0;
  uint32_t m_nRandomSeed = 0;

  int32_t m_nWaitCycles = 0;
  bool m_bWaitFlag = false;
  uint32_t m_nIECountFirst = 0, m_nIECountLast = 0;  // where newly set marks are counted

  // ---- core (CycleLoop.cpp, InstExecute.cpp, Predecode.cpp) ----
  // Hooks of the cycle loop, one instantiation of the loop for each set of them, so that
  // a hook that is not armed costs nothing:
  //   kHookMarks   the instruction-executed marks
  //   kHookTrace   a trace record per machine cycle, with the data accesses
  //   kHookBefore  before each instruction: interrupt entry, the restart's break code,
  //                the interrupt generator, the cycle log, step over's call (the address
  //                break marks its word instead)
  //   kHookEnd     at each instruction's end, which then takes the cycle by cycle path:
  //                steps, trace count, data breaks, the cycle log's count
  enum : uint8_t { kHookMarks = 1, kHookTrace = 2, kHookBefore = 4, kHookEnd = 8 };
  template <unsigned kHooks>
  uint64_t runCycles(uint64_t cycles);
  template <unsigned kHooks>
  uint64_t cycle(uint64_t budget);
  template <unsigned kHooks>
  uint64_t idCycles(uint64_t budget);
  template <unsigned kHooks>
  uint32_t startInstruction(CoreRegisters& reg, uint32_t csrMask);
  // What of CSR picks the fetch segment: all of it, or nothing with memory model 0.
  uint32_t fetchCsrMask() const { return m_nMemoryModel == 0 ? 0 : 0xFF; }
  template <unsigned kHooks>
  void endInstruction();
  bool pendingEvents() const;
  void checkStandby();
  void clearStandbyRequests();  // HLT and STP of 0xF009
  void flushPipeline();
  void syncCycleCounter();
  // The predecoded word at a 20-bit fetch address (segment, offset), decoded on first use.
  const PredecodedWord& fetchOp(uint32_t segment, uint16_t offset);
  PredecodedWord& decodeAt(uint32_t segment, uint16_t offset);
  // A fetch from an address the code map leaves unmapped: break 13 during a run, when
  // that break is enabled; true when it breaks.
  bool fetchUnmapped();
  // The fetch of the armed address break's word: true when its pass count ran out (break 8).
  SIVROENGINE_HIDDEN bool addressBreakHere();
  // Marks the predecoded word of the armed address break (and unmarks the old one).
  void armAddressBreak(bool armed, uint32_t address);
  // Drops the predecoded words that read the byte at a 20-bit code address (the word
  // itself, and the two-word instruction whose second word it is), or all of them.
  void dropPredecoded(uint64_t address);
  void dropAllPredecoded();
  // Data access of the core: segment 0 through the ROM window and maps, general memory
  // under a DSR prefix with its wait cycles. Words use the even address.
  void chooseDataAccess();
  uint8_t dataAttribute(uint16_t address);
  void buildDataAttributes();
  bool directData(uint16_t address);
  SIVROENGINE_HIDDEN uint8_t coreReadByte(uint16_t address);
  SIVROENGINE_HIDDEN void coreWriteByte(uint16_t address, uint8_t byte);
  SIVROENGINE_HIDDEN uint16_t coreReadWord(uint16_t address);
  SIVROENGINE_HIDDEN void coreWriteWord(uint16_t address, uint16_t word);
  uint16_t codeWord(uint32_t address);

  std::unique_ptr<CoreRegisters> m_reg;
  std::array<std::unique_ptr<PredecodedSegment>, 16> m_predecoded;
  uint8_t m_nHooks = 0;           // kHook* armed for the next burst
  bool m_bAddressBreakArmed = false;  // its word's predecoded entry carries kWatchAddressBreak
  uint32_t m_nAddressBreak = 0;
  uint32_t m_nMarkEpoch = 1;      // predecoded words marked in an older one are looked at again
  std::unique_ptr<CoreAccesses> m_access;  // of the current instruction, while m_bRecordAccess
  std::unique_ptr<CoreTrace> m_trace;      // made when runs first record
  uint32_t m_nIdLeft = 0;         // ID cycles of the current instruction still to run
  uint32_t m_nInstAddress = 0;
  uint32_t m_nInstCount = 0;
  int64_t m_nCoreCycles = 0;      // machine cycles since the last reset
  int64_t m_nCyclesSynced = 0;    // part of it already added to the debug plug-in's counter
  uint8_t m_nStall = 0;           // bit 0 stall A, bit 1 stall B: this cycle is held
  bool m_bPrefixJustSet = false;  // the instruction that ended was a DSR prefix
  bool m_bStandbyDirty = false;   // 0xF008 or 0xF009 was written
  uint8_t m_nStopAcceptor = 0;
  uint8_t m_nEndStatus = 0;       // run status the current instruction sets at its end
  bool m_bEvents = false;         // something above asks for the cycle by cycle path
  bool m_bDirectData = false;     // the core reaches data memory by the short way
  bool m_bCheckUnmapped = false;  // the unmapped-data break is armed for this burst
  std::vector<uint8_t> m_dataAttributes;  // data map of segment 0, one entry an address
  bool m_bDataAttributesValid = false;

  // ---- debugging hooks of the cycle loop (BreakStep.cpp, DataBreak.cpp, Interrupts.cpp, CycleLog.cpp, Trace.cpp) ----
  enum class BeforeResult : uint8_t { kRun, kInterrupt, kBreak };
  // kInterrupt: an interrupt entry took the instruction's place, `cycles` its cycles;
  // kBreak: the run stops before the instruction.
  SIVROENGINE_HIDDEN BeforeResult beforeInstruction(CoreRegisters& reg, const PredecodedWord& fetched, uint32_t& cycles);
  SIVROENGINE_HIDDEN void afterInstruction();
  SIVROENGINE_HIDDEN void onRunStopped();
  void updateDebugHooks();
  void prepareRun();  // at every start: break condition, executed-mark cache, hooks
  SIVROENGINE_HIDDEN void markExecuted(const PredecodedWord& fetched);
  // Trace records of the instruction that ran (Trace.cpp): its cycles without a data
  // access, or with the accesses it made; a held cycle. The common forms take the
  // instruction's address and PSW as the loop holds them.
  SIVROENGINE_HIDDEN void traceCycles(uint32_t instruction, uint8_t psw, uint32_t cycles, uint8_t flags);
  SIVROENGINE_HIDDEN void traceAccesses(uint32_t cycles);
  SIVROENGINE_HIDDEN void traceOneByte(uint32_t instruction, uint8_t psw, uint32_t cycles);
  SIVROENGINE_HIDDEN void traceHeldCycle();
  // Hands the records the debug plug-in's ring does not have yet to it.
  void flushTrace();
  SIVROENGINE_HIDDEN bool takeInterrupt(CoreRegisters& reg, uint32_t& cycles);
  int checkInterrupt(const CoreRegisters& reg);
  SIVROENGINE_HIDDEN void generateInterrupts(uint32_t cycles);
  void setAutoIntCount(unsigned source);
  SIVROENGINE_HIDDEN void writeCycleLog(const CoreRegisters& reg, uint32_t address, uint16_t code);
  void writeCycleLogMark(const char* text);
  struct EngineDebug& debug();  // made on first use
  std::shared_ptr<struct EngineDebug> m_debug;
  bool m_bRecordRuns = false;
  bool m_bRecordAccess = false;  // the data accesses of each instruction are kept (trace, data breaks)
  SIVROENGINE_HIDDEN void recordAccess(uint32_t address, uint8_t byte, bool write);
  // True when the data break conditions are met at the end of an instruction.
  SIVROENGINE_HIDDEN bool checkDataBreak();
  // Whether condition n matches an access of the instruction; a match is latched when `store`.
  bool checkDM(unsigned condition, bool store);
};
