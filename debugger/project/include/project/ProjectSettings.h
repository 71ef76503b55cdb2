// The records of the project file that the application writes itself: the main window's
// placement (3), the communication settings (4), the options and fonts (5) and the folders
// (11). A read decodes every record into a copy of the application's settings first and
// applies the copy only when the whole file decoded.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/ui/WinTypes.h"
#include "project/ProjectFormat.h"

class CNqBaseApp;

namespace project {

constexpr BYTE kMainWindowRecord = 3;
constexpr BYTE kCommunicationRecord = 4;
constexpr BYTE kOptionsRecord = 5;
constexpr BYTE kFoldersRecord = 11;
constexpr std::size_t kProjectFontCount = 9;
constexpr std::size_t kFaceNameLimit = LF_FACESIZE - 1;

struct ProjectSettings {
  bool hasMainPlacement = false;
  WINDOWPLACEMENT mainPlacement{};
  // Record 4.
  BYTE comMode = 0, baudrate = 0, port = 0, hiSpeedSerial = 0, debugMode = 0;
  // Record 5.
  BYTE romSelector = 0;
  BOOL updateCodeWindow = 0, codeChangeWarning = 0, showEmulationDialog = 0, recentFileMenu = 0;
  BYTE recentFileCount = 0;
  WORD resetOptions = 0, loadOptions = 0, saveOptions = 0;
  BOOL logErrors = 0, logRunTimes = 0, stepOverCLibrary = 0;
  DWORD simFrequency = 0, coverageStart = 0, coverageEnd = 0;
  BOOL realtimeTab = 0;
  std::array<LOGFONT, kProjectFontCount> fonts{};
  BOOL registerVarWarning = 1, noSoftwareBreak = 0, clearTimerOnRun = 1, autoUpdateOnBreak = 0;
  // Record 11.
  BOOL dirsFollowProject = 0;
  std::string projectDir, programDir, ramDataDir, watchDir, traceDir, macroDir;
  std::vector<std::string> sourceDirs;
};

ProjectSettings CaptureSettings(const CNqBaseApp& app);
// The settings into the application: values, the File menu's history and the coverage count.
void ApplySettings(CNqBaseApp& app, const ProjectSettings& settings, const ProjectSettings& before);

// The payload of one record; the writer's failure names what did not fit.
PayloadWriter EncodeMainWindow(const ProjectSettings& s);
PayloadWriter EncodeCommunication(const ProjectSettings& s);
PayloadWriter EncodeOptions(const ProjectSettings& s);
PayloadWriter EncodeFolders(const ProjectSettings& s);

// Decodes the record of the version into the settings: the fields of older versions take
// the values that the application holds, except where a version sets a value of its own.
// false for a damaged record, or a debug mode that differs from `currentDebugMode`
// (*debugModeMismatch set).
bool DecodeSettingsRecord(const Record& record, WORD version, int currentDebugMode, ProjectSettings& s,
                          bool* debugModeMismatch, std::size_t* damageOffset);

}  // namespace project
