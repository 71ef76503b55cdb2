// The windows' timers on the toolkit's timers: one wxTimer per window and id, whose
// expiry sends WM_TIMER to the window through the one boundary.
#include <wx/app.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "WxBoundary.h"
#include "platform/ui/Wnd.h"

namespace {

class CWxTimerBackend : public CTimerBackend {
 public:
  void StartTimer(CWnd* wnd, UINT_PTR id, UINT elapseMs) override {
    auto& timer = m_timers[{wnd, id}];
    if (!timer) {
      timer = std::make_unique<wxTimer>();
      timer->Bind(wxEVT_TIMER, [wnd, id](wxTimerEvent&) { SafeCall([wnd, id] { wnd->SendMessage(WM_TIMER, id); }); });
    }
    timer->Start(static_cast<int>(elapseMs));
  }
  void StopTimer(CWnd* wnd, UINT_PTR id) override {
    auto it = m_timers.find({wnd, id});
    if (it == m_timers.end()) return;
    it->second->Stop();
    // A timer may be stopped from its own handler, so it is deleted once that returns.
    m_stopped.push_back(std::move(it->second));
    m_timers.erase(it);
    if (wxTheApp) wxTheApp->CallAfter([this] { m_stopped.clear(); });
  }
  void StopAll() {
    m_timers.clear();
    m_stopped.clear();
  }

 private:
  std::map<std::pair<CWnd*, UINT_PTR>, std::unique_ptr<wxTimer>> m_timers;
  std::vector<std::unique_ptr<wxTimer>> m_stopped;
};

CWxTimerBackend& backend() {
  static CWxTimerBackend timers;
  return timers;
}

}  // namespace

void InstallToolkitTimers(bool install) {
  if (!install) backend().StopAll();
  AfxSetTimerBackend(install ? &backend() : nullptr);
}
