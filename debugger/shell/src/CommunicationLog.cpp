// The communication log "$$$COMLOG$$$.log": the emulator link writes its traffic into it
// while it is switched on; the debugger writes nothing of its own.
#include <filesystem>

#include "platform/Path.h"
#include "platform/UserFolders.h"
#include "shell/NqBaseApp.h"

namespace {

const char kCommLogName[] = "$$$COMLOG$$$.log";

}  // namespace

void CNqBaseApp::SetCommunicationLog(BOOL on) {
  m_bCommLog = on;
  if (m_pCommLogFile) {
    std::fclose(m_pCommLogFile);
    m_pCommLogFile = nullptr;
  }
  if (on != 1) return;
  std::string path = platform::besideProgramFile(kCommLogName, m_strProgramFolder.str());
  std::error_code ignored;
  std::filesystem::create_directories(platform::nativePath(platform::folderOf(path)), ignored);
  m_pCommLogFile = std::fopen(platform::nativePath(path).c_str(), "w");
}

void CNqBaseApp::WriteComLog(const std::string& text) {
  if (!IsComLogOn()) return;
  std::fputs(text.c_str(), m_pCommLogFile);
  // A log the user opens while the debugger runs shows every line written so far.
  std::fflush(m_pCommLogFile);
}
