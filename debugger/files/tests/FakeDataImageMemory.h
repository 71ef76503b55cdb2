// A stand-in for the target's data side as the data image savers and loaders see it: the
// data and physical-segment maps with their attributes, and bytes that tell which memory
// gave them (data memory the low byte of the address, physical-segment memory that byte
// with bit 7 flipped, SFR memory with bit 6 flipped).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "files/DataImageMemory.h"

class FakeDataImageMemory : public CDataImageMemory {
 public:
  struct Area {
    DWORD first, last;
    WORD attribute;
  };
  static BYTE DataByte(DWORD a) { return static_cast<BYTE>(a); }
  static BYTE GeneralByte(DWORD a) { return static_cast<BYTE>(a) ^ 0x80; }
  static BYTE SfrByte(DWORD a) { return static_cast<BYTE>(a) ^ 0x40; }

  BOOL IsDataRamArea(CDataAddress* address) override;
  BOOL CheckGeneralArea(CGeneralAddress* address) override;
  void PrepareGeneralRead() override { ++prepared; }
  WORD ReadDataByte(CDataAddress address, BYTE* value) override;
  WORD ReadGeneralByte(CGeneralAddress address, BYTE* value) override;
  WORD ReadSfrByte(CDataAddress address, BYTE* value) override;
  DWORD GetWriteBlockLimit() const override { return writeBlock; }
  WORD WriteDataCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) override;
  WORD WriteGeneralCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) override;
  WORD WriteIcdCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) override;
  WORD WriteFpgaCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) override;
  void FlushDataChanges() override { ++flushes; }

  std::vector<Area> dataMap = {{0, 0xFFFF, 8}};
  std::vector<Area> generalMap = {{0x10000, 0xFFFFF, 16}};
  bool simulator = false;          // the SFR area counts as data RAM
  DWORD failReadAt = 0xFFFFFFFF;   // a read there fails with status 2
  int prepared = 0;
  // Writing: every block as "data 000100+32" (also general, icd, fpga), the bytes written
  // by linear address, and a block starting there refused with status 20.
  DWORD writeBlock = 895;
  std::vector<std::string> blocks;
  std::map<DWORD, BYTE> written;
  DWORD failWriteAt = 0xFFFFFFFF;
  int flushes = 0;

 private:
  static WORD attributeOf(const std::vector<Area>& map, DWORD linear);
  WORD write(const char* kind, DWORD first, DWORD count, const CCodeByteCell* cells);
};
