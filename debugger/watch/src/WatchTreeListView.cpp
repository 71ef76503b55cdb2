// The C watch tab's view: set-up, the refresh walk, the keys, the context menu and the
// Add command. The other list commands are WatchListCommands.cpp, the watch item file
// commands WatchFileCommands.cpp.
#include "watch/WatchTreeListView.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "watch/WatchAddCDialog.h"
#include "watch/WatchBusy.h"
#include "watch/WatchPageMenu.h"

IMPLEMENT_DYNCREATE(CWatchTreeListView, CView)

BEGIN_MESSAGE_MAP(CWatchTreeListView, CView)
  ON_COMMAND(CWatchTreeListView::ID_ADD_ITEM, OnAddItem)
  ON_COMMAND(CWatchTreeListView::ID_DELETE_ALL, OnDeleteAll)
  ON_COMMAND(CWatchTreeListView::ID_DELETE_ITEM, OnDeleteItem)
  ON_COMMAND(CWatchTreeListView::ID_ITEM_UP, OnItemUp)
  ON_COMMAND(CWatchTreeListView::ID_ITEM_DOWN, OnItemDown)
  ON_COMMAND_RANGE(CWatchTreeListView::ID_COPY_TO_TAB1, CWatchTreeListView::ID_COPY_TO_TAB4, OnCopyToTab)
  ON_COMMAND_RANGE(CWatchTreeListView::ID_MOVE_TO_TAB1, CWatchTreeListView::ID_MOVE_TO_TAB4, OnMoveToTab)
  ON_COMMAND(CWatchTreeListView::ID_ITEM_PROPERTIES, OnItemProperties)
  ON_COMMAND(CWatchTreeListView::ID_LOAD_LIST, OnLoadWatchList)
  ON_COMMAND(CWatchTreeListView::ID_SAVE_LIST, OnSaveWatchList)
  ON_COMMAND(CWatchTreeListView::ID_CHANGE_VALUE, OnChangeValue)
  ON_COMMAND(CWatchTreeListView::ID_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

struct Column {
  UINT heading;
  int width;
};
// The index in this table is the column index, which the width arrays of GetViewState,
// SetViewState and RestoreItems share.
constexpr Column kColumns[kWatchColumns] = {{IDS_WATCH_COL_EXPRESSION, 100},
                                            {IDS_WATCH_COL_VALUE, 100},
                                            {IDS_WATCH_COL_TYPE, 60},
                                            {IDS_WATCH_COL_MEMORY, 70},
                                            {IDS_WATCH_COL_ADDRESS, 80}};

// Tells whether the children of a result are reached through a pointer; BuildItemRow leaves the
// memory text out for such rows.
bool throughPointerClass(const watchResult& r) {
  return r.resultClass == WATCH_C_POINTER || r.resultClass == WATCH_C_STRUCT_POINTER;
}

}  // namespace

// m_builder keeps working on the tree inside m_frame and is built from *m_pSources, so both
// members must be declared before it. A preset s_pSources takes precedence over the view's own
// sources.
CWatchTreeListView::CWatchTreeListView()
    : m_pSources(s_pSources ? s_pSources : &m_appSources), m_builder(*m_pSources, m_frame.Tree().Rows()) {}

CWatchTreeListView::~CWatchTreeListView() {
  // Another view may have become the active one meanwhile, so the pointer is cleared only if it
  // still names this view.
  if (g_pActiveWatchView == this) g_pActiveWatchView = nullptr;
}

void CWatchTreeListView::redraw() {
  if (m_pHostView) m_pHostView->Invalidate();
}

