// The documents of the memory windows, the physical-segment frame and the dialogs' set.
#include <filesystem>

#include "memory/MemoryDialogs.h"
#include "memory/MemoryViews.h"
#include "resources/VexoStrings.h"
#include "target/AddressRanges.h"

IMPLEMENT_DYNAMIC(CMemoryDoc, CDocument)
IMPLEMENT_DYNCREATE(CCodeDoc, CMemoryDoc)
IMPLEMENT_DYNCREATE(CDataDoc, CMemoryDoc)
IMPLEMENT_DYNCREATE(CGeneralDoc, CMemoryDoc)
IMPLEMENT_DYNCREATE(CChildFrmGeneral, CMDIChildWnd)

MemoryDialogs& GetMemoryDialogs() {
  static MemoryDialogs dialogs;
  return dialogs;
}

namespace {

template <class Memory>
std::unique_ptr<CMemoryCellReader> readerOf(Memory* memory,
                                            std::unique_ptr<CMemoryCellReader> (*make)(Memory&)) {
  if (!memory) return std::make_unique<CNoMemoryReader>();
  return make(*memory);
}

CString fileNameOf(const CString& path) { return std::filesystem::path(path.str()).filename().string(); }

}  // namespace

void CMemoryDoc::makeBaseTitle(UINT stringId, const int32_t* serial) {
  m_strBaseTitle = GetNqBaseApp()->LoadResourceString(stringId);
  if (serial && *serial != 0) m_strBaseTitle += CString(std::to_string(*serial + 1));
  m_strTitle = m_strBaseTitle;
}

void CMemoryDoc::SetTitle(const CString& title) {
  m_strTitle = title;
  for (POSITION pos = GetFirstViewPosition(); pos;)
    if (CFrameWnd* frame = GetNextView(pos)->GetParentFrame()) frame->SetWindowText(title);
}

int CMemoryDoc::GetLine(DWORD first, DWORD layoutWord, CString& hex, CString& ascii, BOOL reverse,
                        BOOL failedBefore) {
  CMemoryRowModel model(Kind(), *GetNqBaseApp(), Reader());
  model.layout = MemoryLayout::FromWord(layoutWord, 2, reverse == TRUE);
  std::string hexText, asciiText;
  const int result = model.GetLine(first, hexText, asciiText, failedBefore == TRUE);
  hex = hexText;
  ascii = asciiText;
  return result;
}

CCodeDoc::CCodeDoc() {
  CNqBaseApp* app = GetNqBaseApp();
  m_pMemory = app->m_pCodeMem;
  SetReader(readerOf(m_pMemory, &MakeCodeCellReader));
  makeBaseTitle(IDS_CODE_WINDOW_TITLE, &g_nCodeSerial);
  if (!g_strProgramPath.IsEmpty()) m_strTitle = m_strBaseTitle + " : " + fileNameOf(g_strProgramPath);
}

void CCodeDoc::UpdateTitle(const CString& name) {
  SetTitle(g_strProgramPath.IsEmpty() ? m_strBaseTitle : m_strBaseTitle + " : " + name);
}

CDataDoc::CDataDoc() {
  CNqBaseApp* app = GetNqBaseApp();
  m_pMemory = app->m_pDataMem;
  SetReader(readerOf(m_pMemory, &MakeDataCellReader));
  makeBaseTitle(IDS_DATA_WINDOW_TITLE, &g_nDataSerial);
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

void CChildFrmGeneral::FillSegmentList(int highest) {
  m_segments.clear();
  for (int segment = 1; segment <= highest; ++segment) m_segments.push_back(segment);
}

void CChildFrmGeneral::SetSegment(int segment) { m_nSegment = segment; }

void CChildFrmGeneral::OnSegmentChosen(int segment) {
  SetSegment(segment);
  if (auto* view = dynamic_cast<CGeneralView*>(GetActiveView())) view->SetSegment(static_cast<BYTE>(segment));
}
