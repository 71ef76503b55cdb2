// Acts on the dialog of that title from inside its own loop: the action looks at each turn
// of the loop until the dialog stands (the window may take many turns to appear), so it
// never waits in a loop of its own.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/ToolkitTesting.h"

struct WhenShown {
  std::string title;
  std::function<void(CDialog&)> act;
  bool acted = false;
  void arm() {
    CallSoon([this] {
      if (CDialog* dialog = FindShownDialog(title)) {
        acted = true;
        act(*dialog);
      } else {
        arm();
      }
    });
  }
};
