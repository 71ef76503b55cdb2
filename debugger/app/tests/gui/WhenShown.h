// The Vexo smoke tests' names for acting on a dialog from inside its own loop.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/ToolkitTesting.h"

using WhenShown = WhenDialogShown;

// Steps run one after another, each when whatever loop runs (a dialog's own loop too)
// comes to rest, until it returns true. The input a step gives is handled by that loop
// before the next look: a dialog that a key opens runs its loop from there, and a later
// step finds it with FindShownDialog. A step that never comes true keeps the loop turning
// until CTest's time-out ends the test.
struct InTurns {
  std::vector<std::function<bool()>> steps;
  std::size_t next = 0;
  bool busy = false;
  void start() { again(); }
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
    if (stepDone) ++next;
    if (!done()) again();
  }
};
