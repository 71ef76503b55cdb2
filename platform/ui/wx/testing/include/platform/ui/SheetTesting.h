// What the smoke tests of property sheets need of the toolkit: the sheet shown under a
// title, what its window shows, and a click on a tab or one of its buttons as the user
// makes it.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/PropertySheet.h"

// The object of the shown sheet of that title (its modal loop runs); null when none is.
CPropertySheet* FindShownPropertySheet(const std::string& title);

struct NativeSheetState {
  bool shown = false;
  std::vector<std::string> tabs;
  int selection = -1;
  bool applyEnabled = false;
};
NativeSheetState ReadNativeSheet(const CPropertySheet& sheet);
// A click on the tab of that index (the sheet decides whether it changes).
void ChooseNativeSheetTab(const CPropertySheet& sheet, int index);
// A click on OK (PSBTN_OK), Cancel (PSBTN_CANCEL) or Apply (PSBTN_APPLYNOW), handled at
// the event loop's next turn.
void ClickNativeSheetButton(const CPropertySheet& sheet, int button);
