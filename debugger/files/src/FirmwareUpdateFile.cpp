// The firmware update image: sent and read back in pieces of 1024 file bytes through the
// target setting command's firmware memory (16-bit words, high byte first).
#include <algorithm>
#include <cstring>

#include "files/FirmwareFiles.h"
#include "platform/InputFile.h"
#include "shell/NqBaseApp.h"
#include "target/TargetSettingCommand.h"

namespace {

constexpr std::size_t kPiece = 1024, kHeader = 16;

}  // namespace

CFirmwareUpdateFile::CFirmwareUpdateFile(const CString& fileName, DWORD start)
    : m_strFileName(fileName), m_dwStartAddress(start) {
  if (platform::readInputFile(fileName.str(), m_bytes) != platform::ReadStatus::Ok) m_bOk = 0;
}

int CFirmwareUpdateFile::WriteToTarget() {
  if (!m_bOk) return 0;
  CTargetSettingCommand& command = *GetNqBaseApp()->m_pSettingCmd;
  DWORD address = m_dwStartAddress;
  for (std::size_t offset = 0; offset < m_bytes.size(); offset += kPiece) {
    WORD n = static_cast<WORD>(std::min(kPiece, m_bytes.size() - offset));
    command.WriteFirmwareWords(address, n, reinterpret_cast<const BYTE*>(m_bytes.data() + offset));
    if (!command.IsOk()) {
      m_bOk = 0;
      return 0;
    }
    // The header does not occupy firmware memory: the image's next byte follows the
    // first piece less its 16 header bytes.
    address += address == 0 ? n - kHeader : n;
  }
  return 1;
}

int CFirmwareUpdateFile::VerifyTarget() {
  if (!m_bOk) return 1;
  CTargetSettingCommand& command = *GetNqBaseApp()->m_pSettingCmd;
  DWORD address = m_dwStartAddress;
  for (std::size_t offset = kHeader; offset < m_bytes.size(); offset += kPiece) {
    WORD n = static_cast<WORD>(std::min(kPiece, m_bytes.size() - offset));
    BYTE back[kPiece] = {};
    command.ReadFirmwareWords(address, n, back);
    if (!command.IsOk()) {
      m_bOk = 0;
      return 1;
    }
    if (std::memcmp(back, m_bytes.data() + offset, n) != 0) return 0;
    address += n;
  }
  return 1;
}
