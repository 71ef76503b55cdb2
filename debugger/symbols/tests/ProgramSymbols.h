// A store filled as a program's load fills it: publics (one a bit), two units' locals with
// a name in both, a segment and a reserved SFR name.
#pragma once

#include "ambrel/CAsmDbgInfo.h"
#include "symbols/SymbolRecords.h"

inline symInfo symbol(const char* name, BYTE type, BYTE segment, DWORD value, DWORD size = 0) {
  symInfo s;
  s.name = name;
  s.type = type;
  s.segment = segment;
  s.value = value;
  s.size = size;
  return s;
}

inline void FillProgramSymbols(CAsmDbgInfo& store) {
  store.m_maxAddress = 0xFFFFFF;
  store.startDbgInfo();
  store.startUnit("main");
  store.setLocalSym(symbol("loop", SYMATTR_CODE, 0, 0x120));
  store.setLocalSym(symbol("count", SYMATTR_DATA, 0, 0xE010));
  store.endUnit();
  store.startUnit("util");
  store.setLocalSym(symbol("loop", SYMATTR_CODE, 0, 0x220));
  store.endUnit();
  store.setPubSym(symbol("_main", SYMATTR_CODE, 0, 0x100));
  store.setPubSym(symbol("_weigh", SYMATTR_CODE, 1, 0x2345));
  store.setPubSym(symbol("_flag", SYMATTR_BIT, 0, 0xF000 * 8 + 3));
  store.setSegSym(symbol("$$code", SYMATTR_CODE, 0, 0x1000, 0x100));
  store.setRsrvSym(symbol("P0", SYMATTR_DATA, 0, 0xF020));
  store.endDbgInfo();
}
