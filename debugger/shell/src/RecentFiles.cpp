// The recent-file entries of the File menu and the Tool menu's maintenance items.
#include "shell/RecentFiles.h"

#include <unistd.h>

#include "platform/Text.h"
#include "platform/ui/Frame.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"

namespace {

constexpr int kRecentFiles = 10;

std::string currentFolder() {
  char buffer[4096];
  if (!::getcwd(buffer, sizeof buffer)) return "";
  std::string folder = buffer;
  return folder.back() == '/' ? folder : folder + "/";
}

CString doubledAmpersands(const CString& text) {
  std::string out;
  for (char c : text.str()) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

CMenu* mainMenu() {
  auto* frame = dynamic_cast<CFrameWnd*>(AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr);
  return frame ? &frame->GetMenu() : nullptr;
}

// The place of the recent-file entries in the File menu: after the separator that
// follows the last item before them, which is the separator before Exit when the entries
// are gone.
int recentFilePlace(CMenu* file) {
  for (int i = 0; i < file->GetMenuItemCount(); ++i) {
    UINT id = file->GetMenuItemID(i);
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFiles) return i;
  }
  for (int i = 0; i < file->GetMenuItemCount(); ++i)
    if (file->GetMenuItemID(i) == ID_APP_EXIT) return i - 1;
  return file->GetMenuItemCount();
}

}  // namespace

CMyRecent::CMyRecent() : CRecentFileList(0, kRecentFileSection, "File%d", kRecentFiles, 30) {}

BOOL CMyRecent::GetMenuName(CString& name, int index) const {
  std::string folder = currentFolder();
  return GetDisplayName(name, index, folder.c_str(), static_cast<int>(folder.size()));
}

void CMyRecent::UpdateMenu(CCmdUI* pCmdUI) {
  CMenu* menu = pCmdUI->m_pMenu;
  if (UpdateEmptyMenu(pCmdUI) || !menu) return;
  for (int i = 0; i < kRecentFiles; ++i) menu->DeleteMenu(ID_FILE_MRU_FILE1 + static_cast<UINT>(i), MF_BYCOMMAND);
  const CNqBaseApp* app = GetNqBaseApp();
  if (app->m_bRecentFileMenu) {
    bool grey = app->m_bRunning || app->m_bStepping || app->m_bBusy || app->m_bMacroRunning;
    for (int i = 0; i < app->m_nRecentFileCount && i < GetSize(); ++i) {
      CString name;
      if (!GetMenuName(name, i)) break;
      CString text = platform::format("&%d %s", (i + 1) % 10, doubledAmpersands(name).GetString());
      menu->InsertMenu(pCmdUI->m_nIndex++, MF_BYPOSITION | MF_STRING | (grey ? MF_GRAYED : MF_ENABLED),
                       pCmdUI->m_nID++, text);
    }
  } else if (pCmdUI->m_nIndex > 0 && menu->GetMenuItemID(static_cast<int>(pCmdUI->m_nIndex) - 1) == 0) {
    // The separator before the recent-file place goes with the entries.
    menu->DeleteMenu(pCmdUI->m_nIndex - 1, MF_BYPOSITION);
    pCmdUI->m_nIndex--;
  }
  pCmdUI->m_nIndex--;
  pCmdUI->m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
  pCmdUI->m_bEnableChanged = TRUE;
}

void CNqBaseApp::RebuildRecentFileMenu() {
  CMenu* menu = mainMenu();
  CMenu* file = menu ? menu->GetSubMenu(0) : nullptr;
  auto* recent = dynamic_cast<CMyRecent*>(m_pRecentFileList.get());
  if (!file || !recent) return;
  for (int i = 0; i < kRecentFiles; ++i) file->DeleteMenu(ID_FILE_MRU_FILE1 + static_cast<UINT>(i), MF_BYCOMMAND);
  int place = recentFilePlace(file);
  // History switched off took the separator before the entries; they need it back.
  if (place > 0 && file->GetMenuItemID(place - 1) != 0) file->InsertMenu(static_cast<UINT>(place++), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  CString first;
  if (!recent->GetMenuName(first, 0)) {
    // An empty list keeps its place, which the next menu update shows disabled.
    file->InsertMenu(static_cast<UINT>(place), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1, "Recent file");
    return;
  }
  for (int i = 0; i < m_nRecentFileCount && i < recent->GetSize(); ++i) {
    CString name;
    if (!recent->GetMenuName(name, i)) break;
    file->InsertMenu(static_cast<UINT>(place + i), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1 + static_cast<UINT>(i),
                     name);
  }
}

void CNqBaseApp::RemoveRecentFileMenu() {
  CMenu* menu = mainMenu();
  CMenu* file = menu ? menu->GetSubMenu(0) : nullptr;
  if (!file) return;
  const int place = recentFilePlace(file);
  const UINT first = place < file->GetMenuItemCount() ? file->GetMenuItemID(place) : 0;
  const bool hadEntries = first >= ID_FILE_MRU_FILE1 && first < ID_FILE_MRU_FILE1 + kRecentFiles;
  for (int i = 0; i < kRecentFiles; ++i) file->DeleteMenu(ID_FILE_MRU_FILE1 + static_cast<UINT>(i), MF_BYCOMMAND);
  // The separator before the entries goes with them.
  if (hadEntries && place > 0 && file->GetMenuItemID(place - 1) == 0)
    file->DeleteMenu(static_cast<UINT>(place - 1), MF_BYPOSITION);
}

void CNqBaseApp::AddTargetToolMenuItems() {
  CMenu* menu = mainMenu();
  CMenu* tool = menu ? menu->GetSubMenu(4) : nullptr;
  bool eepromSettings = m_bHasEepromSettings1 || m_bHasEepromSettings2;
  if (!tool || !(m_bCanAdjustEepromTime || m_bCanReleaseFuse || eepromSettings) || tool->GetMenuItemCount() >= 11)
    return;
  tool->InsertMenu(10, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  if (m_bCanReleaseFuse) tool->InsertMenu(11, MF_BYPOSITION | MF_STRING, 32980, LoadResourceString(IDS_MENU_RELEASE_FUSE));
  if (m_bCanAdjustEepromTime)
    tool->InsertMenu(12, MF_BYPOSITION | MF_STRING, 32982, LoadResourceString(IDS_MENU_ADJUST_EEPROM_TIME));
  if (eepromSettings) tool->InsertMenu(13, MF_BYPOSITION | MF_STRING, 32996, LoadResourceString(IDS_MENU_EEPROM_SETTINGS));
}
