// The coprocessor plug-in's entry points (Harlo): 16 byte registers CR0 to CR15 and one
// step of the running operation per call of cpApi_Run.
#pragma once

#include <cstdint>

#include "simulator/PluginApi.h"

extern "C" {
// Numbers 0 to 14 take the low 8 bits of the value, 15 (the ID) is ignored; 4 for 16 or
// more. Writing CR7 while CR8 bit 7 is set starts an operation.
J5_PLUGIN_EXPORT int32_t cpApi_SetReg(uint8_t number, uint32_t value);
// 4 for a number of 16 or more; -1 for a null pointer.
J5_PLUGIN_EXPORT int32_t cpApi_GetReg(uint8_t number, uint32_t* value);
J5_PLUGIN_EXPORT int32_t cpApi_GetWaitReq(uint8_t* request);
J5_PLUGIN_EXPORT int32_t cpApi_Reset(void);
J5_PLUGIN_EXPORT int32_t cpApi_SetCoproID(uint8_t id);
J5_PLUGIN_EXPORT int32_t cpApi_Run(void);
}

#define J5_CPAPI_ENTRY_POINTS(X)                                                      \
  X(cpApi_, SetReg) X(cpApi_, GetReg) X(cpApi_, GetWaitReq) X(cpApi_, Reset)          \
  X(cpApi_, SetCoproID) X(cpApi_, Run)

namespace sim {

// The coprocessor plug-in's entry points as bound from the library; null where missing.
struct CpApi {
  static constexpr int kCount = 6;
  J5_ENTRY_POINT_TABLE(J5_CPAPI_ENTRY_POINTS)
};

}  // namespace sim
