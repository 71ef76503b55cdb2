/*
 * Turns what the File menu's dialogs return into a checked file and a linear address range. The
 * Choose functions loop: the dialog runs, a save's file is probed, then the Accept functions
 * evaluate both fields through FieldAddress and test limits and order. A refusal shows its message
 * and leads back to the dialog.
 */
#include "FileCommandSteps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>

#include "frame/FileCommandDialogs.h"
#include "frame/MainFrame.h"
#include "platform/Path.h"
#include "platform/ui/RecentFileList.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AnlyExpVexo.h"
#include "target/DeviceAreas.h"
#include "target/RegisterCommand.h"

namespace {

constexpr UINT kErrorStyle = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The result is FALSE in every case, so a check can show its message and fail in one return
// statement.
BOOL refuse(UINT id) {
  app().ShowMessageId(id, kErrorStyle, kNoHelp);
  return FALSE;
}

void rememberTexts(const CString& startText, const CString& endText) {
  if (!startText.IsEmpty()) app().AddAddressHistory(startText);
  if (!endText.IsEmpty()) app().AddAddressHistory(endText);
}

}  // namespace

BOOL FieldAddress(const CString& text, DWORD fallback, DWORD scope, DWORD* address) {
  if (text.IsEmpty()) {
    *address = fallback;
    return TRUE;
  }
  // On failure *address keeps its old value, and the evaluator's error number serves directly as
  // the message id.
  if (!g_pAnlyExp->ExpAddress(text, scope)) return refuse(static_cast<UINT>(g_pAnlyExp->GetErrNo()));
  *address = static_cast<DWORD>(g_pAnlyExp->GetAddress());
  return TRUE;
}

BOOL AcceptCodeRange(const CString& startText, const CString& endText, DWORD scope, DWORD* start, DWORD* end) {
  if (!FieldAddress(startText, GetDclCodeAreaStart().GetLinear(), scope, start) ||
      !FieldAddress(endText, g_dwCodeEnd, scope, end))
    return FALSE;
  // Both outputs are already written here, so after FALSE they may hold refused values; use them
  // only after TRUE.
  if (*start > g_dwCodeEnd || *end > g_dwCodeEnd) return refuse(IDS_ADDRESS_OUT_OF_RANGE);
  if (*start > *end) return refuse(IDS_START_ABOVE_END);
  rememberTexts(startText, endText);
  return TRUE;
}

BOOL AcceptDataRange(CMainFrame& frame, const CString& startText, const CString& endText, const DATARANGE& defaults,
                     DWORD scope, DATARANGE* range) {
  DWORD start = 0, end = 0;
  if (!FieldAddress(startText, defaults.start.GetLinear(), scope, &start) ||
      !FieldAddress(endText, defaults.end.GetLinear(), scope, &end))
    return FALSE;
  DWORD low = 0, high = 0;
  if (frame.GetPhysicalSegmentBounds(low, high)) {
    if (start > high || end > high) return refuse(IDS_ADDRESS_OUT_OF_RANGE);
    // Must come before the order test: with a default end of 0xFFFF and high at 0x1FFFF, a start
    // of 0x12000 and an empty end give 0x12000 to 0x1FFFF instead of a refusal.
    if (endText.IsEmpty()) end = high;
  }
  if (start > end) return refuse(IDS_START_ABOVE_END);
  // Reached only after the last check, so refused texts stay out of the address history.
  rememberTexts(startText, endText);
  range->start = CDataAddress(start);
  range->end = CDataAddress(end);
  return TRUE;
}

namespace {

// The next file the dialog gives: FALSE when it was cancelled; 7045 and the dialog again
// for a save to a file that cannot be written.
BOOL chooseFile(CRangeFileDialog& dialog, bool forWriting) {
  for (;;) {
    if (dialog.DoModal() != IDOK) return FALSE;
    if (!forWriting || !IsUnwritableFile(dialog.GetPathName())) return TRUE;
    refuse(IDS_CANNOT_WRITE_FILE);
  }
}

}  // namespace

BOOL ChooseFileAndCodeRange(CRangeFileDialog& dialog, bool forWriting, DWORD* start, DWORD* end) {
  // Read once before the loop, so every round evaluates its texts in the same scope.
  const DWORD scope = ProgramCounterScope();
  while (chooseFile(dialog, forWriting))
    if (AcceptCodeRange(dialog.m_strStart, dialog.m_strEnd, scope, start, end)) return TRUE;
  return FALSE;
}

BOOL ChooseFileAndDataRange(CMainFrame& frame, CRangeFileDialog& dialog, bool forWriting, const DATARANGE& defaults,
                            DATARANGE* range) {
  const DWORD scope = ProgramCounterScope();
  while (chooseFile(dialog, forWriting))
    if (AcceptDataRange(frame, dialog.m_strStart, dialog.m_strEnd, defaults, scope, range)) return TRUE;
  return FALSE;
}

FileDialogRequest CommandFileRequest(BOOL open, UINT title, UINT filter, const char* defaultExt, const CString& folder) {
  FileDialogRequest request;
  request.open = open;
  request.title = app().LoadResourceString(title);
  request.filter = app().LoadResourceString(filter);
  request.defaultExt = defaultExt;
  request.initialFolder = folder;
  return request;
}

// Without a register command the scope comes from a default-constructed CPcAddress.
DWORD ProgramCounterScope() {
  CPcAddress pc;
  if (app().m_pRegisterCmd) app().m_pRegisterCmd->GetPC(pc);
  return pc.GetLinear();
}

BOOL IsUnwritableFile(const CString& path) {
  // A file that does not exist yet passes; whether its folder allows creating it shows only at the
  // save itself.
  if (!platform::pathExists(path.str())) return FALSE;
  // Opened for writing without truncation, to be closed at once: the old file stays whole.
  // O_NONBLOCK: a fifo nobody reads is refused at once instead of holding the open up.
  const int fd = ::open(path.GetString(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // Besides missing write permission this catches a directory, which cannot be opened for writing.
  if (fd < 0) return TRUE;
  ::close(fd);
  return FALSE;
}

std::string UpperExtension(const CString& path) {
  const std::size_t dot = platform::extensionDot(path.str());
  std::string extension = dot == std::string::npos ? std::string() : path.str().substr(dot + 1);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold for non-ASCII bytes.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

CString WithExtensionIfNone(const CString& path, const char* extension) {
  const std::string& p = path.str();
  // back() is reached only when a dot was found, so the path is not empty here.
  if (platform::extensionDot(p) != std::string::npos && p.back() != '.') return path;
  return CString(p + (!p.empty() && p.back() == '.' ? "" : ".") + extension);
}

void RememberRecentFile(CMainFrame& frame, const CString& path) {
  if (!app().m_pRecentFileList) return;
  app().m_pRecentFileList->Add(path);
  frame.UpdateFileMenu();
}

// The flag is set before the tool bar's update, so that the update runs with the busy state in
// place.
CFileTransferBusy::CFileTransferBusy(CMainFrame& frame) : m_frame(frame) {
  app().EnableViewFrames(FALSE);
  app().m_bBusy = 1;
  m_frame.m_wndToolBar.OnUpdateCmdUI(&m_frame, FALSE);
}

// Runs on every way out of the scope, early returns included. After EndBusy the frames are still
// disabled, and this enables them.
CFileTransferBusy::~CFileTransferBusy() {
  app().m_bBusy = 0;
  app().EnableViewFrames(TRUE);
}

void CFileTransferBusy::EndBusy() { app().m_bBusy = 0; }
