// The data image savers: the target's data memory written as text files of S-records or
// Intel HEX records, in the forms the data image loaders read.
//
//   CRamSRecordFileSaver  a RAM data file (".ram"): an address range of data memory, data
//                         segments 1 and higher read as physical-segment memory
//   CSfrSRecordFileSaver  a RAM data file of the SFR save ranges that lie in a range
//   CXnvFileSaver         the NVRAM image as Intel HEX (".xnv"): every NVRAM range of
//                         data segment 0, the only segment its loader reads
//   CSnvFileSaver         the NVRAM image as S-records (".snv"): every NVRAM range
//
// A record of the RAM data files stands or falls with the area of its first address:
// "SD" and "UD" of the data map below 0x10000 (so neither the SFR area nor the ROM
// window), "SD", "UD", "SCD" and "UCD" of the physical-segment map above; the SFR saver's
// records lie in the SFR area. Records hold at most 16 bytes: at multiples of 16 in the
// RAM data files, from each range's start in the NVRAM images.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "files/DataImageMemory.h"
#include "files/FileSaver.h"
#include "target/TargetAddress.h"

// What the four share: the head lines, the records, the end record and the end of a save.
class CDataImageSaver : public CFileSaver {
 public:
  ~CDataImageSaver() override;
  int Save() override;

  BOOL m_bSkipped = 0;  // records were left out

 protected:
  CDataImageSaver(CDataImageMemory& memory, const char* progressText);

  virtual void WriteHead() = 0;
  // 1, 0 after a cancel, -1 after a failed read (or a range that is not one).
  virtual int WriteDataRecords() = 0;
  virtual std::string DataLine(DWORD address, const BYTE* data, DWORD count) const;
  virtual std::string_view EndLine() const;
  // Reads count bytes from `address` with `read`: FALSE when a read failed.
  static BOOL ReadBytes(DWORD address, DWORD count, BYTE* bytes, const std::function<WORD(DWORD, BYTE*)>& read);
  // Writes the record and counts it done; 1.
  int WriteRecordLine(DWORD address, const BYTE* bytes, DWORD count);
  // Counts a record left out for its area; 1.
  int LeaveOut(DWORD count);

  std::unique_ptr<CSavingFile> m_pFile;
  CDataImageMemory& m_memory;

 private:
  const char* m_pszProgressText;
};

// The two RAM data files: an address range, a comment line and the S0 header at the head,
// and message 7135 after the records when some were left out and the user gave the range.
class CRamDataFileSaver : public CDataImageSaver {
 public:
  DWORD m_dwStart = 0;  // linear, inclusive
  DWORD m_dwEnd = 0;
  CString m_strComment;
  BOOL m_bWarnSkipped = 0;

 protected:
  // Only ".ram" (or none) is accepted (7016).
  CRamDataFileSaver(const CString& fileName, CDataAddress start, CDataAddress end, const CString& comment, BOOL warn,
                    CDataImageMemory& memory);

  void WriteHead() override;
  // The records from first to last: one up to the first multiple of 16, then 16 bytes
  // each; 1, 0 or -1.
  int WriteRange(DWORD first, DWORD last);
  virtual int WriteDataRecord(DWORD count, DWORD address) = 0;
  void WarnIfSkipped();
};

class CRamSRecordFileSaver : public CRamDataFileSaver {
 public:
  CRamSRecordFileSaver(CString fileName, CDataAddress start, CDataAddress end, CString comment, BOOL warn,
                       CDataImageMemory& memory);

 protected:
  int WriteDataRecords() override;
  int WriteDataRecord(DWORD count, DWORD address) override;
};

class CSfrSRecordFileSaver : public CRamDataFileSaver {
 public:
  // The ranges are the application's SFR save ranges.
  CSfrSRecordFileSaver(CString fileName, CDataAddress start, CDataAddress end, CString comment, BOOL warn,
                       CDataImageMemory& memory);

 protected:
  int WriteDataRecords() override;
  int WriteDataRecord(DWORD count, DWORD address) override;
};

// The two NVRAM images: every range of the NVRAM map.
class CNvramFileSaver : public CDataImageSaver {
 protected:
  // The extension (".xnv", ".snv") is given to a name without one; any other is kept.
  CNvramFileSaver(const CString& fileName, const char* extension, const char* progressText, CDataImageMemory& memory);

  int WriteDataRecords() override;
  // The part of a range that the image can hold: from first up to the returned last.
  virtual DWORD ImageEnd(DWORD, DWORD last) const { return last; }

 private:
  int WriteNvramRange(DWORD first, DWORD last);
};

class CXnvFileSaver : public CNvramFileSaver {
 public:
  explicit CXnvFileSaver(CString fileName, CDataImageMemory& memory);

 protected:
  void WriteHead() override {}
  std::string DataLine(DWORD address, const BYTE* data, DWORD count) const override;
  std::string_view EndLine() const override;
  // Its records carry 16-bit offsets: what lies above 0xFFFF is left out (7135).
  DWORD ImageEnd(DWORD first, DWORD last) const override;
};

class CSnvFileSaver : public CNvramFileSaver {
 public:
  explicit CSnvFileSaver(CString fileName, CDataImageMemory& memory);

 protected:
  void WriteHead() override;
};
