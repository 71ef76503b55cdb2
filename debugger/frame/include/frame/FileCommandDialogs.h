// The file dialogs of the File menu's program and RAM data commands: a file choice with
// the controls of their templates below it, the address range's two fields in all of
// them. Their values are plain members, set before and read after DoModal; the file is
// chosen through the user-interface service, which exchanges the members with the
// template's controls.
#pragma once

#include "platform/afx/CString.h"
#include "platform/ui/UiService.h"

// Control ids the templates share.
constexpr UINT IDC_RANGE_START = 1147, IDC_RANGE_END = 1108;

class CRangeFileDialog {
 public:
  virtual ~CRangeFileDialog() = default;
  // IDOK with the chosen path, else IDCANCEL.
  int DoModal();
  CString GetPathName() const { return m_strPath; }

  CString m_strStart;
  CString m_strEnd;

 protected:
  CRangeFileDialog(FileDialogRequest request, UINT templateId);
  // The template's other controls joined to the request, and taken back after OK.
  virtual void Prepare(FileDialogRequest&) {}
  virtual void Finish() {}

 private:
  FileDialogRequest m_request;
  CString m_strPath;
};

// Save program to file (template 191).
class CSavePrgFileDialog : public CRangeFileDialog {
 public:
  enum { IDD = 191, IDC_SAVE_PUBLICS = 1130, IDC_SAVE_NVRAM = 1137 };
  explicit CSavePrgFileDialog(FileDialogRequest request) : CRangeFileDialog(std::move(request), IDD) {}
  BOOL m_bSavePublics = 0;
  BOOL m_bSaveNvram = 0;

 protected:
  void Prepare(FileDialogRequest& request) override;
};

// Compare program and file (template 149: the address range only).
class CCompPrgFileDialog : public CRangeFileDialog {
 public:
  enum { IDD = 149 };
  explicit CCompPrgFileDialog(FileDialogRequest request) : CRangeFileDialog(std::move(request), IDD) {}
};

// Load RAM data file (template 180): the selected file's comment line as its preview.
class CLoadDataFileDialog : public CRangeFileDialog {
 public:
  enum { IDD = 180, IDC_PREVIEW = 1437 };
  explicit CLoadDataFileDialog(FileDialogRequest request) : CRangeFileDialog(std::move(request), IDD) {}
  // The file's first line, at most 100 characters; empty for an empty path or a file
  // that cannot be read.
  static CString Preview(const CString& path);

 protected:
  void Prepare(FileDialogRequest& request) override;
};

// Save RAM data to file (template 192): the comment the file's head takes.
class CSaveDataFileDialog : public CRangeFileDialog {
 public:
  enum { IDD = 192, IDC_COMMENT = 1440 };
  explicit CSaveDataFileDialog(FileDialogRequest request) : CRangeFileDialog(std::move(request), IDD) {}
  CString m_strComment;

 protected:
  void Prepare(FileDialogRequest& request) override;
};

// Save trace data (template 193: the range of records, Start and End).
class CSaveTraceFileDialog : public CRangeFileDialog {
 public:
  enum { IDD = 193 };
  explicit CSaveTraceFileDialog(FileDialogRequest request) : CRangeFileDialog(std::move(request), IDD) {}
};
