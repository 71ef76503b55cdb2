// The watch's reads through the application: the evaluator of the target layer, the
// long-lived memory access objects, the register command, the device definition's SFR
// map and names, the target information's SFR areas and the settings profile.
#pragma once

#include "watch/WatchSources.h"

class CAppWatchSources : public CWatchSources {
 public:
  DWORD ProgramCounter() override;
  bool Evaluate(const CString& text, DWORD scope, EXP_MODE mode, watchResult* result) override;
  UINT EvaluationError() override;
  bool EvaluateNumber(const CString& text, DWORD scope, std::uint64_t* value) override;
  WORD Seek(WatchMemory memory, DWORD address) override;
  WORD ReadByte(WatchMemory memory, CCodeByteCell* cell) override;
  bool ReadRegister(int number, std::uint64_t* value) override;
  bool ReadFP(WORD* value) override;
  bool ReadBP(WORD* value) override;
  bool ReadEA(WORD* value) override;
  bool SfrAccess(DWORD address, WORD* access) override;
  bool SfrArea(const CString& name, DWORD address, bool byAddress, DWORD* first, DWORD* last) override;
  bool IsWordSfr(const CString& name) override;
  bool FindBitSymbol(const CString& name, std::uint64_t* bitAddress) override;
  int PointerLevel() override;
};
