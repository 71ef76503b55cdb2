// The documents of the memory windows, the physical-segment frame and the dialogs' set.
#include <cstdio>
#include <filesystem>

#include "memory/MemoryDialogs.h"
#include "platform/ui/Dialog.h"
#include "memory/MemoryViews.h"
#include "resources/VexoStrings.h"
#include "target/AddressRanges.h"

IMPLEMENT_DYNAMIC(CMemoryDoc, CDocument)
IMPLEMENT_DYNCREATE(CCodeDoc, CMemoryDoc)
IMPLEMENT_DYNCREATE(CDataDoc, CMemoryDoc)
IMPLEMENT_DYNCREATE(CGeneralDoc, CMemoryDoc)
IMPLEMENT_DYNCREATE(CChildFrmGeneral, CMDIChildWnd)

MemoryDialogs& GetMemoryDialogs() {
  // Built at the first call and shared from then on, so the hooks set by InstallMemoryDialogs are
  // the ones the windows find here.
  static MemoryDialogs dialogs;
  return dialogs;
}

namespace {

// Gives a document a reader even when its memory is absent: a null pointer yields CNoMemoryReader,
// so GetLine can use Reader() without testing for missing memory.
template <class Memory>
std::unique_ptr<CMemoryCellReader> readerOf(Memory* memory,
                                            std::unique_ptr<CMemoryCellReader> (*make)(Memory&)) {
  if (!memory) return std::make_unique<CNoMemoryReader>();
  return make(*memory);
}

}  // namespace

// The serial counts from zero and the first window carries no number: 0 leaves the plain title, 1
// appends "2". A null serial means the window is not numbered. The base title is kept apart so
// that UpdateTitle can append a new name without piling up old ones.
void CMemoryDoc::makeBaseTitle(UINT stringId, const int32_t* serial) {
  m_strBaseTitle = GetNqBaseApp()->LoadResourceString(stringId);
  if (serial && *serial != 0) m_strBaseTitle += CString(std::to_string(*serial + 1));
  m_strTitle = m_strBaseTitle;
}

void CMemoryDoc::SetTitle(const CString& title) {
  m_strTitle = title;
  // GetNextView advances pos while returning the view, so the loop ends when pos becomes null. A
  // view without a parent frame is skipped.
  for (POSITION pos = GetFirstViewPosition(); pos;)
    if (CFrameWnd* frame = GetNextView(pos)->GetParentFrame()) frame->SetWindowText(title);
}

// A new row model serves each call, so its readFailed flag does not outlive the call. The caller
// carries a failure onward by passing failedBefore after a result of 0.
int CMemoryDoc::GetLine(DWORD first, DWORD layoutWord, CString& hex, CString& ascii, BOOL reverse,
                        BOOL failedBefore) {
  CMemoryRowModel model(Kind(), *GetNqBaseApp(), Reader());
  // If the layout word has none of the format bits, format 2 (hex and ASCII together) is used.
  model.layout = MemoryLayout::FromWord(layoutWord, 2, reverse == TRUE);
  std::string hexText, asciiText;
  const int result = model.GetLine(first, hexText, asciiText, failedBefore == TRUE);
  hex = hexText;
  ascii = asciiText;
  return result;
}

// The memory pointer and its reader are fixed at construction. The title is set directly rather
// than through SetTitle, since no view is attached yet whose frame would need it.
CCodeDoc::CCodeDoc() {
  CNqBaseApp* app = GetNqBaseApp();
  m_pMemory = app->m_pCodeMem;
  SetReader(readerOf(m_pMemory, &MakeCodeCellReader));
  makeBaseTitle(IDS_CODE_WINDOW_TITLE, &g_nCodeSerial);
  if (!g_strProgramPath.IsEmpty()) m_strTitle = m_strBaseTitle + " : " + ProgramTitle();
}

void CCodeDoc::UpdateTitle(const CString& name) {
  // Without a loaded program the given name is ignored and the bare base title returns.
  SetTitle(g_strProgramPath.IsEmpty() ? m_strBaseTitle : m_strBaseTitle + " : " + name);
}

// Drops the directory and the last extension only: "out/demo.v2.hex" gives "demo.v2".
CString CCodeDoc::ProgramTitle() { return std::filesystem::path(g_strProgramPath.str()).stem().string(); }

