// What the smoke tests need of a frame's docking bars and their controls, without the
// toolkit's headers: where a bar's pane is and whether it shows, and what its tree or text
// control shows.
#pragma once

#include <string>
#include <vector>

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
