// Waiting on the user interface without spinning: a loop that waits for the target to
// stop sleeps until the next event or due timer instead of asking again at once.
#pragma once

#include <functional>

// Blocks until a user-interface event arrives or maxMs have passed; what arrived is left
// to the caller's next pump. The toolkit installs its own wait; without one this is the
// user-interface service's WaitMs (the tests' scripted clock moves at once).
void AfxWaitForEvent(int maxMs);
void AfxSetEventWait(std::function<void(int maxMs)> wait);

// Without a timer back end: the milliseconds until the earliest window timer is due on
// the service's clock (0 when one is due now); -1 when there is none, or when the toolkit
// runs the timers.
int AfxMsUntilNextTimer();
