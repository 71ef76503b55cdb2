/*
 * Runs the main window: it creates the bars, restores and saves their layout, tracks which window
 * has the focus, and ends the program. The bars are created before their stored values are read,
 * because those are applied to the existing bar objects. Two timers drive the waiting work: one
 * drains a running build and raises its end message, the other looks for an interrupt request and
 * closes the program without questions. Settings and project are reached through the application
 * object, which has to exist for as long as the window does.
 */
#include "frame/MainFrame.h"

#include <unistd.h>

#include "frame/OstraApp.h"
#include "frame/OstraIds.h"
#include "platform/Interrupt.h"
#include "platform/ui/FocusWindow.h"
#include "platform/ui/ModalState.h"
#include "platform/ui/TextView.h"
#include "resources/OstraStringIds.h"

using namespace ostra;

IMPLEMENT_DYNAMIC(CMainFrame, CSizingMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CSizingMDIFrameWnd)
  ON_COMMAND(ids::kFileNew, OnFileNew)
  ON_COMMAND(ids::kFileOpen, OnFileOpen)
  ON_COMMAND(ids::kFileSave, OnFileSave)
  ON_COMMAND(ids::kFileSaveAs, OnFileSaveAs)
  ON_COMMAND(ids::kFileSaveAll, OnFileSaveAll)
  ON_COMMAND(ids::kFileSaveProject, OnFileSaveProject)
  ON_COMMAND(ids::kFileCloseProject, OnFileCloseProject)
  ON_COMMAND(ids::kViewProject, OnViewProject)
  ON_COMMAND(ids::kViewOutput, OnViewOutput)
  ON_COMMAND(ids::kProjectAddFile, OnProjectAddFile)
  ON_COMMAND(ids::kProjectBuild, OnProjectBuild)
  ON_COMMAND(ids::kProjectRebuild, OnProjectRebuild)
  ON_COMMAND(ids::kProjectBuildSelected, OnProjectBuildSelected)
  ON_COMMAND(ids::kProjectCancelBuild, OnProjectCancelBuild)
  ON_COMMAND(ids::kProjectClean, OnProjectClean)
  ON_COMMAND(ids::kProjectDebug, OnProjectDebug)
  ON_COMMAND(ids::kWindowCloseAll, OnWindowCloseAll)
  ON_COMMAND(ids::kCloseActive, OnCloseActive)
  ON_COMMAND(ids::kEditJumpLine, OnEditJumpLine)
  ON_COMMAND(ids::kEnvSystemPath, OnEnvSystemPath)
  ON_COMMAND(ids::kEnvOther, OnEnvOther)
  ON_COMMAND(ids::kOptionsCompiler, OnOptionsCompiler)
  ON_COMMAND(ids::kOptionsTarget, OnOptionsTarget)
  ON_UPDATE_COMMAND_UI(ids::kProjectBuildSelected, OnUpdateBuildSelected)
  ON_UPDATE_COMMAND_UI(ids::kFileSave, OnUpdateSave)
  ON_UPDATE_COMMAND_UI(ids::kFileSaveAs, OnUpdateSave)
  ON_UPDATE_COMMAND_UI(ids::kLinePane, OnUpdateLinePane)
  ON_MESSAGE(ids::WM_OSTRA_BUILD_END, OnBuildEnd)
  ON_MESSAGE(ids::WM_OSTRA_ACTIVE_APP, OnActiveApp)
END_MESSAGE_MAP()

