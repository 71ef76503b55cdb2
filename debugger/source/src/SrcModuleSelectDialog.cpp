#include "source/SrcModuleSelectDialog.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "frame/MainFrame.h"
#include "shell/NqBaseApp.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"

int CSrcModuleSelectDialog::s_bOpenNewWindow = 0;
RECT CSrcModuleSelectDialog::s_rcDialog = {0, 0, 0, 0};
WINDOWPLACEMENT CSrcModuleSelectDialog::s_wpNewSourceWindow;

BEGIN_MESSAGE_MAP(CSrcModuleSelectDialog, CResizingDialog)
  ON_LBN_SELCHANGE(CSrcModuleSelectDialog::IDC_UNITS, OnUnitChanged)
  ON_LBN_SELCHANGE(CSrcModuleSelectDialog::IDC_FILES, OnFileChanged)
  ON_LBN_DBLCLK(CSrcModuleSelectDialog::IDC_FILES, OnFileDoubleClicked)
  ON_BN_CLICKED(CSrcModuleSelectDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

CMainFrame* mainFrame() {
  return dynamic_cast<CMainFrame*>(AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr);
}

bool hasExtension(const CString& name, const char* extension) {
  const std::string& s = name.str();
  const size_t n = std::strlen(extension);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, extension) == 0;
}

bool isOpenSourceDocument(CDocument* doc) {
  for (POSITION pos = g_pSourceTemplate->GetFirstDocPosition(); pos;)
    if (g_pSourceTemplate->GetNextDoc(pos) == doc) return true;
  return false;
}

CDocument* firstSourceDocument() {
  POSITION pos = g_pSourceTemplate->GetFirstDocPosition();
  return pos ? g_pSourceTemplate->GetNextDoc(pos) : nullptr;
}

}  // namespace

void CascadeSourcePlacement(WINDOWPLACEMENT& wp, const RECT& client) {
  RECT& r = wp.rcNormalPosition;
  r.left += 30;
  r.right += 30;
  r.top += 30;
  r.bottom += 30;
  if (r.bottom > client.bottom) {
    r.bottom -= r.top;
    r.top = 0;
  }
  if (r.right > client.right) {
    r.right -= r.left;
    r.left = 0;
  }
}

CSrcModuleSelectDialog::CSrcModuleSelectDialog(CDocument* document, CWnd* parent)
    : CResizingDialog(IDD, parent), m_bOpenNewWindow(s_bOpenNewWindow), m_pDocument(document) {}

void CSrcModuleSelectDialog::Open(CDocument* document) {
  CMainFrame* frame = mainFrame();
  if (!frame || frame->m_bSrcSelectOpen) return;
  auto* dialog = new CSrcModuleSelectDialog(document);
  frame->m_pSrcSelectDialog = dialog;
  if (!dialog->Create(IDD)) {
    frame->m_pSrcSelectDialog = nullptr;
    delete dialog;
    return;
  }
  dialog->ShowWindow(SW_SHOW);
  frame->m_bSrcSelectOpen = 1;
}

void CSrcModuleSelectDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_UNITS, m_listUnit);
  DDX_Control(pDX, IDC_FILES, m_listFile);
  DDX_Check(pDX, IDC_NEW_WINDOW, m_bOpenNewWindow);
  if (pDX->m_bSaveAndValidate) {
    if (m_listUnit.GetCurSel() >= 0) m_listUnit.GetText(m_listUnit.GetCurSel(), m_strUnit);
    if (m_listFile.GetCurSel() >= 0) m_listFile.GetText(m_listFile.GetCurSel(), m_strFile);
  }
}

void CSrcModuleSelectDialog::EnableOk(BOOL enable) {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(enable);
}

BOOL CSrcModuleSelectDialog::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(IDC_UNITS, 4, 1, 1);
  AddControl(IDC_FILES, 5, 1, 1);
  for (UINT id : {static_cast<UINT>(IDC_NEW_WINDOW), static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL),
                  static_cast<UINT>(IDC_HELP)})
    AddControl(id, 2, 2, 1);
  AddControl(IDC_FILE_LABEL, 3, 0, 1);
  QuarnJ5& dbg = GetNqBaseApp()->m_DbgInfo;
  if (CStringList* units = dbg.getUnitAll())
    for (POSITION pos = units->GetHeadPosition(); pos;) {
      const CString& unit = units->GetNext(pos);
      CStringList* files = dbg.getFileAll(unit);
      if (files && !files->IsEmpty()) m_listUnit.AddString(unit);
    }
  const int unit = m_strUnit.IsEmpty() ? -1 : m_listUnit.FindStringExact(-1, m_strUnit);
  m_listUnit.SetCurSel(unit);
  if (unit < 0) EnableOk(FALSE);
  FillFiles(false);
  if (!m_strFile.IsEmpty()) {
    const int file = m_listFile.FindStringExact(-1, m_strFile);
    m_listFile.SetCurSel(file);
    if (file < 0) EnableOk(FALSE);
  }
  if (s_rcDialog.right != 0 && s_rcDialog.bottom != 0) {
    WINDOWPLACEMENT wp;
    GetWindowPlacement(&wp);
    wp.rcNormalPosition = {s_rcDialog.left, s_rcDialog.top, s_rcDialog.left + s_rcDialog.right,
                           s_rcDialog.top + s_rcDialog.bottom};
    SetWindowPlacement(&wp);
  }
  return TRUE;
}

