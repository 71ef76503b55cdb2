// What the smoke tests need of a frame's docking bars and their controls and of the editor
// views, without the toolkit's headers: where a bar's pane is and whether it shows, what
// its tree or text control shows, and an editor's text, styles and edits as the user
// makes them.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/EditorView.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/SizingControlBar.h"
#include "platform/ui/TreeCtrl.h"

struct NativeBarPlace {
  bool shown = false;
  bool floating = false;
  DWORD side = 0;  // CBRS_ALIGN_LEFT ... while docked
  RECT rect;       // in screen coordinates
};
NativeBarPlace ReadNativeBarPlace(const CSizingControlBar& bar);

// The tree's items depth first, two blanks before an item for each level above it.
std::vector<std::string> ReadNativeTree(const CTreeCtrl& tree);
// The text control's text and its selection (byte offsets).
std::string ReadNativeText(const CRichEditCtrl& edit);
void ReadNativeSelection(const CRichEditCtrl& edit, long* start, long* end);

// The editor view's text in its control, the style of the byte at an offset, and the
// caret's line (1-based).
std::string ReadNativeEditorText(const CEditorView& view);
int ReadNativeEditorStyle(const CEditorView& view, long offset);
int ReadNativeEditorLine(const CEditorView& view);
// Typing at the caret, and the control's own Undo and Redo, as the user's keys do them.
void TypeIntoNativeEditor(const CEditorView& view, const std::string& text);
void UndoNativeEditor(const CEditorView& view);
void RedoNativeEditor(const CEditorView& view);
