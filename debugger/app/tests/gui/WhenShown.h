// Acts on the dialog of that title from inside its own loop: the action looks at each turn
// of the loop until the dialog stands (the window may take many turns to appear), so it
// never waits in a loop of its own.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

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

// Steps run one after another, each when whatever loop runs (a dialog's own loop too)
// comes to rest, until it returns true. The input a step gives is handled by that loop
// before the next look: a dialog that a key opens runs its loop from there, and a later
// step finds it with FindShownDialog.
// A step that is not done within a minute gives up: `abandon` closes what the steps
// opened, and the steps end undone.
struct InTurns {
  std::vector<std::function<bool()>> steps;
  std::function<void()> abandon;
  std::size_t next = 0;
  bool busy = false;
  bool gaveUp = false;
  std::chrono::steady_clock::time_point deadline;
  void start() {
    deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    again();
  }
  bool done() const { return next == steps.size(); }

 private:
  void again() {
    CallAtIdle([this] { turn(); });
  }
  void turn() {
    // A step's own wait for the toolkit came to rest: the step goes on when it ends.
    if (busy) return;
    busy = true;
    const bool stepDone = steps[next]();
    busy = false;
    if (stepDone) {
      ++next;
      deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    } else if (std::chrono::steady_clock::now() > deadline) {
      gaveUp = true;
      if (abandon) abandon();
      return;
    }
    if (!done()) again();
  }
};
