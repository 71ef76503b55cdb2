/*
 * Carries the application from construction to exit. The constructor makes the expression
 * evaluator, InitInstance brings up profile, target, main frame, document templates and project in
 * that order, and ExitInstance and the destructor take things down again. A start-up step that
 * fails after the instance check returns through StopStartup, which undoes what was reached so
 * far. The evaluator, the template pointers and the hooks of CMainFrame are globals shared with
 * the views, so a second application object alive at the same time would overwrite them.
 */
#include "app/VexoApp.h"

#include <cstdio>

#include "StartupResume.h"
#include "TargetStartup.h"

#include "breaktrace/BreakDialogs.h"
#include "breaktrace/TraceView.h"
#include "frame/BaseDocView.h"
#include "frame/Startup.h"
#include "interrupt/InterruptView.h"
#include "memory/MemoryDialogs.h"
#include "memory/MemoryViews.h"
#include "memory/RealTimeRamView.h"
#include "memory/RegisterViews.h"
#include "memory/SfrViews.h"
#include "project/ProjectCommands.h"
#include "shell/RecentFiles.h"
#include "shell/VexoProfile.h"
#include "stack/ChildFrmStack.h"
#include "stack/StackView.h"
#include "source/ChangeValue.h"
#include "status/StatusViews.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"
#include "source/SrcModuleSelectDialog.h"
#include "target/AnlyExpVexo.h"
#include "target/DeviceAreas.h"
#include "source/DasmView.h"
#include "status/EepromDialogs.h"
#include "status/SystemInfoDialogs.h"
#include "watch/WatchDoc.h"
#include "watch/WatchMainView.h"
#include "watch/WatchWindowAccess.h"

namespace {

// Runs from ExitInstance and again from the destructor; the null left by the first call makes the
// second delete a no-op.
void deleteEvaluator() {
  delete g_pAnlyExp;
  g_pAnlyExp = nullptr;
}

// GetNextDoc moves pos on before the document is used, and the cast passes over documents of
// another class. A null template, as before RegisterTemplates or after the destructor, means there
// is nothing to retitle.
template <class Doc>
void retitleDocuments(CMultiDocTemplate* docTemplate, const CString& name) {
  if (!docTemplate) return;
  for (POSITION pos = docTemplate->GetFirstDocPosition(); pos;)
    if (auto* doc = dynamic_cast<Doc*>(docTemplate->GetNextDoc(pos))) doc->UpdateTitle(name);
}

// The data windows' titles after a RAM data file was read, the code windows' after a
// program was loaded.
void RetitleDataWindows(const CString& name) { retitleDocuments<CDataDoc>(g_pDataTemplate, name); }
void RetitleCodeWindows() { retitleDocuments<CCodeDoc>(g_pCodeTemplate, CCodeDoc::ProgramTitle()); }

}  // namespace

// View management: a toggle and its rule for each window kind, and the commands of the
// windows' pop-up menus that do nothing unless the active view takes them.
#define VIEW_TOGGLE(id, kind) ON_COMMAND(id, OnView##kind) ON_UPDATE_COMMAND_UI(id, OnUpdateView##kind)
// The macro pastes the kind into the handler names: VIEW_TOGGLE(32786, Source) needs OnViewSource
// and OnUpdateViewSource in the class. The ranges include both their ends, so 33044 belongs to
// neither.
BEGIN_MESSAGE_MAP(CVexoApp, CNqBaseApp)
  VIEW_TOGGLE(32786, Source)
  VIEW_TOGGLE(32787, Disassembly)
  VIEW_TOGGLE(32788, Code)
  VIEW_TOGGLE(32789, Data)
  VIEW_TOGGLE(32790, General)
  VIEW_TOGGLE(32791, Status)
  VIEW_TOGGLE(32792, Register)
  VIEW_TOGGLE(32793, Sfr)
  VIEW_TOGGLE(32794, Trace)
  VIEW_TOGGLE(32795, Stack)
  VIEW_TOGGLE(32796, Watch)
  VIEW_TOGGLE(32797, Log)
  VIEW_TOGGLE(33082, Interrupt)
  VIEW_TOGGLE(33114, RealTimeRam)
  ON_COMMAND_RANGE(33035, 33043, OnWindowCommandDefault)
  ON_UPDATE_COMMAND_UI_RANGE(33035, 33043, OnUpdateWindowCommandDefault)
  ON_COMMAND_RANGE(33045, 33046, OnWindowCommandDefault)
  ON_UPDATE_COMMAND_UI_RANGE(33045, 33046, OnUpdateWindowCommandDefault)
END_MESSAGE_MAP()
#undef VIEW_TOGGLE

