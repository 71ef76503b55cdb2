// The program memory face over the target command layer: code memory through the code
// memory access object (its program image, download and skipped-range report), data
// memory through the data memory access object (written at once), and the physical
// segments through the general memory access object (its segment images, download and
// load report). The area checks are the application's. CTargetProgramMemories gathers
// them for one load or comparison with the write block the link allows at that moment, so
// the loaders, the verifiers and the absolute reader reach the simulator and the emulator
// alike.
#pragma once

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

// Physical-segment memory (segments 1 and higher) over the general memory access object:
// a load's bytes go into its segment images (filled with the fill byte), which its
// download sends range by range of the general memory map, areas that may not be loaded
// (attributes 1, 0x200 and 0x800) and pure data ranges left out, the unusable ones
// listed. Reading and comparing go through the same object.
class CGeneralProgramMemory : public CProgramMemory {
 public:
  explicit CGeneralProgramMemory(CGeneralMemoryAccess& memory) : m_memory(memory) {}
  void SetFillValue(BYTE fill) override { m_memory.SetFillValue(fill); }
  WORD WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) override;
  DWORD GetStagedByteCount() const override;
  BOOL SendStaged(DWORD total, DWORD sentBefore) override;
  CString TakeSkippedText() override;
  void PrepareCompare() override;
  BOOL CheckArea(CCodeAddress* address) override;
  WORD ReadByte(CCodeAddress address, BYTE* value) override;

 private:
  CGeneralMemoryAccess& m_memory;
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
