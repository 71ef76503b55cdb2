// The program file savers: a range of the target's code memory (linear addresses below
// 0x10000) and physical-segment memory (segments 1 and higher) written as Intel HEX
// (CHexFileSaver) or S-records (CSRecordFileSaver), in the forms the program file loaders
// read; on request with the symbols of the assembler-level debug information, as symbol
// lines at the head of the HEX file or in the S-record file's ".sym" companion.
//
// Bytes whose area cannot hold code are left out: in segment 0 byte by byte (a record is
// cut around them), in higher segments by the area of a record's first byte. Records hold
// 16 bytes at multiples of 16; a range of more than 16 bytes starts with a shorter record
// up to the first multiple, and no record crosses into the next segment.
#pragma once

#include <memory>

#include "files/FileSaver.h"
#include "files/ProgramMemory.h"
#include "target/TargetAddress.h"

// The options word.
enum ProgramSaveOptions : unsigned {
  SAVE_DATA = 0x1,     // the records of the range
  SAVE_SYMBOLS = 0x2,  // the symbols
};

class CProgramFileSaver : public CFileSaver {
 public:
  ~CProgramFileSaver() override;
  // The end is lowered to the highest code address; a start above it (or above the end)
  // gives message 7002 and -1.
  int Save() override;

  unsigned m_nOptions = 0;
  DWORD m_dwStart = 0;  // linear; advances as records are written
  DWORD m_dwEnd = 0;    // linear, inclusive
  BOOL m_bSkipped = 0;  // bytes of the range were left out for their area
  BOOL m_bWarnSkipped = 0;

 protected:
  // `extension` is the form's own (".hex", ".s"); any other is refused (7016).
  CProgramFileSaver(const CString& fileName, unsigned options, CCodeAddress start, CCodeAddress end, BOOL warn,
                    const ProgramMemories& memories, const char* extension);

  // The records of the range: 1, 0 after a cancel, -1 when a target read failed.
  int WriteDataRecords();
  // One record of at most 16 bytes within one segment: 1, or -1 when a read failed.
  int WriteDataRecord(DWORD count, DWORD address);

  // What the two forms write differently.
  virtual void WriteHead() {}
  virtual void BeginRecordAt(DWORD) {}
  virtual std::string DataLine(DWORD address, const BYTE* data, DWORD count) const = 0;
  virtual std::string_view EndLine() const = 0;
  virtual CSavingFile& SymbolFile() = 0;
  // Renames the complete files over their targets: 1 or -1.
  virtual int ReplaceTargets();
  virtual void DiscardFiles();

  std::unique_ptr<CSavingFile> m_pFile;  // the program file

 private:
  // The symbol lines and " $": 1, or 0 after a cancel.
  int WriteSymbols();
  // Reads count bytes from `address` of one memory: FALSE when a read failed.
  BOOL ReadBytes(CProgramMemory& memory, DWORD address, DWORD count, BYTE* bytes);
  // The records of segment 0 around the bytes that cannot hold code.
  int WriteCodeRecord(DWORD count, DWORD address);
  int WriteGeneralRecord(DWORD count, DWORD address);

  ProgramMemories m_memories;
};

class CHexFileSaver : public CProgramFileSaver {
 public:
  CHexFileSaver(CString fileName, unsigned options, CCodeAddress start, CCodeAddress end, BOOL warn,
                const ProgramMemories& memories);

  DWORD m_dwSegment = 0;  // of the last extended segment address record

 protected:
  void BeginRecordAt(DWORD address) override;
  std::string DataLine(DWORD address, const BYTE* data, DWORD count) const override;
  std::string_view EndLine() const override;
  CSavingFile& SymbolFile() override { return *m_pFile; }
};

class CSRecordFileSaver : public CProgramFileSaver {
 public:
  // With SAVE_SYMBOLS the symbols go to the program file's ".sym" companion.
  CSRecordFileSaver(CString fileName, unsigned options, CCodeAddress start, CCodeAddress end, BOOL warn,
                    const ProgramMemories& memories);
  ~CSRecordFileSaver() override;

  CString m_strSymName;  // the symbol file

 protected:
  void WriteHead() override;
  std::string DataLine(DWORD address, const BYTE* data, DWORD count) const override;
  std::string_view EndLine() const override;
  CSavingFile& SymbolFile() override { return *m_pSymFile; }
  // Both files are complete before either is renamed.
  int ReplaceTargets() override;
  void DiscardFiles() override;

 private:
  std::unique_ptr<CSavingFile> m_pSymFile;
};
