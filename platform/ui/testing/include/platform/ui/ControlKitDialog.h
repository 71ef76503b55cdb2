// A test dialog holding every kind of control, for the headless tests and the smoke
// test alike: its members go into the controls and come back through data exchange, its
// name field refuses an empty name, its list sorts on a heading click and records double
// clicks, its spin button steps by what its notification says, its tabs can be locked,
// and it anchors its controls as a resizing dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ResizingDialog.h"

namespace controlkit {

enum : UINT {
  kDialogId = 400,
  kName = 1001,
  kCode = 1002,
  kData = 1003,
  kVerify = 1004,
  kHistory = 1005,
  kWidth = 1006,
  kReadOnly = 1007,
  kCount = 1008,
  kSpin = 1009,
  kUnits = 1010,
  kSymbols = 1011,
  kTabs = 1012,
  kProgress = 1013,
  kFile = 1014,
  kBrowse = 1015,
};

extern const DialogDef kTemplate;

// The resource set of the tests: the kit's template and nothing else.
class CKitResources : public CResourceSet {
 public:
  CKitResources() { AfxSetResourceSet(this); }
  ~CKitResources() override { AfxSetResourceSet(nullptr); }
  const MenuDef* FindMenu(UINT) const override { return nullptr; }
  const AcceleratorDef* FindAccelerators(UINT) const override { return nullptr; }
  const ToolBarDef* FindToolBar(UINT) const override { return nullptr; }
  const DialogDef* FindDialog(UINT id) const override { return id == kDialogId ? &kTemplate : nullptr; }
  const char* FindString(UINT) const override { return nullptr; }
};

class CControlKitDialog : public CResizingDialog {
 public:
  CControlKitDialog() : CResizingDialog(kDialogId) {}

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  // Exchanged members.
  CString m_strName = "main";
  int m_nKind = 1;  // 0 code, 1 data
  int m_bVerify = BST_CHECKED;
  CString m_strHistory = "0x200";
  int m_nWidth = 1;
  CString m_strReadOnly = "fixed";
  CString m_strCount = "12";

  // Bound controls.
  CComboBox m_history;
  CListBox m_units;
  CListCtrl m_symbols;
  CSpinButtonCtrl m_spin;
  CTabCtrl m_tabs;

  // The application's history list the combo shows, newest first.
  std::vector<CString> m_historyList = {"0x200", "main", "0x1000"};
  int m_nSpinStep = 1;
  BOOL m_bLockTabs = FALSE;
  // What the handlers saw, one line each: "sorted 1", "open sym2", "tab 2", "name main".
  std::vector<std::string> m_events;
  int m_nSortColumn = -1;

  // Browse: the chosen program file goes into the file field; a cancelled choice
  // changes nothing.
  void OnBrowse();
  void OnNameChange();
  void OnSymbolsColumnClick(NMHDR* hdr, LRESULT* result);
  void OnSymbolsDoubleClick(NMHDR* hdr, LRESULT* result);
  void OnSpinDelta(NMHDR* hdr, LRESULT* result);
  void OnTabChanging(NMHDR* hdr, LRESULT* result);
  void OnTabChanged(NMHDR* hdr, LRESULT* result);

  DECLARE_MESSAGE_MAP()
};

}  // namespace controlkit
