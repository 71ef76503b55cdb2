#include "platform/ui/FileDialog.h"

#include "platform/Path.h"

CString WithDefaultExtension(const CString& name, const CString& ext) {
  std::string file = platform::fileNameOf(name.str());
  if (ext.IsEmpty() || file.empty() || platform::extensionDot(name.str()) != std::string::npos) return name;
  return name + "." + ext;
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter, CWnd*)
    : m_bOpen(openFileDialog), m_strDefExt(defExt), m_strFilter(filter), m_strFileName(fileName) {
  m_ofn.Flags = flags;
}

FileDialogRequest CFileDialog::Request() const {
  FileDialogRequest request;
  request.open = m_bOpen;
  request.title = m_ofn.lpstrTitle;
  request.filter = m_strFilter;
  request.defaultExt = m_strDefExt;
  request.initialFolder = m_ofn.lpstrInitialDir;
  request.fileName = m_strFileName;
  // The question comes from here, after the name is completed.
  request.askOverwrite = FALSE;
  return request;
}

CString CFileDialog::Completed(const CString& chosen) const { return WithDefaultExtension(chosen, m_strDefExt); }

INT_PTR CFileDialog::DoModal() {
  m_strPath.Empty();
  for (;;) {
    FileDialogRequest request = Request();
    CString chosen;
    if (GetUiService().ChooseFile(request, &chosen) != IDOK || chosen.IsEmpty()) return IDCANCEL;
    CString path = Completed(chosen);
    bool asks = !m_bOpen && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && platform::pathExists(path.str());
    if (asks) {
      CString question = CString(platform::fileNameOf(path.str())) + " already exists.\nDo you want to replace it?";
      if (GetUiService().MessageBox(question, request.title, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        m_strFileName = path;
        continue;
      }
    }
    m_strPath = path;
    return IDOK;
  }
}

CString CFileDialog::GetFileName() const { return CString(platform::fileNameOf(m_strPath.str())); }

CString CFileDialog::GetFileExt() const {
  std::size_t dot = platform::extensionDot(m_strPath.str());
  return dot == std::string::npos ? CString() : CString(m_strPath.str().substr(dot + 1));
}

CString CFileDialog::GetFileTitle() const {
  std::string name = platform::fileNameOf(m_strPath.str());
  std::size_t dot = platform::extensionDot(name);
  return CString(dot == std::string::npos ? name : name.substr(0, dot));
}
