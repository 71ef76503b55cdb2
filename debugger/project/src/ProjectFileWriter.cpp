/*
 * Saves the debugging state as a project file. BuildProjectFile assembles the complete image in
 * memory, and only then does WriteProjectFile open the target through CSavingFile, write the bytes
 * and commit them, so a value that cannot be encoded is reported before the disk is touched. The
 * result is 1 on success and -1 on any failure, after a message to the user.
 */
#include <cerrno>
#include <filesystem>

#include "files/SavingFile.h"
#include "platform/Path.h"
#include "platform/ui/UiService.h"
#include "platform/ui/Frame.h"
#include "project/ProjectBreakRecords.h"
#include "project/ProjectFile.h"
#include "project/ProjectHeader.h"
#include "project/ProjectPlacements.h"
#include "project/ProjectSettings.h"
#include "project/ProjectTargetRecords.h"
#include "project/ProjectWatchRecords.h"
#include "project/ProjectWindowRecords.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace project {

// Returns nothing when a part cannot be encoded and puts the reason in *failure, which must
// therefore not be null.
std::optional<std::vector<BYTE>> BuildProjectFile(const CNqBaseApp& app, std::string* failure) {
  const ProjectSettings s = CaptureSettings(app);
  std::vector<BYTE> file;
  // The header has to be the first record, because the reader looks for it only there.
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
  auto append = [&](const std::vector<Part>& list) {
    for (const Part& part : list) {
      // A payload remembers that a value did not fit; the check comes before the append, so such a
      // record never enters the image.
      if (part.payload.Failed()) {
        *failure = part.payload.Failure() + " does not fit in the file";
        return false;
      }
      AppendRecord(file, part.type, part.payload.Bytes());
    }
    return true;
  };
  if (!append(parts)) return std::nullopt;
  // The open windows, bottom first, each writing its own record.
  const WindowWalk walk = WriteWindowRecords(dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd));
  if (!walk.failure.empty()) {
    *failure = walk.failure;
    return std::nullopt;
  }
  // The walk delivers complete records with type, length and checksum, so they are copied as they
  // are and not passed through AppendRecord.
  file.insert(file.end(), walk.bytes.begin(), walk.bytes.end());
  // The list is reused for the second batch; without clearing it, the first batch would be written
  // twice.
  parts.clear();
  parts.push_back({kClosedPlacementsRecord, EncodePlacements(CapturePlacements(app))});
  // When the window walk has already written the watch record, the lists are not stored a second
  // time.
  if (!walk.watchWritten) parts.push_back({kWatchListsRecord, EncodeWatchRecord(CaptureWatchRecords(), false)});
  parts.push_back({kBreakConditionRecord, EncodeBreakConditions(app)});
  if (WritesEepromRecord(app)) parts.push_back({kEepromRecord, EncodeEeprom(app)});
  parts.push_back({kTraceModeRecord, EncodeTraceModes()});
  if (!append(parts)) return std::nullopt;
  return file;
}

}  // namespace project

int CNqBaseApp::WriteProjectFile(CString path) {
  // As in ReadProjectFile, the name is emptied first and set again only after success.
  m_strCurrentProjectFile.Empty();
  std::string failure;
  const std::optional<std::vector<BYTE>> bytes = project::BuildProjectFile(*this, &failure);
  if (!bytes) {
    const CString text = CString("The project was not saved: ") + failure.c_str() + ".";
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
    // A view over the image with an explicit length, so zero bytes inside it do not cut the output
    // short.
    file.Write(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  } catch (const SaveWriteError& e) {
    file.Discard();
    ShowMessageId(e.error == ENOSPC ? IDS_DISK_FULL : IDS_FILE_WRITE_ERROR, MB_ICONSTOP | MB_SYSTEMMODAL,
                  static_cast<UINT>(-1));
    return -1;
  }
  int error = 0;
  // Errors can still appear at this point, after every Write succeeded, so a full disk is told
  // apart here as well. A failed rename has its own message.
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
  // A first save makes the project current too, so later saves and the closing question treat it
  // as open.
  m_bProjectCurrent = TRUE;
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(target, ec);
  m_strCurrentProjectFile = (ec ? target : full.lexically_normal().string()).c_str();
  return 1;
}
