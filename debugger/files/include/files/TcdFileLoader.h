// The emulator configuration (TCD) file: records of hexadecimal digit pairs after ":"
// (count, 16-bit information address, type, data, checksum), sent one by one as byte
// images (":" and the record's bytes) with the emulator-information write. The record at
// address 0x0020 is the last one sent; everything outside records is passed over.
#pragma once

#include <memory>
#include <string>

#include "platform/afx/CString.h"

class CProgramText;

// The version of a TCD file from its first line ("%X.%02X" as the emulator's is shown):
// FALSE after "Error opening file", or "Error reading file" for a line too short to hold it.
BOOL ReadTcdVersion(const std::string& path, CString* version);

class CTcdFileLoader {
 public:
  // Only ".tcd" is accepted (7008); a file that does not open gives 7012.
  explicit CTcdFileLoader(const CString& fileName);
  ~CTcdFileLoader();
  CTcdFileLoader(const CTcdFileLoader&) = delete;
  CTcdFileLoader& operator=(const CTcdFileLoader&) = delete;

  BOOL IsOpen() const { return m_bOpen; }
  // 1 when every record up to the one at 0x0020 (or to the end) was sent; 0 after a
  // cancel, or a bad record or a failed write (which end the write with the stop command).
  int Load();

 private:
  // One record after ":" into m_abRecord behind its ":": FALSE after its message.
  BOOL ReadRecord(WORD* address, BYTE* length);

  std::unique_ptr<CProgramText> m_pText;
  BOOL m_bOpen = 0;
  BYTE m_abRecord[256] = {};
};