namespace {

// The line pane must stay at index 1, the index under which OnCreate sets its width.
const UINT kIndicators[] = {ID_SEPARATOR, ids::kLinePane, 0xE700, 0xE701, 0xE702};  // CAPS, NUM, SCRL
constexpr const char* kSettings = "Settings";

// The Part's names of the two bars' values, by bar.
struct BarValueNames {
  const char* dockStyle;
  const char* allowDocking;
  // In the three pairs index 0 is cx and index 1 is cy, the order readSize and writeSize use.
  const char* horz[2];
  const char* vert[2];
  const char* floating[2];
};
// These strings are the keys in the settings exactly as they are stored. With a changed spelling,
// a layout saved before would no longer be found.
constexpr BarValueNames kTreeValues = {"Tree DockStyle", "Tree AllowDockingSate", {"Tree HorzDock cx", "Tree HorzDock cy"},
                                       {"Tree VertDock cx", "Tree VertDock cy"}, {"Tree Float cx", "Tree Float cy"}};
constexpr BarValueNames kOutputValues = {
    "Output DockStyle", "Output AllowDockingSate", {"Output HorzDock cx", "Output HorzDock cy"},
    {"Output VertDock cx", "Output VertDock cy"}, {"Output Float cx", "Output Float cy"}};

void readSize(const OstraSettings& s, const char* const names[2], CSize& size) {
  const int cx = s.GetProfileInt(kSettings, names[0], 0);
  const int cy = s.GetProfileInt(kSettings, names[1], 0);
  // A pair is taken only whole: one value of 0 keeps the bar's own size.
  if (cx > 0 && cy > 0) size = CSize{cx, cy};
}

void writeSize(const OstraSettings& s, const char* const names[2], const CSize& size) {
  s.WriteProfileInt(kSettings, names[0], static_cast<int>(size.cx));
  s.WriteProfileInt(kSettings, names[1], static_cast<int>(size.cy));
}

// Mirrors writeBarValues key by key, so a value added to one belongs in the other. A missing
// docking state counts as CBRS_ALIGN_ANY.
void readBarValues(const OstraSettings& s, const BarValueNames& names, CSizingControlBar& bar) {
  bar.EnableDocking(static_cast<DWORD>(s.GetProfileInt(kSettings, names.dockStyle, 0)));
  bar.m_dwAllowDockingState = static_cast<DWORD>(s.GetProfileInt(kSettings, names.allowDocking, CBRS_ALIGN_ANY));
  readSize(s, names.horz, bar.m_szHorz);
  readSize(s, names.vert, bar.m_szVert);
  readSize(s, names.floating, bar.m_szFloat);
}

void writeBarValues(const OstraSettings& s, const BarValueNames& names, const CSizingControlBar& bar) {
  s.WriteProfileInt(kSettings, names.dockStyle, static_cast<int>(bar.GetDockStyle()));
  s.WriteProfileInt(kSettings, names.allowDocking, static_cast<int>(bar.m_dwAllowDockingState));
  writeSize(s, names.horz, bar.m_szHorz);
  writeSize(s, names.vert, bar.m_szVert);
  writeSize(s, names.floating, bar.m_szFloat);
}

}  // namespace

CMainFrame::CMainFrame() {
  // The callback holds this, so it must not be called after the frame is gone.
  m_librarySettings = [this](BOOL& force, int& position, int count) { return RunLibrarySettings(force, position, count); };
  m_startProgram = [](const std::vector<std::string>& args) { return StartDetachedProgram(args); };
  // The desktop's opener decides the program; it is asked through its argument vector.
  m_openWithDesktop = [](const std::string& path) {
    const char* opener = "/usr/bin/xdg-open";
    // Without an executable opener the answer is false and no program is started.
    return ::access(opener, X_OK) == 0 && StartDetachedProgram({opener, path});
  };
}

CMainFrame::~CMainFrame() {
  KillTimer(ids::kBuildPollTimer);
  KillTimer(ids::kEndRequestTimer);
}

// Null as long as there is no application object or its main window isn't set.
CMainFrame* GetMainFrame() {
  COstraApp* app = GetOstraApp();
  return app ? app->MainFrame() : nullptr;
}

// Dereferences without a check: the frame's methods rely on the application object being there.
COstraApp& CMainFrame::App() const { return *GetOstraApp(); }

OstraProject& CMainFrame::Project() const { return App().Project(); }

// An open project is known by its path alone; an empty path means none.
BOOL CMainFrame::IsProjectOpen() const { return !Project().m_strProjectPath.IsEmpty(); }

