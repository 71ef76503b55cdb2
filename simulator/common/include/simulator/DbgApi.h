// The debug plug-in's entry points (Grisk): instruction-executed marks, the trace ring,
// the trace count break value, the cycle counter, the break status, condition and
// parameters. Results are 0 on success and -1 on failure (a null pointer included).
#pragma once

#include <cstdint>

#include "simulator/PluginApi.h"
#include "simulator/SimRecords.h"

extern "C" {
J5_PLUGIN_EXPORT int32_t dbgApi_SetIEVal(uint32_t address, uint32_t byte);
J5_PLUGIN_EXPORT int32_t dbgApi_GetIEVal(uint32_t address, uint8_t* byte);
J5_PLUGIN_EXPORT int32_t dbgApi_SetIEWordVal(uint32_t address, uint32_t word);
J5_PLUGIN_EXPORT int32_t dbgApi_GetIEWordVal(uint32_t address, uint16_t* word);
// The marks' storage becomes last + 1 bytes, new ones zero.
J5_PLUGIN_EXPORT int32_t dbgApi_SetIERange(uint32_t first, uint32_t last);
J5_PLUGIN_EXPORT int32_t dbgApi_GetIERange(uint32_t* first, uint32_t* last);
// Reports the count of newly set marks and clears it.
J5_PLUGIN_EXPORT int32_t dbgApi_GetIEIncCount(uint32_t* count);
J5_PLUGIN_EXPORT int32_t dbgApi_SetIECount(uint32_t count);
J5_PLUGIN_EXPORT int32_t dbgApi_GetIECount(uint32_t* count);
J5_PLUGIN_EXPORT int32_t dbgApi_WriteTraceMemory(uint32_t position, uint16_t count, uint16_t* written,
                                                 const TRMEM* records);
// Record numbers count from the oldest record in the ring.
J5_PLUGIN_EXPORT int32_t dbgApi_ReadTraceMemory(uint32_t first, uint16_t count, uint16_t* read,
                                                TRMEM* records);
J5_PLUGIN_EXPORT int32_t dbgApi_GetTracePointer(uint32_t* position, uint8_t* wrapped);
// Sets the running trace count and the setting; the _update forms touch the running one only.
J5_PLUGIN_EXPORT int32_t dbgApi_SetTraceCountBP(uint32_t count);
J5_PLUGIN_EXPORT int32_t dbgApi_SetTraceCountBP_update(uint32_t count);
J5_PLUGIN_EXPORT int32_t dbgApi_GetTraceCountBP(uint32_t* count);
J5_PLUGIN_EXPORT int32_t dbgApi_GetTraceCountBP_update(uint32_t* count);
// Direction kSearchOlder or kSearchNewer, a TraceField code; reports a record number.
J5_PLUGIN_EXPORT int32_t dbgApi_SearchTraceMemory(uint8_t direction, uint16_t field, uint32_t value,
                                                  uint32_t mask, uint32_t occurrence, uint32_t* found);
J5_PLUGIN_EXPORT int32_t dbgApi_ClearTracePointer(void);
// Reports only when both pointers are set; always 0.
J5_PLUGIN_EXPORT int32_t dbgApi_GetCycleCounter(int64_t* cycles, uint8_t* overflow);
J5_PLUGIN_EXPORT int32_t dbgApi_SetCycleCounter(uint32_t low, uint32_t high);
J5_PLUGIN_EXPORT int32_t dbgApi_IncCycleCounter(uint32_t low, uint32_t high);
J5_PLUGIN_EXPORT int32_t dbgApi_SetBreakStatus(uint32_t status);
J5_PLUGIN_EXPORT int32_t dbgApi_GetBreakStatus(uint32_t* status);
J5_PLUGIN_EXPORT int32_t dbgApi_SetBreakCondition(uint16_t condition);
J5_PLUGIN_EXPORT int32_t dbgApi_GetBreakCondition(uint16_t* condition);
// Every field but the reserved bytes is stored or copied.
J5_PLUGIN_EXPORT int32_t dbgApi_SetBreakParam(BRKPARAM param);
J5_PLUGIN_EXPORT int32_t dbgApi_GetBreakParam(BRKPARAM* param);
}

#define J5_DBGAPI_ENTRY_POINTS(X)                                                                \
  X(dbgApi_, SetIEVal) X(dbgApi_, GetIEVal) X(dbgApi_, SetIEWordVal) X(dbgApi_, GetIEWordVal)   \
  X(dbgApi_, SetIERange) X(dbgApi_, GetIERange) X(dbgApi_, GetIEIncCount) X(dbgApi_, SetIECount) \
  X(dbgApi_, GetIECount) X(dbgApi_, WriteTraceMemory) X(dbgApi_, ReadTraceMemory)               \
  X(dbgApi_, GetTracePointer) X(dbgApi_, SetTraceCountBP) X(dbgApi_, SetTraceCountBP_update)    \
  X(dbgApi_, GetTraceCountBP) X(dbgApi_, GetTraceCountBP_update) X(dbgApi_, SearchTraceMemory)  \
  X(dbgApi_, ClearTracePointer) X(dbgApi_, GetCycleCounter) X(dbgApi_, SetCycleCounter)         \
  X(dbgApi_, IncCycleCounter) X(dbgApi_, SetBreakStatus) X(dbgApi_, GetBreakStatus)             \
  X(dbgApi_, SetBreakCondition) X(dbgApi_, GetBreakCondition) X(dbgApi_, SetBreakParam)         \
  X(dbgApi_, GetBreakParam)

namespace sim {

constexpr uint32_t kTraceRecords = 0x40000;  // slots of the trace ring

// Directions of dbgApi_SearchTraceMemory.
constexpr uint8_t kSearchOlder = '+';  // from the newest record back to the oldest
constexpr uint8_t kSearchNewer = '-';  // from the oldest record on to the newest

// Field codes of dbgApi_SearchTraceMemory.
enum TraceField : uint16_t {
  kFieldInstructionAddress = 0x3800,
  kFieldDataAddress = 0x3801,
  kFieldData = 0x3802,
  kFieldPsw = 0x3810,
  kFieldPswC = 0x3811,  // PSW bit 7
  kFieldPswZ = 0x3812,
  kFieldPswS = 0x3813,
  kFieldPswOV = 0x3814,
  kFieldPswMIE = 0x3815,
  kFieldPswHC = 0x3816,      // PSW bit 2
  kFieldPswELevel = 0x3817,  // PSW bits 1 and 0
  kFieldDataWord = 0x381B,
};

// The debug plug-in's entry points as bound from the library; null where missing.
struct DbgApi {
  static constexpr int kCount = 27;
  J5_ENTRY_POINT_TABLE(J5_DBGAPI_ENTRY_POINTS)
};

}  // namespace sim
