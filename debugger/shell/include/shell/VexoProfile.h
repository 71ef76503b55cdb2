// The settings profile "vexo.ini": its sections and keys with their defaults, read and
// written through the application's profile calls. Integers are stored as signed
// decimal; a missing file or key gives the default; failed writes are not reported.
// The colour keys belong to the application's colour store (NqBaseApp.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/afx/CList.h"
#include "platform/afx/CString.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/WinTypes.h"

inline constexpr char kVexoIniName[] = "vexo.ini";
inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kViewPositionSection[] = "ViewPosition";
inline constexpr char kSearchHistorySection[] = "SearchHistory";            // disassembly find
inline constexpr char kSourceSearchHistorySection[] = "SourceSearchHistory";  // source find
inline constexpr char kRecentFileSection[] = "Recent File List";

// The profile of a program in that folder: beside it when the folder is writable, else
// in the per-user settings folder.
std::string VexoProfilePath(std::string_view programFolder);

// The integer keys of "Settings".
enum class IntSetting {
  ReloadProject,      // 0/1, 0
  SaveProjectAtExit,  // 0/1, 1
  UnmatchedDebugmode, // 0/1, 1
  OpenComDialog,      // 0/1, 1
  OpenTargetDialog,   // 0/1, 0: 1 skips the chip dialog for an ".abs" start
  DebugMode,          // 0
  IceType,            // 2
  PidInTrg,           // 0
  ExitOnEmulation,    // 0/1, 0
  AbsTimeStump,       // 0: low 32 bits of the loaded program's file time
  ComMode,            // written only; start-up begins with 2, 0, 1, 0
  Baudrate,
  Port,
  HiSpeedSerial,
  PointerLevel,       // 5: deepest watch level that is still expanded
};
// The text keys of "Settings" (all empty by default).
enum class TextSetting { IceName, TargetMCUName, ProjectFile, AbsFileName };

UINT ReadSetting(const CWinApp& app, IntSetting key);
void WriteSetting(const CWinApp& app, IntSetting key, int value);
CString ReadSetting(const CWinApp& app, TextSetting key);
void WriteSetting(const CWinApp& app, TextSetting key, const CString& value);
const char* SettingKeyName(IntSetting key);
const char* SettingKeyName(TextSetting key);

// One exit trap record of the main frame as the profile keeps it.
struct ExitTrapNode {
  BYTE segment = 0;
  DWORD offset = 0;
  WORD attribute = 0;
  WORD size = 0;
  BYTE instruction[5] = {};
  BOOL settingType = 0;     // a stored 1 reads as 1, anything else as 0
  BOOL breakPointType = 0;
};
// The three records and their flags (record 3 has none).
struct ExitTraps {
  BOOL node1Flag = 0;
  ExitTrapNode node1;
  BOOL node2Flag = 0;
  ExitTrapNode node2;
  BOOL node2EraseFlag = 0;
  ExitTrapNode node3;
};
ExitTraps ReadExitTraps(const CWinApp& app);
void WriteExitTraps(const CWinApp& app, const ExitTraps& traps);

// The main window's placement; false when the profile has none ("length" 0).
bool ReadViewPosition(const CWinApp& app, WINDOWPLACEMENT* placement);
void WriteViewPosition(const CWinApp& app, const WINDOWPLACEMENT& placement);

// A find dialog's history ("SearchText0" to "SearchText99", newest first), up to the
// first empty entry.
CStringList ReadSearchHistory(const CWinApp& app, const char* section);
// Moves the text to the front (an equal entry goes), keeps at most 100 and writes them.
CStringList AddSearchHistory(const CWinApp& app, const char* section, const CString& text);
