// The communication settings of a project file, taken before the project is opened:
// the header's file version, then the first settings record (type 4) gives the link,
// the rate, the port, the serial card, the debug mode and the chip's security ID.
#include <fstream>
#include <vector>

#include "platform/Path.h"
#include "resources/VexoStrings.h"
#include "shell/VexoProfile.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr int kHeaderRecord = 1;
constexpr int kSettingsRecord = 4;

// The fields of one record body, read in order; any read past its end marks it damaged.
class CRecordBody {
 public:
  explicit CRecordBody(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}
  BYTE Byte() {
    if (m_at >= m_bytes.size()) {
      m_damaged = true;
      return 0;
    }
    return m_bytes[m_at++];
  }
  WORD Word() {
    BYTE low = Byte();
    return static_cast<WORD>(low | Byte() << 8);
  }
  void SkipText() {
    for (BYTE n = Byte(); n > 0 && !m_damaged; --n) Byte();
  }
  bool Damaged() const { return m_damaged; }

 private:
  std::vector<BYTE> m_bytes;
  std::size_t m_at = 0;
  bool m_damaged = false;
};

struct CommSettings {
  BYTE comMode = 0, baudrate = 0, port = 0, hiSpeedSerial = 0;
  bool hasDebugMode = false;
  BYTE debugMode = 0;
  bool hasSecurityId = false;
  BYTE securityIdCount = 0;
  WORD securityId[255] = {};
};

bool readSettings(CRecordBody& body, WORD version, CommSettings& s) {
  s.comMode = body.Byte();
  s.baudrate = body.Byte();
  s.port = body.Byte();
  s.hiSpeedSerial = body.Byte();
  if (version >= 0x105) {
    s.hasDebugMode = true;
    s.debugMode = body.Byte();
  }
  if (version == 0x230 || version == 0x240) {
    s.hasSecurityId = true;
    s.securityIdCount = 2;
  } else if (version >= 0x250) {
    s.hasSecurityId = true;
    s.securityIdCount = body.Byte();
  }
  for (int i = 0; s.hasSecurityId && i < s.securityIdCount; ++i) s.securityId[i] = body.Word();
  body.Byte();  // the record's checksum
  return !body.Damaged();
}

void setLowByte(int& field, BYTE value) { field = (field & ~0xFF) | value; }

}  // namespace

BOOL CNqBaseApp::ReadProjectCommSettings(CString path) {
  std::ifstream in(platform::nativePath(path.str()), std::ios::binary);
  if (!in) {
    ShowMessageId(IDS_PROJECT_OPEN_ERROR, MB_ICONSTOP, static_cast<UINT>(-1));
    return FALSE;
  }
  WORD version = 0;
  for (int type; (type = in.get()) != EOF;) {
    BYTE length[2];
    if (!in.read(reinterpret_cast<char*>(length), 2)) return FALSE;
    std::size_t size = length[0] | length[1] << 8;
    if (type != kHeaderRecord && type != kSettingsRecord) {
      in.seekg(static_cast<std::streamoff>(size), std::ios::cur);
      continue;
    }
    std::vector<BYTE> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return FALSE;
    CRecordBody body(std::move(bytes));
    if (type == kHeaderRecord) {
      body.Byte();
      body.Byte();
      body.SkipText();
      body.SkipText();
      version = body.Word();
      if (body.Damaged()) return FALSE;
      continue;
    }
    CommSettings s;
    if (!readSettings(body, version, s)) return FALSE;
    setLowByte(m_nComMode, s.comMode);
    setLowByte(m_nBaudrate, s.baudrate);
    setLowByte(m_nPort, s.port);
    setLowByte(m_bHiSpeedSerial, s.hiSpeedSerial);
    if (s.hasDebugMode) {
      setLowByte(m_nDebugMode, s.debugMode);
      WriteSetting(*this, IntSetting::DebugMode, m_nDebugMode);
    }
    if (s.hasSecurityId) {
      m_nSecIdCount = s.securityIdCount;
      std::copy(s.securityId, s.securityId + s.securityIdCount, m_awSecId);
    }
    WriteSetting(*this, IntSetting::ComMode, m_nComMode);
    WriteSetting(*this, IntSetting::Baudrate, m_nBaudrate);
    WriteSetting(*this, IntSetting::Port, m_nPort);
    WriteSetting(*this, IntSetting::HiSpeedSerial, m_bHiSpeedSerial);
    return TRUE;
  }
  return FALSE;
}