CDataDoc::CDataDoc() {
  CNqBaseApp* app = GetNqBaseApp();
  m_pMemory = app->m_pDataMem;
  SetReader(readerOf(m_pMemory, &MakeDataCellReader));
  makeBaseTitle(IDS_DATA_WINDOW_TITLE, &g_nDataSerial);
  // The name of the loaded RAM data plays the part that the program name has in the code window.
  if (!g_strRamDataName.IsEmpty()) m_strTitle = m_strBaseTitle + " : " + g_strRamDataName;
}

void CDataDoc::UpdateTitle(const CString& name) {
  SetTitle(g_strRamDataName.IsEmpty() ? m_strBaseTitle : m_strBaseTitle + " : " + name);
}

CGeneralDoc::CGeneralDoc() {
  CNqBaseApp* app = GetNqBaseApp();
  m_pMemory = app->m_pGeneralMem;
  SetReader(readerOf(m_pMemory, &MakeGeneralCellReader));
  makeBaseTitle(IDS_GENERAL_WINDOW_TITLE, nullptr);
}

void CGeneralDoc::UpdateTitle(const CString& text) { SetTitle(m_strBaseTitle + " : " + text); }

// --- The physical-segment frame.

BEGIN_MESSAGE_MAP(CChildFrmGeneral, CMDIChildWnd)
  ON_CBN_SELCHANGE(CChildFrmGeneral::kSegmentList, OnSegmentSelChange)
END_MESSAGE_MAP()

int CChildFrmGeneral::OnCreate() {
  // Creation runs base window first, then bar, then list, because the bar needs this window as its
  // parent and the list needs the bar. A result of -1 abandons the window.
  if (CMDIChildWnd::OnCreate() == -1) return -1;
  constexpr DWORD kBarStyle = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;
  if (!m_bar.Create(this, kBarTemplate, kBarStyle, kBarTemplate)) return -1;
  // The upper half of the last code address is the highest segment: 0x3FFFF gives 3, hence entries
  // for 1 to 3.
  FillSegmentList(static_cast<int>(g_dwCodeEnd >> 16));
  m_bar.EnableDocking(CBRS_ALIGN_ANY);
  return 0;
}

// Segments are listed from 1, so segment s stands at index s - 1, a relation that SetSegment and
// OnSegmentSelChange rely on. With highest at 0 the list is empty and m_nSegment becomes 0.
void CChildFrmGeneral::FillSegmentList(int highest) {
  m_segments.clear();
  std::vector<CString> items;
  for (int segment = 1; segment <= highest; ++segment) {
    m_segments.push_back(segment);
    char text[12];
    std::snprintf(text, sizeof text, "#%02X", static_cast<unsigned>(segment));
    items.emplace_back(text);
  }
  m_bar.SetComboItems(kSegmentList, items);
  m_nSegment = highest;
}

// Changes the bar and the remembered number only; the view learns of the segment through
// OnSegmentChosen.
void CChildFrmGeneral::SetSegment(int segment) {
  m_bar.SetComboSelection(kSegmentList, segment - 1);
  m_nSegment = segment;
}

void CChildFrmGeneral::OnSegmentSelChange() {
  const CNqBaseApp* app = GetNqBaseApp();
  if (app && (app->m_bRunning || app->m_bStepping || app->m_bBusy)) {
    // The combo box has already moved to the new entry, so it is put back to the segment still on
    // display while the target is occupied.
    m_bar.SetComboSelection(kSegmentList, m_nSegment - 1);
    return;
  }
  const int chosen = m_bar.GetComboSelection(kSegmentList);
  // A negative index means that nothing is selected.
  if (chosen < 0) return;
  // The active view of the main window's active child: this frame's, when the user chose.
  CWinApp* winApp = AfxGetApp();
  auto* main = dynamic_cast<CMDIFrameWnd*>(winApp ? winApp->m_pMainWnd : nullptr);
  CMDIChildWnd* active = main ? main->MDIGetActive() : nullptr;
  auto* frame = dynamic_cast<CChildFrmGeneral*>(active);
  (frame ? frame : this)->OnSegmentChosen(chosen + 1);
}

void CChildFrmGeneral::OnSegmentChosen(int segment) {
  SetSegment(segment);
  if (auto* view = dynamic_cast<CGeneralView*>(GetActiveView())) {
    view->SetSegment(static_cast<BYTE>(segment));
    // Hands the keyboard back from the combo box to the memory view.
    view->SetFocus();
  }
}