// The one expression evaluator lives as long as the application, on its debug
// information.
CVexoApp::CVexoApp(std::vector<std::string> args)
    : m_args(std::move(args)), m_resources(m_bJapanese ? StringLanguage::Japanese : StringLanguage::English) {
  // The evaluator keeps working on m_DbgInfo through this pointer, so it has to be deleted before
  // that member is destroyed.
  g_pAnlyExp = new CAnlyExpVexo(&m_DbgInfo);
  g_pAnlyExp->SetRsearchMode(0);
  g_pAnlyExp->SetDotValue(8);
}

// A destructor's body runs before the members go, so the globals that refer to m_DbgInfo,
// m_resources and m_logSink are cut loose here while those still exist.
CVexoApp::~CVexoApp() {
  deleteEvaluator();
  AfxSetResourceSet(nullptr);
  SetLogSink(nullptr);
  // Only the pointers are cleared; the templates themselves were handed to AddDocTemplate and are
  // not deleted here.
  for (CMultiDocTemplate** held :
       {&g_pBaseTemplate, &g_pSourceTemplate, &g_pDasmTemplate, &g_pCodeTemplate, &g_pDataTemplate, &g_pGeneralTemplate,
        &g_pStatusTemplate, &g_pStatusAshlingTemplate, &g_pStatusSimTemplate, &g_pStatusPvW27IceTemplate,
        &g_pRegisterTemplate, &g_pRegister2Template, &g_pSfrTemplate, &g_pTraceTemplate, &g_pTraceSimTemplate,
        &g_pStackTemplate, &g_pWatchTemplate, &g_pLogTemplate, &g_pSelfTestLogTemplate, &g_pInterruptTemplate,
        &g_pRealTimeRamTemplate})
    *held = nullptr;
  // The log window's globals return to their starting values, so another application object made
  // later in the same process does not find a window of this one.
  g_pLogDoc = nullptr;
  g_pLogFrame = nullptr;
  g_bLogWindowCreated = 0;
  g_nLogWindows = 0;
}

BOOL CVexoApp::InitInstance() {
  // Nothing has been set up yet, so this exit needs no StopStartup. A run beside others skips the
  // lock altogether.
  if (!m_bBesideOthers && !TakeSingleInstance()) return FALSE;
  SetProfileName(VexoProfilePath(m_strProgramFolder.str()).c_str());
  AfxSetResourceSet(&m_resources);
  m_pMainFrame = std::make_unique<CMainFrame>();
  ReadStartupSettings(*this);
  // Comes after ReadStartupSettings, so where both set the same value the command line's stands.
  // The result tells whether a mode word was given, which steers most of the steps below.
  bool modeWord = ApplyCommandLine(*this, m_args);
  if (!SetupFrameSuitsTarget(*this)) return StopStartup();
  // The target is reached first, then the target kind, debug mode and Update mode choose
  // the frame; a mode word's frame is chosen already, and its commands talk to the
  // emulator itself (diagnostics, firmware, TCD file).
  BOOL dialogAsked = m_bOpenComDialog;
  if (!ConnectTarget(*this, dialogAsked)) return StopStartup();
  if (m_nIceType == 4 && !m_wModeWord && !BindSimulatorAtStart(*this)) return StopStartup();
  if (!modeWord) m_nFrameResourceId = ChooseFrameResourceId(*this);
  if (!m_pMainFrame->LoadFrame(static_cast<UINT>(m_nFrameResourceId))) return StopStartup();
  // Has to follow the choice of m_nFrameResourceId, which most templates take as their own
  // resource.
  RegisterTemplates();

  // Borrowed: m_pMainFrame owns the frame.
  m_pMainWnd = m_pMainFrame.get();
  WINDOWPLACEMENT placement;
  // The structure is uninitialised until ReadViewPosition succeeds, so it is applied only then.
  if (ReadViewPosition(*this, &placement)) m_pMainFrame->SetWindowPlacement(&placement);
  m_pMainFrame->ShowWindow(SW_SHOWNORMAL);
  // Update mode's frame offers only the emulator's maintenance: start-up ends early.
  const bool updateMode = !modeWord && m_bUpdateMode;
  if (updateMode && !StartUpdateMode(*this)) return StopStartup();
  // With a mode word the set-up stops after the emulator's identity: no target objects.
  if (!updateMode && !SetUpTarget(*this, *m_pMainFrame, dialogAsked)) return StopStartup();
  bool runMacro = false;
  bool resumedRunEnded = false;
  if (!modeWord && !updateMode) {
    // Sampled first because the next call can clear m_bRunning. Set before and clear after gives
    // resumedRunEnded true, and the project is then read by ReadProjectOfEndedRun; clear before
    // gives false whatever follows.
    const bool resuming = m_bRunning;
    runMacro = ResumeOrLoadAtStart(*this, *m_pMainFrame);
    resumedRunEnded = resuming && !m_bRunning;
    CreateLcdMapping();
  }
  if (!updateMode) {
    m_pRecentFileList = std::make_unique<CMyRecent>();
    m_pRecentFileList->ReadList();
    m_pMainFrame->UpdateFileMenu();
    AddTargetToolMenuItems();
    const auto readProject = [&] {
      return resumedRunEnded ? ReadProjectOfEndedRun(*this, *m_pMainFrame) : project::ReadProjectAtStart(*this);
    };
    // The program named on the command line stands: the project's own program record is
    // not applied over it.
    m_bProgramFromOutside = m_bProgramLoaded;
    // A mode word counts as a successful read without opening a project.
    const bool read = modeWord || readProject();
    // Both flags are cleared before the result is tested, so they are reset on the failing path
    // too.
    m_bProgramFromOutside = 0;
    m_bProgramLoaded = 0;
    if (!read) return StopStartup();
  }
  // Placed after the last StopStartup, so a request to come forward meets a finished main window.
  if (!m_bBesideOthers) ListenForOtherStarts();
  // Set ahead of the macro, whose commands therefore run with start-up marked as done.
  m_bStartupDone = 1;
  if (runMacro) RunCommandLineMacro();
  return TRUE;
}

