// "Breakpint list" (dialog 218): the user breakpoints of the target layer's permanent
// list, one row each, in ascending address order. The dialog edits that list directly
// and sends nothing: the run commands send the enabled breakpoints when the program next
// starts. Each row holds its own copy of its record as item data, freed with the row.
//
// Kinds 5, 7 and 8 take one hardware breakpoint from here and software breakpoints after
// it (refused with 7174 when software breakpoints are switched off); the other kinds
// count the rows against the target's hardware breakpoint limit.
#pragma once

#include <functional>

#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "target/BreakCollections.h"

class QuarnJ5;

class CBreakpointListDialog : public CDialog {
 public:
  enum {
    IDD = 218,
    IDC_LIST = 1146,
    IDC_ADD = 1274,
    IDC_DELETE = 1277,
    IDC_CLEAR = 1280,
    IDC_VALID_INVALID = 1524,
    IDC_JUMP = 1282,
    IDC_HELP = 9,
  };
  enum { COL_ADDRESS, COL_FILE, COL_LINE, COL_ENABLE, COL_TYPE };
  explicit CBreakpointListDialog(CWnd* parent = nullptr);
  ~CBreakpointListDialog() override;

  // "01:1234H (_main)": segment, offset and the symbol at the address, if any.
  static CString AddressText(QuarnJ5& symbols, DWORD linear);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL DestroyWindow() override;

  void OnAdd();
  // What Add does once its dialog gave the even address: an address already listed
  // changes nothing.
  void AddBreakpointAt(DWORD linear);
  void OnDelete();
  void OnClear();
  void OnValidInvalid();
  void OnJump();
  void OnItemChanged(NMHDR* header, LRESULT* result);
  void OnHelp() {}

  // The row's record copy.
  CPermBrkPointNode* RowRecord(int row) const;

  CListCtrl m_lcBreakpoints;
  CPermBrkPointCollection* m_pBrkPoints;
  QuarnJ5* m_pDbgInfo;
  CFont m_Font;
  int m_nLimit;
  int m_nCount = 0;
  int m_nHwCount = 0;

  DECLARE_MESSAGE_MAP()

 private:
  void insertRow(const CPermBrkPointNode& record);
  void freeRowRecords();
  void enable(int id, BOOL on);
  void addPlain(CPermBrkPointNode record);
  void addOnChip(CPermBrkPointNode record);
  int countSelected() const;
  void forSelectedRows(const std::function<void(int row, CPermBrkPointNode& copy)>& action);
};
