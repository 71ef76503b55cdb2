// The trace text file: a header block before every 32 records, one row a record, CR LF
// line ends. The file is written into a temporary file beside the target that replaces
// it only when complete, so that Stop or a failed write leaves the old file as it was.
#include <cerrno>

#include "breaktrace/TraceDoc.h"
#include "breaktrace/TraceRows.h"
#include "breaktrace/TraceSource.h"
#include "files/SavingFile.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/ProgressBoxes.h"
#include "target/TraceMemoryCommand.h"

namespace {

constexpr DWORD kRecordsPerHeader = 32;
// Saving pumps the user interface this often: Stop takes effect at once, and the pump
// costs nothing against the rows.
constexpr DWORD kRecordsPerPump = 256;
constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL;

void showError(UINT id) { GetNqBaseApp()->ShowMessageId(id, kErrorBox, static_cast<UINT>(-1)); }

std::string headerBlock(BOOL disassembly) {
  const std::string rule(72, '-');
  return rule + "\r\nLoc     PC     PSW(CZSOMHE) RAM Adr Data Probe  " + (disassembly ? "Disassembly" : "Source") +
         "\r\n" + rule + "\r\n";
}

int percentOf(DWORD done, DWORD count) {
  return count == 0 ? 0 : static_cast<int>(static_cast<double>(done) / count * 100.0);
}

}  // namespace

std::string CTraceDoc::FileTextColumn(DWORD pc, BOOL disassembly) {
  if (disassembly) return "  " + GetDisassemblyText(pc).str();
  CString text;
  switch (GetSourceLineText(pc, 8, text)) {
    case LineText::Text: return "  " + text.str();
    case LineText::NotLineStart: return std::string();
    case LineText::NoLine: break;
  }
  return "  " + GetDisassemblyText(pc).str();
}

int CTraceDoc::WriteRecords(CSavingFile& file, CSavingDialog& box, DWORD first, DWORD last, DWORD count,
                            BOOL disassembly) {
  const std::string header = headerBlock(disassembly);
  const bool w27 = IsW27();
  const bool simulator = GetNqBaseApp()->m_nIceType == 4;
  std::string line;
  for (DWORD i = 0, loc = first;; ++i, ++loc) {
    if (i % kRecordsPerPump == 0 && !box.ContinueWork(percentOf(i, count))) return 0;
    if (i % kRecordsPerHeader == 0) file.Write(header);
    CTraceRecord record;
    if (!IsReadable(m_pTraceMem->SetRecord(loc)) || !IsReadable(m_pTraceMem->ReadNext(&record))) return 1;
    if (IsInterruptCycle(record, w27)) {
      line = platform::format("%06lu  ", static_cast<unsigned long>(loc)) + kInterruptCycleText;
    } else {
      line = TraceFileRow(loc, record, w27, simulator);
      if (IsFirstCycle(record, w27)) line += FileTextColumn(record.m_dwPc, disassembly);
    }
    line += "\r\n";
    file.Write(line);
    if (loc == last) return 1;
  }
}

int CTraceDoc::SaveTraceFile(CString path, DWORD first, DWORD last, DWORD count, BOOL disassembly) {
  CNqBaseApp& a = *GetNqBaseApp();
  m_pTraceMem->SetWindowMode(TRACE_WINDOW_AT_START);
  CSavingFile file;
  if (!file.Open(platform::nativePath(path.str()))) {
    showError(IDS_FILE_OPEN_ERROR);
    m_pTraceMem->SetWindowMode(TRACE_WINDOW_CENTRED);
    return -1;
  }
  a.EnableViewFrames(FALSE);
  a.m_bBusy = 1;
  CSavingDialog box("Saving trace file...");
  box.Create();
  box.SetPercentText("0%");
  int result = -1;
  try {
    result = WriteRecords(file, box, first, last, count, disassembly);
  } catch (const SaveWriteError& failure) {
    showError(failure.error == ENOSPC ? IDS_DISK_FULL : IDS_FILE_WRITE_ERROR);
  }
  if (result == 1) {
    int error = 0;
    switch (file.Commit(&error)) {
      case CSavingFile::Outcome::Replaced: break;
      case CSavingFile::Outcome::WriteFailed:
        showError(error == ENOSPC ? IDS_DISK_FULL : IDS_FILE_WRITE_ERROR);
        result = -1;
        break;
      case CSavingFile::Outcome::RenameFailed:
        showError(IDS_FILE_RENAME_ERROR);
        result = -1;
        break;
    }
  } else {
    file.Discard();
  }
  box.DestroyWindow();
  m_pTraceMem->SetWindowMode(TRACE_WINDOW_CENTRED);
  a.m_bBusy = 0;
  a.EnableViewFrames(TRUE);
  return result;
}
