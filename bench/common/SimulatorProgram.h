// The simulator of a stand-alone benchmark program: bound from the folder that holds its
// description and plug-ins, code memory up to codeEnd and data to 0xFFFF in one map range
// each, the program loaded and the core reset.
#pragma once

#include <string>

#include "shell/NqBaseApp.h"

inline bool StartSimulatorWithProgram(CNqBaseApp& app, const std::string& folder, const std::string& hex,
                                      DWORD codeEnd) {
  app.m_strProgramFolder = folder + "/";
  app.m_nIceType = 4;
  if (!app.BindSimulator()) return false;
  CNqBaseApp::SimEntryPoints& s = app.m_pfnSim;
  const uint32_t first[] = {0}, codeLast[] = {codeEnd}, dataLast[] = {0xFFFF};
  const uint8_t attribute[] = {1};
  return s.SetMemoryModel(0) == 0 && s.SetCodeMemorySize(0, codeEnd) == 0 && s.SetDataMemorySize(0, 0xFFFF) == 0 &&
         s.SetMappingMIO(1, first, codeLast, attribute) == 0 && s.SetMappingPIO(1, first, dataLast, attribute) == 0 &&
         s.LoadHexFile(hex.c_str()) == 0 && s.SimReset() == 0;
}
