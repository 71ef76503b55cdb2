// The file-open and file-save dialogs. The choice goes through the user-interface
// service (the toolkit's dialog, or a test's scripted path); this class completes a name
// without extension with the default extension and asks before a save replaces a file
// (OFN_OVERWRITEPROMPT: "No" opens the dialog again). The user's spelling of the name
// is kept; extensions compare without regard to case.
#pragma once

#include "platform/ui/UiService.h"
#include "platform/ui/Wnd.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// The part of the dialog record the programs set before DoModal.
struct OPENFILENAME {
  DWORD Flags = 0;
  LPCTSTR lpstrInitialDir = nullptr;
  LPCTSTR lpstrTitle = nullptr;
};

class CFileDialog {
 public:
  // filter: "text|pattern|...|" pairs, as the service takes it.
  explicit CFileDialog(BOOL openFileDialog, LPCTSTR defExt = nullptr, LPCTSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                       CWnd* parent = nullptr);
  virtual ~CFileDialog() = default;

  // IDOK with the chosen name, IDCANCEL (and no name) when the user cancelled.
  virtual INT_PTR DoModal();
  CString GetPathName() const { return m_strPath; }
  // The name without its folder, its extension without the dot, and the name without
  // folder and extension.
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;

  OPENFILENAME m_ofn;

 protected:
  // The request the service is asked with (a derived dialog adds its fields).
  virtual FileDialogRequest Request() const;

 private:
  // The chosen name completed with the default extension when it has none.
  CString Completed(const CString& chosen) const;
  BOOL m_bOpen;
  CString m_strDefExt;
  CString m_strFilter;
  CString m_strFileName;
  CString m_strPath;
};

// "name" with ".ext" added when its file name has no extension (ext empty: unchanged).
CString WithDefaultExtension(const CString& name, const CString& ext);
