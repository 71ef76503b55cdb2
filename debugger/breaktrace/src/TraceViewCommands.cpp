// The trace window's commands: Jump, Search, Clear, Save, the links to the source and
// disassembly windows, Properties and Replicate.
#include <algorithm>
#include <filesystem>

#include "breaktrace/TraceDialogs.h"
#include "breaktrace/TraceSource.h"
#include "breaktrace/TraceView.h"
#include "frame/FileCommandDialogs.h"
#include "frame/ViewFrames.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "source/SourceMapping.h"
#include "target/AnlyExpVexo.h"
#include "target/TraceMemoryCommand.h"

namespace {

constexpr DWORD kFullTracePointer = 0x3FFFF;
constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

void showError(UINT id) { app().ShowMessageId(id, kErrorBox, kNoHelp); }

DWORD currentPc() {
  // Starts at 0, so that is the scope if the read stores nothing.
  DWORD pc = 0;
  ReadPcLinear(app().m_pRegisterCmd, &pc);
  return pc;
}

// An empty text gives `empty`; FALSE after the evaluator's message.
BOOL rangeValue(const CString& text, DWORD empty, DWORD scope, DWORD* value) {
  if (text.IsEmpty()) return *value = empty, TRUE;
  // On failure *value is left as it was, and the caller has to stop on the FALSE result.
  if (!g_pAnlyExp || !g_pAnlyExp->ExpNumber(text, scope)) {
    showError(g_pAnlyExp ? static_cast<UINT>(g_pAnlyExp->GetErrNo()) : IDS_VALUE_OUT_OF_RANGE);
    return FALSE;
  }
  *value = static_cast<DWORD>(g_pAnlyExp->GetNumber());
  return TRUE;
}

template <class Each>
void forEachTraceDocument(Each each) {
  for (CMultiDocTemplate* docTemplate : {g_pTraceTemplate, g_pTraceSimTemplate}) {
    // When both globals name the same template, the second pass is skipped so that its documents
    // are not visited twice.
    if (!docTemplate || (docTemplate == g_pTraceSimTemplate && g_pTraceSimTemplate == g_pTraceTemplate)) continue;
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos;)
      if (auto* doc = dynamic_cast<CTraceDoc*>(docTemplate->GetNextDoc(pos))) each(*doc);
  }
}

void showInCodeWindow(CMultiDocTemplate* docTemplate, DWORD address) {
  // Nothing happens when no view was activated or the view is not a CCodeAddressView, since the
  // cast then gives null.
  if (auto* view = dynamic_cast<CCodeAddressView*>(ActivateFirstViewOf(docTemplate))) view->ShowCodeAddress(address);
}

}  // namespace

// Expects the scroll range and m_nVisibleLines to be current and does not limit the record itself;
// SearchTrace() does that for its hit.
void CTraceView::BringRecordIntoView(DWORD record) {
  if (m_nVisibleLines >= m_nRecordCount) {
    m_nSelectedRecord = record;
    m_nCursorLine = static_cast<int>(record);
  } else {
    record = GetDocument()->LineToRecord(record);
    m_nScrollPos = std::min(static_cast<int>(record) * m_nLineHeight, m_nTotalHeight - m_nPageHeight);
    SetScrollPos(SB_VERT, m_nScrollPos);
    m_nFirstRecord = static_cast<DWORD>(m_nScrollPos / m_nLineHeight);
    m_nSelectedRecord = record;
    m_nCursorLine = static_cast<int>(record - m_nFirstRecord);
  }
  repaint();
}

void CTraceView::OnTraceJump() {
  CTraceJumpDialog dialog(GetDocument()->GetRecordCount(), this);
  if (dialog.DoModal() != IDOK) return;
  DrawCursor(0);
  BringRecordIntoView(dialog.m_dwLine);
  DrawCursor(1);
}

