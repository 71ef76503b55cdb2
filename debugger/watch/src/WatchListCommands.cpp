// The list commands of a C watch tab: delete one item or all, copy or move an item to
// another tab, move it up or down, edit its settings. Delete, move, up, down and the
// properties act on a selected top-level row only; copy takes any row's item. A tab
// holds at most 254 items: copy and move check the target tab's record first.
#include <string>

#include "platform/ui/CWinApp.h"
#include "platform/ui/Resources.h"
#include "resources/VexoStrings.h"
#include "watch/WatchAddCDialog.h"
#include "watch/WatchTreeListView.h"

bool CWatchTreeListView::isActiveTab(int tab) const { return g_nActiveWatchTab == tab; }

void CWatchTreeListView::OnDeleteAll() {
  if (AfxMessageBox(AfxLoadString(IDS_CLEAR_ALL_WATCH_ITEMS), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  Tree().DeleteAllItems();
  m_frame.ResetScrollBar();
  redraw();
}

void CWatchTreeListView::OnDeleteItem() {
  CWatchRow* row = Tree().GetSelectedItem();
  if (!row || row->parent) return;
  Tree().DeleteItem(row);
  m_frame.ResetScrollBar();
  redraw();
}

void CWatchTreeListView::OnCopyToTab(UINT id) {
  const int tab = static_cast<int>(id - ID_COPY_TO_TAB1);
  WatchTabRecord& record = g_WatchTabRecords[tab];
  if (record.m_Items.GetCount() >= kMaxWatchRows) return ShowWatchRowLimit();
  CWatchRow* row = Tree().GetSelectedItem();
  if (!row) return;
  if (isActiveTab(tab))
    AddWatchItemCopy(*row->item);
  else
    record.m_Items.AddTail(*row->item);
}

void CWatchTreeListView::OnMoveToTab(UINT id) {
  const int tab = static_cast<int>(id - ID_MOVE_TO_TAB1);
  if (isActiveTab(tab)) return;
  WatchTabRecord& record = g_WatchTabRecords[tab];
  if (record.m_Items.GetCount() >= kMaxWatchRows) return ShowWatchRowLimit();
  CWatchRow* row = Tree().GetSelectedItem();
  if (!row || row->parent) return;
  record.m_Items.AddTail(*row->item);
  Tree().DeleteItem(row);
  m_frame.ResetScrollBar();
  redraw();
}

void CWatchTreeListView::OnItemProperties() {
  CWatchRow* row = Tree().GetSelectedItem();
  if (!row || row->parent) return;
  const CWatchItemNode& item = *row->item;
  CWatchAddCDialog dialog(item.m_nExpMode, 0, m_pHostView, m_pSources);
  dialog.FillFrom(item);
  if (dialog.DoModal() != IDOK) return;
  std::unique_ptr<CWatchItemNode> changed = itemOf(dialog);
  const CString label = changed->m_strExpression;
  CWatchRow* replacement = InsertItemRow(label, std::move(changed), row);
  const bool wasSelected = Tree().GetSelectedItem() == row;
  Tree().DeleteItem(row);
  if (wasSelected) Tree().SelectItem(replacement);
  redraw();
}

// A copy of the row's item, built afresh after the given row (TVI_FIRST: first), becomes
// the selected row; the old row goes.
void CWatchTreeListView::moveRow(CWatchRow* row, CWatchRow* after) {
  auto copy = std::make_unique<CWatchItemNode>(*row->item);
  const CString label = copy->m_strExpression;
  CWatchRow* moved = Tree().InsertItem(label, nullptr, after);
  CWatchItemNode& node = *copy;
  moved->item = std::move(copy);
  m_builder.BuildItemRow(node, moved, FALSE, FALSE, 0);
  Tree().SelectItem(moved);
  Tree().DeleteItem(row);
  Tree().SelectItem(moved);
  m_frame.ResetScrollBar();
  redraw();
}

void CWatchTreeListView::OnItemUp() {
  CWatchRow* row = Tree().GetSelectedItem();
  if (!row || row->parent) return;
  CWatchRow* previous = Tree().GetPrevSiblingItem(row);
  if (!previous) return;
  CWatchRow* before = Tree().GetPrevSiblingItem(previous);
  moveRow(row, before ? before : TVI_FIRST);
}

void CWatchTreeListView::OnItemDown() {
  CWatchRow* row = Tree().GetSelectedItem();
  if (!row || row->parent) return;
  CWatchRow* next = Tree().GetNextSiblingItem(row);
  if (!next) return;
  moveRow(row, next);
}
