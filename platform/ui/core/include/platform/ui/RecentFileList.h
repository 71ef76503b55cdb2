// The recent-file list: up to a fixed number of full paths, newest first, kept in a
// profile section as "File1", "File2", ...; its menu entries are the framework's
// commands ID_FILE_MRU_FILE1 and following. UpdateMenu puts them into the menu that
// holds the first one; programs override it for their own form.
#pragma once

#include <vector>

#include "platform/afx/CString.h"

class CCmdUI;

class CRecentFileList {
 public:
  CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength = 30);
  virtual ~CRecentFileList() = default;

  int GetSize() const { return static_cast<int>(m_files.size()); }
  const CString& operator[](int index) const { return m_files[static_cast<std::size_t>(index)]; }
  // Puts the path first (an entry of the same path moves up); the oldest falls off.
  void Add(LPCTSTR path);
  void Remove(int index);

  // The name to show: relative to the folder curDir (of curDirLength characters, ending
  // in "/") when the path lies in it, at least the file name, shortened with "..." to
  // the display length. FALSE for an empty entry.
  BOOL GetDisplayName(CString& name, int index, LPCTSTR curDir, int curDirLength, BOOL atLeastName = TRUE) const;

  virtual void UpdateMenu(CCmdUI* pCmdUI);
  void ReadList();
  void WriteList() const;

 protected:
  // Remembers the text of the list's menu item; with an empty list shows that text
  // disabled and returns TRUE (the update is done).
  BOOL UpdateEmptyMenu(CCmdUI* pCmdUI);

  std::vector<CString> m_files;  // every slot, empty when unused
  UINT m_nStart;  // the number of the first entry in the profile, less one
  CString m_strSection;
  CString m_strEntryFormat;
  int m_nMaxDisplayLength;
  CString m_strOriginal;  // the text of the menu item the list replaces
};
