// "Switch display files" (dialog 243): modeless and one at a time. The user picks a unit
// and one of its source files; OK shows it in the source window that opened the dialog
// (or the active or first one), or in a new window when "Open new window" is ticked, the
// new windows cascading 30 pixels apart within the main window. The dialog stays open
// until Cancel; its place, size and the tick are remembered for the run of the program.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/ResizingDialog.h"

class CDocument;
class CMDIFrameWnd;

class CSrcModuleSelectDialog : public CResizingDialog {
 public:
  enum { IDD = 243, IDC_UNITS = 1404, IDC_FILE_LABEL = 1345, IDC_FILES = 1401, IDC_NEW_WINDOW = 1443, IDC_HELP = 9 };
  explicit CSrcModuleSelectDialog(CDocument* document, CWnd* parent = nullptr);

  // Opens the dialog for the window's document (none from the main frame) unless one is
  // open already.
  static void Open(CDocument* document);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnUnitChanged();
  void OnFileChanged();
  void OnFileDoubleClicked();
  void OnOK() override;
  void OnCancel() override;
  void OnHelp() {}

  CListBox m_listUnit;
  CListBox m_listFile;
  CString m_strFile;
  int m_bOpenNewWindow = 0;
  CString m_strUnit;
  CDocument* m_pDocument = nullptr;
  CString m_strChosenFile;

  static int s_bOpenNewWindow;
  static RECT s_rcDialog;  // left, top, width, height
  static WINDOWPLACEMENT s_wpNewSourceWindow;

  DECLARE_MESSAGE_MAP()

 protected:
  void PostNcDestroy() override { delete this; }

 private:
  void FillFiles(bool chooseDefault);
  void EnableOk(BOOL enable);
};

// Moves the placement's normal rectangle 30 pixels right and down, starting again at the
// top or left edge where it would leave the client area.
void CascadeSourcePlacement(WINDOWPLACEMENT& placement, const RECT& client);
