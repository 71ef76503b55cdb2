// Program file verification: an Intel HEX file (CHexFileVerifier) or a file of S-records
// (CSRecordFileVerifier) compared byte by byte with the target's code memory (linear
// addresses below 0x10000) and physical-segment memory (segments 1 and higher). Every
// differing byte in the range is listed in the log; a "Comparing" box shows the progress
// and the number of mismatches and has a Stop button. Nothing is written to the target
// but the memories' pending changes, before the comparison starts; symbols are not read.
//
// The records are parsed by the loaders' rules. Verify returns 1 when the whole file was
// compared (with mismatches or not), 0 after a failure, a cancel or 100 mismatches.
#pragma once

#include <memory>

#include "files/ProgramMemory.h"
#include "platform/afx/CString.h"
#include "shell/ProgressBoxes.h"
#include "target/TargetAddress.h"

class CLogSink;
class CProgramText;

// The "Comparing" box: the progress and the number of mismatches listed so far.
class CVerifingDialog : public CProgressBox {
 public:
  enum { IDD = 207 };
  explicit CVerifingDialog(CWnd* parent = nullptr);
  // Shows the count after the line "Comparing program file...".
  void SetCount(DWORD count);

 protected:
  // A macro cannot answer the question: Stop ends its comparison at once.
  BOOL ConfirmCancel() override;
};

class CProgramFileVerifier {
 public:
  virtual ~CProgramFileVerifier();
  CProgramFileVerifier(const CProgramFileVerifier&) = delete;
  CProgramFileVerifier& operator=(const CProgramFileVerifier&) = delete;

  BOOL IsOpen() const { return m_bOpen; }
  // Compares the whole file once; 1 or 0.
  virtual int Verify() = 0;

  CString m_strFileName;   // as the caller gave it
  DWORD m_nMismatches = 0;
  BOOL m_bSkipped = 0;     // a byte in the range lay in an area that is not compared

 protected:
  // Refuses another extension than the form's own (7008); opens the file (7012); writes
  // the memories' pending changes out.
  CProgramFileVerifier(const CString& fileName, CCodeAddress start, CCodeAddress end, const ProgramMemories& memories,
                       const char* extension);

  // The box and the first line of the listing (`leadingLineEnd` puts "\r\n" before it).
  void BeginVerify(bool leadingLineEnd);
  // Pumps the windows, handles Stop and shows the progress; FALSE ends the comparison
  // with 0 (a cancel, or the mismatch limit reached).
  BOOL ContinueVerify();
  // Compares the bytes of one record at linear address `first`: 1 to go on, 0 when a
  // target read failed.
  int CompareBytes(DWORD first, const BYTE* data, DWORD count);
  // Lists the address when the bytes differ.
  void ReportMismatch(CCodeAddress address, CCodeByteCell file, CCodeByteCell target);
  // The last line of the listing, message 8520 when bytes were skipped; the result.
  int EndVerify(int result);
  void AppendLog(const CString& text);

  std::unique_ptr<CProgramText> m_pText;
  BOOL m_bOpen = 0;
  CCodeAddress m_start;
  CCodeAddress m_end;
  ProgramMemories m_memories;
  std::unique_ptr<CVerifingDialog> m_pDialog;
  CLogSink* m_pLog = nullptr;

 private:
  // The target's byte, or FALSE when the address is not compared (m_bSkipped set);
  // *failed when the read failed.
  BOOL ReadTarget(CCodeAddress address, bool general, BYTE* value, bool* failed);
};

class CHexFileVerifier : public CProgramFileVerifier {
 public:
  CHexFileVerifier(CString fileName, CCodeAddress start, CCodeAddress end, const ProgramMemories& memories);
  int Verify() override;

 private:
  // One record after ":": 1 to go on, 0 after its message or a failed read.
  int CompareRecord();

  BYTE m_bySegment = 0;
};

class CSRecordFileVerifier : public CProgramFileVerifier {
 public:
  CSRecordFileVerifier(CString fileName, CCodeAddress start, CCodeAddress end, const ProgramMemories& memories);
  int Verify() override;

 private:
  int CompareRecord();
};
