// The real-time tab's commands: add, delete, edit, move, and the watch item files. They
// act only while the target is stopped (Up and Down excepted, whose moves the rows'
// units must allow).
#include "frame/MainFrame.h"
#include "platform/Path.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/Resources.h"
#include "resources/VexoStrings.h"
#include "watch/RealTimeWatchView.h"
#include "watch/WatchAddCDialog.h"
#include "watch/WatchDoc.h"
#include "watch/WatchItemFile.h"
#include "watch/WatchTabFile.h"

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

RealtimeWatchTarget target() { return RealtimeWatchTargetOf(app().m_nIceType); }

void warn(UINT message) { app().ShowMessageId(message, MB_ICONEXCLAMATION, kNoHelp); }

// The chosen watch item file, its name completed; empty when cancelled.
CString askForFile(BOOL open) {
  const CString filter = AfxLoadString(open ? IDS_WATCH_FILE_FILTER : IDS_WATCH_FILE_SAVE_FILTER);
  const CString title = AfxLoadString(open ? IDS_LOAD_WATCH_LIST : IDS_SAVE_WATCH_LIST);
  CFileDialog dialog(open, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
  // m_ofn holds only the pointer, so title must live until DoModal has returned.
  dialog.m_ofn.lpstrTitle = title;
  if (!app().m_strWatchDir.IsEmpty()) dialog.m_ofn.lpstrInitialDir = app().m_strWatchDir;
  if (dialog.DoModal() != IDOK) return CString();
  return CString(WatchItemFileName(dialog.GetPathName().str()).c_str());
}

}  // namespace

// The room test comes after the dialog because the size is known only then. The returned pointer
// belongs to m_items and ends when the row is removed or replaced; it is null when the dialog is
// cancelled or there is no room.
CWatchItemNode* CRealTimeWatchView::AddItemWithDialog(const CString& text, bool fromOtherWindow) {
  CWatchAddCDialog dialog(app().m_bCDebugInfo ? EXP_MODE_C : EXP_MODE_ASM, 0, m_pHostView, m_pSources);
  dialog.m_strExpression = text;
  if (dialog.DoModal() != IDOK) return nullptr;
  if (!RealtimeItemFits(target(), dataSizes(), static_cast<DWORD>(dialog.m_nDataSize), offeredUnits())) {
    warn(IDS_TOO_MANY_RAM_ADDRESS);
    return nullptr;
  }
  std::unique_ptr<CWatchItemNode> item = dialog.MakeItem();
  if (fromOtherWindow) item->m_nExpMode = EXP_MODE_C;
  appendRow(std::move(item));
  // The target's list goes first, since showValue on a unit emulator reads the row by its unit in
  // that list.
  rebuildTargetList();
  const int row = GetItemCount() - 1;
  showValue(row);
  m_list.SelectOnly(row);
  redraw();
  return m_items.back().get();
}

void CRealTimeWatchView::OnAddItem() {
  if (!targetBusy()) AddItemWithDialog("", false);
}

void CRealTimeWatchView::OnDeleteItem() {
  if (targetBusy()) return;
  const int first = m_list.GetNextItem(-1, LVIS_SELECTED);
  // With no row selected the command deletes nothing and only selects the first row.
  if (first < 0) {
    m_list.SelectOnly(0);
    return redraw();
  }
  // From the bottom up, so that a removal does not shift the rows still to be tested.
  for (int row = GetItemCount() - 1; row >= first; --row)
    if (m_list.GetItemState(row, LVIS_SELECTED)) removeRow(row);
  rebuildTargetList();
  // Selects the row that moved into the first deleted place, or else the new last row: deleting
  // row 4 of rows 0 to 4 leaves four and selects row 3.
  m_list.SelectOnly(first < GetItemCount() ? first : GetItemCount() - 1);
  redraw();
}

void CRealTimeWatchView::OnDeleteAll() {
  if (app().ShowMessageId(IDS_CLEAR_ALL_WATCH_ITEMS, MB_OKCANCEL | MB_ICONQUESTION, kNoHelp) != IDOK) return;
  DeleteAllRows();
}

