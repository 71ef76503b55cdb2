// The names of the simulator entry points the debugger binds, in binding order: the
// member list of CNqBaseApp::m_pfnSim and the order of BindSimulator. No other header
// is needed to expand it.
#pragma once

// The 55 simulator entry points in the order they are bound (the library also exports
// GetCount and SetTargetName, which are not bound).
#define VEXO_SIM_ENTRY_POINTS(X)                                                                          \
  X(SetCodeMemorySize) X(SetDataMemorySize) X(SetCallbackFunc) X(SetWait) X(SetRomWindowSize)             \
  X(SetCodeMemoryDefaultCode) X(LoadHexFile) X(SimReset) X(SimStart) X(SimStop) X(WriteCodeMemory)        \
  X(ReadDataMemory) X(WriteDataMemory) X(WriteBitDataMemory) X(ReadReg) X(WriteReg) X(LogStart)           \
  X(LogStop) X(ReadCodeMemory) X(LogStart2) X(SetMappingMIO) X(GetMappingMIO) X(SetMappingPIO)            \
  X(GetMappingPIO) X(SetMappingGIO) X(GetMappingGIO) X(FillMemoryJ5) X(SetBreakPoint) X(ClearBreakPoint)  \
  X(GetBreakStatus) X(SetBreakCondition) X(GetBreakCondition) X(SimStart_Break) X(SimStart_Restart)       \
  X(StepIn) X(StepOver) X(CheckBreakGo) X(CheckBreakStep) X(ReadTraceMemory) X(GetTracePointer)           \
  X(SetTraceCountBP) X(GetTraceCountBP) X(SearchTraceMemory) X(ClearTracePointer) X(GetCycleCounter)      \
  X(SetCycleCounter) X(SetMemoryModel) X(ReadIEMemory) X(ReadRegAll) X(GetIEIncCount) X(SetIECntAddress)  \
  X(SetCoreRevision) X(SetInterruptInfo) X(SetInterruptSetting) X(GetInterruptSetting)