// The unit's files; with chooseDefault the first ".c" file, else the last ".asm" one, in
// the debug information's order (not the list's sorted one).
void CSrcModuleSelectDialog::FillFiles(bool chooseDefault) {
  m_listFile.ResetContent();
  CStringList* files = GetNqBaseApp()->m_DbgInfo.getFileAll(m_strUnit);
  if (!files) return;
  int longest = 0;
  CString firstC, lastAsm;
  for (POSITION pos = files->GetHeadPosition(); pos;) {
    const CString& file = files->GetNext(pos);
    m_listFile.AddString(file);
    longest = std::max(longest, file.GetLength());
    if (firstC.IsEmpty() && hasExtension(file, ".c")) firstC = file;
    if (hasExtension(file, ".asm")) lastAsm = file;
  }
  m_listFile.SetHorizontalExtent(8 * longest);
  if (!chooseDefault) return;
  if (!firstC.IsEmpty()) m_strFile = firstC;
  else if (!lastAsm.IsEmpty()) m_strFile = lastAsm;
  const int index = m_listFile.FindStringExact(-1, m_strFile);
  if (index >= 0) {
    m_listFile.SetCurSel(index);
    EnableOk(TRUE);
  }
}

void CSrcModuleSelectDialog::OnUnitChanged() {
  UpdateData(TRUE);
  FillFiles(true);
}

void CSrcModuleSelectDialog::OnFileChanged() { EnableOk(TRUE); }

void CSrcModuleSelectDialog::OnFileDoubleClicked() {
  if (m_listFile.GetCurSel() >= 0) m_listFile.GetText(m_listFile.GetCurSel(), m_strChosenFile);
}

void CSrcModuleSelectDialog::OnOK() {
  UpdateData(TRUE);
  if (m_listFile.GetCurSel() < 0 || !g_pSourceTemplate) return;
  m_listFile.GetText(m_listFile.GetCurSel(), m_strChosenFile);
  s_bOpenNewWindow = m_bOpenNewWindow;
  CFrameWnd* newFrame = nullptr;
  CDocument* doc = nullptr;
  if (!firstSourceDocument() || m_bOpenNewWindow) {
    newFrame = OpenSourceWindow();
    if (!firstSourceDocument()) return;
    doc = newFrame ? newFrame->GetActiveDocument() : firstSourceDocument();
  } else if (m_pDocument && isOpenSourceDocument(m_pDocument)) {
    doc = m_pDocument;
  } else {
    m_pDocument = nullptr;
    CMainFrame* main = mainFrame();
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    CView* active = child ? child->GetActiveView() : nullptr;
    doc = active && dynamic_cast<CSourceView*>(active) ? active->GetDocument() : firstSourceDocument();
  }
  POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
  auto* view = pos ? dynamic_cast<CSourceView*>(doc->GetNextView(pos)) : nullptr;
  if (!view) return;
  view->ShowFile(m_strUnit, m_strChosenFile);
  if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) child->MDIActivate();
  view->SetFocus();
  GetNqBaseApp()->m_WinPlacements.source.RemoveAll();
  if (!newFrame) return;
  RECT client{0, 0, 0, 0};
  if (CMainFrame* main = mainFrame()) {
    WINDOWPLACEMENT mainWp;
    main->GetWindowPlacement(&mainWp);
    client = {0, 0, mainWp.rcNormalPosition.right - mainWp.rcNormalPosition.left,
              mainWp.rcNormalPosition.bottom - mainWp.rcNormalPosition.top};
  }
  if (s_wpNewSourceWindow.length == 0) {
    newFrame->GetWindowPlacement(&s_wpNewSourceWindow);
    s_wpNewSourceWindow.length = sizeof(WINDOWPLACEMENT);
  }
  CascadeSourcePlacement(s_wpNewSourceWindow, client);
  newFrame->SetWindowPlacement(&s_wpNewSourceWindow);
}

void CSrcModuleSelectDialog::OnCancel() {
  UpdateData(TRUE);
  s_bOpenNewWindow = m_bOpenNewWindow;
  WINDOWPLACEMENT wp;
  if (GetWindowPlacement(&wp)) {
    const RECT& r = wp.rcNormalPosition;
    s_rcDialog = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  if (CMainFrame* main = mainFrame()) main->PostMessage(WM_SRC_SELECT_CLOSED);
  DestroyWindow();
}
