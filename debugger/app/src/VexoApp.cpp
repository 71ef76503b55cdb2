#include "app/VexoApp.h"

#include "TargetStartup.h"

#include "frame/BaseDocView.h"
#include "frame/Startup.h"
#include "shell/RecentFiles.h"
#include "shell/VexoProfile.h"
#include "target/AnlyExpVexo.h"
#include "target/DeviceAreas.h"

namespace {

void deleteEvaluator() {
  delete g_pAnlyExp;
  g_pAnlyExp = nullptr;
}

}  // namespace

// View management's toggles of the windows that exist.
BEGIN_MESSAGE_MAP(CVexoApp, CNqBaseApp)
  ON_COMMAND(32797, OnViewLog)
  ON_UPDATE_COMMAND_UI(32797, OnUpdateViewLog)
END_MESSAGE_MAP()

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
  SetLogSink(nullptr);
  g_pBaseTemplate = nullptr;
  g_pLogTemplate = nullptr;
  g_pLogDoc = nullptr;
  g_pLogFrame = nullptr;
  g_bLogWindowCreated = 0;
  g_nLogWindows = 0;
}

BOOL CVexoApp::InitInstance() {
  SetProfileName(VexoProfilePath(m_strProgramFolder.str()).c_str());
  AfxSetResourceSet(&m_resources);
  m_pMainFrame = std::make_unique<CMainFrame>();
  ReadStartupSettings(*this);
  bool modeWord = ApplyCommandLine(*this, m_args);
  // A mode word's frame needs no target; otherwise the target is reached first, then the
  // target kind, debug mode and Update mode choose the frame.
  if (!modeWord) {
    if (!ConnectTarget(*this)) return StopStartup();
    if (m_nIceType == 4 && !BindSimulatorAtStart(*this)) return StopStartup();
    m_nFrameResourceId = ChooseFrameResourceId(*this);
  }
  if (!m_pMainFrame->LoadFrame(static_cast<UINT>(m_nFrameResourceId))) return StopStartup();
  RegisterTemplates();

  m_pMainWnd = m_pMainFrame.get();
  WINDOWPLACEMENT placement;
  if (ReadViewPosition(*this, &placement)) m_pMainFrame->SetWindowPlacement(&placement);
  m_pMainFrame->ShowWindow(SW_SHOWNORMAL);
  if (!modeWord && !SetUpTarget(*this)) return StopStartup();
  if (!modeWord) LoadCommandLineProgram();

  m_pRecentFileList = std::make_unique<CMyRecent>();
  m_pRecentFileList->ReadList();
  m_pMainFrame->UpdateFileMenu();
  AddTargetToolMenuItems();
  m_bStartupDone = 1;
  if (!modeWord) RunCommandLineMacro();
  return TRUE;
}

BOOL CVexoApp::StopStartup() {
  // No window stays behind a start-up that stops.
  if (m_pMainFrame && m_pMainFrame->IsWindow()) m_pMainFrame->DestroyWindow();
  m_pMainWnd = nullptr;
  ReleaseTarget(*this);
  return FALSE;
}

void CVexoApp::LoadCommandLineProgram() {
  if (m_strProgramFile.IsEmpty()) return;
  // The project reader, once it exists, sees the flag while it runs.
  m_bProgramLoaded = 1;
  m_wLoadOptions = 0x023F;
  m_pMainFrame->LoadProgramFile(m_strProgramFile, m_wLoadOptions, GetDclCodeAreaStart(), CCodeAddress(g_dwCodeEnd),
                                FALSE);
  m_bProgramLoaded = 0;
}

void CVexoApp::RunCommandLineMacro() {
  if (m_strMacroFile.IsEmpty() || m_nDebugMode != 0) return;
  m_pMainFrame->RunMacro(m_strMacroFile);
}

void CVexoApp::RegisterTemplates() {
  const UINT id = static_cast<UINT>(m_nFrameResourceId);
  g_pBaseTemplate =
      new CMultiDocTemplate(id, RUNTIME_CLASS(CNqBaseDoc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CNqBaseView));
  AddDocTemplate(g_pBaseTemplate);
  g_pLogTemplate = new CMultiDocTemplate(id, RUNTIME_CLASS(CLogDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CLogView));
  AddDocTemplate(g_pLogTemplate);
  SetLogSink(&m_logSink);
}

int CVexoApp::ExitInstance() {
  deleteEvaluator();
  ReleaseTarget(*this);
  return CNqBaseApp::ExitInstance();
}
