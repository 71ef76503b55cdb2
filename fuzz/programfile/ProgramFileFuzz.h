// The program file fuzz targets' target: a memory that takes every block (refusing some,
// by address, as a map would), counts what it was given and answers every read, so that
// the loaders and verifiers run their whole way on any input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/ProgramMemory.h"

class FuzzProgramMemory : public CProgramMemory {
 public:
  void SetFillValue(BYTE) override {}
  WORD WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) override;
  DWORD GetStagedByteCount() const override { return m_nStaged; }
  BOOL SendStaged(DWORD, DWORD) override;
  CString TakeSkippedText() override { return m_nStaged % 3 == 1 ? "00H:0000H - 00H:0001H\n" : ""; }
  void PrepareCompare() override {}
  BOOL CheckArea(CCodeAddress* address) override;
  WORD ReadByte(CCodeAddress address, BYTE* value) override;

 private:
  DWORD m_nStaged = 0;
};

// Runs one loader (or verifier) over the input as the file `name` of the private folder;
// the S-record loader finds the input as its symbol file too.
void FuzzProgramFile(const std::string& name, const std::uint8_t* bytes, std::size_t size, bool sRecords,
                     bool verify);