void CTraceView::OnTraceSearch() {
  if (blocked()) return;
  CTraceSearchDialog dialog(this);
  dialog.m_nMaxCount = GetDocument()->GetRecordCount();
  if (dialog.DoModal() == IDOK) SearchTrace(dialog);
}

void CTraceView::SearchTrace(const CTraceSearchDialog& dialog) {
  CWaitCursor wait;
  CTraceSource& source = GetDocument()->Source();
  const int direction = dialog.m_nDirection == 0 ? TRACE_FROM_LAST : TRACE_FROM_FIRST;
  const WORD status = source.Search(dialog.m_wColumn, dialog.m_dwValue, direction, dialog.m_dwCount, dialog.m_dwMask);
  // Bit 0 of the status means that nothing was found and brings up the message; any other nonzero
  // status ends the search silently.
  if (status != 0 && (status & 1) != 0) {
    app().ShowMessageId(IDS_TRACE_DATA_NOT_FOUND, MB_ICONEXCLAMATION, kNoHelp);
    return;
  }
  if (status != 0) return;
  DWORD found = 0;
  // The hit is read back from the source and not from Search(), whose result is a status.
  source.GetRecord(&found);
  // A trace without records has none to show.
  if (m_nRecordCount != 0) BringRecordIntoView(std::min(found, m_nRecordCount - 1));
}

void CTraceView::OnUpdateEditFind(CCmdUI* pCmdUI) { pCmdUI->Enable(!blocked()); }

void CTraceView::OnUpdateTraceLinkSource(CCmdUI* pCmdUI) { pCmdUI->Enable(app().m_bDebugInfoLoaded); }

void CTraceView::OnUpdateTraceClear(CCmdUI* pCmdUI) { pCmdUI->Enable(GetDocument()->GetRecordCount() != 0); }

