#include "platform/ui/CWinApp.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/IniFile.h"
#include "platform/IniProfile.h"
#include "platform/RegistryStore.h"
#include "platform/ui/DocView.h"
#include "platform/ui/RecentFileList.h"

namespace {

CWinApp* g_pApp = nullptr;

constexpr std::size_t kProfileBuffer = 4096;

}  // namespace

CWinApp::CWinApp(LPCTSTR appName) : m_strAppName(appName) {
  // Two application objects would each believe they own the settings and the target.
  if (g_pApp) {
    std::fprintf(stderr, "internal error: a second application object was constructed\n");
    std::abort();
  }
  g_pApp = this;
}

CWinApp::~CWinApp() { g_pApp = nullptr; }

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
  ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 15, OnOpenRecentFile)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
  ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
  ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
  ON_COMMAND(ID_DEFAULT_HELP, OnHelp)
END_MESSAGE_MAP()

int CWinApp::ExitInstance() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  return 0;
}

BOOL CWinApp::OnIdle(LONG) {
  if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame && frame->IsWindow()) {
    // An MDI frame updates its child frames' bars too.
    frame->OnIdleUpdateCmdUI();
  }
  return FALSE;
}

void CWinApp::OnHandlerException(const char* what) {
  std::fprintf(stderr, "%s: an exception reached the event loop: %s\n", m_strAppName.GetString(), what);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) { m_templates.emplace_back(docTemplate); }

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
  if (!m_pRecentFileList) {
    pCmdUI->Enable(FALSE);
    return;
  }
  m_pRecentFileList->UpdateMenu(pCmdUI);
}

void CWinApp::OnOpenRecentFile(UINT id) {
  if (!m_pRecentFileList) return;
  int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
  if (index >= m_pRecentFileList->GetSize()) return;
  CString path = (*m_pRecentFileList)[index];
  if (path.IsEmpty()) return;
  // What the program made of the file is its own affair; only a file that cannot be
  // opened at all leaves the list, and the user learns which one.
  if (::access(path.GetString(), R_OK) != 0) {
    AfxMessageBox(CString("Cannot open the file\n") + path, MB_OK | MB_ICONEXCLAMATION);
    m_pRecentFileList->Remove(index);
    return;
  }
  OpenDocumentFile(path);
}

BOOL CWinApp::OpenDocumentFile(LPCTSTR) { return FALSE; }

void CWinApp::OnAppExit() {
  if (auto* wnd = m_pMainWnd) wnd->SendMessage(WM_CLOSE);
}

void CWinApp::SetRegistryKey(LPCTSTR company) {
  m_strRegistryKey = CString("Software\\") + company + "\\" + m_strAppName + "\\";
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const {
  if (!m_strRegistryKey.IsEmpty()) {
    std::optional<std::string> text = platform::RegistryStore::currentUser().readValue((m_strRegistryKey + section).str(), entry);
    int value = 0;
    if (!text) return static_cast<UINT>(defaultValue);
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    return static_cast<UINT>(error == std::errc() && end == text->data() + text->size() ? value : defaultValue);
  }
  if (m_strProfileName.IsEmpty()) return static_cast<UINT>(defaultValue);
  return platform::IniProfile(m_strProfileName.str()).getInt(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) const {
  if (!m_strRegistryKey.IsEmpty()) return WriteProfileString(section, entry, std::to_string(value).c_str());
  return !m_strProfileName.IsEmpty() && platform::IniProfile(m_strProfileName.str()).writeInt(section, entry, value);
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const {
  const char* fallback = defaultValue ? defaultValue : "";
  if (!m_strRegistryKey.IsEmpty()) {
    std::string text = platform::RegistryStore::currentUser().readValue((m_strRegistryKey + section).str(), entry).value_or(fallback);
    return CString(text.substr(0, kProfileBuffer - 1).c_str());
  }
  if (m_strProfileName.IsEmpty()) return CString(fallback);
  return platform::IniProfile(m_strProfileName.str()).getString(section, entry, fallback, kProfileBuffer - 1);
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) const {
  if (!m_strRegistryKey.IsEmpty()) {
    const platform::RegistryStore store = platform::RegistryStore::currentUser();
    const std::string key = (m_strRegistryKey + section).str();
    if (!entry) return store.removeKey(key);
    if (!value) return store.removeValue(key, entry);
    return store.writeValue(key, entry, value);
  }
  if (m_strProfileName.IsEmpty()) return FALSE;
  platform::IniProfile profile(m_strProfileName.str());
  if (!entry) return profile.removeSection(section);
  if (!value) return profile.removeKey(section, entry);
  return profile.writeString(section, entry, value);
}

BOOL CWinApp::WriteProfileInts(LPCTSTR section, const std::vector<std::pair<CString, int>>& entries) const {
  if (m_strProfileName.IsEmpty()) return FALSE;
  platform::IniFile file = platform::IniFile::read(m_strProfileName.str());
  for (const auto& [entry, value] : entries)
    if (!file.setValue(section, entry.str(), std::to_string(value))) return FALSE;
  return file.write(m_strProfileName.str());
}

int CWinApp::DoMessageBox(LPCTSTR prompt, UINT type, UINT /*helpId*/) {
  return GetUiService().MessageBox(CString(prompt), m_strAppName, type);
}

CWinApp* AfxGetApp() { return g_pApp; }

int AfxMessageBox(LPCTSTR text, UINT type, UINT helpId) {
  if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(text, type, helpId);
  return GetUiService().MessageBox(CString(text), CString(), type);
}
