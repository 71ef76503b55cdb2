// The New dialog: what to create (a project, a C source, a C header, an assembly source, a
// text) and, for a project, the target microcontroller of the device definition files
// installed in the program's folder and in the device folder.
#pragma once

#include "platform/ui/Dialog.h"

class CFileNewSelect : public CDialog {
 public:
  CFileNewSelect() : CDialog(195) {}

  int m_nSelect = 0;  // the entry selected: given before, read after OK
  CString m_strMcu;   // the microcontroller after OK

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnListChanged(NMHDR* hdr, LRESULT* result);
  void OnListDoubleClick(NMHDR* hdr, LRESULT* result);

  CListCtrl m_list;
  CComboBox m_mcu;

  DECLARE_MESSAGE_MAP()

 private:
  void followSelection();
};
