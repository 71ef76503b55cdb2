// What the engine requires of a peripheral plug-in: a shared library exporting perApi_
// entry points. It sees the simulated memory only through the memory plug-in whose path
// it is given, and acts on the core only through that memory (its SFRs, interrupt request
// bits) and through its wait requests. The engine ignores every result.
//
// Calls, on the thread that holds the simulator's lock:
//   once after loading: perApi_SetSFRStartAdr, perApi_SetMemDllName, then perApi_SetIntInfo
//   (also with a count of 0);
//   every machine cycle of a run, peripherals in order: perApi_GetWaitReq of all (from the
//   first cycle), then perApi_Run of all (from the third cycle); also in halt and stop mode;
//   every core reset, after the coprocessor's: perApi_Reset.
// A missing entry point is simply not called.
#pragma once

#include <cstddef>
#include <cstdint>

#include "simulator/PluginApi.h"

// One interrupt source of a peripheral.
struct PERINTINFO {
  uint32_t requestAddress;  // data address of the interrupt request register
  uint16_t requestBit;      // bit number of the request bit
  char symbol[32];          // zero-terminated
  uint8_t reserved[2];
};
static_assert(sizeof(PERINTINFO) == 40);
static_assert(offsetof(PERINTINFO, requestBit) == 4 && offsetof(PERINTINFO, symbol) == 6);
static_assert(offsetof(PERINTINFO, reserved) == 38);

extern "C" {
J5_PLUGIN_EXPORT int32_t perApi_SetSFRStartAdr(uint32_t address);
// Zero-terminated full path of the memory plug-in.
J5_PLUGIN_EXPORT int32_t perApi_SetMemDllName(const char* path);
J5_PLUGIN_EXPORT int32_t perApi_SetIntInfo(uint32_t count, const PERINTINFO* sources);
J5_PLUGIN_EXPORT int32_t perApi_Run(void);
// Reports the wait-request bits (sim::kWait...).
J5_PLUGIN_EXPORT int32_t perApi_GetWaitReq(uint8_t* request);
J5_PLUGIN_EXPORT int32_t perApi_Reset(void);
}

#define J5_PERAPI_ENTRY_POINTS(X)                                                          \
  X(perApi_, SetSFRStartAdr) X(perApi_, SetMemDllName) X(perApi_, SetIntInfo)              \
  X(perApi_, Run) X(perApi_, GetWaitReq) X(perApi_, Reset)
// Looked up but never called: their form is the peripheral's own affair.
#define J5_PERAPI_UNCALLED_ENTRY_POINTS(X) \
  X(perApi_, GetSFRInfo) X(perApi_, SetSFR) X(perApi_, GetSFR) X(perApi_, GetIntReq)

#define J5_UNCALLED_ENTRY_POINT_MEMBER(prefix, name) void* name = nullptr;

namespace sim {

// Bits of the wait-request byte.
constexpr uint8_t kWaitHoldA = 0x01;  // hold the pipeline this cycle (first kind of stall)
constexpr uint8_t kWaitHoldB = 0x02;  // hold the pipeline this cycle (second kind of stall)
constexpr uint8_t kWaitCycle = 0x04;  // a stall counted as a wait cycle

// A peripheral plug-in's entry points as bound from the library; null where missing.
struct PerApi {
  static constexpr int kCount = 10;
  J5_PERAPI_ENTRY_POINTS(J5_ENTRY_POINT_MEMBER)
  J5_PERAPI_UNCALLED_ENTRY_POINTS(J5_UNCALLED_ENTRY_POINT_MEMBER)

  // Returns how many were found.
  int bind(const platform::DynamicLibrary& library) {
    int found = 0;
    J5_PERAPI_ENTRY_POINTS(J5_ENTRY_POINT_BIND)
    J5_PERAPI_UNCALLED_ENTRY_POINTS(J5_ENTRY_POINT_BIND)
    return found;
  }
};

}  // namespace sim
