/*
 * Starts and ends the application and owns what lives as long as it does: the project, the main
 * window and the recent lists. InitInstance makes the lists and editor templates before the frame,
 * then resets the project, opens one named on the command line and finally checks the tool
 * folders. The frame and the editors come back to this object for settings and the project, while
 * it finds the frame through m_pMainWnd. MainFrame() is therefore null before the frame is made
 * and after it is gone.
 */
#include "frame/OstraApp.h"

#include "frame/EnvironmentDialogs.h"

#include <unistd.h>

#include <cstring>

#include "editors/OstraDocuments.h"
#include "frame/FontSettings.h"
#include "frame/MainFrame.h"
#include "frame/OstraIds.h"
#include "ostra/ProjectPaths.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/Path.h"
#include "platform/RegistryStore.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Locale.h"
#include "resources/OstraStringIds.h"

using namespace ostra;

IMPLEMENT_DYNAMIC(COstraApp, CWinApp)

BEGIN_MESSAGE_MAP(COstraApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
  ON_COMMAND_RANGE(ids::kRecentFileFirst, ids::kRecentFileLast, OnOpenRecentFile)
  ON_UPDATE_COMMAND_UI_RANGE(ids::kRecentFileFirst, ids::kRecentFileLast, OnUpdateRecentFileMenu)
  ON_COMMAND_RANGE(ids::kRecentProjectFirst, ids::kRecentProjectLast, OnOpenRecentProject)
  ON_UPDATE_COMMAND_UI_RANGE(ids::kRecentProjectFirst, ids::kRecentProjectLast, OnUpdateRecentProjectMenu)
END_MESSAGE_MAP()

namespace {

constexpr int kRecentDisplayLength = 260;
// The sizes of the recent file and project lists in the section "Settings".
constexpr const char* kRecentSizes[2] = {"Recent File Size", "Recent Project Size"};

UINT iconBits(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop: return MB_ICONSTOP;
    case MessageIcon::Question: return MB_ICONQUESTION;
    default: return MB_ICONEXCLAMATION;
  }
}

}  // namespace

// --- Recent lists.

COstraRecentList::COstraRecentList(UINT firstCommand, LPCTSTR section, int size)
    : CRecentFileList(0, section, "File%d", size, kRecentDisplayLength), m_nFirstCommand(firstCommand) {}

// Rebuilds the whole submenu when its first item is updated, instead of treating the items one by
// one.
void COstraRecentList::UpdateMenu(CCmdUI* pCmdUI) {
  CMenu* menu = pCmdUI->m_pMenu;
  const int first = static_cast<int>(pCmdUI->m_nID - m_nFirstCommand);
  // A command run from a key or a click: only whether its entry is there.
  if (!menu) {
    // The size is compared first, so the index is within the list when the entry is read.
    pCmdUI->Enable(first < GetSize() && !m_files[static_cast<std::size_t>(first)].IsEmpty());
    return;
  }
  // Kept once, before the items are deleted: it is the text shown greyed when the list is empty.
  if (m_strOriginal.IsEmpty()) m_strOriginal = menu->GetMenuString(m_nFirstCommand, MF_BYCOMMAND);
  while (menu->GetMenuItemCount() > 0) menu->DeleteMenu(0, MF_BYPOSITION);
  for (int i = 0; i < GetSize(); ++i) {
    CString name;
    if (!GetDisplayName(name, i, nullptr, 0)) break;
    // The digit is the access key, and the remainder keeps it to one: entries 1 to 9 get their own
    // number, entry 10 gets 0 and an eleventh would get 1 again.
    menu->AppendMenu(MF_STRING, m_nFirstCommand + static_cast<UINT>(i),
                     platform::format("&%d %s", (i + 1) % 10, name.GetString()).c_str());
  }
  if (menu->GetMenuItemCount() == 0) menu->AppendMenu(MF_STRING | MF_GRAYED, m_nFirstCommand, m_strOriginal);
  // The walk over the submenu's items ends here: they are all made.
  pCmdUI->m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
  pCmdUI->m_nIndex = pCmdUI->m_nIndexMax;
  // Tells the framework that the enabled state has been decided, so it doesn't grey the item by
  // its own rule.
  pCmdUI->m_bEnableChanged = TRUE;
}

// --- Host.

