// One of the emulator's five self tests under the "Self test" box: the test's name and
// " : " go to the log, then its result ("Failed", or the caller's text for a test that
// passed), while the emulator is asked for the test's state. A test that reports no
// listed state for a minute gives up with the time-out text.
#pragma once

#include <functional>
#include <string>

#include "platform/afx/AfxTypes.h"
#include "status/SelfTestDialog.h"

constexpr int kSelfTestCount = 5;

struct SelfTestHooks {
  std::function<void(const std::string&)> log;
  // The interface kept alive between two looks at the box, and for a while.
  std::function<void()> pump;
  std::function<void(int ms)> pause;
  // Whether the run ends here (the box's Stop, or the caller's own reason); the caller
  // may ask the user and clear the box's request.
  std::function<bool(CSelfTestDialog&)> stopRequested;
  // Where the box is kept while it stands; may be null.
  CSelfTestDialog** openBox = nullptr;
  // State 1 (running) ends the test after a second without a result, instead of being
  // asked again a second later.
  bool runningEndsTest = false;
};

enum class SelfTestEnd { Finished, Canceled };

// Test 1 to 5; the box is gone when it returns.
SelfTestEnd RunSelfTest(int test, const char* successText, const SelfTestHooks& hooks);
