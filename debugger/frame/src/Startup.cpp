#include "frame/Startup.h"

#include <strings.h>

#include <algorithm>

#include "platform/CommandLine.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"

namespace {

bool sameText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool startsWithSwitch(const std::string& arg, const char* name, std::string* rest) {
  if (arg.empty() || (arg[0] != '/' && arg[0] != '-')) return false;
  std::size_t length = std::char_traits<char>::length(name);
  if (arg.size() < length + 1 || strncasecmp(arg.c_str() + 1, name, length) != 0) return false;
  if (rest) *rest = arg.substr(length + 1);
  return true;
}

// The extension of the last part of a path, with its dot; empty when it has none.
std::string extensionOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot);
}

struct ModeWord {
  const char* word;
  WORD modeWord;
  int frameId;
};
constexpr ModeWord kModeWords[] = {
    {"VOSK", 0x1000, 107}, {"SELFTEST", 0x4000, 109}, {"UDFIRM", 0x2000, 108}, {"QOVMCR", 0, 288}};

}  // namespace

void ReadStartupSettings(CNqBaseApp& app) {
  if (ReadSetting(app, IntSetting::ReloadProject) == 1) app.m_dwProjectFlags |= 0x08;
  if (ReadSetting(app, IntSetting::SaveProjectAtExit) == 1) app.m_dwProjectFlags |= 0x10;
  app.m_bUnmatchedDebugmode = static_cast<BOOL>(ReadSetting(app, IntSetting::UnmatchedDebugmode));
  app.m_bOpenComDialog = static_cast<BOOL>(ReadSetting(app, IntSetting::OpenComDialog));
  // A project file may replace the link settings later.
  app.m_nComMode = 2;
  app.m_nBaudrate = 0;
  app.m_nPort = 1;
  app.m_bHiSpeedSerial = 0;
  app.m_nDebugMode = static_cast<int>(ReadSetting(app, IntSetting::DebugMode));
  app.m_nIceType = static_cast<int>(ReadSetting(app, IntSetting::IceType));
  app.m_strIceName = ReadSetting(app, TextSetting::IceName);
}

bool ApplyCommandLine(CNqBaseApp& app, const std::vector<std::string>& args) {
  bool fileTaken = false;
  std::string pending;
  for (const std::string& arg : args) {
    std::string rest;
    bool isPath = platform::namesPath(arg);
    if (!isPath) {
      auto mode = std::find_if(std::begin(kModeWords), std::end(kModeWords),
                               [&](const ModeWord& m) { return sameText(arg, m.word); });
      if (mode != std::end(kModeWords)) {
        if (fileTaken) continue;
        if (mode->modeWord) app.SetModeWord(mode->modeWord);
        app.m_nFrameResourceId = mode->frameId;
        return true;
      }
      bool recognised = true;
      if (sameText(arg, "NOPNQ")) {
        app.m_bNoProject = 1;
      } else if (startsWithSwitch(arg, "NEM", nullptr) && arg.size() == 4) {
        app.m_bConfirmExit = 0;
      } else if (startsWithSwitch(arg, "M=", &rest)) {
        app.m_strMacroFile = rest;
      } else if (startsWithSwitch(arg, "NTD", nullptr) && arg.size() == 4) {
        // Both effects: no settings or chip dialog at start, no chip check of absolute files.
        app.m_bNoTargetDialog = 1;
        app.m_bNoTargetCheck = 1;
      } else if (startsWithSwitch(arg, "T", &rest)) {
        std::erase(rest, '"');
        app.m_strTargetFileArg = rest;
      } else {
        recognised = false;
      }
      if (recognised) {
        pending.clear();
        continue;
      }
    }
    if (fileTaken) continue;
    // A path with blanks that the shell split is joined again until its extension is known.
    pending = pending.empty() ? arg : pending + " " + arg;
    std::string ext = extensionOf(pending);
    if (sameText(ext, ".PNQ")) {
      app.m_strProjectFile = pending;
      app.m_bOpenComDialog = 0;
    } else if (sameText(ext, ".ABS") || sameText(ext, ".HEX") || sameText(ext, ".S")) {
      app.m_strProgramFile = pending;
    } else if (sameText(ext, ".MCR")) {
      app.m_strMacroFile = pending;
    } else {
      continue;
    }
    fileTaken = true;
    pending.clear();
  }
  return false;
}

int ChooseFrameResourceId(const CNqBaseApp& app) {
  if (app.m_nDebugMode == 1) {
    if (app.m_nHwBreakLimit == 0) return 256;
    return app.m_nFrameResourceId == 104 ? 287 : app.m_nFrameResourceId;
  }
  if (app.m_bUpdateMode) return 329;
  switch (app.m_nIceType) {
    case 4: return 279;
    case 5: return 311;
    case 7: return 323;
    case 8: return 331;
    default: return app.m_nFrameResourceId;
  }
}
