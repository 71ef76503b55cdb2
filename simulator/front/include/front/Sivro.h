// Sivro, the simulator's exported interface: plain C functions that the debugger binds
// by name. Each takes the cross-process lock (at most 3000 ms, else 15), refuses with 1
// while a run is under way where the busy rule says so, calls the engine member of the
// same role and returns its result; an exception inside becomes -1. Runs execute on the
// library's run thread, which reports to the call-back set by SetCallbackFunc.
#pragma once

#include <cstdint>

#include "simulator/SimRecords.h"

#define SIVRO_API extern "C" __attribute__((visibility("default")))

using SivroCallback = void (*)(uint32_t status, uint32_t value);

namespace platform {
class WaitClock;
}

SIVRO_API int32_t SetCodeMemorySize(uint32_t first, uint32_t last);
SIVRO_API int32_t SetDataMemorySize(uint32_t first, uint32_t last);
SIVRO_API int32_t SetCallbackFunc(SivroCallback callback, uint32_t value);
SIVRO_API int32_t SetWait(uint16_t milliseconds);
SIVRO_API int32_t SetRomWindowSize(uint32_t first, uint32_t last);
SIVRO_API int32_t SetCodeMemoryDefaultCode(uint16_t code);
SIVRO_API int32_t LoadHexFile(const char* fileName);
SIVRO_API int32_t SimReset();
SIVRO_API int32_t SimStart();
SIVRO_API int32_t SimStop();
SIVRO_API int32_t WriteCodeMemory(uint32_t address, uint32_t count, const uint8_t* bytes);
SIVRO_API int32_t ReadDataMemory(uint32_t address, uint32_t count, uint8_t* buffer);
SIVRO_API int32_t WriteDataMemory(uint32_t address, uint32_t count, const uint8_t* bytes);
SIVRO_API int32_t WriteBitDataMemory(uint32_t address, uint8_t bit, uint8_t value);
SIVRO_API int32_t ReadReg(uint8_t number, uint32_t* value);
SIVRO_API int32_t WriteReg(uint8_t number, uint32_t value);
SIVRO_API int32_t LogStart();
// 0; -1 when writing the cycle log failed since it was started.
SIVRO_API int32_t LogStop();
SIVRO_API int32_t ReadCodeMemory(uint32_t address, uint32_t count, uint8_t* buffer);
// 0; -1 when the file cannot be created.
SIVRO_API int32_t LogStart2(const char* fileName);
SIVRO_API int32_t GetCount(uint32_t* count);
SIVRO_API int32_t SetMappingMIO(uint16_t count, const uint32_t* first, const uint32_t* last, const uint8_t* attribute);
SIVRO_API int32_t GetMappingMIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute);
SIVRO_API int32_t SetMappingPIO(uint16_t count, const uint32_t* first, const uint32_t* last, const uint8_t* attribute);
SIVRO_API int32_t GetMappingPIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute);
SIVRO_API int32_t SetMappingGIO(uint16_t count, const uint32_t* first, const uint32_t* last, const uint8_t* attribute);
SIVRO_API int32_t GetMappingGIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute);
SIVRO_API int32_t FillMemoryJ5(uint16_t space, uint32_t first, uint32_t end, uint16_t size, uint32_t pattern);
SIVRO_API int32_t SetBreakPoint(uint16_t count, const uint32_t* addresses, uint16_t* setCount, uint16_t* savedCodes);
SIVRO_API int32_t ClearBreakPoint(uint16_t count, const uint32_t* addresses, const uint16_t* savedCodes);
SIVRO_API int32_t GetBreakStatus(uint32_t* status);
SIVRO_API int32_t SetBreakCondition(uint16_t condition);
SIVRO_API int32_t GetBreakCondition(uint16_t* condition);
SIVRO_API int32_t SimStart_Break(BRKPARAM param);
SIVRO_API int32_t SimStart_Restart(uint16_t savedCode, BRKPARAM param);
SIVRO_API int32_t StepIn();
SIVRO_API int32_t StepOver();
// 0 while running without a break (flag 0) or stopped at a break (flag 1); 1 while
// nothing more will happen without a break, or a break is reported but the run is ending.
SIVRO_API int32_t CheckBreakGo(uint8_t* hit, uint32_t* first, uint32_t* second, uint32_t* status,
                               uint16_t* addressCount, uint16_t* dataCount);
SIVRO_API int32_t CheckBreakStep(uint8_t* hit, uint32_t* first, uint32_t* second, uint32_t* status);
SIVRO_API int32_t ReadTraceMemory(uint32_t first, uint16_t count, uint16_t* read, TRMEM* records);
SIVRO_API int32_t GetTracePointer(uint32_t* pointer, uint8_t* wrapped);
SIVRO_API int32_t SetTraceCountBP(uint32_t count);
SIVRO_API int32_t GetTraceCountBP(uint32_t* count);
SIVRO_API int32_t SearchTraceMemory(uint8_t direction, uint16_t field, uint32_t value, uint32_t mask,
                                    uint32_t occurrence, uint32_t* found);
SIVRO_API int32_t ClearTracePointer();
SIVRO_API int32_t GetCycleCounter(int64_t* cycles, uint8_t* overflow);
SIVRO_API int32_t SetCycleCounter(int64_t cycles);
SIVRO_API int32_t ReadIEMemory(uint32_t address, uint32_t count, uint8_t* buffer);
SIVRO_API int32_t ReadRegAll(uint32_t* values);
SIVRO_API int32_t GetIEIncCount(uint32_t* count);
SIVRO_API int32_t SetIECntAddress(uint32_t first, uint32_t last, uint32_t* count);
SIVRO_API int32_t SetCoreRevision(const char* revision);
// More than 64 sources are refused with -1.
SIVRO_API int32_t SetInterruptInfo(uint8_t count, const INTERRUPTTABLE* table);
SIVRO_API int32_t SetInterruptSetting(const INTERRUPTSETTING* settings);
SIVRO_API int32_t GetInterruptSetting(INTERRUPTSETTING* settings);
SIVRO_API int32_t SetTargetName(const char* name);
SIVRO_API int32_t SetMemoryModel(uint8_t model);
// For tests, and no debugger binds it: the clock that the run's pauses and every wait for
// the lock are measured by, kept by the caller until it is replaced; null restores the
// steady clock. 1 while a run is under way.
SIVRO_API int32_t SetTestClock(platform::WaitClock* clock);
