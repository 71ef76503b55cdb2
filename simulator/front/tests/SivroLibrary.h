// libSivro.so as the debugger reaches it: loaded by name beside the program and its
// functions bound by name, the debugger's 55 in its order, then the three it leaves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "front/Sivro.h"
#include "platform/DynamicLibrary.h"

#define SIVRO_DEBUGGER_NAMES(X)                                                                          \
  X(SetCodeMemorySize) X(SetDataMemorySize) X(SetCallbackFunc) X(SetWait) X(SetRomWindowSize)           \
  X(SetCodeMemoryDefaultCode) X(LoadHexFile) X(SimReset) X(SimStart) X(SimStop) X(WriteCodeMemory)      \
  X(ReadDataMemory) X(WriteDataMemory) X(WriteBitDataMemory) X(ReadReg) X(WriteReg) X(LogStart)         \
  X(LogStop) X(ReadCodeMemory) X(LogStart2) X(SetMappingMIO) X(GetMappingMIO) X(SetMappingPIO)          \
  X(GetMappingPIO) X(SetMappingGIO) X(GetMappingGIO) X(FillMemoryJ5) X(SetBreakPoint) X(ClearBreakPoint) \
  X(GetBreakStatus) X(SetBreakCondition) X(GetBreakCondition) X(SimStart_Break) X(SimStart_Restart)     \
  X(StepIn) X(StepOver) X(CheckBreakGo) X(CheckBreakStep) X(ReadTraceMemory) X(GetTracePointer)         \
  X(SetTraceCountBP) X(GetTraceCountBP) X(SearchTraceMemory) X(ClearTracePointer) X(GetCycleCounter)    \
  X(SetCycleCounter) X(SetMemoryModel) X(ReadIEMemory) X(ReadRegAll) X(GetIEIncCount) X(SetIECntAddress) \
  X(SetCoreRevision) X(SetInterruptInfo) X(SetInterruptSetting) X(GetInterruptSetting)
#define SIVRO_OTHER_NAMES(X) X(GetCount) X(SetTargetName) X(SetTestClock)

struct SivroLibrary {
#define SIVRO_MEMBER(name) decltype(&::name) name = nullptr;
  SIVRO_DEBUGGER_NAMES(SIVRO_MEMBER)
  SIVRO_OTHER_NAMES(SIVRO_MEMBER)
#undef SIVRO_MEMBER

  // Loads "Sivro.dll" as the debugger names it; the names that did not bind are kept.
  bool load() {
    if (!library.load("Sivro.dll")) return false;
#define SIVRO_BIND(name)                                  \
  name = library.function<decltype(&::name)>(#name);      \
  if (!name) missing.push_back(#name);                    \
  else ++bound;
    SIVRO_DEBUGGER_NAMES(SIVRO_BIND)
    SIVRO_OTHER_NAMES(SIVRO_BIND)
#undef SIVRO_BIND
    return missing.empty();
  }

  platform::DynamicLibrary library;
  std::vector<std::string> missing;
  int bound = 0;
};
