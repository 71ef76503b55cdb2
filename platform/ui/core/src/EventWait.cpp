#include "platform/ui/EventWait.h"

#include "platform/ui/UiService.h"

namespace {

std::function<void(int)>& eventWait() {
  static std::function<void(int)> wait;
  return wait;
}

}  // namespace

void AfxSetEventWait(std::function<void(int maxMs)> wait) { eventWait() = std::move(wait); }

void AfxWaitForEvent(int maxMs) {
  if (maxMs <= 0) return;
  if (eventWait())
    eventWait()(maxMs);
  else
    GetUiService().WaitMs(maxMs);
}
