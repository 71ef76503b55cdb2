#include "project/ProjectSettings.h"

#include <cstring>

#include "shell/NqBaseApp.h"
#include "platform/ui/Wnd.h"
#include "shell/ProjectRecord.h"

namespace project {

namespace {

void EncodeFont(PayloadWriter& w, const LOGFONT& f) {
  for (LONG v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight}) w.Long(v);
  for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                 f.lfQuality, f.lfPitchAndFamily})
    w.Byte(b);
  w.Text(std::string(f.lfFaceName, strnlen(f.lfFaceName, kFaceNameLimit)), "a font's face name");
}

void DecodeFont(RecordBody& body, LOGFONT& f) {
  for (LONG* v : {&f.lfHeight, &f.lfWidth, &f.lfEscapement, &f.lfOrientation, &f.lfWeight}) body.Long(*v);
  for (BYTE* b : {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet, &f.lfOutPrecision, &f.lfClipPrecision,
                  &f.lfQuality, &f.lfPitchAndFamily})
    body.Byte(*b);
  std::string face;
  if (body.Text(face, kFaceNameLimit)) {
    std::memset(f.lfFaceName, 0, sizeof f.lfFaceName);
    std::memcpy(f.lfFaceName, face.data(), face.size());
  }
}

std::string Str(const CString& s) { return s.str(); }

}  // namespace

ProjectSettings CaptureSettings(const CNqBaseApp& app) {
  ProjectSettings s;
  if (app.m_pMainWnd) s.hasMainPlacement = app.m_pMainWnd->GetWindowPlacement(&s.mainPlacement) != FALSE;
  s.comMode = static_cast<BYTE>(app.m_nComMode);
  s.baudrate = static_cast<BYTE>(app.m_nBaudrate);
  s.port = static_cast<BYTE>(app.m_nPort);
  s.hiSpeedSerial = static_cast<BYTE>(app.m_bHiSpeedSerial);
  s.debugMode = static_cast<BYTE>(app.m_nDebugMode);
  s.updateCodeWindow = app.m_bUpdateCodeWindow;
  s.codeChangeWarning = app.m_bCodeChangeWarning;
  s.showEmulationDialog = app.m_bShowEmulationDialog;
  s.recentFileMenu = app.m_bRecentFileMenu;
  s.recentFileCount = app.m_nRecentFileCount;
  s.resetOptions = app.m_wResetOptions;
  s.loadOptions = app.m_wLoadOptions;
  s.saveOptions = app.m_wSaveOptions;
  s.logErrors = app.m_bLogErrors;
  s.logRunTimes = app.m_bLogEmulationTime;
  s.stepOverCLibrary = app.m_bStepOverCLibrary;
  s.simFrequency = app.m_dwSimFrequency;
  s.coverageStart = app.m_nCoverageStart;
  s.coverageEnd = app.m_nCoverageEnd;
  s.realtimeTab = app.m_bActivateRealtimeWatch;
  for (std::size_t i = 0; i < kProjectFontCount; ++i) s.fonts[i] = app.m_Fonts[i];
  s.registerVarWarning = app.m_bRegisterVarWarning;
  s.noSoftwareBreak = app.m_bNoSoftwareBreak;
  s.clearTimerOnRun = app.m_bClearTimerOnRun;
  s.autoUpdateOnBreak = app.m_bAutoUpdateOnBreak;
  s.dirsFollowProject = app.m_bDirsFollowProject;
  s.projectDir = Str(app.m_strProjectDir);
  s.programDir = Str(app.m_strProgramDir);
  s.ramDataDir = Str(app.m_strRamDataDir);
  s.watchDir = Str(app.m_strWatchDir);
  s.traceDir = Str(app.m_strTraceDir);
  s.macroDir = Str(app.m_strMacroDir);
  for (POSITION pos = app.m_SourceDirs.GetHeadPosition(); pos;) s.sourceDirs.push_back(Str(app.m_SourceDirs.GetNext(pos)));
  return s;
}

