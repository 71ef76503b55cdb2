#include "app/VexoApp.h"

#include "frame/BaseDocView.h"
#include "frame/Startup.h"
#include "shell/RecentFiles.h"
#include "shell/VexoProfile.h"
#include "target/AnlyExpVexo.h"

namespace {

void deleteEvaluator() {
  delete g_pAnlyExp;
  g_pAnlyExp = nullptr;
}

}  // namespace

// The one expression evaluator lives as long as the application, on its debug
// information.
CVexoApp::CVexoApp(std::vector<std::string> args)
    : m_args(std::move(args)), m_resources(m_bJapanese ? StringLanguage::Japanese : StringLanguage::English) {
  g_pAnlyExp = new CAnlyExpVexo(&m_DbgInfo);
  g_pAnlyExp->SetRsearchMode(0);
  g_pAnlyExp->SetDotValue(8);
}

CVexoApp::~CVexoApp() {
  deleteEvaluator();
  AfxSetResourceSet(nullptr);
  g_pBaseTemplate = nullptr;
}

BOOL CVexoApp::InitInstance() {
  SetProfileName(VexoProfilePath(m_strProgramFolder.str()).c_str());
  AfxSetResourceSet(&m_resources);
  m_pMainFrame = std::make_unique<CMainFrame>();
  ReadStartupSettings(*this);
  bool modeWord = ApplyCommandLine(*this, m_args);
  // A mode word's frame stays; otherwise the target kind, debug mode and Update mode
  // choose it.
  if (!modeWord) m_nFrameResourceId = ChooseFrameResourceId(*this);
  if (!m_pMainFrame->LoadFrame(static_cast<UINT>(m_nFrameResourceId))) return FALSE;

  g_pBaseTemplate = new CMultiDocTemplate(static_cast<UINT>(m_nFrameResourceId), RUNTIME_CLASS(CNqBaseDoc),
                                          RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CNqBaseView));
  AddDocTemplate(g_pBaseTemplate);

  m_pMainWnd = m_pMainFrame.get();
  WINDOWPLACEMENT placement;
  if (ReadViewPosition(*this, &placement)) m_pMainFrame->SetWindowPlacement(&placement);
  m_pMainFrame->ShowWindow(SW_SHOWNORMAL);

  m_pRecentFileList = std::make_unique<CMyRecent>();
  m_pRecentFileList->ReadList();
  // The entries go into the File menu now: a menu that grows while it opens is drawn at
  // its old size, with the entries and Exit cut off.
  if (CMenu* file = m_pMainFrame->GetMenu().GetSubMenu(0)) m_pMainFrame->OnInitMenuPopup(file);
  AddTargetToolMenuItems();
  m_bStartupDone = 1;
  return TRUE;
}

int CVexoApp::ExitInstance() {
  deleteEvaluator();
  return CNqBaseApp::ExitInstance();
}
