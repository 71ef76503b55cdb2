// Harlo: the coprocessor plug-in. One coprocessor per process, from loading to unloading.
#include "harlo/Coprocessor.h"
#include "simulator/CpApi.h"

namespace {
harlo::CCoprocessor g_coprocessor;
}

extern "C" {

int32_t cpApi_SetReg(uint8_t number, uint32_t value) { return g_coprocessor.SetReg(number, value); }

int32_t cpApi_GetReg(uint8_t number, uint32_t* value) { return g_coprocessor.GetReg(number, value); }

int32_t cpApi_GetWaitReq(uint8_t* request) {
  if (!request) return -1;
  *request = g_coprocessor.waitRequest();
  return 0;
}

int32_t cpApi_Reset(void) {
  g_coprocessor.Reset();
  return 0;
}

int32_t cpApi_SetCoproID(uint8_t id) {
  g_coprocessor.SetCoproID(id);
  return 0;
}

int32_t cpApi_Run(void) {
  g_coprocessor.Run();
  return 0;
}

}  // extern "C"