void ApplySettings(CNqBaseApp& app, const ProjectSettings& s, const ProjectSettings& before) {
  if (s.hasMainPlacement && app.m_pMainWnd) app.m_pMainWnd->SetWindowPlacement(&s.mainPlacement);
  app.m_bUpdateCodeWindow = s.updateCodeWindow;
  app.m_bCodeChangeWarning = s.codeChangeWarning;
  app.m_bShowEmulationDialog = s.showEmulationDialog;
  app.m_nRecentFileCount = s.recentFileCount;
  app.m_wResetOptions = s.resetOptions;
  app.m_wLoadOptions = s.loadOptions;
  app.m_wSaveOptions = s.saveOptions;
  app.m_bLogErrors = s.logErrors;
  app.m_bLogEmulationTime = s.logRunTimes;
  app.m_bStepOverCLibrary = s.stepOverCLibrary;
  app.m_dwSimFrequency = s.simFrequency;
  app.m_nCoverageStart = s.coverageStart;
  app.m_nCoverageEnd = s.coverageEnd;
  app.m_bActivateRealtimeWatch = s.realtimeTab;
  for (std::size_t i = 0; i < kProjectFontCount; ++i) app.m_Fonts[i] = s.fonts[i];
  app.m_bRegisterVarWarning = s.registerVarWarning;
  // The option is never taken from a file.
  app.m_bNoSoftwareBreak = 0;
  app.m_bClearTimerOnRun = s.clearTimerOnRun;
  app.m_bAutoUpdateOnBreak = s.autoUpdateOnBreak;
  if ((s.recentFileMenu != 0) != (app.m_bRecentFileMenu != 0)) {
    app.m_bRecentFileMenu = s.recentFileMenu;
    app.RebuildRecentFileMenu();
  }
  if ((s.coverageStart != before.coverageStart || s.coverageEnd != before.coverageEnd) &&
      (app.m_nIceType == 4 || app.m_nIceType == 8))
    app.UpdateCoverageCount(FALSE);
  app.m_bDirsFollowProject = s.dirsFollowProject;
  app.m_strProjectDir = s.projectDir.c_str();
  app.m_strProgramDir = s.programDir.c_str();
  app.m_strRamDataDir = s.ramDataDir.c_str();
  app.m_strWatchDir = s.watchDir.c_str();
  app.m_strTraceDir = s.traceDir.c_str();
  app.m_strMacroDir = s.macroDir.c_str();
  app.m_SourceDirs.RemoveAll();
  for (const std::string& dir : s.sourceDirs) app.m_SourceDirs.AddTail(dir.c_str());
}

PayloadWriter EncodeMainWindow(const ProjectSettings& s) {
  PayloadWriter w;
  WINDOWPLACEMENT p = s.mainPlacement;
  for (LONG* field : PlacementBlockFields(p)) w.Long(*field);
  return w;
}

PayloadWriter EncodeCommunication(const ProjectSettings& s) {
  PayloadWriter w;
  for (BYTE b : {s.comMode, s.baudrate, s.port, s.hiSpeedSerial, s.debugMode}) w.Byte(b);
  w.Byte(0);  // the chip's security ID is not kept in project files
  return w;
}

PayloadWriter EncodeOptions(const ProjectSettings& s) {
  PayloadWriter w;
  w.Byte(s.romSelector);
  for (BOOL f : {s.updateCodeWindow, s.codeChangeWarning, s.showEmulationDialog, s.recentFileMenu}) w.Flag(f);
  w.Byte(s.recentFileCount);
  for (WORD v : {s.resetOptions, s.loadOptions, s.saveOptions}) w.Word(v);
  for (BOOL f : {s.logErrors, s.logRunTimes, s.stepOverCLibrary}) w.Flag(f);
  for (DWORD v : {s.simFrequency, s.coverageStart, s.coverageEnd}) w.Dword(v);
  w.Flag(s.realtimeTab);
  for (const LOGFONT& f : s.fonts) EncodeFont(w, f);
  for (BOOL f : {s.registerVarWarning, s.noSoftwareBreak, s.clearTimerOnRun, s.autoUpdateOnBreak}) w.Flag(f);
  return w;
}