// Builds the child controls once. If the font cannot be created, m_bFrameReady stays 0, so sizing,
// painting and page input do nothing, and a later call tries again.
void CWatchTreeListView::OnInitialUpdate() {
  if (m_bFrameReady) return;
  CView::OnInitialUpdate();
  const CNqBaseApp* app = GetNqBaseApp();
  m_font = app ? app->GetFontWatch() : LOGFONT{};
  CFont font;
  if (!font.CreateFontIndirect(&m_font)) return;
  m_frame.CreateChildren(m_cx, m_cy, m_font, this);
  CNewTreeListCtrl& tree = Tree();
  if (app) {
    tree.SetBkColor(app->GetColorWatchBack());
    tree.SetTextColor(app->GetColorWatchChar());
  }
  for (int i = 0; i < kWatchColumns; ++i) tree.InsertColumn(i, AfxLoadString(kColumns[i].heading), 0, kColumns[i].width);
  m_frame.ResetScrollBar();
  m_bFrameReady = 1;
}

void CWatchTreeListView::OnSize(UINT, int cx, int cy) {
  // The size is recorded even before the frame exists, because OnInitialUpdate creates the
  // children with it.
  m_cx = cx;
  m_cy = cy;
  if (m_bFrameReady) m_frame.MoveWindow(RECT{0, 0, cx, cy});
}

void CWatchTreeListView::PaintPage(CDC& dc) {
  if (m_bFrameReady) m_frame.Paint(dc, 0, 0);
}

// --- The refresh walk.

std::unique_ptr<CWatchItemNode> CWatchTreeListView::evaluated(const CWatchItemNode& item, bool* ok) {
  // Evaluates into a new node that takes over the old item's display settings. On failure it
  // returns null and leaves the old node untouched, so the caller can still show it.
  watchResult result;
  *ok = m_pSources->Evaluate(item.m_strExpression, m_pSources->ProgramCounter(),
                             static_cast<EXP_MODE>(item.m_nExpMode), &result);
  if (!*ok) return nullptr;
  return std::make_unique<CWatchItemNode>(item.m_strExpression, &result, item.m_nAddressAttr, item.m_nDataSize,
                                          item.m_nDisplayBytes, item.m_nRadix, item.m_bReverse, item.m_nExpMode);
}

void CWatchTreeListView::deleteChildren(CWatchRow* row) {
  const CWatchRow* selected = Tree().GetSelectedItem();
  // Walks up from the selection to see whether it lies below row at some depth. If it does, the
  // selection is cleared before the rows are destroyed, as the tree would otherwise point to a
  // deleted row. A selection on row itself stays.
  for (const CWatchRow* up = selected; up; up = up->parent)
    if (up->parent == row) Tree().SelectItem(nullptr);
  Tree().Rows().DeleteChildren(row);
}

void CWatchTreeListView::OnUpdate(CView*, LPARAM, CObject*) {
  // The first update is skipped. In MFC, CView::OnInitialUpdate itself calls OnUpdate, which here
  // happens before the columns have been inserted.
  if (!m_bUpdateSeen) {
    m_bUpdateSeen = 1;
    return;
  }
  if (const CNqBaseApp* app = GetNqBaseApp()) {
    Tree().SetBkColor(app->GetColorWatchBack());
    Tree().SetTextColor(app->GetColorWatchChar());
  }
  for (const auto& owned : Tree().Rows().Roots()) {
    CWatchRow* row = owned.get();
    CWatchItemNode& old = *row->item;
    bool ok = false;
    std::unique_ptr<CWatchItemNode> item = evaluated(old, &ok);
    if (ok) {
      BOOL keep = old.m_bValid;
      // Children built for another result class do not suit the new one, so they are removed, and
      // keep is cleared to match.
      if (old.m_result.resultClass != item->m_result.resultClass) {
        deleteChildren(row);
        keep = 0;
      }
      m_builder.BuildItemRow(*item, row, keep, FALSE, 0);
      // This is read before the move below empties item. That move also destroys the node old
      // refers to, so old must not be used after it.
      const BOOL through = throughPointerClass(item->m_result);
      row->item = std::move(item);
      RefreshChildRows(row, through, 0);
    } else {
      // Children are removed when a valid row first fails. The row then keeps its old node, marked
      // invalid, so a later refresh can evaluate the same expression again.
      if (old.m_bValid && !row->children.empty()) deleteChildren(row);
      old.m_bValid = 0;
      m_builder.BuildItemRow(old, row, TRUE, FALSE, 0);
    }
  }
  m_frame.ResetScrollBar();
  redraw();
}

