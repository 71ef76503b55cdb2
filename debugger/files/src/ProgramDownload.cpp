#include "files/ProgramDownload.h"

#include <memory>

#include "files/AbsFileReader.h"
#include "files/ProgramFileLoaders.h"
#include "platform/Path.h"
#include "shell/VexoProfile.h"

namespace {

enum class ProgramKind { None, Absolute, IntelHex, SRecords };

ProgramKind kindOf(const std::string& path) {
  std::size_t dot = platform::extensionDot(path);
  std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  if (platform::equalsNoCase(extension, ".abs")) return ProgramKind::Absolute;
  if (platform::equalsNoCase(extension, ".hex")) return ProgramKind::IntelHex;
  if (platform::equalsNoCase(extension, ".s")) return ProgramKind::SRecords;
  return ProgramKind::None;
}

// The program to reload later and, for the next start, its name and time stamp. A file
// whose status cannot be read leaves the record as it was.
void rememberProgram(CNqBaseApp& app, const CString& path, DWORD loadFlags, CCodeAddress first, CCodeAddress last) {
  CFileStatus status;
  if (!CFile::GetStatus(path, status)) return;
  const int64_t seconds = status.m_mtime / 1000000000LL;
  g_LoadedProgram.strPath = path;
  g_LoadedProgram.timeModified = seconds;
  g_LoadedProgram.dwSize = static_cast<DWORD>(status.m_size);
  g_LoadedProgram.dwOptions = static_cast<WORD>(loadFlags);
  g_LoadedProgram.adrStart = first;
  g_LoadedProgram.adrEnd = last;
  g_LoadedProgram.bReloadPending = 0;
  WriteSetting(app, IntSetting::AbsTimeStump, static_cast<int>(static_cast<uint32_t>(seconds)));
  WriteSetting(app, TextSetting::AbsFileName, path);
}

int load(ProgramKind kind, const CString& path, DWORD loadFlags, CCodeAddress first, CCodeAddress last,
         const ProgramMemories& memories) {
  if (kind == ProgramKind::Absolute) {
    CAbsFileReader reader(path, loadFlags, first, last, memories);
    return reader.IsOpen() ? reader.Load() : 0;
  }
  std::unique_ptr<CProgramFileLoader> loader;
  if (kind == ProgramKind::IntelHex)
    loader = std::make_unique<CHexFileLoader>(path, loadFlags, first, last, memories);
  else
    loader = std::make_unique<CSRecordFileLoader>(path, loadFlags, first, last, memories);
  return loader->IsOpen() ? loader->Load() : 0;
}

}  // namespace

int LoadProgramFile(CNqBaseApp& app, const CString& path, DWORD loadFlags, CCodeAddress first, CCodeAddress last,
                    const ProgramMemories& memories) {
  ProgramKind kind = kindOf(path.str());
  if (kind == ProgramKind::None) return 0;
  app.m_bBusy = 1;
  int result = load(kind, path, loadFlags, first, last, memories);
  app.m_bBusy = 0;
  if (result == 1 && kind == ProgramKind::Absolute && (loadFlags & LOAD_DEBUG_INFO))
    rememberProgram(app, path, loadFlags, first, last);
  return result;
}