void CTraceView::OnTraceClear() {
  if (blocked()) return;
  if (AfxMessageBox(app().LoadResourceString(IDS_CLEAR_TRACE_QUESTION), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  GetDocument()->Source().Clear();
  // The null sender leaves no view out, so this window also goes through OnUpdate() and drops its
  // old rows.
  forEachTraceDocument([](CTraceDoc& doc) { doc.UpdateAllViews(nullptr, 0); });
  UpdateStatusTraceCounter();
}

// Both limits are evaluated and checked before anything is stored, so a refused range adds no
// history text, writes no file and changes no title.
BOOL CTraceView::SaveRange(const CString& path, const CString& fileName, const CString& startText,
                           const CString& endText) {
  DWORD pointer = 0;
  BOOL overflow = 0;
  CTraceDoc* doc = GetDocument();
  doc->Source().GetPointer(&pointer, &overflow);
  const bool wrapped = pointer == kFullTracePointer && overflow == 1;
  const DWORD scope = currentPc();
  DWORD start = 0, end = 0;
  if (!rangeValue(startText, 0, scope, &start)) return FALSE;
  // An empty end means the last record. With a pointer of 100 and no overflow that is record 99;
  // at the full pointer with overflow it is the pointer itself.
  if (!rangeValue(endText, wrapped ? pointer : pointer - 1, scope, &end)) return FALSE;
  // Without overflow the pointer lies one past the last record, so a pointer of 100 refuses 100
  // and takes 99. With overflow the record at the pointer is accepted too. A pointer of 0 without
  // overflow refuses any range, because even start 0 is not below it.
  const bool outside = overflow ? (start > pointer || end > pointer) : (start >= pointer || end >= pointer);
  if (outside) return showError(IDS_TRACE_RANGE_ERROR), FALSE;
  if (start > end) return showError(IDS_TRACE_START_ABOVE_END), FALSE;
  if (!startText.IsEmpty()) app().AddTextHistory(startText);
  if (!endText.IsEmpty()) app().AddTextHistory(endText);
  // Both ends are included, so records 10 to 19 make a count of 10.
  doc->SaveTraceFile(path, start, end, end - start + 1, m_bDisassembly);
  SetFocus();
  g_strTraceFileName = fileName;
  // The titles of all open trace documents change, not just the one that was saved.
  forEachTraceDocument([&](CTraceDoc& each) { each.UpdateTitle(fileName); });
  return TRUE;
}

// "name." takes "log", a name without extension ".log"; another extension stays.
static CString tracePathOf(const CString& chosen) {
  const std::filesystem::path path(chosen.str());
  // The standard library reports "." as the extension of "run.", so has_extension() alone would
  // let that name through unchanged. A name such as ".trace" counts as having no extension and
  // becomes ".trace.log".
  if (path.has_extension() && path.extension() != ".") return chosen;
  const std::string& text = chosen.str();
  return CString(text + (!text.empty() && text.back() == '.' ? "log" : ".log"));
}

void CTraceView::OnTraceSave() {
  DWORD pointer = 0;
  BOOL overflow = 0;
  GetDocument()->Source().GetPointer(&pointer, &overflow);
  if (pointer == 0) return showError(IDS_NO_TRACE_DATA);
  FileDialogRequest request;
  request.open = FALSE;
  request.title = app().LoadResourceString(IDS_SAVE_TRACE_TITLE);
  request.filter = app().LoadResourceString(IDS_TRACE_FILE_FILTER);
  request.defaultExt = "log";
  if (!app().m_strTraceDir.IsEmpty()) request.initialFolder = app().m_strTraceDir;
  CSaveTraceFileDialog dialog(request);
  // A range refused by SaveRange() opens the dialog again after its message; the loop ends with a
  // successful save or with Cancel.
  while (dialog.DoModal() == IDOK) {
    const CString path = tracePathOf(dialog.GetPathName());
    const CString fileName = std::filesystem::path(path.str()).filename().string();
    if (SaveRange(path, fileName, dialog.m_strStart, dialog.m_strEnd)) return;
  }
}

void CTraceView::OnTraceLinkSource() {
  const DWORD pc = GetDocument()->GetRecordAddress(m_nSelectedRecord).GetLinear();
  // A window must exist before showInCodeWindow() runs, because that function activates an
  // existing view and opens none.
  if (g_nSourceWindows == 0) {
    app().m_WinPlacements.source.RemoveAll();
    app().OnViewSource();
  }
  showInCodeWindow(g_pSourceTemplate, pc);
}

void CTraceView::OnTraceLinkDisassembly() {
  const DWORD pc = GetDocument()->GetRecordAddress(m_nSelectedRecord).GetLinear();
  if (g_nDasmWindows == 0) app().OnViewDisassembly();
  showInCodeWindow(g_pDasmTemplate, pc);
}

void CTraceView::SetDisplayMode(BOOL disassembly) {
  // Choosing the mode already shown costs no repaint; otherwise the heading changes together with
  // the rows so that the last column's label matches its content.
  if (disassembly == m_bDisassembly) return;
  m_bDisassembly = disassembly;
  UpdateHeader();
  repaint();
}

void CTraceView::OnTraceProperties() {
  CTracePropertyDialog dialog(this);
  dialog.m_nDisplay = m_bDisassembly;
  if (dialog.DoModal() == IDOK) SetDisplayMode(dialog.m_nDisplay);
}

void CTraceView::OnWindowReplicate() {
  CView* view = OpenReplicaWindow(g_pTraceTemplate, static_cast<UINT>(app().m_nFrameResourceId));
  if (!view) return;
  // Counted as soon as a view exists, even if the cast below fails; the destructor takes the
  // window off g_nTraceWindows again.
  ++g_nTraceWindows;
  ++g_nTraceSerial;
  auto* replica = dynamic_cast<CTraceView*>(view);
  if (!replica) return;
  CNqBaseApp::traceWinPlacement placement = Placement();
  // The replica starts from this window's placement, shifted so that it does not cover the
  // original exactly.
  OffsetReplicaPlacement(placement.wp);
  replica->RestorePlacement(placement);
}