// Refreshes a subtree depth first. The children of a top-level row have level 0, their children
// level 1, and so on, matching the depth limit that BuildItemRow checks.
void CWatchTreeListView::RefreshChildRows(CWatchRow* row, BOOL throughPointer, WORD level) {
  for (const auto& owned : row->children) {
    CWatchRow* child = owned.get();
    CWatchItemNode& old = *child->item;
    bool ok = false;
    std::unique_ptr<CWatchItemNode> item = evaluated(old, &ok);
    if (ok) {
      m_builder.BuildItemRow(*item, child, old.m_bValid, throughPointer, level);
      // Once a pointer has been passed, the flag stays set for the whole subtree below it.
      const BOOL through = throughPointer || throughPointerClass(item->m_result);
      child->item = std::move(item);
      // BuildItemRow has already run for this child, so the recursion walks the children as it
      // left them.
      RefreshChildRows(child, through, static_cast<WORD>(level + 1));
    } else if (old.m_bValid) {
      // A child that was already invalid and fails again is left alone, since its error text is
      // already in place.
      old.m_bValid = 0;
      deleteChildren(child);
      m_builder.BuildItemRow(old, child, TRUE, throughPointer, level);
    }
  }
}

// Adds a top-level row that takes ownership of item; a null after puts the row at the end.
CWatchRow* CWatchTreeListView::InsertItemRow(const CString& label, std::unique_ptr<CWatchItemNode> item,
                                             CWatchRow* after) {
  CWatchRow* row = Tree().InsertItem(label, nullptr, after ? after : TVI_LAST);
  // The reference is taken before the move. Moving the pointer transfers ownership without
  // relocating the node, so node stays usable below.
  CWatchItemNode& node = *item;
  row->item = std::move(item);
  m_builder.BuildItemRow(node, row, FALSE, FALSE, 0);
  m_frame.ResetScrollBar();
  return row;
}

// Returns null when the row limit is reached; the builder has then already told the user.
CWatchRow* CWatchTreeListView::AddWatchItemCopy(const CWatchItemNode& item) {
  CWatchRow* row = m_builder.AddWatchItemCopy(item);
  m_frame.ResetScrollBar();
  redraw();
  return row;
}

// --- Add.

std::unique_ptr<CWatchItemNode> CWatchTreeListView::itemOf(const CWatchAddCDialog& dialog) const {
  return dialog.MakeItem();
}

void CWatchTreeListView::OnAddItem() {
  const CNqBaseApp* app = GetNqBaseApp();
  // C mode is offered only when C debug information is loaded; without it, or without an
  // application object, the dialog starts in assembler mode.
  AddItemWithDialog("", app && app->m_bCDebugInfo ? EXP_MODE_C : EXP_MODE_ASM);
}

// Returns null at the row limit or when the dialog is cancelled. The returned node belongs to its
// row, and a successful refresh replaces it, so callers must not keep the pointer across an
// update.
CWatchItemNode* CWatchTreeListView::AddItemWithDialog(const CString& text, DWORD mode) {
  if (Tree().Rows().CountRoots() >= kMaxWatchRows) {
    ShowWatchRowLimit();
    return nullptr;
  }
  CWatchAddCDialog dialog(mode, 0, m_pHostView, m_pSources);
  dialog.m_strExpression = text;
  if (dialog.DoModal() != IDOK) return nullptr;
  std::unique_ptr<CWatchItemNode> item = itemOf(dialog);
  // The label is copied first because the item is handed over in the same call that needs it.
  const CString label = item->m_strExpression;
  CWatchRow* row = InsertItemRow(label, std::move(item), nullptr);
  if (m_pHostView) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(m_pHostView->GetParentFrame())) child->MDIActivate();
    m_pHostView->SetFocus();
  }
  redraw();
  return row->item.get();
}

