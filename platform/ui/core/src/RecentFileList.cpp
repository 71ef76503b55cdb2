#include "platform/ui/RecentFileList.h"

#include <algorithm>

#include "platform/Text.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

CRecentFileList::CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength)
    : m_files(static_cast<std::size_t>(std::max(size, 0))),
      m_nStart(start),
      m_strSection(section),
      m_strEntryFormat(entryFormat),
      m_nMaxDisplayLength(maxDisplayLength) {}

void CRecentFileList::Add(LPCTSTR path) {
  if (m_files.empty() || !path || !*path) return;
  auto same = std::find(m_files.begin(), m_files.end(), CString(path));
  if (same == m_files.end()) same = m_files.end() - 1;
  std::rotate(m_files.begin(), same, same + 1);
  m_files.front() = path;
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return;
  m_files.erase(m_files.begin() + index);
  m_files.emplace_back();
}

BOOL CRecentFileList::GetDisplayName(CString& name, int index, LPCTSTR curDir, int curDirLength,
                                     BOOL atLeastName) const {
  if (index < 0 || index >= GetSize() || m_files[index].IsEmpty()) return FALSE;
  std::string path = m_files[index].str();
  std::string dir = curDir ? std::string(curDir, static_cast<std::size_t>(std::max(curDirLength, 0))) : "";
  if (!dir.empty() && path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0) path.erase(0, dir.size());
  std::size_t slash = path.rfind('/');
  std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  auto limit = static_cast<std::size_t>(m_nMaxDisplayLength);
  if (path.size() > limit) {
    // Shortened in the middle: the start of the path, "...", and the file name whole.
    std::size_t keep = limit > fileName.size() + 4 ? limit - fileName.size() - 4 : 0;
    path = keep ? path.substr(0, keep) + ".../" + fileName : (atLeastName ? fileName : path.substr(0, limit));
  }
  name = path;
  return TRUE;
}

BOOL CRecentFileList::UpdateEmptyMenu(CCmdUI* pCmdUI) {
  if (m_strOriginal.IsEmpty() && pCmdUI->m_pMenu)
    m_strOriginal = pCmdUI->m_pMenu->GetMenuString(pCmdUI->m_nID, MF_BYCOMMAND);
  if (!m_files.empty() && !m_files.front().IsEmpty()) return FALSE;
  if (!m_strOriginal.IsEmpty()) pCmdUI->SetText(m_strOriginal);
  pCmdUI->Enable(FALSE);
  return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
  CMenu* menu = pCmdUI->m_pMenu;
  if (UpdateEmptyMenu(pCmdUI) || !menu) return;
  for (int i = 0; i < GetSize(); ++i) menu->DeleteMenu(ID_FILE_MRU_FILE1 + static_cast<UINT>(i), MF_BYCOMMAND);
  for (int i = 0; i < GetSize(); ++i) {
    CString name;
    if (!GetDisplayName(name, i, nullptr, 0)) break;
    menu->InsertMenu(pCmdUI->m_nIndex++, MF_BYPOSITION | MF_STRING, pCmdUI->m_nID++,
                     platform::format("&%d %s", (i + 1) % 10, name.GetString()).c_str());
  }
  pCmdUI->m_nIndex--;
  pCmdUI->m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
  pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (int i = 0; i < GetSize(); ++i)
    m_files[i] = app->GetProfileString(m_strSection, platform::format(m_strEntryFormat.GetString(), static_cast<int>(m_nStart) + i + 1).c_str());
}

void CRecentFileList::WriteList() const {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  app->WriteProfileString(m_strSection, nullptr, nullptr);
  for (int i = 0; i < GetSize() && !m_files[i].IsEmpty(); ++i)
    app->WriteProfileString(m_strSection, platform::format(m_strEntryFormat.GetString(), static_cast<int>(m_nStart) + i + 1).c_str(), m_files[i]);
}
