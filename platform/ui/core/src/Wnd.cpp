/*
 * Carries the state of a window and passes it to an optional peer, and runs the posted messages
 * and timers shared by all windows. Posted messages wait in one queue until AfxPumpPostedMessages
 * sends them; timers run either in a timer back end or through AfxRunDueTimers. Both arrive
 * through SendMessage, which tries the message map before DefWindowProc. The queue and the timer
 * list hold plain window pointers, so the destructor removes its window's entries from both.
 */
#include "platform/ui/Wnd.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/ui/EventWait.h"
#include "platform/ui/UiService.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

struct PostedMessage {
  CWnd* wnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A local static is built on first use, so a window made during static initialization can already
// post.
std::deque<PostedMessage>& postedQueue() {
  static std::deque<PostedMessage> queue;
  return queue;
}

std::function<void()>& postedWake() {
  static std::function<void()> wake;
  return wake;
}

struct WindowTimer {
  CWnd* wnd;
  UINT_PTR id;
  UINT period;
  uint64_t due;  // on the service's clock, when no back end runs the timers
};

std::vector<WindowTimer>& windowTimers() {
  static std::vector<WindowTimer> timers;
  return timers;
}

CTimerBackend* g_pTimerBackend = nullptr;

void stopTimer(CWnd* wnd, UINT_PTR id) {
  auto& timers = windowTimers();
  auto it = std::find_if(timers.begin(), timers.end(), [&](const WindowTimer& t) { return t.wnd == wnd && t.id == id; });
  if (it == timers.end()) return;
  timers.erase(it);
  if (g_pTimerBackend) g_pTimerBackend->StopTimer(wnd, id);
}

void stopAllTimers(CWnd* wnd) {
  // The ids are collected first because stopTimer erases from the list, which would invalidate the
  // iterators of the loop over it.
  std::vector<UINT_PTR> ids;
  for (const WindowTimer& t : windowTimers())
    if (t.wnd == wnd) ids.push_back(t.id);
  for (UINT_PTR id : ids) stopTimer(wnd, id);
}

}  // namespace

void AfxSetTimerBackend(CTimerBackend* backend) { g_pTimerBackend = backend; }

int AfxRunDueTimers() {
  // With a back end installed the timers fire there, so running them here too would deliver them
  // twice.
  if (g_pTimerBackend) return 0;
  int fired = 0;
  for (;;) {
    uint64_t now = GetUiService().NowMs();
    // The list is searched afresh on each round, since the handler just run may have added or
    // stopped timers.
    auto& timers = windowTimers();
    auto next = std::min_element(timers.begin(), timers.end(),
                                 [](const WindowTimer& a, const WindowTimer& b) { return a.due < b.due; });
    if (next == timers.end() || next->due > now) return fired;
    // The next time counts from the old due time, not from now, so late ticks are made up. A 100
    // ms timer due at 1000 and checked at 1250 fires three times, for 1000, 1100 and 1200, and is
    // next due at 1300.
    next->due += next->period;
    // The window and id are copied out before the send, because a handler that changes the timer
    // list would leave next dangling.
    CWnd* wnd = next->wnd;
    UINT_PTR id = next->id;
    ++fired;
    wnd->SendMessage(WM_TIMER, id);
  }
}

int AfxMsUntilNextTimer() {
  const auto& timers = windowTimers();
  // -1 means there is nothing to wait for here: no timers, or a back end that runs them. 0 means
  // one is already due.
  if (g_pTimerBackend || timers.empty()) return -1;
  const uint64_t due = std::min_element(timers.begin(), timers.end(), [](const WindowTimer& a, const WindowTimer& b) {
                         return a.due < b.due;
                       })->due;
  const uint64_t now = GetUiService().NowMs();
  return due <= now ? 0 : static_cast<int>(std::min<uint64_t>(due - now, INT32_MAX));
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
  if (!m_bCreated) return 0;
  UINT period = std::max<UINT>(elapseMs, 10);
  // Setting an id that is already running replaces its timer, so a window has at most one timer
  // for each id. The period is at least 10 ms.
  stopTimer(this, id);
  windowTimers().push_back({this, id, period, GetUiService().NowMs() + period});
  if (g_pTimerBackend) g_pTimerBackend->StartTimer(this, id, period);
  return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  auto& timers = windowTimers();
  // Looked up before stopTimer removes the entry, so the result tells whether there was a timer to
  // stop.
  bool found = std::any_of(timers.begin(), timers.end(), [&](const WindowTimer& t) { return t.wnd == this && t.id == id; });
  stopTimer(this, id);
  return found;
}

