// "Symbols" (dialog 203, Tool > Symbol list): the assembler-level symbols of one kind,
// filtered by attribute, name pattern and unit, a page of 1001 at a time, sortable by
// each column both ways; from here symbols are added, changed and deleted, shown in a
// memory window and put into the watch window. The filters, the display format and the
// sort directions last until the program ends.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "symbols/SymbolListing.h"

// What the dialog keeps between openings.
struct SymbolListMemory {
  int appliedKind = SYMKIND_PUBLIC;
  int currentKind = SYMKIND_PUBLIC;
  int attributes[kSymbolAttributes] = {1, 1, 1, 1, 1, 1, 1, 1, 1};  // list order
  int format = 1;                                                 // 0 decimal, 1 hexadecimal
  CString pattern;
  int descending[3] = {0, 0, 0};
};
SymbolListMemory& SymbolListSettings();

class CSymbolListDialog : public CDialog {
 public:
  enum {
    IDD = 203, IDC_LIST = 1340, IDC_NAME = 1337, IDC_UNIT = 1333, IDC_PUBLIC = 1506, IDC_LOCAL = 1507,
    IDC_RESERVED = 1508, IDC_SEGMENT = 1512, IDC_COMMUNAL = 1514, IDC_DECIMAL = 1275, IDC_HEXADECIMAL = 1417,
    IDC_ADD = 1350, IDC_CHANGE = 1356, IDC_DELETE = 1352, IDC_CLEAR = 1354, IDC_JUMP = 1045, IDC_ADD_WATCH = 1438,
    IDC_MORE = 1185, IDC_HELP = 9, IDC_APPLY = 6
  };
  // The attribute check boxes in list order: NUMBER, CODE, DATA, BIT, TABLE, TBIT, NVDATA, NVBIT, NONE.
  static const UINT kAttributeIds[kSymbolAttributes];

  explicit CSymbolListDialog(CWnd* parent = nullptr, CAsmDbgInfo* store = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  // The list's records, in row order.
  const SymbolRow& RowRecord(int row) const;

  void OnAdd();
  void OnChange();
  void OnDelete();
  void OnClear();
  void OnJump();
  void OnAddWatch();
  void OnMore();
  void OnApply();
  void OnKindChanged();
  void OnFormatClicked();
  void OnFilterEdited();

  CListCtrl m_list;
  CFont m_font;  // the list's, fixed pitch
  CComboBox m_comboName;
  CComboBox m_comboUnit;
  int m_bAttributes[kSymbolAttributes] = {};
  int m_nFormat = 1;
  CString m_strName;
  CString m_strUnit;

 protected:
  void OnDblClk(NMHDR*, LRESULT*);
  void OnListKeyDown(NMHDR*, LRESULT*);
  void OnColumnClick(NMHDR*, LRESULT*);
  void OnItemChanged(NMHDR*, LRESULT*);
  void OnHelp() {}  // no help book is installed
  DECLARE_MESSAGE_MAP()

 private:
  SymbolFilter filter() const;
  void fillList();
  void showPage(const SymbolPage& page);
  void addRow(int index, const SymbolRow& row);
  void deleteRow(int index);
  void deleteAllRows();
  void sortRows();
  void applyFilters();
  void changeRow(int row);
  void nameAndUnit(int row, CString* name, CString* unit) const;
  std::vector<int> selectedRows() const;
  void updateButtons();
  void enable(UINT id, BOOL on);
  bool targetBusy() const;
  void refreshViews();
  static int compareRows(LPARAM a, LPARAM b, LPARAM dialog);

  CAsmDbgInfo& m_store;
  CSymbolListing m_listing;
  std::vector<std::unique_ptr<SymbolRow>> m_records;
  int m_nSortColumn = 0;
};
