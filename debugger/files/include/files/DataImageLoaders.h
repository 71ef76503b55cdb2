// The data image loaders: text files of Intel HEX records or S-records whose bytes go to
// the target's data memory, physical-segment memory or the emulator's FPGA memory, the
// counterparts of the data image savers.
//
//   CRamHexFileLoader::Load      the ".XNV" image of an Intel HEX program: data records
//                                of data segment 0 (4-digit offsets, no address records)
//   CRamSRecordFileLoader::Load  a RAM data file, or the ".SNV" image of an S-record
//                                program: data memory below 0x10000, physical-segment
//                                memory from there
//   CRamSRecordFileLoader::LoadIcd  the in-circuit emulator's ICD file: the same memories,
//                                the target setting memory from 0x10000 without a map check
//   CFpgaDataFileLoader::Load    the FPGA data file: the emulator's FPGA memory
//
// A caller makes a loader with a file name and an inclusive range, calls one load when
// IsOpen, and deletes it. Bytes outside the range are dropped. Consecutive records go out
// as one block up to the link's write size; a failure keeps what was written before it.
// Load returns 1 on success, 0 after a failure (with its message) or a cancel, and -1 (the
// S-record forms) for a line that starts with a character the form does not allow.
#pragma once

#include <memory>
#include <string>

#include "files/DataImageMemory.h"
#include "platform/afx/CString.h"
#include "shell/ProgressBoxes.h"
#include "target/TargetAddress.h"

class CProgramText;

// The companion data image of a program file beside it, found without regard to the case
// of its name: "prog.XNV" for an Intel HEX program, "prog.SNV" for S-records. Empty when
// there is none.
CString FindDataImageCompanion(const CString& programPath, bool sRecords);

class CDataImageLoader {
 public:
  virtual ~CDataImageLoader();
  CDataImageLoader(const CDataImageLoader&) = delete;
  CDataImageLoader& operator=(const CDataImageLoader&) = delete;

  BOOL IsOpen() const { return m_bOpen; }

  CString m_strFileName;  // the file opened

 protected:
  // `ramName`: a name with the extension ".ram", "." or none opens "name.ram".
  CDataImageLoader(const CString& fileName, CDataAddress start, CDataAddress end, CDataImageMemory& memory,
                   bool ramName);

  enum class Form { RamHex, RamSRecords, Icd, Fpga };
  int Run(Form form, const char* progressText);

 private:
  struct Pending;
  // One line after its first character; the result so far (1), 0 or -1 to end with.
  int HexLine(char first);
  int SRecordLine(char first, bool* header, bool* ended);
  // One record after ":" or "S2": FALSE after its message; the kept bytes in m_aRecord.
  BOOL ReadHexRecord(CDataAddress* first, DWORD* count);
  BOOL ReadS2Record(CDataAddress* first, DWORD* count);
  BOOL CheckArea(CDataAddress first);
  // The pending block rules for a parsed record; FALSE when a write failed.
  BOOL AddRecord(CDataAddress first, DWORD count);
  BOOL FlushPending();
  BOOL WriteBlock(DWORD first, DWORD count, const CCodeByteCell* cells);
  DWORD Percent() const;

  std::unique_ptr<CProgramText> m_pText;
  BOOL m_bOpen = 0;
  CDataAddress m_start;
  CDataAddress m_end;
  CDataImageMemory& m_memory;
  Form m_form = Form::RamHex;
  BYTE m_bySegment = 0;  // of the last segment or linear address record (Intel HEX)
  CCodeByteCell m_aRecord[255];
  std::unique_ptr<Pending> m_pPending;
  std::unique_ptr<CLoadingDialog> m_pDialog;
};

class CRamHexFileLoader : public CDataImageLoader {
 public:
  CRamHexFileLoader(CString fileName, CDataAddress start, CDataAddress end, CDataImageMemory& memory);
  int Load() { return Run(Form::RamHex, "Loading RAM data file..."); }
};

class CRamSRecordFileLoader : public CDataImageLoader {
 public:
  CRamSRecordFileLoader(CString fileName, CDataAddress start, CDataAddress end, CDataImageMemory& memory);
  int Load() { return Run(Form::RamSRecords, "Loading RAM data file..."); }
  int LoadIcd() { return Run(Form::Icd, "Loading ICD file..."); }
};

class CFpgaDataFileLoader : public CDataImageLoader {
 public:
  CFpgaDataFileLoader(CString fileName, CDataAddress start, CDataAddress end, CDataImageMemory& memory);
  int Load() { return Run(Form::Fpga, "Uploading FPGA data file..."); }
};