CWnd::~CWnd() {
  stopAllTimers(this);
  // Messages for a window that is gone are dropped, not delivered to freed memory.
  std::erase_if(postedQueue(), [this](const PostedMessage& m) { return m.wnd == this; });
  if (m_pPeer) {
    // The flag makes OnPeerDestroyed return at once if the peer reports its end during
    // DestroyWindow; otherwise it would reset the peer in the middle of that call.
    m_bDestroying = TRUE;
    m_pPeer->DestroyWindow();
    m_pPeer.reset();
  }
}

void CWnd::AttachPeer(std::unique_ptr<CWndPeer> peer) {
  m_pPeer = std::move(peer);
  if (m_pPeer) {
    // Text and enabled state set before the peer existed are replayed here. Visibility is not.
    m_pPeer->SetWindowText(m_strText);
    m_pPeer->EnableWindow(m_bEnabled);
  }
}

void CWnd::OnPeerDestroyed() {
  if (m_bDestroying) return;
  // OnDestroy runs while the window still counts as created and still has its peer, before its
  // timers stop. DestroyWindow keeps the same order.
  if (m_bCreated) OnDestroy();
  stopAllTimers(this);
  m_bCreated = FALSE;
  m_bVisible = FALSE;
  // The toolkit destroys its window itself; dropping the peer leaves the window alone.
  m_pPeer.reset();
}

void CWnd::SetWindowText(LPCTSTR text) {
  m_strText = text;
  if (m_pPeer) m_pPeer->SetWindowText(m_strText);
  OnWindowTextChanged();
}

BOOL CWnd::ShowWindow(int nCmdShow) {
  BOOL wasVisible = m_bVisible;
  m_bVisible = nCmdShow != SW_HIDE;
  if (m_pPeer) m_pPeer->ShowWindow(nCmdShow);
  OnWindowShown(m_bVisible);
  return wasVisible;
}

BOOL CWnd::EnableWindow(BOOL enable) {
  // The result is whether the window was disabled before the call, not whether the call succeeded.
  BOOL wasDisabled = !m_bEnabled;
  m_bEnabled = enable ? TRUE : FALSE;
  if (m_pPeer) m_pPeer->EnableWindow(m_bEnabled);
  return wasDisabled;
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* wp) const {
  return m_pPeer ? m_pPeer->GetWindowPlacement(wp) : FALSE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* wp) {
  return m_pPeer && wp ? m_pPeer->SetWindowPlacement(*wp) : FALSE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_bCreated) return FALSE;
  OnDestroy();
  stopAllTimers(this);
  m_bCreated = FALSE;
  m_bVisible = FALSE;
  if (m_pPeer) {
    m_bDestroying = TRUE;
    m_pPeer->DestroyWindow();
    m_pPeer.reset();
    m_bDestroying = FALSE;
  }
  return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (DispatchMessage(message, wParam, lParam, &result)) return result;
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_CLOSE) OnClose();
  if (message == WM_TIMER) OnTimer(wParam);
  return 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  bool wasEmpty = postedQueue().empty();
  postedQueue().push_back({this, message, wParam, lParam});
  // Only the first message into an empty queue wakes the pump, so a burst of posts causes one
  // wake.
  if (wasEmpty && postedWake()) postedWake()();
  return TRUE;
}

void AfxPumpPostedMessages() {
  auto& queue = postedQueue();
  while (!queue.empty()) {
    // The message is copied and removed before it is sent, so a handler may pump again without
    // repeating it. Messages posted by a handler are sent in this same loop.
    PostedMessage m = queue.front();
    queue.pop_front();
    m.wnd->SendMessage(m.message, m.wParam, m.lParam);
  }
}

void AfxSetPostedMessageWake(std::function<void()> wake) { postedWake() = std::move(wake); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  // Bits are removed before others are added, so a bit named in both ends up set. OnStyleChanged
  // runs only when the result differs.
  const DWORD style = (m_dwStyle & ~remove) | add;
  if (style == m_dwStyle) return FALSE;
  m_dwStyle = style;
  OnStyleChanged();
  return TRUE;
}
