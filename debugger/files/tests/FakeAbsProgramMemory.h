// A stand-in for the target's memory access objects as a program loader sees them: code
// and physical-segment bytes are staged in 64 KB page images and reach the target
// memory only when sent; data bytes reach it at once. Map areas with the attributes 1,
// 0x200 and 0x800 are left out of the staging and listed; a block that starts outside
// every map range is refused with 7130. Every call that moves bytes is logged.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/AbsProgramMemory.h"

class FakeAbsProgramMemory : public CAbsProgramMemory {
 public:
  struct MapRange {
    DWORD first;
    DWORD last;
    DWORD attribute;
  };

  // Code map 0 to 0xFFFF and segments 1 to 15 of physical-segment memory, all usable.
  FakeAbsProgramMemory();

  std::vector<MapRange> codeMap;
  std::vector<MapRange> generalMap;
  DWORD writeBlock = 895;
  BOOL failSends = 0;

  // The target's memory after the load, by linear address (data memory apart).
  std::map<DWORD, BYTE> code, general, data;
  // "code 001000+32", "general 012000+16", "data 000200+4", "send code 42", "send general 42 16".
  std::vector<std::string> log;
  BYTE fillValue = 0xFF;

  DWORD GetWriteBlockLimit() const override { return writeBlock; }
  void SetFillValue(BYTE value) override { fillValue = value; }
  BOOL LoadCodeBlock(CCodeAddress first, DWORD count, const CCodeByteCell* cells) override;
  BOOL LoadGeneralBlock(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) override;
  BOOL WriteDataBlock(CDataAddress first, DWORD count, const CCodeByteCell* cells) override;
  DWORD GetFirstWrittenAddress() const override { return m_Code.first; }
  DWORD GetLastWrittenAddress() const override { return m_Code.last; }
  BYTE GetWrittenSegmentCount() const override { return m_nSegments; }
  DWORD GetFirstWrittenOffset(BYTE segment) const override;
  DWORD GetLastWrittenOffset(BYTE segment) const override;
  BOOL SendCode(DWORD total) override;
  BOOL SendGeneral(DWORD total, DWORD generalPart) override;
  void TakeCodeSkippedText(CString& text) override { TakeSkipped(m_Code, text); }
  void TakeGeneralSkippedText(CString& text) override;
  void ReloadDataCache() override { log.push_back("reload data cache"); }

 private:
  struct Page {
    std::unique_ptr<std::array<BYTE, 0x10000>> bytes;
    std::vector<bool> skipped;  // by offset, made with the bytes
    DWORD first = 0xFFFF;
    DWORD last = 0;
    std::vector<std::pair<DWORD, DWORD>> skippedRanges;  // linear
  };
  BOOL Stage(Page& page, const std::vector<MapRange>& map, DWORD linear, DWORD count, const CCodeByteCell* cells);
  void Send(Page& page, DWORD segment, std::map<DWORD, BYTE>& target);
  static void TakeSkipped(Page& page, CString& text);

  Page m_Code;
  Page m_Segments[256];
  BYTE m_nSegments = 0;
};