// --- Keys and the context menu.

void CWatchTreeListView::OnPageKeyDown(UINT key, UINT repeat, UINT flags) {
  if (m_bFrameReady) Tree().OnKeyDown(key, repeat, flags);
  redraw();
}

void CWatchTreeListView::OnPageSysKeyDown(UINT key, UINT repeat, UINT flags) {
  if (m_bFrameReady) Tree().OnSysKeyDown(key, repeat, flags);
}

// The tree's own window sees the menu key as a key; the tab view's canvas gets it as a
// keyboard context-menu request at (-1, -1).
void CWatchTreeListView::OnPageContextMenu(CPoint screen) {
  if (screen.x == -1 && screen.y == -1)
    Tree().OnKeyDown(VK_APPS, 1, 0);
  else
    OnContextMenu(this, screen);
}

// Shift with an arrow key moves the selected item; the other keys add, delete or open the menu. No
// key acts while the target is busy.
void CWatchTreeListView::OnKeyDown(UINT key, UINT, UINT) {
  if (WatchTargetBusy()) return;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (key == VK_UP && shift) return OnItemUp();
  if (key == VK_DOWN && shift) return OnItemDown();
  if (key == VK_INSERT) return OnAddItem();
  if (key == VK_DELETE) return OnDeleteItem();
  if (key == VK_APPS) showMenu(topLeftOnScreen());
}

void CWatchTreeListView::OnSysKeyDown(UINT key, UINT, UINT) {
  // Windows delivers F10 as a system key, so Shift+F10, the usual keyboard shortcut for a context
  // menu, has to be handled here and not in OnKeyDown.
  if (key == VK_F10 && GetKeyState(VK_SHIFT) < 0 && !WatchTargetBusy()) showMenu(topLeftOnScreen());
}

CPoint CWatchTreeListView::topLeftOnScreen() const { return PageTopLeftOnScreen(m_pHostView); }

void CWatchTreeListView::OnContextMenu(CWnd*, CPoint point) {
  // Points outside the page are ignored; the bounds are the size last recorded by OnSize.
  if (!WatchTargetBusy() && PointOnPage(m_pHostView, point, m_cx, m_cy)) showMenu(point);
}

void CWatchTreeListView::EnableMenuItems(CMenu& menu) const {
  CNewTreeListCtrl& tree = const_cast<CWatchTreeListView*>(this)->m_frame.Tree();
  const CWatchRow* selected = tree.GetSelectedItem();
  auto gray = [&](UINT id) { menu.EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED); };
  // Only top-level rows can be deleted, moved, copied or changed. With no selection, or with a
  // child row selected, these commands are all grayed.
  if (!selected || selected->parent) {
    for (UINT id : {ID_DELETE_ITEM, ID_ITEM_PROPERTIES, ID_ITEM_UP, ID_ITEM_DOWN, ID_CHANGE_VALUE}) gray(id);
    for (UINT id = ID_COPY_TO_TAB1; id <= ID_COPY_TO_TAB4; ++id) gray(id);
    for (UINT id = ID_MOVE_TO_TAB1; id <= ID_MOVE_TO_TAB4; ++id) gray(id);
  } else {
    int count = 0;
    for (CWatchRow* row = tree.GetFirstVisibleItem(); row; row = tree.GetNextSiblingItem(row)) ++count;
    if (count < 2) {
      gray(ID_ITEM_UP);
      gray(ID_ITEM_DOWN);
    }
    CWatchRow* row = const_cast<CWatchRow*>(selected);
    // The first row cannot go up and the last cannot go down.
    if (!tree.GetNextSiblingItem(row)) gray(ID_ITEM_DOWN);
    if (!tree.GetPrevSiblingItem(row)) gray(ID_ITEM_UP);
  }
  // Deleting all and saving depend on the number of top-level rows, not on the selection.
  if (tree.Rows().CountRoots() == 0) {
    gray(ID_DELETE_ALL);
    gray(ID_SAVE_LIST);
  }
}

