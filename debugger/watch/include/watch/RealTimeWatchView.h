// The watch window's real-time tab: one row per item (expression, radix, value) whose
// value the target reports while the program runs. The rows mirror the target's
// real-time watch list, rebuilt and sent after every change: each item takes the units
// it needs, and a target takes as many items as it has room for (RealTimeWatchRules).
// While the target runs the rows cannot change; only their values refresh, on the watch
// window's timer: on the newer emulators from the values the main frame samples, on the
// other targets by one read of all entries. The page draws into the tab view's canvas.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/DocView.h"
#include "platform/ui/Menu.h"
#include "shell/ReportList.h"
#include "watch/AppWatchSources.h"
#include "watch/RealTimeWatchRules.h"
#include "watch/TabView.h"

class CWatchAddCDialog;

class CRealTimeWatchView : public CView, public CTabPage {
  DECLARE_DYNCREATE(CRealTimeWatchView)
 public:
  enum {
    ID_ADD_ITEM = 32929, ID_DELETE_ALL = 32930, ID_DELETE_ITEM = 32931, ID_LOAD_LIST = 32932, ID_SAVE_LIST = 32933,
    ID_ITEM_UP = 32934, ID_ITEM_DOWN = 32935, ID_ITEM_PROPERTIES = 32946, ID_REPLICATE = 32820,
    ID_REPLICATE_PAGE = 32947, ID_HELP = 9
  };
  static constexpr UINT kPopupMenu = 140;
  static constexpr int kColumns = 3;

  // Where expressions are evaluated and memory read: the application's objects unless a
  // test sets its own before the view is made.
  static inline CWatchSources* s_pSources = nullptr;
  // The context menu at the screen point, giving the command chosen (0 none): the host
  // view's pop-up unless a test sets its own.
  static inline UINT (*s_trackMenu)(const CMenu& menu, CPoint screen) = nullptr;

  CRealTimeWatchView();
  ~CRealTimeWatchView() override;

  void OnInitialUpdate() override;
  // The view's update: every item evaluated again while the target is stopped.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

  // --- What the watch window asks.
  // The add dialog filled with the text; the new item, or null when cancelled or there is
  // no room. An expression from another window reads in C mode.
  CWatchItemNode* AddItemWithDialog(const CString& text, bool fromOtherWindow = true);
  // A copy of an item from another window, taken as a loaded item is (with the room
  // checked); TRUE when it became a row.
  BOOL AddWatchItemCopy(const CWatchItemNode& item);
  // The values while the target runs (the watch window's timer).
  void RefreshValues();
  // Every item evaluated again: items that no longer evaluate, or watch an address the
  // maps refuse, go with message 7150.
  void ReevaluateAll();
  // A watch item file's items appended: 1, or -1 when the file was refused.
  int ReadWatchItemFile(const CString& path);
  // The rows written to the file (nothing without rows): TRUE when written.
  BOOL WriteWatchItemFile(const CString& path);
  // Every row removed; the target's list follows.
  void DeleteAllRows();

  CReportList& List() { return m_list; }
  int GetItemCount() const { return m_list.GetItemCount(); }
  const CWatchItemNode& Item(int row) const { return *m_items[static_cast<std::size_t>(row)]; }
  // The context menu's items greyed as the rows and the selection give.
  void EnableMenuItems(CMenu& menu) const;

  // --- CTabPage. Items restored from the tab's record are taken without the room check.
  void AddWatchNode(const CWatchItemNode& item) override;
  void GetViewState(WINDOWPLACEMENT* placement, LONG* widths, CList<CWatchItemNode>* items) override;
  void SetViewState(const WINDOWPLACEMENT& placement, const LONG* widths) override;
  void OnPageSize(int cx, int cy) override;
  void PaintPage(CDC& dc) override;
  void OnPageMouse(UINT message, UINT flags, CPoint point) override;
  void OnPageWheel(short delta) override;
  void OnPageKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnPageSysKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnPageContextMenu(CPoint screen) override;

  // --- Commands.
  void OnAddItem();
  void OnDeleteItem();
  void OnDeleteAll();
  void OnItemProperties();
  void OnItemUp();
  void OnItemDown();
  void OnLoadWatchList();
  void OnSaveWatchList();
  void OnNothing() {}

  DECLARE_MESSAGE_MAP()

 private:
  enum class Room { Checked, Unchecked };
  // The acceptance of a loaded item: evaluated, of a data attribute, of a readable kind
  // and at an address the maps allow; messages as the load gives them. TRUE when added.
  BOOL acceptItem(CWatchItemNode item, Room room, bool* full);
  // Evaluated in assembly mode, then in C mode: the item with the new result, or none.
  std::unique_ptr<CWatchItemNode> evaluated(const CWatchItemNode& item);
  // The watched address's area as the real-time watch needs it: message and FALSE when
  // refused (the address checks' own, or refusedMessage).
  BOOL checkWatchedAddress(DWORD address, UINT refusedMessage);
  void appendRow(std::unique_ptr<CWatchItemNode> item);
  void replaceRow(int row, std::unique_ptr<CWatchItemNode> item);
  void removeRow(int row);
  void swapRows(int first, int second);
  // The target's real-time watch list made from the rows and sent.
  void rebuildTargetList();
  void showValue(int row);
  void showValueText(int row, BYTE sizeCode, DWORD value);
  bool readStopped(const CWatchItemNode& item, DWORD address, DWORD* value);
  std::vector<DWORD> dataSizes() const;
  DWORD offeredUnits();
  bool targetBusy() const;
  void applyLooks();
  void showMenu(CPoint screen);
  CPoint topLeftOnScreen() const;
  void redraw();
  void fileDone(const CString& path);

  CAppWatchSources m_appSources;
  CWatchSources* m_pSources;
  CReportList m_list{false};
  std::vector<std::unique_ptr<CWatchItemNode>> m_items;
  LOGFONT m_font;
  int m_cx = 0, m_cy = 0;
};
