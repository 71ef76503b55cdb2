#include "shell/VexoProfile.h"

#include <string>

#include "platform/UserFolders.h"
#include "shell/ProjectRecord.h"

namespace {

struct IntKey {
  const char* name;
  int defaultValue;
};

// In the order of IntSetting.
const IntKey kIntKeys[] = {
    {"ReloadProject", 0}, {"SaveProjectAtExit", 1}, {"UnmatchedDebugmode", 1}, {"OpenComDialog", 1},
    {"OpenTargetDialog", 0}, {"DebugMode", 0},     {"IceType", 2},            {"PidInTrg", 0},
    {"exitOnEmulation", 0}, {"absTimeStump", 0},   {"ComMode", 2},            {"Baudrate", 0},
    {"Port", 1},           {"HiSpeedSerial", 0},   {"PointerLevel", 5},
};
const char* const kTextKeys[] = {"IceName", "TargetMCUName", "ProjectFile", "absFileName"};

constexpr int kSearchHistoryMax = 100;

// "exitNode" n field: the keys of exit trap record n.
std::string nodeKey(int n, const std::string& field) { return "exitNode" + std::to_string(n) + field; }

std::string searchKey(int i) { return "SearchText" + std::to_string(i); }

ExitTrapNode readNode(const CWinApp& app, int n) {
  auto get = [&](const std::string& field) { return app.GetProfileInt(kSettingsSection, nodeKey(n, field).c_str(), 0); };
  ExitTrapNode node;
  node.segment = static_cast<BYTE>(get("EmuSegment"));
  node.offset = get("EmuOffset");
  node.attribute = static_cast<WORD>(get("EmuAttribute"));
  node.size = static_cast<WORD>(get("EmuSize"));
  for (int i = 0; i < 5; ++i) node.instruction[i] = static_cast<BYTE>(get("EmuInstruction" + std::to_string(i)));
  node.settingType = get("EmuSettingType") == 1;
  node.breakPointType = get("EmuBreakPointType") == 1;
  return node;
}

void writeNode(const CWinApp& app, int n, const ExitTrapNode& node) {
  auto put = [&](const std::string& field, DWORD value) {
    app.WriteProfileInt(kSettingsSection, nodeKey(n, field).c_str(), static_cast<int>(value));
  };
  put("EmuSegment", node.segment);
  put("EmuOffset", node.offset);
  put("EmuAttribute", node.attribute);
  put("EmuSize", node.size);
  for (int i = 0; i < 5; ++i) put("EmuInstruction" + std::to_string(i), node.instruction[i]);
  put("EmuSettingType", static_cast<DWORD>(node.settingType));
  put("EmuBreakPointType", static_cast<DWORD>(node.breakPointType));
}

// In the order of PlacementBlockFields.
const char* const kPlacementKeys[] = {"length", "flags", "showCmd", "maxX", "maxY", "minX",
                                      "minY",   "left",  "right",   "top",  "bottom"};

}  // namespace

std::string VexoProfilePath(std::string_view programFolder) {
  return platform::besideProgramFile(kVexoIniName, programFolder);
}

const char* SettingKeyName(IntSetting key) { return kIntKeys[static_cast<int>(key)].name; }
const char* SettingKeyName(TextSetting key) { return kTextKeys[static_cast<int>(key)]; }

UINT ReadSetting(const CWinApp& app, IntSetting key) {
  const IntKey& k = kIntKeys[static_cast<int>(key)];
  return app.GetProfileInt(kSettingsSection, k.name, k.defaultValue);
}

void WriteSetting(const CWinApp& app, IntSetting key, int value) {
  app.WriteProfileInt(kSettingsSection, SettingKeyName(key), value);
}

CString ReadSetting(const CWinApp& app, TextSetting key) {
  return app.GetProfileString(kSettingsSection, SettingKeyName(key), "");
}

void WriteSetting(const CWinApp& app, TextSetting key, const CString& value) {
  app.WriteProfileString(kSettingsSection, SettingKeyName(key), value);
}

ExitTraps ReadExitTraps(const CWinApp& app) {
  ExitTraps traps;
  traps.node1Flag = static_cast<BOOL>(app.GetProfileInt(kSettingsSection, nodeKey(1, "Flag").c_str(), 0));
  traps.node1 = readNode(app, 1);
  traps.node2Flag = static_cast<BOOL>(app.GetProfileInt(kSettingsSection, nodeKey(2, "Flag").c_str(), 0));
  traps.node2 = readNode(app, 2);
  traps.node2EraseFlag = static_cast<BOOL>(app.GetProfileInt(kSettingsSection, nodeKey(2, "EraseFlag").c_str(), 0));
  traps.node3 = readNode(app, 3);
  return traps;
}

void WriteExitTraps(const CWinApp& app, const ExitTraps& traps) {
  app.WriteProfileInt(kSettingsSection, nodeKey(1, "Flag").c_str(), traps.node1Flag);
  writeNode(app, 1, traps.node1);
  app.WriteProfileInt(kSettingsSection, nodeKey(2, "Flag").c_str(), traps.node2Flag);
  writeNode(app, 2, traps.node2);
  app.WriteProfileInt(kSettingsSection, nodeKey(2, "EraseFlag").c_str(), traps.node2EraseFlag);
  writeNode(app, 3, traps.node3);
}

bool ReadViewPosition(const CWinApp& app, WINDOWPLACEMENT* placement) {
  if (app.GetProfileInt(kViewPositionSection, "length", 0) == 0) return false;
  std::array<LONG*, 11> fields = PlacementBlockFields(*placement);
  for (int i = 0; i < 11; ++i)
    *fields[i] = static_cast<LONG>(app.GetProfileInt(kViewPositionSection, kPlacementKeys[i], 0));
  return true;
}

void WriteViewPosition(const CWinApp& app, const WINDOWPLACEMENT& placement) {
  WINDOWPLACEMENT copy = placement;
  std::array<LONG*, 11> fields = PlacementBlockFields(copy);
  for (int i = 0; i < 11; ++i) app.WriteProfileInt(kViewPositionSection, kPlacementKeys[i], *fields[i]);
}

CStringList ReadSearchHistory(const CWinApp& app, const char* section) {
  CStringList history;
  for (int i = 0; i < kSearchHistoryMax; ++i) {
    CString text = app.GetProfileString(section, searchKey(i).c_str(), "");
    if (text.IsEmpty()) break;
    history.AddTail(text);
  }
  return history;
}

CStringList AddSearchHistory(const CWinApp& app, const char* section, const CString& text) {
  CStringList history = ReadSearchHistory(app, section);
  if (POSITION equal = history.Find(text)) history.RemoveAt(equal);
  history.AddHead(text);
  while (history.GetCount() > kSearchHistoryMax) history.RemoveTail();
  int i = 0;
  for (POSITION pos = history.GetHeadPosition(); pos;)
    app.WriteProfileString(section, searchKey(i++).c_str(), history.GetNext(pos));
  // An empty entry ends the list, so that older entries behind a gap stay hidden.
  if (i < kSearchHistoryMax) app.WriteProfileString(section, searchKey(i).c_str(), "");
  return history;
}