void CRealTimeWatchView::OnItemProperties() {
  if (targetBusy()) return;
  const int row = m_list.GetNextItem(-1, LVIS_SELECTED);
  if (row < 0) return;
  // A reference into m_items: replaceRow destroys this node, so old must not be read after that
  // call.
  const CWatchItemNode& old = Item(row);
  CWatchAddCDialog dialog(old.m_nExpMode, 0, m_pHostView, m_pSources);
  dialog.FillFrom(old);
  if (dialog.DoModal() != IDOK) return;
  std::unique_ptr<CWatchItemNode> changed = dialog.MakeItem();
  // The other targets limit the number of items, which an edit does not change. Here the new size
  // is tested in the row's own place, because alignment makes the total depend on the order.
  if (target() == RealtimeWatchTarget::UnitEmulator) {
    // A larger size must still fit the units; the other settings are taken anyway.
    std::vector<DWORD> sizes = dataSizes();
    sizes[static_cast<std::size_t>(row)] = changed->m_nDataSize;
    if (!RealtimeOrderFits(target(), sizes, offeredUnits())) {
      warn(IDS_CANNOT_CHANGE_ITEM_SIZE);
      changed->m_nDataSize = old.m_nDataSize;
    }
    changed->m_nExpMode = EXP_MODE_C;
  }
  replaceRow(row, std::move(changed));
  m_list.SelectOnly(row);
  rebuildTargetList();
  showValue(row);
  redraw();
}

void CRealTimeWatchView::OnItemUp() {
  // With several rows selected the loop ends on the last of them, whereas OnItemDown takes the
  // first.
  int row = -1;
  for (int i = 0; i < GetItemCount(); ++i)
    if (m_list.GetItemState(i, LVIS_SELECTED)) row = i;
  if (row <= 0) return;
  std::vector<DWORD> sizes = dataSizes();
  std::swap(sizes[static_cast<std::size_t>(row)], sizes[static_cast<std::size_t>(row - 1)]);
  // The order alone can break the limit: byte, byte, double word use units 0, 1 and 4 to 7, eight
  // in all, but byte, double word, byte need nine.
  if (!RealtimeOrderFits(target(), sizes, offeredUnits())) return warn(IDS_CANNOT_MOVE_ITEM);
  CWaitCursor wait;
  swapRows(row, row - 1);
  rebuildTargetList();
  // swapRows has blanked the radix and value cells; this fills them again, unless the target is
  // running, when it returns at once.
  ReevaluateAll();
  m_list.SelectOnly(row - 1);
  redraw();
}

void CRealTimeWatchView::OnItemDown() {
  const int row = m_list.GetNextItem(-1, LVIS_SELECTED);
  if (row < 0 || row + 1 >= GetItemCount()) return;
  std::vector<DWORD> sizes = dataSizes();
  std::swap(sizes[static_cast<std::size_t>(row)], sizes[static_cast<std::size_t>(row + 1)]);
  if (!RealtimeOrderFits(target(), sizes, offeredUnits())) return warn(IDS_CANNOT_MOVE_ITEM);
  CWaitCursor wait;
  swapRows(row, row + 1);
  rebuildTargetList();
  ReevaluateAll();
  m_list.SelectOnly(row + 1);
  redraw();
}

// The return value tells only whether the file was accepted: 1 comes back even when items were
// refused. A refused item is passed over, but the first one that finds no room ends the load, so
// that message appears once.
int CRealTimeWatchView::ReadWatchItemFile(const CString& path) {
  WatchItemFileContent content;
  if (OpenWatchItemFile(path.str(), app().m_strTargetMcuName, content) != 1) return -1;
  for (const CWatchItemNode& item : content.items) {
    bool full = false;
    acceptItem(item, Room::Checked, &full);
    if (full) break;
  }
  redraw();
  return 1;
}

BOOL CRealTimeWatchView::WriteWatchItemFile(const CString& path) {
  if (m_items.empty()) return FALSE;
  // Borrowed pointers: m_items keeps the nodes and must not change during the write.
  std::vector<const CWatchItemNode*> items;
  for (const auto& item : m_items) items.push_back(item.get());
  return WriteWatchItems(path.str(), items, app().m_strTargetMcuName, IDS_FILE_OPEN_ERROR);
}

void CRealTimeWatchView::fileDone(const CString& path) {
  if (app().m_pRecentFileList) {
    app().m_pRecentFileList->Add(path);
    if (auto* frame = dynamic_cast<CMainFrame*>(app().m_pMainWnd)) frame->UpdateFileMenu();
  }
  // The title goes to the host view's document when there is a host view, otherwise to this view's
  // own; a document of another class is left alone.
  if (auto* doc = dynamic_cast<CWatchDoc*>(m_pHostView ? m_pHostView->GetDocument() : GetDocument()))
    doc->SetFileTitle(platform::fileNameOf(path.str()).c_str());
}

void CRealTimeWatchView::OnLoadWatchList() {
  const CString path = askForFile(TRUE);
  if (!path.IsEmpty() && ReadWatchItemFile(path) == 1) fileDone(path);
}

void CRealTimeWatchView::OnSaveWatchList() {
  if (m_items.empty()) return;
  const CString path = askForFile(FALSE);
  if (!path.IsEmpty() && WriteWatchItemFile(path)) fileDone(path);
}
