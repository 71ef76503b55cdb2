// A small peripheral model for the tests: a tick counter. Every run step counts; when the
// count reaches the value of its SFR (the data byte at its SFR start address) it sets the
// request bit of its first interrupt source and asks for one wait cycle.
#include <cstring>
#include <string>

#include "simulator/MemApi.h"
#include "simulator/PerApi.h"
#include "simulator/SimRecords.h"

namespace {

struct Tick {
  uint32_t sfr = 0;
  platform::DynamicLibrary memoryLibrary;
  sim::MemApi memory;
  PERINTINFO source{};
  bool hasSource = false;
  uint32_t count = 0;
  uint8_t wait = 0;
};

Tick g_tick;

uint8_t readData(uint32_t address) {
  uint8_t value = 0;
  if (g_tick.memory.GetVal) g_tick.memory.GetVal(sim::kSpaceData, address, &value);
  return value;
}

void raiseRequest() {
  if (!g_tick.hasSource || !g_tick.memory.SetVal) return;
  uint8_t bits = readData(g_tick.source.requestAddress);
  g_tick.memory.SetVal(sim::kSpaceData, g_tick.source.requestAddress, bits | 1u << g_tick.source.requestBit);
}

}  // namespace

extern "C" {

int32_t perApi_SetSFRStartAdr(uint32_t address) {
  g_tick.sfr = address & 0xFFFF;
  return 0;
}

int32_t perApi_SetMemDllName(const char* path) {
  if (!path || !g_tick.memoryLibrary.load(path)) return -1;
  return g_tick.memory.bind(g_tick.memoryLibrary) == sim::MemApi::kCount ? 0 : -1;
}

int32_t perApi_SetIntInfo(uint32_t count, const PERINTINFO* sources) {
  g_tick.hasSource = count > 0 && sources;
  if (g_tick.hasSource) g_tick.source = sources[0];
  return 0;
}

int32_t perApi_GetWaitReq(uint8_t* request) {
  if (!request) return -1;
  *request = g_tick.wait;
  return 0;
}

int32_t perApi_Run(void) {
  g_tick.wait = 0;
  if (++g_tick.count < readData(g_tick.sfr)) return 0;
  g_tick.count = 0;
  g_tick.wait = sim::kWaitCycle;
  raiseRequest();
  return 0;
}

int32_t perApi_Reset(void) {
  g_tick.count = 0;
  g_tick.wait = 0;
  return 0;
}

}  // extern "C"