PayloadWriter EncodeFolders(const ProjectSettings& s) {
  PayloadWriter w;
  w.Flag(s.dirsFollowProject);
  for (const std::string* dir : {&s.projectDir, &s.programDir, &s.ramDataDir, &s.watchDir, &s.traceDir, &s.macroDir})
    w.Text(*dir, "a folder");
  w.Count(s.sourceDirs.size(), "the list of source folders");
  for (const std::string& dir : s.sourceDirs) w.Text(dir, "a source folder");
  return w;
}

namespace {

void DecodeCommunication(RecordBody& body, WORD version, ProjectSettings& s) {
  // The communication bytes are the start-up read's; this read passes over them.
  body.Skip(4);
  if (version >= 0x0105) body.Byte(s.debugMode);
  if (version == 0x0230 || version == 0x0240) {
    body.Skip(4);
  } else if (version >= 0x0250) {
    BYTE count = 0;
    if (body.Byte(count)) body.Skip(2u * count);
  }
}

void DecodeOptions(RecordBody& body, WORD version, ProjectSettings& s) {
  body.Byte(s.romSelector);
  for (BOOL* f : {&s.updateCodeWindow, &s.codeChangeWarning, &s.showEmulationDialog, &s.recentFileMenu}) body.Flag(*f);
  body.Byte(s.recentFileCount);
  for (WORD* v : {&s.resetOptions, &s.loadOptions, &s.saveOptions}) body.Word(*v);
  body.Flag(s.logErrors);
  body.Flag(s.logRunTimes);
  if (version >= 0x0104) body.Flag(s.stepOverCLibrary);
  if (version >= 0x0200)
    for (DWORD* v : {&s.simFrequency, &s.coverageStart, &s.coverageEnd}) body.Dword(*v);
  s.realtimeTab = 0;
  if (version >= 0x0210) {
    body.Flag(s.realtimeTab);
    for (LOGFONT& f : s.fonts) DecodeFont(body, f);
  }
  s.registerVarWarning = 1;
  if (version >= 0x0220) body.Flag(s.registerVarWarning);
  if (version >= 0x0230) body.Flag(s.noSoftwareBreak);
  s.clearTimerOnRun = 1;
  if (version >= 0x0240) body.Flag(s.clearTimerOnRun);
  s.autoUpdateOnBreak = 0;
  if (version >= 0x0250) body.Flag(s.autoUpdateOnBreak);
}

void DecodeFolders(RecordBody& body, ProjectSettings& s) {
  body.Flag(s.dirsFollowProject);
  for (std::string* dir : {&s.projectDir, &s.programDir, &s.ramDataDir, &s.watchDir, &s.traceDir, &s.macroDir})
    body.Text(*dir);
  BYTE count = 0;
  if (!body.Byte(count)) return;
  s.sourceDirs.clear();
  for (BYTE i = 0; i < count; ++i) {
    std::string dir;
    if (!body.Text(dir)) return;
    s.sourceDirs.push_back(dir);
  }
}

}  // namespace

bool DecodeSettingsRecord(const Record& record, WORD version, int currentDebugMode, ProjectSettings& s,
                          bool* debugModeMismatch, std::size_t* damageOffset) {
  RecordBody body(record);
  switch (record.type) {
    case kMainWindowRecord: {
      WINDOWPLACEMENT p = s.mainPlacement;
      bool complete = true;
      for (LONG* field : PlacementBlockFields(p)) complete = body.Long(*field) && complete;
      if (complete) {
        s.mainPlacement = p;
        s.hasMainPlacement = true;
      }
      break;
    }
    case kCommunicationRecord: {
      const BYTE held = s.debugMode;
      DecodeCommunication(body, version, s);
      if (!body.Damaged() && version >= 0x0105 && s.debugMode != currentDebugMode) {
        s.debugMode = held;
        *debugModeMismatch = true;
        return false;
      }
      break;
    }
    case kOptionsRecord:
      DecodeOptions(body, version, s);
      break;
    case kFoldersRecord:
      DecodeFolders(body, s);
      break;
    default:
      break;
  }
  if (body.Damaged()) *damageOffset = body.DamageOffset();
  return !body.Damaged();
}

}  // namespace project