void COstraHost::ShowMessage(int, const std::string& text, MessageIcon icon) {
  AfxMessageBox(text.c_str(), MB_OK | iconBits(icon));
}

bool COstraHost::AskOkCancel(int, const std::string& text) {
  return AfxMessageBox(text.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

bool COstraHost::StartProgram(const std::vector<std::string>& args) {
  return m_startProgram ? m_startProgram(args) : StartDetachedProgram(args);
}

// --- The application.

LOGFONT DialogFontForLanguage(const CString& languageName) {
  // The zeroed structure also ends the face name, as strncpy below never writes the last byte.
  LOGFONT font{};
  font.lfHeight = 12;
  const bool japanese = std::strstr(languageName.GetString(), "日本語") != nullptr;
  std::strncpy(font.lfFaceName, japanese ? "ＭＳ Ｐゴシック" : "Tahoma", LF_FACESIZE - 1);
  font.lfCharSet = japanese ? 128 : 0;
  return font;
}

COstraApp::COstraApp(std::vector<std::string> args)
    : CWinApp(OstraProject::kApplicationName),
      m_args(std::move(args)),
      m_project(OstraSettings(platform::RegistryStore::currentUser(), platform::programFolder()), m_host) {
  // The language's name as the system names it; only the option dialogs' font follows it.
  m_strLanguage = IsJapaneseUserLocale() ? "日本語" : "English";
  UseUserLocale();
  // Needs m_strLanguage, which is set above.
  m_lfDialogFont = DialogFontForLanguage(m_strLanguage);
  m_strProgramFolder = m_project.settings().ideFolder();
  SetEditorHost(this);
}

// The window goes first, while the project and the editor host are still there for whatever its
// closing calls. After that both pointers to dying objects are cleared.
COstraApp::~COstraApp() {
  if (m_pMainFrame && m_pMainFrame->IsWindow()) m_pMainFrame->DestroyWindow();
  m_pMainWnd = nullptr;
  SetEditorHost(nullptr);
}

// Each kind has its own counter, with the kind's value as its index. The count is raised before it
// is returned: after 2 the next document gets 3.
int COstraApp::NextNewDocument(ostra::editors::DocKind kind) { return ++m_project.m_nNewDocCount[static_cast<std::size_t>(kind)]; }

BOOL COstraApp::SaveDocumentAs(COstraDocument* document) {
  CMainFrame* frame = MainFrame();
  return frame && frame->SaveDocumentAs(document);
}

// With no main window the line is dropped.
void COstraApp::Report(const std::string& line) {
  if (CMainFrame* frame = MainFrame()) frame->OutputBar().AppendText(line + "\r\n");
}

void COstraApp::EditorFont(LOGFONT& font, int& pointSize) const { LoadFontSetting(m_project.settings(), font, pointSize); }

// Null when there is no application object or it is of another class.
COstraApp* GetOstraApp() { return dynamic_cast<COstraApp*>(AfxGetApp()); }

CMainFrame* COstraApp::MainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

BOOL COstraApp::InitInstance() {
  // Has to come before the recent lists are read, as the framework's profile calls go under this
  // key.
  SetRegistryKey("Vorne");
  const OstraSettings& settings = Settings();
  m_pRecentFileList = makeRecentList(false, settings.GetProfileInt("Settings", kRecentSizes[0], 5));
  m_pRecentProjectList = makeRecentList(true, settings.GetProfileInt("Settings", kRecentSizes[1], 5));
  m_project.m_strIdeFolder = settings.ideFolder().c_str();
  // The editors' four kinds, in the order the project file's windows name them.
  AddEditorTemplates(*this);

  m_pMainFrame = m_makeMainFrame ? m_makeMainFrame() : std::make_unique<CMainFrame>();
  // Set before LoadFrame, so that MainFrame() already finds the frame while its OnCreate runs. On
  // failure the pointer is cleared before the frame is deleted.
  m_pMainWnd = m_pMainFrame.get();
  if (!m_pMainFrame->LoadFrame(ids::kMainFrame)) {
    m_pMainWnd = nullptr;
    m_pMainFrame.reset();
    return FALSE;
  }
  restoreWindowPlacement();
  {
    // The block ends the wait cursor before checkToolFolders may open its dialog.
    CWaitCursor wait;
    ResetProject();
    if (!openCommandLineProject()) return FALSE;
  }
  checkToolFolders();
  return TRUE;
}

// Begins with the window's present placement, so a value that was never stored leaves the present
// one standing. The show command is the exception: without a stored value it is SW_SHOWNORMAL.
void COstraApp::restoreWindowPlacement() {
  CWnd* frame = m_pMainWnd;
  WINDOWPLACEMENT wp;
  frame->GetWindowPlacement(&wp);
  const OstraSettings& s = Settings();
  const char* section = profile::kWindowPlacement;
  wp.length = static_cast<UINT>(s.GetProfileInt(section, "Length", static_cast<int>(wp.length)));
  wp.flags = static_cast<UINT>(s.GetProfileInt(section, "Flags", static_cast<int>(wp.flags)));
  wp.showCmd = static_cast<UINT>(s.GetProfileInt(section, "Window Placemnt Show Command", SW_SHOWNORMAL));
  struct Coordinate {
    const char* name;
    LONG* value;
  };
  const Coordinate coordinates[] = {
      {"Window Placemnt Max Position X", &wp.ptMaxPosition.x},
      {"Window Placemnt Max Position Y", &wp.ptMaxPosition.y},
      {"Window Placemnt Min Position X", &wp.ptMinPosition.x},
      {"Window Placemnt Min Position Y", &wp.ptMinPosition.y},
      {"Window Placemnt Normal Position Left", &wp.rcNormalPosition.left},
      {"Window Placemnt Normal Position Right", &wp.rcNormalPosition.right},
      {"Window Placemnt Normal Position Top", &wp.rcNormalPosition.top},
      {"Window Placemnt Normal Position Bottom", &wp.rcNormalPosition.bottom},
  };
  for (const Coordinate& c : coordinates) {
    const std::string text = s.GetProfileString(section, c.name);
    // Stored as text, a coordinate of "0" can be told from a missing one, which is empty.
    if (!text.empty()) *c.value = static_cast<LONG>(std::strtol(text.c_str(), nullptr, 10));
  }
  // A window that was minimised comes back on the screen.
  if (wp.showCmd == SW_HIDE || wp.showCmd == SW_SHOWMINIMIZED) wp.showCmd = SW_SHOWNORMAL;
  frame->SetWindowPlacement(&wp);
  frame->ShowWindow(static_cast<int>(wp.showCmd));
}

// FALSE makes InitInstance end the program. A reading result of 0 is success and -1 a failure,
// after which the program still starts, with an empty project; any other result means the project
// was handed over.
BOOL COstraApp::openCommandLineProject() {
  if (m_args.empty()) return TRUE;
  const std::string path = AbsolutePath(m_args.front());
  CMainFrame* frame = MainFrame();
  frame->TreeBar().BuildSkeleton(FileTitle(path).c_str());
  const int result = m_project.ReadProjectFile(true, path);
  if (result == 0) {
    m_pRecentProjectList->Add(m_project.m_strProjectPath);
    frame->TreeBar().Refresh();
    frame->TreeBar().RefreshSetCaptions();
    frame->RestoreEditorWindows();
    return TRUE;
  }
  if (result == -1) {
    AfxMessageBox(AfxLoadString(::IDS_READ_PROJECT_FAILED), MB_OK | MB_ICONEXCLAMATION);
    // Clears what the failed reading and the skeleton have left in the project and the tree.
    ResetProject();
    return TRUE;
  }
  // The project went to the program it belongs to: that was the whole work.
  return FALSE;
}

void COstraApp::checkToolFolders() {
  const OstraSettings& s = Settings();
  // One empty folder of the two is enough to ask.
  if (!s.ReadToolSetting("Tarn", "ExePath").empty() && !s.ReadToolSetting("Dolvo", "ExePath").empty()) return;
  if (m_askToolFolders) {
    m_askToolFolders();
    return;
  }
  // The folders are asked for once per start; Cancel leaves the settings as they are.
  CFileEnvBuildTool dialog(s, MainFrame());
  if (dialog.DoModal() == IDOK) dialog.WriteFolders();
}

// The list comes back already filled from its own section of the settings; the command range it is
// given is what UpdateMenu counts its items from.
std::unique_ptr<COstraRecentList> COstraApp::makeRecentList(bool projects, int size) {
  auto list = std::make_unique<COstraRecentList>(projects ? ids::kRecentProjectFirst : ids::kRecentFileFirst,
                                                 projects ? "Recent Project List" : "Recent File List", size);
  list->ReadList();
  return list;
}

void COstraApp::ResizeRecentList(bool projects, int size) {
  const char* name = kRecentSizes[projects ? 1 : 0];
  // An unchanged size returns at once, without writing the list or making it anew.
  if (size == Settings().GetProfileInt("Settings", name, 5)) return;
  std::unique_ptr<CRecentFileList> old;
  if (projects)
    old = std::move(m_pRecentProjectList);
  else
    old = std::move(m_pRecentFileList);
  // The list keeps its entries through the registry: written, then read at its new size.
  old->WriteList();
  // The member is empty between the move above and the new list below, so nothing may use the
  // recent list in between. Going from 5 to 3 entries keeps the first three.
  old.reset();
  if (projects)
    m_pRecentProjectList = makeRecentList(true, size);
  else
    m_pRecentFileList = makeRecentList(false, size);
  Settings().WriteProfileInt("Settings", name, size);
}

// Either list may still be missing, as InitInstance makes them. EndOnRequest calls this early, so
// the lists are kept even if the program doesn't reach ExitInstance.
void COstraApp::SaveRecentLists() {
  if (m_pRecentProjectList) m_pRecentProjectList->WriteList();
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
}

int COstraApp::ExitInstance() {
  // The file list goes with the framework's own end.
  if (m_pRecentProjectList) m_pRecentProjectList->WriteList();
  return CWinApp::ExitInstance();
}

// Documents are closed before the project's data is cleared, and the tree is reset after it, so it
// shows the empty project. Nothing is asked: a caller that wants to keep changes has to save them
// first, as CMainFrame::OnClose does.
void COstraApp::ResetProject() {
  CMainFrame* frame = MainFrame();
  if (frame) frame->CloseAllDocumentsUnasked();
  m_project.ResetProject();
  if (frame) frame->ResetProjectView();
}

void COstraApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
  CMainFrame* frame = MainFrame();
  // The whole list is greyed during a build, since a running plan refers to the one project object
  // that opening another would fill anew.
  if (frame && frame->IsBuilding()) {
    pCmdUI->Enable(FALSE);
    return;
  }
  m_pRecentFileList->UpdateMenu(pCmdUI);
}

void COstraApp::OnUpdateRecentProjectMenu(CCmdUI* pCmdUI) {
  CMainFrame* frame = MainFrame();
  if (frame && frame->IsBuilding()) {
    pCmdUI->Enable(FALSE);
    return;
  }
  m_pRecentProjectList->UpdateMenu(pCmdUI);
}

void COstraApp::OnOpenRecentFile(UINT id) {
  const int index = static_cast<int>(id - ids::kRecentFileFirst);
  if (index >= m_pRecentFileList->GetSize()) return;
  // A copy, because Remove and Add below change the list the entry stands in.
  const CString path = (*m_pRecentFileList)[index];
  if (path.IsEmpty()) return;
  // A file that can't be opened leaves the list; one that opens moves to its top.
  if (!MainFrame()->OpenFile(path, FALSE))
    m_pRecentFileList->Remove(index);
  else
    m_pRecentFileList->Add(path);
}

void COstraApp::OnOpenRecentProject(UINT id) {
  const int index = static_cast<int>(id - ids::kRecentProjectFirst);
  if (index >= m_pRecentProjectList->GetSize()) return;
  const CString path = (*m_pRecentProjectList)[index];
  if (path.IsEmpty()) return;
  // A project that can't be opened loses its entry, and the current folder stays as it was.
  if (!MainFrame()->OpenProject(path)) {
    m_pRecentProjectList->Remove(index);
    return;
  }
  const std::string folder = m_project.GetProjectFolder();
  // The project's folder becomes the current one, so that relative paths start there.
  if (::chdir(folder.c_str()) != 0) {
    // The folder went meanwhile: the project is open, only the current folder stays.
  }
}

void COstraApp::OnHelpFinder() {
  // No help book is installed with this tool set.
  AfxMessageBox(AfxLoadString(::IDS_NO_HELP_BOOK), MB_OK | MB_ICONINFORMATION);
}