void CWatchTreeListView::showMenu(CPoint screen) {
  // The menu is enabled just before it is shown, so its state follows the current selection. A set
  // s_trackMenu replaces the normal popup tracking.
  ShowPageMenu(*this, m_pHostView, kPopupMenu, [this](CMenu& menu) { EnableMenuItems(menu); }, s_trackMenu, screen);
}

void CWatchTreeListView::OnChangeValue() {
  const CWatchRow* row = Tree().GetSelectedItem();
  if (!row || !row->item || !s_changeValue) return;
  // A copy: the refresh after the change builds the rows, and their items, again.
  const CWatchItemNode item = *row->item;
  s_changeValue(item);
}

void CWatchTreeListView::OnLButtonDblClk(UINT, CPoint) {
  if (WatchTargetBusy()) return;
  OnChangeValue();
}

void CWatchTreeListView::OnPageMouse(UINT message, UINT flags, CPoint point) {
  // Before the frame is ready there are no child controls to take the mouse, so the message is
  // dropped.
  if (!m_bFrameReady) return;
  switch (message) {
    case WM_LBUTTONDOWN: m_frame.OnLButtonDown(flags, point); break;
    case WM_LBUTTONUP: m_frame.OnLButtonUp(flags, point); break;
    case WM_LBUTTONDBLCLK: m_frame.OnLButtonDblClk(flags, point); break;
    case WM_RBUTTONDOWN: m_frame.OnRButtonDown(flags, point); break;
    case WM_MOUSEMOVE: m_frame.OnMouseMove(flags, point); break;
    default: break;
  }
}

// --- State kept across tab changes.

void CWatchTreeListView::GetViewState(WINDOWPLACEMENT* placement, LONG* widths, CList<CWatchItemNode>* items) {
  // The caller's widths array must hold kWatchColumns entries. The items are copied from top-level
  // rows only; the copies stay valid after the tree is gone.
  placement->rcNormalPosition = RECT{0, 0, m_cx, m_cy};
  placement->showCmd = SW_SHOWNORMAL;
  for (int i = 0; i < kWatchColumns; ++i) widths[i] = Tree().GetColumnWidth(i);
  items->RemoveAll();
  for (const auto& row : Tree().Rows().Roots()) items->AddTail(*row->item);
}

// The page always fills the tab view's display area, so a placement has nothing to move.
void CWatchTreeListView::SetViewState(const WINDOWPLACEMENT&, const LONG* widths) {
  for (int i = 0; i < kWatchColumns; ++i) Tree().SetColumnWidth(i, widths[i]);
}

// Replaces the whole list. Each item is evaluated again as it is added, so saved results serve
// only where evaluation fails.
void CWatchTreeListView::RestoreItems(const LONG* widths, const CList<CWatchItemNode>& items) {
  for (int i = 0; i < kWatchColumns; ++i) Tree().SetColumnWidth(i, widths[i]);
  Tree().DeleteAllItems();
  int taken = 0;
  for (POSITION pos = items.GetHeadPosition(); pos;) {
    const CWatchItemNode& item = const_cast<CList<CWatchItemNode>&>(items).GetNext(pos);
    // Stopping here gives a single warning. Without the break, AddWatchItemCopy would warn again
    // for each remaining item.
    if (taken == kMaxWatchRows) {
      ShowWatchRowLimit();
      break;
    }
    m_builder.AddWatchItemCopy(item);
    ++taken;
  }
  m_frame.ResetScrollBar();
  redraw();
}