// A return of -1 makes the framework give up the window. The order matters: docking is enabled on
// the frame before createBars docks anything, and the layout is restored after that.
int CMainFrame::OnCreate() {
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) || !m_wndToolBar.LoadToolBar(ids::kMainFrame))
    return -1;
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
    return -1;
  // The line pane is as wide as its string of 13 blanks.
  m_wndStatusBar.SetPaneInfo(1, ids::kLinePane, SBPS_NORMAL, 13 * 7);
  EnableDocking(CBRS_ALIGN_ANY);
  if (!createBars()) return -1;
  restoreBarLayout();
  const OstraSettings& s = App().Settings();
  m_bUseExEditor = s.GetProfileInt(kSettings, "Use ExEditor", 0) != 0;
  m_strEditorPath = s.GetProfileString(kSettings, "Editor Path").c_str();
  m_strOpenOption = s.GetProfileString(kSettings, "Open Option", "%FILEPATH%").c_str();
  m_strTagJumpOption = s.GetProfileString(kSettings, "TagJump Option", "%FILEPATH%").c_str();
  ResetProjectView();
  m_nOpenFilterIndex = 1;
  // The signal handler only notes the request; the window's own loop ends the program.
  SetTimer(ids::kEndRequestTimer, ids::kEndRequestMs);
  return 0;
}

BOOL CMainFrame::createBars() {
  if (!m_wndTreeBar.CreateBar(this)) return FALSE;
  m_wndTreeBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndTreeBar, CBRS_ALIGN_LEFT);
  if (!m_wndOutputBar.CreateBar(this)) return FALSE;
  m_wndOutputBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndOutputBar, CBRS_ALIGN_BOTTOM);
  return TRUE;
}

void CMainFrame::restoreBarLayout() {
  const CString profile = App().GetAppName();
  // A failed load is taken as the sign that no layout was stored.
  if (!LoadBarState(profile)) {
    // The first start: both bars docked, the focus in the tree.
    ShowOutputBar();
    // Comes last because both Show methods take the focus; the other way round it would end in the
    // output bar.
    ShowProjectBar();
  } else {
    const OstraSettings& s = App().Settings();
    readBarValues(s, kTreeValues, m_wndTreeBar);
    readBarValues(s, kOutputValues, m_wndOutputBar);
  }
  SetDockState();
}

void CMainFrame::SaveBarLayout() {
  SaveBarState(App().GetAppName());
  const OstraSettings& s = App().Settings();
  writeBarValues(s, kTreeValues, m_wndTreeBar);
  writeBarValues(s, kOutputValues, m_wndOutputBar);
}

void CMainFrame::saveFrameSettings() {
  saveWindowPlacement();
  SaveBarLayout();
}

// The counterpart of COstraApp::restoreWindowPlacement, which reads the same section and names.
// Length, flags and show command are stored as integers and the coordinates as text, so both sides
// must change together.
void CMainFrame::saveWindowPlacement() {
  WINDOWPLACEMENT wp;
  if (!GetWindowPlacement(&wp)) return;
  const OstraSettings& s = App().Settings();
  const char* section = profile::kWindowPlacement;
  s.WriteProfileInt(section, "Length", static_cast<int>(wp.length));
  s.WriteProfileInt(section, "Flags", static_cast<int>(wp.flags));
  s.WriteProfileInt(section, "Window Placemnt Show Command", static_cast<int>(wp.showCmd));
  const std::pair<const char*, LONG> coordinates[] = {
      {"Window Placemnt Max Position X", wp.ptMaxPosition.x},
      {"Window Placemnt Max Position Y", wp.ptMaxPosition.y},
      {"Window Placemnt Min Position X", wp.ptMinPosition.x},
      {"Window Placemnt Min Position Y", wp.ptMinPosition.y},
      {"Window Placemnt Normal Position Left", wp.rcNormalPosition.left},
      {"Window Placemnt Normal Position Right", wp.rcNormalPosition.right},
      {"Window Placemnt Normal Position Top", wp.rcNormalPosition.top},
      {"Window Placemnt Normal Position Bottom", wp.rcNormalPosition.bottom},
  };
  for (const auto& [name, value] : coordinates) s.WriteProfileString(section, name, std::to_string(value));
}

