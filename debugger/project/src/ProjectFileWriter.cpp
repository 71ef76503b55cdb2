#include <cerrno>
#include <filesystem>

#include "files/SavingFile.h"
#include "platform/Path.h"
#include "platform/ui/UiService.h"
#include "project/ProjectFile.h"
#include "project/ProjectHeader.h"
#include "project/ProjectPlacements.h"
#include "project/ProjectSettings.h"
#include "project/ProjectTargetRecords.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace project {

std::optional<std::vector<BYTE>> BuildProjectFile(const CNqBaseApp& app, std::string* failure) {
  const ProjectSettings s = CaptureSettings(app);
  std::vector<BYTE> file;
  AppendRecord(file, kHeaderRecord, EncodeHeader(CurrentHeader(app)));
  struct Part {
    BYTE type;
    PayloadWriter payload;
  };
  const ProjectTarget t = CaptureTarget(app);
  std::vector<Part> parts;
  parts.push_back({kMainWindowRecord, EncodeMainWindow(s)});
  parts.push_back({kCommunicationRecord, EncodeCommunication(s)});
  parts.push_back({kClockMapRecord, EncodeClocksAndMaps(t)});
  parts.push_back({kOptionsRecord, EncodeOptions(s)});
  if (t.hasProgram) parts.push_back({kProgramRecord, EncodeProgram(t)});
  parts.push_back({kBreakpointRecord, EncodeBreakpoints(t)});
  parts.push_back({kSyncOutRecord, EncodeSyncOut(t)});
  parts.push_back({kFoldersRecord, EncodeFolders(s)});
  parts.push_back({kClosedPlacementsRecord, EncodePlacements(CapturePlacements(app))});
  for (const Part& part : parts) {
    if (part.payload.Failed()) {
      *failure = part.payload.Failure();
      return std::nullopt;
    }
    AppendRecord(file, part.type, part.payload.Bytes());
  }
  return file;
}

}  // namespace project

int CNqBaseApp::WriteProjectFile(CString path) {
  m_strCurrentProjectFile.Empty();
  std::string failure;
  const std::optional<std::vector<BYTE>> bytes = project::BuildProjectFile(*this, &failure);
  if (!bytes) {
    const CString text = CString("The project was not saved: ") + failure.c_str() + " does not fit in the file.";
    ShowMessage(text, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return -1;
  }
  const std::string target = platform::nativePath(path.str());
  CSavingFile file;
  if (!file.Open(target)) {
    ShowMessageId(IDS_CANNOT_WRITE_FILE, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return -1;
  }
  try {
    file.Write(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  } catch (const SaveWriteError& e) {
    file.Discard();
    ShowMessageId(e.error == ENOSPC ? IDS_DISK_FULL : IDS_FILE_WRITE_ERROR, MB_ICONSTOP | MB_SYSTEMMODAL,
                  static_cast<UINT>(-1));
    return -1;
  }
  int error = 0;
  switch (file.Commit(&error)) {
    case CSavingFile::Outcome::Replaced:
      break;
    case CSavingFile::Outcome::WriteFailed:
      ShowMessageId(error == ENOSPC ? IDS_DISK_FULL : IDS_FILE_WRITE_ERROR, MB_ICONSTOP | MB_SYSTEMMODAL,
                    static_cast<UINT>(-1));
      return -1;
    case CSavingFile::Outcome::RenameFailed:
      ShowMessageId(IDS_FILE_RENAME_ERROR, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
      return -1;
  }
  m_bProjectCurrent = TRUE;
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(target, ec);
  m_strCurrentProjectFile = (ec ? target : full.lexically_normal().string()).c_str();
  return 1;
}
