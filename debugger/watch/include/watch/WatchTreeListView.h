// The view of one C watch tab: a tree-list control in which every top-level row is a
// watch item and the child rows show members, elements, pointed-to objects and the PSW
// flags. The rows are built by CWatchRowBuilder into the control's row tree; each
// update of the watch document after the first evaluates every row again (the refresh
// walk). The list commands of the context menu, the keys and the watch item file
// commands act on these rows; switching tabs saves and restores the rows through the
// application's watch tab records (CTabView).
#pragma once

#include "platform/ui/DocView.h"
#include "platform/ui/Font.h"
#include "watch/AppWatchSources.h"
#include "watch/TLFrame.h"
#include "watch/TabView.h"
#include "watch/WatchRowBuilder.h"

class CWatchAddCDialog;

class CWatchTreeListView : public CView, public CTabPage, public CTreeListOwner {
  DECLARE_DYNCREATE(CWatchTreeListView)
 public:
  // Commands of the context menu.
  enum {
    ID_ADD_ITEM = 32929, ID_DELETE_ALL = 32930, ID_DELETE_ITEM = 32931, ID_LOAD_LIST = 32932, ID_SAVE_LIST = 32933,
    ID_ITEM_UP = 32934, ID_ITEM_DOWN = 32935, ID_COPY_TO_TAB1 = 32936, ID_COPY_TO_TAB4 = 32939,
    ID_MOVE_TO_TAB1 = 32941, ID_MOVE_TO_TAB4 = 32944, ID_ITEM_PROPERTIES = 32946, ID_CHANGE_VALUE = 33046,
    ID_HELP = 9
  };
  static constexpr UINT kPopupMenu = 119;

  CWatchTreeListView();
  ~CWatchTreeListView() override;

  // Where the rows are read from: the application's objects unless a test sets its own
  // before the view is made.
  static inline CWatchSources* s_pSources = nullptr;
  // Shows the context menu at the screen point and gives the command chosen (0 none):
  // the host view's pop-up unless a test sets its own.
  static inline UINT (*s_trackMenu)(const CMenu& menu, CPoint screen) = nullptr;
  // Changes what a row's item shows (Change value and a double click), set by the program,
  // which links the change dialogs; without it the command does nothing.
  static inline void (*s_changeValue)(const CWatchItemNode& item) = nullptr;

  CNewTreeListCtrl& Tree() { return m_frame.Tree(); }
  CTLFrame& Frame() { return m_frame; }
  CWatchRowBuilder& Builder() { return m_builder; }
  BOOL IsFrameReady() const { return m_bFrameReady; }

  void OnInitialUpdate() override;
  // The refresh walk; the first notification only marks that one was seen.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnSysKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;

  // A new top-level row for the item after the given top-level row (null: the last),
  // built; the caller has counted the rows.
  CWatchRow* InsertItemRow(const CString& label, std::unique_ptr<CWatchItemNode> item, CWatchRow* after);
  // Refreshes the child rows of the row (through: the row shows an object reached
  // through a pointer; level: the depth below the top-level row minus one).
  void RefreshChildRows(CWatchRow* row, BOOL throughPointer, WORD level);
  // Adds an item through the add-watch dialog filled with the text in the mode; the new
  // item, or null at the row limit or on Cancel.
  CWatchItemNode* AddItemWithDialog(const CString& text, DWORD mode);
  // A copy of the item evaluated afresh as the last row; refused at the row limit.
  CWatchRow* AddWatchItemCopy(const CWatchItemNode& item);
  // Reads a watch item file into new last rows: 1, or -1 when it was refused.
  int ReadWatchItemFile(const CString& path);
  // Sets the widths, deletes every row and adds the items of the list (at most 254).
  void RestoreItems(const LONG* widths, const CList<CWatchItemNode>& items);
  // The rule of the context menu for its items (greyed entries) as the selection gives.
  void EnableMenuItems(CMenu& menu) const;

  // --- CTabPage.
  void AddWatchNode(const CWatchItemNode& item) override { AddWatchItemCopy(item); }
  void GetViewState(WINDOWPLACEMENT* placement, LONG* widths, CList<CWatchItemNode>* items) override;
  void SetViewState(const WINDOWPLACEMENT& placement, const LONG* widths) override;
  void OnPageSize(int cx, int cy) override { OnSize(0, cx, cy); }
  void PaintPage(CDC& dc) override;
  void OnPageMouse(UINT message, UINT flags, CPoint point) override;
  void OnPageWheel(short delta) override { m_frame.OnMouseWheel(delta); }
  void OnPageKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnPageSysKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnPageContextMenu(CPoint screen) override;

  // --- CTreeListOwner.
  void OnTreeSysKeyDown(UINT key, UINT repeat, UINT flags) override { OnSysKeyDown(key, repeat, flags); }
  void OnWatchAddItem() override { OnAddItem(); }
  void OnWatchDeleteItem() override { OnDeleteItem(); }
  void OnWatchItemUp() override { OnItemUp(); }
  void OnWatchItemDown() override { OnItemDown(); }

  // --- Commands.
  void OnAddItem();
  void OnDeleteAll();
  void OnDeleteItem();
  void OnItemUp();
  void OnItemDown();
  void OnCopyToTab(UINT id);
  void OnMoveToTab(UINT id);
  void OnItemProperties();
  void OnLoadWatchList();
  void OnSaveWatchList();
  // The selected row's item (any level) to the change of its value.
  void OnChangeValue();
  void OnHelp() {}

  DECLARE_MESSAGE_MAP()

 private:
  // The active tab's view is this one.
  bool isActiveTab(int tab) const;
  // The context menu at the screen point.
  void showMenu(CPoint screen);
  // The client area's top-left corner in screen coordinates.
  CPoint topLeftOnScreen() const;
  // The item the dialog's fields describe after OK.
  std::unique_ptr<CWatchItemNode> itemOf(const CWatchAddCDialog& dialog) const;
  // Re-evaluates the item at the program counter as the refresh does: a new item from
  // its expression and settings, valid when it evaluated.
  std::unique_ptr<CWatchItemNode> evaluated(const CWatchItemNode& item, bool* ok);
  // The row's child rows go.
  void deleteChildren(CWatchRow* row);
  void moveRow(CWatchRow* row, CWatchRow* after);
  void redraw();
  // The document title after a watch item file was read or written.
  void fileDone(const CString& path);

  CAppWatchSources m_appSources;
  CWatchSources* m_pSources;
  CTLFrame m_frame;
  CWatchRowBuilder m_builder;
  LOGFONT m_font;
  BOOL m_bFrameReady = 0;
  BOOL m_bUpdateSeen = 0;
  int m_cx = 0;
  int m_cy = 0;
};
