// What the smoke tests of property sheets need of the toolkit: the sheet shown under a
// title, what its window shows, and a click on a tab or one of its buttons as the user
// makes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/PropertySheet.h"
#include "platform/ui/ToolkitTesting.h"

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

// Runs the action on the sheet of that title from inside its own loop, once it stands.
struct WhenSheetShown {
  std::string title;
  std::function<void(CPropertySheet&)> act;
  bool acted = false;
  void arm() {
    CallSoon([this] {
      CPropertySheet* sheet = FindShownPropertySheet(title);
      if (!sheet) return arm();
      acted = true;
      act(*sheet);
    });
  }
};
