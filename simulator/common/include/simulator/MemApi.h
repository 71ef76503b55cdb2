// The memory plug-in's entry points (Fennet): three banks, one per memory space code,
// each with an address window and a memory map of up to 16 entries.
//
// Every entry point takes the space code (kSpaceCode, kSpaceData, kSpaceGeneral of
// SimRecords.h) in a 32-bit argument, of which the low 16 bits count, and returns 0 on
// success or -1 on failure: another space code, an address outside the window, a map
// index above 15, a null pointer. Values are truncated to the width stated.
#pragma once

#include <cstdint>

#include "simulator/PluginApi.h"

extern "C" {
J5_PLUGIN_EXPORT int32_t memApi_SetVal(uint32_t space, uint32_t address, uint32_t byte);
J5_PLUGIN_EXPORT int32_t memApi_GetVal(uint32_t space, uint32_t address, uint8_t* byte);
J5_PLUGIN_EXPORT int32_t memApi_SetWordVal(uint32_t space, uint32_t address, uint32_t word);
J5_PLUGIN_EXPORT int32_t memApi_GetWordVal(uint32_t space, uint32_t address, uint16_t* word);
// Ours, beside the family: the word's low byte at every even and high byte at every odd
// address from first to last, in one call; -1 without writing when any is outside the
// window. The engine writes byte by byte through SetVal when a plug-in lacks it.
J5_PLUGIN_EXPORT int32_t memApi_FillWordVal(uint32_t space, uint32_t first, uint32_t last, uint32_t word);
J5_PLUGIN_EXPORT int32_t memApi_SetRange(uint32_t space, uint32_t first, uint32_t last);
J5_PLUGIN_EXPORT int32_t memApi_GetRange(uint32_t space, uint32_t* first, uint32_t* last);
// A count outside 1 to 16 stores 0.
J5_PLUGIN_EXPORT int32_t memApi_SetCount(uint32_t space, uint32_t count);
// Another space code reports 0 (and returns -1).
J5_PLUGIN_EXPORT int32_t memApi_GetCount(uint32_t space, uint8_t* count);
J5_PLUGIN_EXPORT int32_t memApi_SetStartAddress(uint32_t space, uint32_t index, uint32_t first);
J5_PLUGIN_EXPORT int32_t memApi_GetStartAddress(uint32_t space, uint32_t index, uint32_t* first);
J5_PLUGIN_EXPORT int32_t memApi_SetEndAddress(uint32_t space, uint32_t index, uint32_t last);
J5_PLUGIN_EXPORT int32_t memApi_GetEndAddress(uint32_t space, uint32_t index, uint32_t* last);
J5_PLUGIN_EXPORT int32_t memApi_SetAttribute(uint32_t space, uint32_t index, uint32_t attribute);
J5_PLUGIN_EXPORT int32_t memApi_GetAttribute(uint32_t space, uint32_t index, uint8_t* attribute);
}

#define J5_MEMAPI_ENTRY_POINTS(X)                                                            \
  X(memApi_, SetVal) X(memApi_, GetVal) X(memApi_, SetWordVal) X(memApi_, GetWordVal)       \
  X(memApi_, SetRange) X(memApi_, GetRange) X(memApi_, SetCount) X(memApi_, GetCount)       \
  X(memApi_, SetStartAddress) X(memApi_, GetStartAddress) X(memApi_, SetEndAddress)         \
  X(memApi_, GetEndAddress) X(memApi_, SetAttribute) X(memApi_, GetAttribute) \
  X(memApi_, FillWordVal)

namespace sim {

// The memory plug-in's entry points as bound from the library; null where missing.
struct MemApi {
  static constexpr int kCount = 15;
  J5_ENTRY_POINT_TABLE(J5_MEMAPI_ENTRY_POINTS)
};

}  // namespace sim
