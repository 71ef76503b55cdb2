// "Load TCD file" of the set-up frame: the configuration file and version the emulator
// holds and those of the chosen file; OK loads it.
#pragma once

#include "platform/ui/Dialog.h"

class CVoskCheckDialog : public CDialog {
 public:
  enum { IDD = 158, IDC_CURRENT_NAME = 1165, IDC_CURRENT_VERSION = 1169, IDC_NEW_NAME = 1175, IDC_NEW_VERSION = 1181 };
  explicit CVoskCheckDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_CURRENT_NAME, m_strCurrentName);
    DDX_Text(pDX, IDC_CURRENT_VERSION, m_strCurrentVersion);
    DDX_Text(pDX, IDC_NEW_NAME, m_strNewName);
    DDX_Text(pDX, IDC_NEW_VERSION, m_strNewVersion);
  }

  CString m_strCurrentName, m_strCurrentVersion, m_strNewName, m_strNewVersion;
};
