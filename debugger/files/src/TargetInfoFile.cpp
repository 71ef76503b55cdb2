// The target information file (".TRG"): which emulator functions the target offers, a
// few emulator settings, the memory model, the step-in segment lists and the core
// family; the memory sections and the simulator's section have files of their own.
#include <filesystem>

#include "TrgSections.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"

namespace {

struct FunctionFlag {
  const char* key;
  BOOL CNqBaseApp::*flag;
};
// In reading order; TRACE first.
constexpr FunctionFlag kFunctionFlags[] = {
    {"TRACE", &CNqBaseApp::m_bHasTrace},
    {"IEBIT", &CNqBaseApp::m_bHasExecutedMemory},
    {"RAMDM", &CNqBaseApp::m_bHasRamDataMatch},
    {"EXTBRK", &CNqBaseApp::m_bHasExtBreak},
    {"EEPROMWR", &CNqBaseApp::m_bCanAdjustEepromTime},
    {"FUSE", &CNqBaseApp::m_bCanReleaseFuse},
    {"EEPROMEXE", &CNqBaseApp::m_bHasEepromSettings1},
    {"EEPROMACCESS", &CNqBaseApp::m_bHasEepromSettings2},
    {"URST", &CNqBaseApp::m_bHasUserReset},
    {"RTRAMREAD", &CNqBaseApp::m_bHasRealtimeRamRead},
    {"MAPCHANGE", &CNqBaseApp::m_bHasMapChange},
    {"PASCNTBRK", &CNqBaseApp::m_bHasPassCountBreak},
};
constexpr int kFlagCount = sizeof kFunctionFlags / sizeof kFunctionFlags[0];

// The functions a target kind has when its file says nothing of them, in the order of
// kFunctionFlags.
struct KindDefaults {
  int kind;  // 0: every other kind
  BOOL flags[kFlagCount];
};
constexpr KindDefaults kKindDefaults[] = {
    {7, {1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1}},
    {8, {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1}},
    {5, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {4, {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
    {0, {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1}},
};

const char* functionSection(const CNqBaseApp& app) {
  switch (app.m_nIceType) {
    case 4:
      return "SIMFUNC";
    case 5:
      return "VAMROFUNC";
    case 7:
    case 8:
      return "PVICEFUNC";
    default:
      return app.m_nDebugMode == 1 ? "QOVFUNC" : "ICEFUNC";
  }
}

CString upper(CString text) { return CString(platform::toUpper(text.str())); }

BOOL readSegmentList(CNqBaseApp& app, const CString& name, CStringList& list) {
  std::string tried;
  // A segment list lies in one of the folders searched: a name with a folder is none.
  std::optional<std::string> path;
  if (platform::isPlainFileName(name.str())) path = FindTrgFile(app, name.str(), tried);
  if (!path) {
    app.ShowMessage(app.LoadResourceString(IDS_SEGMENT_FILE_NOT_FOUND) + "\n" + name, kStopStyle, 0);
    return FALSE;
  }
  CTrgValues segments(app, *path);
  DWORD count = 0;
  if (!segments.Count("EMULIB", count)) return FALSE;
  for (unsigned i = 0; i < count; ++i) list.AddTail(segments.Text("EMULIB", NumberedKey("EMUSEG%u", i)));
  return TRUE;
}

}  // namespace

BOOL ReadFunctionFlags(const CTrgValues& trg) {
  CNqBaseApp& app = trg.app();
  const char* section = functionSection(app);
  CString trace = trg.Text(section, "TRACE");
  if (trace != "ENABLE" && trace != "DISABLE") {
    if (app.ShowMessageId(IDS_TRG_NO_FUNCTION_DATA, MB_ICONQUESTION | MB_YESNO, static_cast<UINT>(-1)) != IDYES)
      return FALSE;
    const KindDefaults* row = kKindDefaults;
    while (row->kind != 0 && row->kind != app.m_nIceType) ++row;
    for (int i = 0; i < kFlagCount; ++i) app.*kFunctionFlags[i].flag = row->flags[i];
    return TRUE;
  }
  for (const FunctionFlag& f : kFunctionFlags)
    app.*f.flag = trg.Text(section, f.key, "DISABLE") == "ENABLE";
  if (app.m_nIceType == 3 || app.m_nIceType == 4) app.m_bHasExecutedMemory = 1;
  return TRUE;
}

BOOL ReadQovSection(const CTrgValues& trg) {
  CNqBaseApp& app = trg.app();
  app.m_strIdRegister = trg.Text("QOV", "IDREG");
  app.m_nHwBreakLimit = static_cast<int>(trg.Integer("QOV", "BRKPOINTVAL", 0));
  CString fpga = trg.Text("QOV", "FPGADATAFILE");
  if (fpga.IsEmpty()) return TRUE;
  // The FPGA data lies beside the target information file, named by a plain file name.
  if (!platform::isPlainFileName(fpga.str())) {
    CString message = app.LoadResourceString(IDS_TRG_INVALID_FORMAT) + "\n[QOV] FPGADATAFILE=" + fpga;
    app.ShowMessage(message, kStopStyle, 0);
    return FALSE;
  }
  std::string path = platform::folderOf(app.m_strTrgFile.str()) + fpga.str();
  app.m_strFpgaFile = CString(platform::findFileCaseBlind(path).value_or(path));
  return TRUE;
}

void ReadMemoryModel(const CTrgValues& trg) {
  CNqBaseApp& app = trg.app();
  CString model = upper(trg.Text("MEMORYMODEL", "MEMMODEL"));
  app.m_nTrgMemoryModel = model == "SMALL" ? 0 : model == "LARGE" ? 1 : 2;
  CString rule = upper(trg.Text("MEMORYMODEL", "MEMMODEL_NOTDEPEND_ON_MEMSIZE", "FALSE"));
  app.m_nTrgModelRule = rule == "FALSE" ? 0 : rule == "TRUE" ? 1 : 2;
}

void ReadStepInLibraries(const CTrgValues& trg) {
  CNqBaseApp& app = trg.app();
  // Start-up reads the file more than once: each reading gives the lists afresh.
  app.m_StepInSkipSegs.RemoveAll();
  app.m_StepInContSegs.RemoveAll();
  CString skip = trg.Text("LIBRARIES", "STEPIN_SKIP_SEG");
  if (!skip.IsEmpty()) app.ReadStepInSkipSegments(skip);
  CString cont = trg.Text("LIBRARIES", "STEPIN_CONT_SEG");
  if (!cont.IsEmpty()) app.ReadStepInContinueSegments(cont);
}

void ReadCoreFamily(const CTrgValues& trg) {
  trg.app().m_nCoreFamily = upper(trg.Text("CORE", "FAMILY_ID")) == "W27" ? 5 : 4;
}

BOOL CNqBaseApp::ReadTargetInfoFile() {
  std::string path;
  std::optional<std::string> found;
  if (!m_strTargetFileArg.IsEmpty()) {
    path = m_strTargetFileArg.str();
    if ((found = platform::findFileCaseBlind(path)))
      found = std::filesystem::absolute(platform::nativePath(*found)).lexically_normal().string();
  } else {
    found = FindTrgFile(*this, m_strTargetMcuName.str() + ".TRG", path);
  }
  m_strTrgFile = CString(found.value_or(path));
  if (!found) {
    ShowMessage(LoadResourceString(IDS_TRG_NOT_FOUND) + "\n" + m_strTrgFile, kStopStyle, 0);
    return FALSE;
  }
  CTrgValues trg(*this, *found);
  if (m_bSimDescPass) {
    ReadCoreFamily(trg);
    return m_nIceType == 4 ? ReadSimulatorSection(trg) : TRUE;
  }
  if (!ReadFunctionFlags(trg) || !ReadQovSection(trg)) return FALSE;
  ReadMemoryModel(trg);
  if (!ReadTargetAreaSections(trg)) return FALSE;
  ReadStepInLibraries(trg);
  ReadCoreFamily(trg);
  return TRUE;
}

BOOL CNqBaseApp::ReadStepInSkipSegments(CString fileName) { return readSegmentList(*this, fileName, m_StepInSkipSegs); }

BOOL CNqBaseApp::ReadStepInContinueSegments(CString fileName) {
  return readSegmentList(*this, fileName, m_StepInContSegs);
}
