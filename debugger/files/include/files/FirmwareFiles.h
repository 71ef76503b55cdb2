// The emulator's firmware files: the firmware file "vexo.fim" beside the program, whose
// records CFirmwareFileLoader checks (it keeps and sends nothing), and a firmware image
// that CFirmwareUpdateFile sends to an on-chip debug emulator in pieces of 1024 bytes and
// reads back for comparison.
#pragma once

#include <string>

#include "platform/afx/CString.h"
#include "shell/ProgressBoxes.h"

class CProgramText;

class CFirmwareFileLoader {
 public:
  // Only ".fim" is accepted (7008); a file that does not open gives 7012.
  explicit CFirmwareFileLoader(const CString& fileName);
  ~CFirmwareFileLoader();
  CFirmwareFileLoader(const CFirmwareFileLoader&) = delete;
  CFirmwareFileLoader& operator=(const CFirmwareFileLoader&) = delete;

  BOOL IsOpen() const { return m_bOpen; }
  // Checks the records up to the end record ":00000001FF": 0 there, at a bad record (with
  // its message) or after a cancel; 1 when the file ends without an end record.
  int Load();

 private:
  // One record after ":": 1 for a data record, 0 for the end record or after a message.
  int ReadRecord();

  std::unique_ptr<CProgramText> m_pText;
  BOOL m_bOpen = 0;
};

class CFirmwareUpdateFile {
 public:
  // The image file (a 16-byte header and the image) for the firmware address `start`;
  // one that cannot be read leaves the object not OK.
  CFirmwareUpdateFile(const CString& fileName, DWORD start);

  BOOL IsOk() const { return m_bOk; }
  // Sends the file: its first 1024 bytes at the start, each later 1024 at its file
  // offset less the header (from the start 0); 1, or 0 after a failed transfer (not OK).
  int WriteToTarget();
  // Compares the image (from file offset 16) with the firmware memory: 0 at the first
  // differing byte, else 1 (also after a failed read-back, which leaves it not OK).
  int VerifyTarget();

  CString m_strFileName;

 private:
  std::string m_bytes;
  BOOL m_bOk = 1;
  DWORD m_dwStartAddress = 0;
};
