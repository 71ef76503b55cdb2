// The target layer's area lists that the readers fill, owned by one test (or one fuzz
// input) in place of the target resources, and a stand-in for the simulator's map
// set-up that counts what it is sent.
#pragma once

#include <cstdint>

#include "shell/NqBaseApp.h"
#include "target/TargetResources.h"

struct ScopedTargetLists {
  CCodeMemMapCollection code;
  CDataMemMapCollection data;
  CGeneralMemMapCollection general;
  CCodeMemMapAtrCollection codeAttributes;
  CDataMemMapAtrCollection dataAttributes;
  CGeneralMemMapAtrCollection generalAttributes;
  CEepromMapCollection eeprom;
  CNvramMapCollection nvram;
  CRomWinCollection romWindows;

  ScopedTargetLists() { point(this); }
  ~ScopedTargetLists() { point(nullptr); }
  ScopedTargetLists(const ScopedTargetLists&) = delete;
  ScopedTargetLists& operator=(const ScopedTargetLists&) = delete;

  // The simulator's three map set-ups count their calls (in code, data, general order).
  static inline int sent[3] = {};
  static void CountSimulatorMaps(CNqBaseApp& app) {
    sent[0] = sent[1] = sent[2] = 0;
    app.m_pfnSim.SetMappingMIO = [](uint16_t, const uint32_t*, const uint32_t*, const uint8_t*) { return ++sent[0], 0; };
    app.m_pfnSim.SetMappingPIO = [](uint16_t, const uint32_t*, const uint32_t*, const uint8_t*) { return ++sent[1], 0; };
    app.m_pfnSim.SetMappingGIO = [](uint16_t, const uint32_t*, const uint32_t*, const uint8_t*) { return ++sent[2], 0; };
  }

 private:
  static void point(ScopedTargetLists* l) {
    g_pCodeMemMap = l ? &l->code : nullptr;
    g_pDataMemMap = l ? &l->data : nullptr;
    g_pGeneralMemMap = l ? &l->general : nullptr;
    g_pCodeMemMapAtr = l ? &l->codeAttributes : nullptr;
    g_pDataMemMapAtr = l ? &l->dataAttributes : nullptr;
    g_pGeneralMemMapAtr = l ? &l->generalAttributes : nullptr;
    g_pEepromMap = l ? &l->eeprom : nullptr;
    g_pNvramMap = l ? &l->nvram : nullptr;
    g_pRomWinList = l ? &l->romWindows : nullptr;
  }
};
