// What the two program file loaders share: opening the file, the start of a load, the
// pending block that gathers consecutive records into the blocks the memories receive,
// the symbol lines, and the end of a load that sends what was staged.
//
// The pending block: a record continues it when it starts where the block ends in the
// same segment and the block stays within the largest write block; else the block is
// written and the record starts a new one. A record longer than a block goes out in
// pieces of the block size. The block never holds more than its cells, whatever block
// size the link negotiated.
#include <algorithm>

#include "ProgramFileNames.h"
#include "ProgramMessages.h"
#include "ProgramRecords.h"
#include "ProgramText.h"
#include "files/ProgramFileLoaders.h"
#include "platform/InputFile.h"
#include "platform/Text.h"
#include "platform/ui/DocView.h"
#include "resources/VexoStrings.h"
#include "shell/ProgressBoxes.h"

namespace {

// Closes the source windows and forgets their kept placements: their debug information is
// gone.
void closeSourceWindows(CNqBaseApp& app) {
  if (!g_pSourceTemplate || !g_pSourceTemplate->GetFirstDocPosition()) return;
  app.m_WinPlacements.source.RemoveAll();
  while (POSITION pos = g_pSourceTemplate->GetFirstDocPosition())
    g_pSourceTemplate->RemoveDocument(g_pSourceTemplate->GetNextDoc(pos));
  g_nSourceWindows = 0;
}

}  // namespace

CProgramFileLoader::CProgramFileLoader(const CString& fileName, unsigned flags, CCodeAddress start, CCodeAddress end,
                                       const ProgramMemories& memories, const char* defaultExtension)
    : m_strPath(CompleteProgramFileName(fileName.str(), defaultExtension)),
      m_nFlags(flags),
      m_start(start),
      m_end(end),
      m_memories(memories),
      m_pPending(new CCodeByteCell[kPendingCells]) {
  std::string bytes;
  if (platform::readInputFile(m_strPath.str(), bytes) != platform::ReadStatus::Ok) {
    ShowProgramFileError(IDS_FILE_OPEN_ERROR);
    return;
  }
  m_pText = std::make_unique<CProgramText>(bytes);
  m_nFileSize = m_pText->Size();
  m_bOpen = 1;
  BYTE fill = (flags & LOAD_FILL_ZERO) ? 0x00 : 0xFF;
  m_memories.SetFillValue(fill);
}

CProgramFileLoader::~CProgramFileLoader() { CloseDialog(); }

void CProgramFileLoader::CloseDialog() {
  if (!m_pDialog) return;
  m_pDialog->DestroyWindow();
  if (g_pLoadingDialog == m_pDialog) g_pLoadingDialog = nullptr;
  delete m_pDialog;
  m_pDialog = nullptr;
}

void CProgramFileLoader::BeginLoad() {
  CNqBaseApp& app = *GetNqBaseApp();
  m_pDialog = new CLoadingDialog("Loading program file...");
  g_pLoadingDialog = m_pDialog;
  m_pDialog->Create();
  m_pDialog->SetPercentText("0%");
  if (m_nFlags & LOAD_CLEAR_SYMBOLS) {
    app.m_DbgInfo.delSymbolAll();
    if (!g_strProgramName.IsEmpty()) {
      // An absolute program's debug information is dropped with its symbols.
      app.m_DbgInfo.reStartDbgInfo("");
      app.m_DbgInfo.endDbgInfo();
      g_strProgramName.Empty();
      closeSourceWindows(app);
    }
    app.m_bDebugInfoLoaded = 0;
  }
  if (app.m_bHasExecutedMemory) std::fill(std::begin(app.m_abLoadingCode), std::end(app.m_abLoadingCode), 0);
  m_nPending = 0;
  m_pendingStart = CCodeAddress();
}

DWORD CProgramFileLoader::Percent(DWORD consumed) const {
  return m_nFileSize == 0 ? 0 : static_cast<DWORD>(static_cast<double>(consumed) / m_nFileSize * 100.0);
}

BOOL CProgramFileLoader::ContinueLoad(DWORD consumed) { return m_pDialog->ContinueWork(static_cast<int>(Percent(consumed))); }

