// The program memory face over the target command layer: code memory through the code
// memory access object (its program image, download and skipped-range report), data
// memory through the data memory access object (written at once), and the physical
// segments through the general memory access object for reading, with the staging and
// sending of a load kept here until that object takes program images. The area checks are
// the application's. CTargetProgramMemories gathers them for one load or comparison with
// the write block the link allows at that moment, so the loaders, the verifiers and the
// absolute reader reach the simulator and the emulator alike.
#pragma once

#include <map>
#include <vector>

#include "files/ProgramMemory.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

class CNqBaseApp;

class CCodeProgramMemory : public CProgramMemory {
 public:
  explicit CCodeProgramMemory(CCodeMemoryAccess& memory) : m_memory(memory) {}
  void SetFillValue(BYTE fill) override { m_memory.SetFillValue(fill); }
  WORD WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) override;
  DWORD GetStagedByteCount() const override;
  // Code memory always goes first: its progress starts at 0 of the total.
  BOOL SendStaged(DWORD total, DWORD sentBefore) override;
  CString TakeSkippedText() override;
  void PrepareCompare() override;
  BOOL CheckArea(CCodeAddress* address) override;
  WORD ReadByte(CCodeAddress address, BYTE* value) override;

 private:
  CCodeMemoryAccess& m_memory;
};

class CDataProgramMemory : public CProgramMemory {
 public:
  explicit CDataProgramMemory(CDataMemoryAccess& memory) : m_memory(memory) {}
  void SetFillValue(BYTE) override {}
  WORD WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) override;
  DWORD GetStagedByteCount() const override { return 0; }
  BOOL SendStaged(DWORD, DWORD) override { return TRUE; }
  CString TakeSkippedText() override { return CString(); }
  void PrepareCompare() override;
  BOOL CheckArea(CCodeAddress* address) override;
  WORD ReadByte(CCodeAddress address, BYTE* value) override;

 private:
  CDataMemoryAccess& m_memory;
};

// Physical-segment memory (segments 1 and higher). A load's bytes are staged here, in one
// 64 KB image per segment (filled with the fill byte), and sent range by range of the
// general memory map, areas that may not be loaded (attributes 1, 0x200 and 0x800) left
// out and listed: to the simulator, or with the emulator's memory write of the range's
// kind (data memory for the data-type attributes, general memory for the others), in
// pieces of half the write block. Reading and comparing go through the general memory
// access object.
class CGeneralProgramMemory : public CProgramMemory, public CTargetCommand {
 public:
  explicit CGeneralProgramMemory(CGeneralMemoryAccess& memory) : m_memory(memory) {}
  void SetFillValue(BYTE fill) override { m_fill = fill; }
  WORD WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) override;
  DWORD GetStagedByteCount() const override;
  BOOL SendStaged(DWORD total, DWORD sentBefore) override;
  CString TakeSkippedText() override;
  void PrepareCompare() override;
  BOOL CheckArea(CCodeAddress* address) override;
  WORD ReadByte(CCodeAddress address, BYTE* value) override;

 private:
  struct Image {
    std::vector<BYTE> bytes;
    DWORD first = 0xFFFF, last = 0;
  };
  bool sendPiece(DWORD linear, DWORD attribute, const BYTE* bytes, DWORD count);
  CGeneralMemoryAccess& m_memory;
  BYTE m_fill = 0xFF;
  std::map<BYTE, Image> m_images;
  std::vector<GENERALRANGE> m_skipped;
};

class CTargetProgramMemories {
 public:
  // The application's code, general and data memory access objects.
  explicit CTargetProgramMemories(CNqBaseApp& app);
  CTargetProgramMemories(CCodeMemoryAccess& code, CGeneralMemoryAccess& general, CDataMemoryAccess& data);
  CTargetProgramMemories(const CTargetProgramMemories&) = delete;
  CTargetProgramMemories& operator=(const CTargetProgramMemories&) = delete;

  const ProgramMemories& Memories() const { return m_memories; }

 private:
  CCodeProgramMemory m_code;
  CGeneralProgramMemory m_general;
  CDataProgramMemory m_data;
  ProgramMemories m_memories;
};
