// The steps the File menu's program and RAM data commands share: the address fields of
// their dialogs, the file checks before a write, the name a file without an extension
// goes on the recent-file list under, and the busy state around the transfer.
#pragma once

#include <string>

#include "frame/FileTransfers.h"
#include "frame/ProgramCounterScope.h"
#include "platform/afx/CString.h"
#include "target/TargetAddress.h"

class CMainFrame;
class CRangeFileDialog;
struct FileDialogRequest;

// The address of a field: `fallback` when the text is empty, else the text evaluated in
// the scope; FALSE after the evaluator's message.
BOOL FieldAddress(const CString& text, DWORD fallback, DWORD scope, DWORD* address);

// A code range of a dialog: the code area's start and g_dwCodeEnd for empty fields;
// 7002 above g_dwCodeEnd, 7001 for a start above the end; the texts given go to the
// address history. FALSE: the message was shown, the dialog opens again.
BOOL AcceptCodeRange(const CString& startText, const CString& endText, DWORD scope, DWORD* start, DWORD* end);

// A data range of a RAM data dialog from its defaults: with physical-segment data ranges
// an address above their highest gives 7002 and an empty end becomes that highest;
// 7001 for a start above the end; the texts given go to the address history.
BOOL AcceptDataRange(CMainFrame& frame, const CString& startText, const CString& endText, const DATARANGE& defaults,
                     DWORD scope, DATARANGE* range);

// The dialog again until it gives a file (one that can be written, for a save) and a
// range its checks accept, or is cancelled (FALSE).
BOOL ChooseFileAndCodeRange(CRangeFileDialog& dialog, bool forWriting, DWORD* start, DWORD* end);
BOOL ChooseFileAndDataRange(CMainFrame& frame, CRangeFileDialog& dialog, bool forWriting, const DATARANGE& defaults,
                            DATARANGE* range);

// A command's file dialog: its title and filter (string ids), the default extension and
// the folder it starts in.
FileDialogRequest CommandFileRequest(BOOL open, UINT title, UINT filter, const char* defaultExt, const CString& folder);

// A file that exists and cannot be written.
BOOL IsUnwritableFile(const CString& path);

// The extension without its dot, in capitals; empty for none.
std::string UpperExtension(const CString& path);

// A path without an extension completed with it ("x." gets "hex", "x" gets ".hex").
CString WithExtensionIfNone(const CString& path, const char* extension);

// A transfer's busy state: the view frames disabled, the busy flag set and the tool bar
// updated at once; at the end the flag cleared, the frames enabled again.
class CFileTransferBusy {
 public:
  explicit CFileTransferBusy(CMainFrame& frame);
  ~CFileTransferBusy();
  CFileTransferBusy(const CFileTransferBusy&) = delete;
  CFileTransferBusy& operator=(const CFileTransferBusy&) = delete;
  // The flag cleared before the end (the windows' refresh runs outside it).
  void EndBusy();

 private:
  CMainFrame& m_frame;
};
