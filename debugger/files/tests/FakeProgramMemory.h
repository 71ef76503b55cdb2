// A stand-in for the target's memory access objects as the program loaders and verifiers
// see them: code and physical-segment memory stage their bytes in an image and reach the
// "target" bytes only when sent, skipping (and listing) the map areas with the attributes
// 1, 0x200 and 0x800; data memory takes its bytes at once. A block that starts outside every
// area is refused with 7130. Each memory records the blocks and sends it was given, and all
// three share one log of every call that moves bytes, in order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "files/ProgramMemory.h"

class FakeProgramMemory : public CProgramMemory {
 public:
  enum Kind { Code, General, Data };
  struct Area {
    DWORD first, last;
    WORD attribute;
  };
  // Code: 0 to 0xFFFF; physical segments: 0x10000 to 0xFFFFF; data: 0 to 0xFFFF of RAM.
  FakeProgramMemory(Kind kind, std::vector<std::string>* log);

  void SetFillValue(BYTE fill) override { m_fill = fill; }
  WORD WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) override;
  DWORD GetStagedByteCount() const override;
  BOOL SendStaged(DWORD total, DWORD sentBefore) override;
  CString TakeSkippedText() override;
  void PrepareCompare() override { ++prepared; }
  BOOL CheckArea(CCodeAddress* address) override;
  WORD ReadByte(CCodeAddress address, BYTE* value) override;

  std::vector<Area> areas;
  std::map<DWORD, BYTE> target;     // bytes sent (or set by a test)
  std::vector<std::string> blocks;  // "010000+8" for each WriteCells
  std::vector<std::string> sends;   // "total/before" for each SendStaged
  DWORD failReadAt = 0xFFFFFFFF;    // a read there fails with status 2
  bool failSend = false;
  int prepared = 0;

 private:
  const Area* areaOf(DWORD linear) const;
  bool loadable(DWORD linear) const;
  Kind m_kind;
  std::vector<std::string>* m_log;
  BYTE m_fill = 0xFF;
  std::map<DWORD, BYTE> m_image;
  std::map<BYTE, std::pair<DWORD, DWORD>> m_staged;  // segment: first, last offset
  std::vector<std::pair<DWORD, DWORD>> m_skipped;
};

// The three memories of a load, their shared log ("code 001000+32", "send code 32/0",
// "data 000200+4", "reload data cache") and the write block the link allows.
struct FakeProgramMemories {
  std::vector<std::string> log;
  FakeProgramMemory code{FakeProgramMemory::Code, &log};
  FakeProgramMemory general{FakeProgramMemory::General, &log};
  FakeProgramMemory data{FakeProgramMemory::Data, &log};
  DWORD writeBlock = 895;
  int dataCacheReloads = 0;

  ProgramMemories memories();
  // The blocks code and physical-segment memory were given, " " between them.
  std::string blocks() const;
};
