#include "platform/ui/CWinApp.h"

#include <cstdio>
#include <cstdlib>

#include "platform/IniProfile.h"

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

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const {
  if (m_strProfileName.IsEmpty()) return static_cast<UINT>(defaultValue);
  return platform::IniProfile(m_strProfileName.str()).getInt(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) const {
  return !m_strProfileName.IsEmpty() && platform::IniProfile(m_strProfileName.str()).writeInt(section, entry, value);
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const {
  const char* fallback = defaultValue ? defaultValue : "";
  if (m_strProfileName.IsEmpty()) return CString(fallback);
  return platform::IniProfile(m_strProfileName.str()).getString(section, entry, fallback, kProfileBuffer - 1);
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) const {
  if (m_strProfileName.IsEmpty()) return FALSE;
  platform::IniProfile profile(m_strProfileName.str());
  if (!entry) return profile.removeSection(section);
  if (!value) return profile.removeKey(section, entry);
  return profile.writeString(section, entry, value);
}

int CWinApp::DoMessageBox(LPCTSTR prompt, UINT type, UINT /*helpId*/) {
  return GetUiService().MessageBox(CString(prompt), m_strAppName, type);
}

CWinApp* AfxGetApp() { return g_pApp; }

int AfxMessageBox(LPCTSTR text, UINT type, UINT helpId) {
  if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(text, type, helpId);
  return GetUiService().MessageBox(CString(text), CString(), type);
}
