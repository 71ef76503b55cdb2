// "Properties" of the source window (dialog 201): the shown columns, the tab width and
// the program-counter trace. The caller fills the fields and copies them back after OK.
#pragma once

#include "platform/ui/Dialog.h"

class CSrcPropertyDialog : public CDialog {
 public:
  enum {
    IDD = 201, IDC_PATH = 1609, IDC_LINE_NUMBER = 1335, IDC_ADDRESS = 1339, IDC_ATTRIBUTE = 1188,
    IDC_TAB_4 = 1468, IDC_TAB_8 = 1469, IDC_ACTIVE_WINDOW = 1051, IDC_ALWAYS = 1052, IDC_NO_TRACE = 1053,
    IDC_NO_TRACE_ON_BREAK = 1071, IDC_HELP = 9
  };
  explicit CSrcPropertyDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnTraceModeClicked();
  void OnHelp() {}

  int m_bShowAddress = 0;
  int m_bShowAttribute = 0;
  int m_bShowLineNumber = 0;
  int m_nTabWidthIndex = -1;
  CString m_strFilePath;
  int m_nPcTraceMode = -1;
  int m_bNoTraceOnForceBreak = 0;

  DECLARE_MESSAGE_MAP()

 private:
  void EnableNoTraceOnBreak();
};