// Returns FALSE so that InitInstance can leave with it in one statement. The window goes before
// the target is released, and releasing the instance lets a later start become the first.
BOOL CVexoApp::StopStartup() {
  // No window stays behind a start-up that stops.
  if (m_pMainFrame && m_pMainFrame->IsWindow()) m_pMainFrame->DestroyWindow();
  m_pMainWnd = nullptr;
  ReleaseTarget(*this);
  m_instance.Release();
  return FALSE;
}

// Only a running other instance stops this start. If the lock cannot be had at all, the reason
// goes to standard error and Vexo starts without it.
BOOL CVexoApp::TakeSingleInstance() {
  switch (m_instance.Take("vexo", "VEXO")) {
    case platform::SingleInstance::Outcome::First: return TRUE;
    case platform::SingleInstance::Outcome::Other:
      m_bOtherInstanceRaised = true;
      if (!m_instance.AskOtherToRaise())
        std::fprintf(stderr, "Vexo: another instance runs but does not answer (%s).\n", m_instance.socketPath().c_str());
      return FALSE;
    case platform::SingleInstance::Outcome::Unavailable: break;
  }
  std::fprintf(stderr, "Vexo: no single-instance lock: %s\n", m_instance.error().c_str());
  return TRUE;
}

void CVexoApp::ListenForOtherStarts() {
  // The raise is passed through m_uiThreadCall rather than done in the callback, since windows
  // belong to the toolkit's thread. With no such call set, the request is dropped.
  m_instance.Listen([this] {
    if (m_uiThreadCall) m_uiThreadCall([this] { RaiseMainWindow(); });
  });
}

void CVexoApp::RaiseMainWindow() {
  if (!m_pMainWnd || !m_pMainWnd->IsWindow()) return;
  WINDOWPLACEMENT placement;
  // SW_RESTORE is kept for a minimised window; on a maximised one it would shrink it to its normal
  // size.
  if (m_pMainWnd->GetWindowPlacement(&placement) && placement.showCmd == SW_SHOWMINIMIZED)
    m_pMainWnd->ShowWindow(SW_RESTORE);
  m_pMainWnd->ShowWindow(SW_SHOW);
}

// InitInstance comes here only when ResumeOrLoadAtStart asked for the macro; a non-zero debug mode
// still leaves it unrun.
void CVexoApp::RunCommandLineMacro() {
  if (m_strMacroFile.IsEmpty() || m_nDebugMode != 0) return;
  m_pMainFrame->RunMacro(m_strMacroFile);
}

