// The program file loaders: an Intel HEX file (CHexFileLoader) or a file of S-records
// (CSRecordFileLoader) into the target's code and physical-segment memory, and the
// symbols that come with it into the assembler-level debug information: symbol lines in
// the HEX file itself, or in the S-record file's ".sym" companion.
//
// A caller makes a loader, calls Load once when IsOpen, and deletes it. The loaders never
// talk to the target: they gather consecutive records into blocks, stage the blocks in
// the memories, and only a load that ends well sends what was staged. Bytes outside the
// given address range are dropped. Load returns 1 on success, 0 after a failure (with its
// message) or a cancel.
#pragma once

#include <memory>
#include <string>

#include "files/ProgramMemory.h"
#include "platform/afx/CString.h"
#include "shell/NqBaseApp.h"
#include "target/TargetAddress.h"

class CLoadingDialog;
class CProgramText;
struct symInfo;

// The part the two loaders share: the file, the range, the pending block and the end of
// a load.
class CProgramFileLoader {
 public:
  virtual ~CProgramFileLoader();
  CProgramFileLoader(const CProgramFileLoader&) = delete;
  CProgramFileLoader& operator=(const CProgramFileLoader&) = delete;

  BOOL IsOpen() const { return m_bOpen; }
  // Reads the file once; 1 or 0.
  virtual int Load() = 0;

  CString m_strPath;  // the program file as opened

 protected:
  // Reads the file under its name as given, or with the default extension when the name
  // has none or ends in "."; 7012 when it cannot be read.
  CProgramFileLoader(const CString& fileName, unsigned flags, CCodeAddress start, CCodeAddress end,
                     const ProgramMemories& memories, const char* defaultExtension);

  // The start of a load: the progress box, the symbols dropped under LOAD_CLEAR_SYMBOLS,
  // the loaded-code marks cleared.
  void BeginLoad();
  // Pumps the windows and shows the progress of `consumed` characters; FALSE when the user
  // cancelled.
  BOOL ContinueLoad(DWORD consumed);
  // One symbol line after its "0": registered unless its name is one never registered;
  // FALSE after message 7009. An unknown kind gives 7013 and registers nothing.
  BOOL ReadSymbolLine(CProgramText& text);
  // Keeps the bytes of a record at linear address `first` that lie in the range, in
  // m_aRecord; the number kept, and *kept the address of the first.
  DWORD KeepInRange(DWORD first, const BYTE* data, DWORD count, CCodeAddress* kept);
  // Puts the kept bytes of m_aRecord through the pending block; FALSE when a write failed.
  // With `goOnAfterPieceFailure` a failed piece of a record longer than a block makes the
  // result 0 and ends only that record.
  BOOL AddRun(CCodeAddress first, DWORD count, bool goOnAfterPieceFailure, int* result);
  // Writes the pending block, if it holds bytes; FALSE when the write failed.
  BOOL FlushPending();
  // The end steps: send what was staged, report skipped areas, reload the data cache,
  // commit the loaded-code marks, remember the program. `sRecords` selects the S-record
  // form's handling of a failed send (the next steps still run).
  int EndLoad(int result, bool sRecords);
  void CloseDialog();
  DWORD Percent(DWORD consumed) const;

  std::unique_ptr<CProgramText> m_pText;
  BOOL m_bOpen = 0;
  unsigned m_nFlags = 0;
  CCodeAddress m_start;
  CCodeAddress m_end;
  ProgramMemories m_memories;
  CLoadingDialog* m_pDialog = nullptr;
  DWORD m_nFileSize = 0;
  CCodeByteCell m_aRecord[255];

 private:
  BOOL AddToPending(CCodeAddress first, const CCodeByteCell* cells, DWORD count, bool goOnAfterPieceFailure,
                    int* result);
  BOOL WriteBlock(CCodeAddress first, DWORD count, const CCodeByteCell* cells);

  static constexpr DWORD kPendingCells = 4097;
  std::unique_ptr<CCodeByteCell[]> m_pPending;
  CCodeAddress m_pendingStart;
  DWORD m_nPending = 0;
};

class CHexFileLoader : public CProgramFileLoader {
 public:
  CHexFileLoader(CString fileName, unsigned flags, CCodeAddress start, CCodeAddress end,
                 const ProgramMemories& memories);
  int Load() override;

 private:
  // One record after ":"; FALSE after its message.
  BOOL ReadRecord(int* result);

  BYTE m_bySegment = 0;  // from the last extended address record
};

class CSRecordFileLoader : public CProgramFileLoader {
 public:
  // With LOAD_SYMBOLS the ".sym" file beside the program is read first; one that does not
  // open is no error.
  CSRecordFileLoader(CString fileName, unsigned flags, CCodeAddress start, CCodeAddress end,
                     const ProgramMemories& memories);
  ~CSRecordFileLoader() override;
  int Load() override;

  CString m_strFileName;     // as the caller gave it
  CString m_strSymFileName;  // the symbol file

 private:
  // The symbol file: 0 when it failed or the user cancelled (then `cancelled`).
  int ReadSymbolFile(bool* cancelled);
  // The record lines up to a valid S8 line; the result.
  int ReadRecords();

  std::unique_ptr<CProgramText> m_pSymText;
};
