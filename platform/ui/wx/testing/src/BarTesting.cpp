/*
 * Looks up the toolkit widget behind a bar's content, tree, text control or editor view and reads
 * or edits it directly. Bars, trees and text controls are reached through NativeHeldWindow, editor
 * views through their peer. When the widget is missing or of another type, readers return an empty
 * or default result and the edit functions do nothing.
 */
#include "platform/ui/BarTesting.h"

#include <wx/aui/framemanager.h>
#include <wx/stc/stc.h>
#include <wx/treectrl.h>

#include "../../src/WxBoundary.h"

namespace {

// Lists the children of the parent, not the parent itself, so a child of a top-level item has
// depth 1 and gets two blanks. The cookie holds the place in one enumeration; each recursive call
// therefore has its own.
void readItems(const wxTreeCtrl& tree, const wxTreeItemId& parent, int depth, std::vector<std::string>& out) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk(); item = tree.GetNextChild(parent, cookie)) {
    out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + tree.GetItemText(item).utf8_string());
    readItems(tree, item, depth + 1, out);
  }
}

}  // namespace

NativeBarPlace ReadNativeBarPlace(const CSizingControlBar& bar) {
  NativeBarPlace place;
  wxWindow* control = NativeHeldWindow(bar.GetContent());
  // The docking manager knows the content's parent as the pane, not the content itself.
  wxWindow* pane = control ? control->GetParent() : nullptr;
  wxAuiManager* manager = pane ? wxAuiManager::GetManager(pane) : nullptr;
  if (!manager) return place;
  const wxAuiPaneInfo& info = manager->GetPane(pane);
  // GetPane returns an invalid entry rather than null for a window that the manager does not hold.
  if (!info.IsOk()) return place;
  place.shown = info.IsShown() && pane->IsShownOnScreen();
  place.floating = info.IsFloating();
  const std::pair<int, DWORD> sides[] = {{wxAUI_DOCK_LEFT, CBRS_ALIGN_LEFT},
                                         {wxAUI_DOCK_TOP, CBRS_ALIGN_TOP},
                                         {wxAUI_DOCK_RIGHT, CBRS_ALIGN_RIGHT},
                                         {wxAUI_DOCK_BOTTOM, CBRS_ALIGN_BOTTOM}};
  // A floating pane keeps its last dock direction, so side stays 0 unless the bar is docked.
  for (const auto& [direction, side] : sides)
    if (!place.floating && info.dock_direction == direction) place.side = side;
  const wxRect r = pane->GetScreenRect();
  place.rect = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
  return place;
}

std::vector<std::string> ReadNativeTree(const CTreeCtrl& tree) {
  std::vector<std::string> texts;
  auto* control = dynamic_cast<wxTreeCtrl*>(NativeHeldWindow(&tree));
  if (control && control->GetRootItem().IsOk()) readItems(*control, control->GetRootItem(), 0, texts);
  return texts;
}

std::string ReadNativeText(const CRichEditCtrl& edit) {
  auto* control = dynamic_cast<wxStyledTextCtrl*>(NativeHeldWindow(&edit));
  if (!control) return {};
  // Raw bytes keep offsets in step with ReadNativeSelection; passing the length preserves embedded
  // zero bytes.
  const wxCharBuffer bytes = control->GetTextRaw();
  return std::string(bytes.data(), bytes.length());
}

// Both pointers must be valid, as they are written first; both values stay -1 without a control.
void ReadNativeSelection(const CRichEditCtrl& edit, long* start, long* end) {
  auto* control = dynamic_cast<wxStyledTextCtrl*>(NativeHeldWindow(&edit));
  *start = *end = -1;
  if (control) control->GetSelection(start, end);
}

namespace {

wxStyledTextCtrl* editorOf(const CEditorView& view) {
  auto* holder = dynamic_cast<CNativeWindowHolder*>(view.EditorPeer());
  return holder ? dynamic_cast<wxStyledTextCtrl*>(holder->NativeWindow()) : nullptr;
}

}  // namespace

std::string ReadNativeEditorText(const CEditorView& view) {
  wxStyledTextCtrl* control = editorOf(view);
  if (!control) return {};
  const wxCharBuffer bytes = control->GetTextRaw();
  return std::string(bytes.data(), bytes.length());
}

int ReadNativeEditorStyle(const CEditorView& view, long offset) {
  wxStyledTextCtrl* control = editorOf(view);
  if (!control) return -1;
  // Styles come as the control shows the text: every line is asked for first.
  control->Colourise(0, -1);
  return control->GetStyleAt(offset);
}

int ReadNativeEditorLine(const CEditorView& view) {
  wxStyledTextCtrl* control = editorOf(view);
  // Lines count from 0 in the control, so the first gives 1, and 0 is left to mean no control.
  return control ? control->LineFromPosition(control->GetCurrentPos()) + 1 : 0;
}

void TypeIntoNativeEditor(const CEditorView& view, const std::string& text) {
  if (wxStyledTextCtrl* control = editorOf(view)) control->AddTextRaw(text.data(), static_cast<int>(text.size()));
}

void UndoNativeEditor(const CEditorView& view) {
  if (wxStyledTextCtrl* control = editorOf(view)) control->Undo();
}

void RedoNativeEditor(const CEditorView& view) {
  if (wxStyledTextCtrl* control = editorOf(view)) control->Redo();
}