void CVexoApp::RegisterTemplates() {
  // Every template in start-up's order.
  struct Row {
    CMultiDocTemplate** held;
    const CRuntimeClass* doc;
    const CRuntimeClass* frame;
    const CRuntimeClass* view;
    UINT resourceId;  // 0: the frame's
  };
  // Several rows share a document class and differ in the view, as the status and register ones
  // do. The two trace rows name the same classes and differ only in the global they fill.
  const Row rows[] = {
      {&g_pBaseTemplate, RUNTIME_CLASS(CNqBaseDoc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CNqBaseView), 0},
      {&g_pSourceTemplate, RUNTIME_CLASS(CSourceDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CSourceView), 0},
      {&g_pDasmTemplate, RUNTIME_CLASS(CDasmDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CDasmView), 0},
      {&g_pCodeTemplate, RUNTIME_CLASS(CCodeDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CCodeView), 0},
      {&g_pDataTemplate, RUNTIME_CLASS(CDataDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CDataView), 0},
      {&g_pGeneralTemplate, RUNTIME_CLASS(CGeneralDoc), RUNTIME_CLASS(CChildFrmGeneral), RUNTIME_CLASS(CGeneralView), 0},
      {&g_pStatusTemplate, RUNTIME_CLASS(CStatusDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CStatusDialogView), 0},
      {&g_pStatusAshlingTemplate, RUNTIME_CLASS(CStatusDoc), RUNTIME_CLASS(CMDIChildWnd),
       RUNTIME_CLASS(CStatusDialogViewAshling), 0},
      {&g_pStatusSimTemplate, RUNTIME_CLASS(CStatusDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CStatusDialogViewSim),
       0},
      {&g_pStatusPvW27IceTemplate, RUNTIME_CLASS(CStatusDoc), RUNTIME_CLASS(CMDIChildWnd),
       RUNTIME_CLASS(CStatusDialogViewPvW27ICE), 0},
      {&g_pRegisterTemplate, RUNTIME_CLASS(CRegisterDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CRegDialogView), 0},
      {&g_pRegister2Template, RUNTIME_CLASS(CRegisterDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CRegDialogView2),
       0},
      {&g_pSfrTemplate, RUNTIME_CLASS(CSfrDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CSfrView), 0},
      {&g_pTraceTemplate, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CTraceView), 0},
      {&g_pTraceSimTemplate, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CTraceView), 0},
      {&g_pStackTemplate, RUNTIME_CLASS(CStackDoc), RUNTIME_CLASS(CChildFrmStack), RUNTIME_CLASS(CStackView), 0},
      {&g_pWatchTemplate, RUNTIME_CLASS(CWatchDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CWatchMainView), 0},
      {&g_pLogTemplate, RUNTIME_CLASS(CLogDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CLogView), 0},
      {&g_pSelfTestLogTemplate, RUNTIME_CLASS(CLogDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CLogView), 109},
      {&g_pInterruptTemplate, RUNTIME_CLASS(CInterruptDoc), RUNTIME_CLASS(CMDIChildWnd),
       RUNTIME_CLASS(CInterruptDialogView), 0},
      {&g_pRealTimeRamTemplate, RUNTIME_CLASS(CRealTimeRamDoc), RUNTIME_CLASS(CMDIChildWnd),
       RUNTIME_CLASS(CRealTimeRamView), 0},
  };
  // Stands in for a row's 0: the self-test log keeps 109, while the other rows get the frame's
  // identifier.
  const UINT frameId = static_cast<UINT>(m_nFrameResourceId);
  for (const Row& row : rows) {
    *row.held = new CMultiDocTemplate(row.resourceId ? row.resourceId : frameId, row.doc, row.frame, row.view);
    AddDocTemplate(*row.held);
  }
  SetLogSink(&m_logSink);
  InstallMemoryDialogs();
  InstallWatchChangeValue();
  CMainFrame::s_openSourceSelect = &CSrcModuleSelectDialog::Open;
  // Captures nothing and looks the application up when called, so the static hook holds no pointer
  // to this object.
  CMainFrame::s_openMainSourceWindow = [](const CString& path, int result) {
    GetNqBaseApp()->OpenMainSourceWindow(path, result);
  };
  CMainFrame::s_reloadSourceViews = &ReloadOpenSourceViews;
  CMainFrame::s_retitleDataWindows = &RetitleDataWindows;
  CMainFrame::s_retitleCodeWindows = &RetitleCodeWindows;
  CMainFrame::s_addWatchItem = &AddToWatchWindow;
  CMainFrame::s_loadWatchItemFile = &LoadIntoWatchWindow;
  InstallBreakDialogs();
  CMainFrame::s_openSystemInfo = &OpenSystemInfoDialog;
  CMainFrame::s_openEepromSettings = &OpenEepromSettingDialog;
  CMainFrame::s_openEepromWriteTime = &OpenEepromWriteTimeDialog;
}

// RunWindowless calls this even when InitInstance failed, after StopStartup may already have
// released the target and the instance; both releases must therefore bear being repeated.
int CVexoApp::ExitInstance() {
  deleteEvaluator();
  ReleaseTarget(*this);
  m_lcdMapping.close();
  m_lcdLock.close();
  // Marks the handle as gone once the mapping and its lock are closed.
  m_hLcdMapping = -1;
  m_instance.Release();
  return CNqBaseApp::ExitInstance();
}