// Nothing is changed until the user has agreed to leave and every save question is answered.
// ResetProject closes the documents without asking, so it has to follow those questions, and the
// layout is stored while the window still exists. The base class comes last and closes the window.
void CMainFrame::OnClose() {
  if (IsBuilding()) {
    AfxMessageBox(AfxLoadString(::IDS_EXIT_DURING_BUILD), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (AfxMessageBox(AfxLoadString(::IDS_OK_TO_EXIT), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (!SaveModifiedDocuments(TRUE) || !QuerySaveProject()) return;
  App().ResetProject();
  saveFrameSettings();
  CSizingMDIFrameWnd::OnClose();
}

// Runs at each tick of the end timer after an interrupt request until the window can go. While a
// build or a dialog is active it returns, and the still running timer brings it back.
void CMainFrame::EndOnRequest() {
  // Kept at once: a dialog on the screen may hold the end until the logout's kill.
  if (!m_bEndRequestSeen) {
    m_bEndRequestSeen = TRUE;
    saveFrameSettings();
    App().SaveRecentLists();
  }
  // A build is cancelled first, and a dialog or question runs a loop of its own that the
  // windows must not be taken from under: the end comes at a later look.
  if (IsBuilding()) {
    m_wndOutputBar.CancelBuild();
    return;
  }
  if (AfxInModalLoop()) return;
  // Stopped before the project and the window are taken down, so no further tick starts the same
  // work again.
  KillTimer(ids::kEndRequestTimer);
  // Nobody is there to answer: nothing is asked (an unsaved document is closed as it is),
  // and what Exit keeps is kept.
  App().ResetProject();
  // Stored again, since the first copy may be older than the last change to the window or its
  // bars.
  saveFrameSettings();
  DestroyWindow();
}

void CMainFrame::OnActivateApp(BOOL active, DWORD threadId) {
  CSizingMDIFrameWnd::OnActivateApp(active, threadId);
  // Posted rather than sent, so the reload runs after the activation has been handled. During a
  // build it is left out; OnBuildEnd reloads the documents afterwards.
  if (active && !IsBuilding()) PostMessage(ids::WM_OSTRA_ACTIVE_APP, 0, 0);
}

LRESULT CMainFrame::OnActiveApp(WPARAM, LPARAM) {
  ReloadChangedDocuments();
  return 0;
}

void CMainFrame::OnTimer(UINT_PTR id) {
  // EndOnRequest may destroy the window. The next line then returns for this timer, so the output
  // bar isn't touched.
  if (id == ids::kEndRequestTimer && platform::interruptRequested()) EndOnRequest();
  if (id != ids::kBuildPollTimer) return;
  if (m_wndOutputBar.DrainBuild()) {
    // The timer stops before the message goes out: SendMessage returns only when OnBuildEnd is
    // done, and a tick in between could report the same end twice.
    KillTimer(ids::kBuildPollTimer);
    SendMessage(ids::WM_OSTRA_BUILD_END, 0, 0);
  }
}

void CMainFrame::ShowOutputBar() {
  ShowControlBar(&m_wndOutputBar, TRUE);
  m_wndOutputBar.Edit().SetFocus();
  // GetFocusKind asks AfxGetFocusWindow, so the window is recorded there as well as given the
  // focus.
  AfxSetFocusWindow(&m_wndOutputBar.Edit());
}

void CMainFrame::ShowProjectBar() {
  ShowControlBar(&m_wndTreeBar, TRUE);
  m_wndTreeBar.Tree().SetFocus();
  AfxSetFocusWindow(&m_wndTreeBar.Tree());
}

// The two bars are recognised by their address, the editor views by the class name in their
// runtime class. A renamed or added view class needs a change in the table below, or it comes out
// as Other.
FocusKind CMainFrame::GetFocusKind() const {
  CWnd* focus = AfxGetFocusWindow();
  if (!focus) return FocusKind::None;
  if (focus == &m_wndTreeBar.Tree()) return FocusKind::Tree;
  if (focus == &m_wndOutputBar.Edit()) return FocusKind::Output;
  const char* name = focus->GetRuntimeClass()->m_lpszClassName;
  const std::pair<const char*, FocusKind> views[] = {{"COstraCView", FocusKind::CView},
                                                     {"COstraHView", FocusKind::HView},
                                                     {"COstraAsmView", FocusKind::AsmView},
                                                     {"COstraTextView", FocusKind::TextView}};
  // The string_view compares the characters; two equal literals needn't share an address.
  for (const auto& [viewName, kind] : views)
    if (std::string_view(name) == viewName) return kind;
  return FocusKind::Other;
}