BOOL CProgramFileLoader::ReadSymbolLine(CProgramText& text) {
  symInfo symbol;
  switch (ParseSymbolLine(text, &symbol)) {
    case SymbolRead::ReadError:
      ShowProgramFileError(IDS_FILE_READ_ERROR);
      return FALSE;
    case SymbolRead::UnknownKind:
      ShowProgramFileError(IDS_INVALID_DEBUG_INFO);
      return TRUE;
    case SymbolRead::Ok:
      if (IsRegisteredSymbolName(symbol.name.str())) GetNqBaseApp()->m_DbgInfo.addSymbol(symbol);
      return TRUE;
  }
  return TRUE;
}

DWORD CProgramFileLoader::KeepInRange(DWORD first, const BYTE* data, DWORD count, CCodeAddress* kept) {
  DWORD low = m_start.GetLinear(), high = m_end.GetLinear(), n = 0;
  for (DWORD i = 0; i < count; ++i) {
    DWORD address = first + i;
    if (address < low || address > high) continue;
    if (n == 0) *kept = CCodeAddress(address);
    m_aRecord[n++] = CCodeByteCell(data[i], 0x20);
  }
  return n;
}

BOOL CProgramFileLoader::AddRun(CCodeAddress first, DWORD count, bool goOnAfterPieceFailure, int* result) {
  // Code memory ends at offset 0xFFFF and every higher segment is a memory of its own, so
  // a run is cut where it crosses into the next segment.
  for (DWORD done = 0; done < count;) {
    CCodeAddress at(first.GetLinear() + done);
    DWORD piece = std::min(count - done, 0x10000 - at.m_dwOffset);
    if (!AddToPending(at, m_aRecord + done, piece, goOnAfterPieceFailure, result)) return FALSE;
    done += piece;
  }
  return TRUE;
}

BOOL CProgramFileLoader::AddToPending(CCodeAddress first, const CCodeByteCell* cells, DWORD count,
                                      bool goOnAfterPieceFailure, int* result) {
  DWORD limit = m_memories.BlockLimit();
  if (count > limit) {
    if (!FlushPending()) return FALSE;
    for (DWORD done = 0; done < count; done += limit) {
      if (WriteBlock(CCodeAddress(first.GetLinear() + done), std::min(limit, count - done), cells + done)) continue;
      *result = 0;
      return goOnAfterPieceFailure ? TRUE : FALSE;
    }
    return TRUE;
  }
  bool continues = m_nPending > 0 && m_pendingStart.m_nSegment == first.m_nSegment &&
                   m_pendingStart.m_dwOffset + m_nPending == first.m_dwOffset;
  if (!continues || m_nPending + count > limit) {
    if (!FlushPending()) return FALSE;
    m_pendingStart = first;
  }
  std::copy(cells, cells + count, m_pPending.get() + m_nPending);
  m_nPending += count;
  return TRUE;
}

BOOL CProgramFileLoader::FlushPending() {
  if (m_nPending == 0) return TRUE;
  DWORD count = m_nPending;
  m_nPending = 0;
  return WriteBlock(m_pendingStart, count, m_pPending.get());
}

BOOL CProgramFileLoader::WriteBlock(CCodeAddress first, DWORD count, const CCodeByteCell* cells) {
  if (m_memories.ForProgram(first.GetLinear()).WriteCells(first, count, cells) != 0) return FALSE;
  CNqBaseApp& app = *GetNqBaseApp();
  if (app.m_bHasExecutedMemory) app.MarkLoadedCode(first.GetLinear(), count);
  return TRUE;
}

int CProgramFileLoader::EndLoad(int result, bool sRecords) {
  CNqBaseApp& app = *GetNqBaseApp();
  bool sendFailed = false;
  if (result == 1 && !m_memories.SendStaged()) {
    sendFailed = true;
    result = 0;
  }
  CString skipped = m_memories.TakeSkippedText();
  if (sendFailed && !sRecords) return 0;
  if ((result == 1 || sendFailed) && !skipped.IsEmpty())
    app.ShowMessage(app.LoadResourceString(IDS_INVALID_REGION_SKIPPED) + skipped, MB_ICONEXCLAMATION,
                    static_cast<UINT>(-1));
  if (m_nFlags & LOAD_CONTENT) m_memories.ReloadDataCache();
  if (result == 1 && app.m_bHasExecutedMemory) app.CommitLoadedCode();
  if (result == 1) g_strProgramPath = m_strPath;
  return result;
}
