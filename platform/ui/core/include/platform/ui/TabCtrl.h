// A tab control: tabs with a text and a data word each, one of them selected. The user's
// choice of another tab asks the owner first (TCN_SELCHANGING; a handler that sets a
// non-zero result refuses it), then tells it (TCN_SELCHANGE); the program's SetCurSel
// tells nobody. With TCS_BOTTOM the tabs sit below the display area.
#pragma once

#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Resources.h"

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_PARAM = 0x0008;
constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};

class CTabCtrl : public CControl {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  struct Tab {
    CString text;
    LPARAM data = 0;
  };
  // The index of the new tab, -1 for a bad index.
  int InsertItem(int index, LPCTSTR text);
  int InsertItem(int index, const TCITEM* item);
  BOOL SetItem(int index, const TCITEM* item);
  // Copies what the mask asks for; the text is cut to cchTextMax - 1 bytes.
  BOOL GetItem(int index, TCITEM* item) const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_tabs.size()); }
  // The previous selection, -1 for a bad index.
  int SetCurSel(int index);
  int GetCurSel() const { return m_nCurSel; }
  // larger FALSE: the display area of a window rectangle; TRUE: the window rectangle of a
  // display area.
  void AdjustRect(BOOL larger, RECT* rect) const;
  // The user chose the tab.
  void OnUserSelect(int index);
  const std::vector<Tab>& Tabs() const { return m_tabs; }

  // The measures AdjustRect uses without a window: the tab strip's height and the frame.
  static constexpr int kStripHeight = 22;
  static constexpr int kFrame = 2;

 private:
  std::vector<Tab> m_tabs;
  int m_nCurSel = -1;
};
