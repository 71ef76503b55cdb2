// The communication settings of a project file, taken before the project is opened:
// the header's file version, then the first settings record (type 4) gives the link,
// the rate, the port, the serial card, the debug mode and the chip's security ID.
#include <vector>

#include "platform/InputFile.h"
#include "project/ProjectFormat.h"
#include "resources/VexoStrings.h"
#include "shell/VexoProfile.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr int kHeaderRecord = 1;
constexpr int kSettingsRecord = 4;

struct CommSettings {
  BYTE comMode = 0, baudrate = 0, port = 0, hiSpeedSerial = 0;
  bool hasDebugMode = false;
  BYTE debugMode = 0;
  bool hasSecurityId = false;
  BYTE securityIdCount = 0;
  WORD securityId[255] = {};
};

bool readSettings(project::RecordBody& body, WORD version, CommSettings& s) {
  // Every field of the version must be there.
  if (!body.Byte(s.comMode) || !body.Byte(s.baudrate) || !body.Byte(s.port) || !body.Byte(s.hiSpeedSerial))
    return false;
  if (version >= 0x105 && !(s.hasDebugMode = body.Byte(s.debugMode))) return false;
  if (version == 0x230 || version == 0x240) {
    s.hasSecurityId = true;
    s.securityIdCount = 2;
  } else if (version >= 0x250) {
    s.hasSecurityId = true;
    if (!body.Byte(s.securityIdCount)) return false;
  }
  for (int i = 0; s.hasSecurityId && i < s.securityIdCount; ++i)
    if (!body.Word(s.securityId[i])) return false;
  return !body.Damaged();
}

void setLowByte(int& field, BYTE value) { field = (field & ~0xFF) | value; }

}  // namespace

BOOL CNqBaseApp::ReadProjectCommSettings(CString path) {
  std::vector<BYTE> file;
  if (platform::readInputFile(path.str(), file) != platform::ReadStatus::Ok) {
    ShowMessageId(IDS_PROJECT_OPEN_ERROR, MB_ICONSTOP, static_cast<UINT>(-1));
    return FALSE;
  }
  std::vector<project::Record> records;
  if (project::SplitRecords(file, records)) return FALSE;
  WORD version = 0;
  for (const project::Record& record : records) {
    project::RecordBody body(record);
    if (record.type == kHeaderRecord) {
      BYTE skipped = 0;
      std::string text;
      body.Byte(skipped);
      body.Byte(skipped);
      body.Text(text);
      body.Text(text);
      body.Word(version);
      if (body.Damaged()) return FALSE;
      continue;
    }
    if (record.type != kSettingsRecord) continue;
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
