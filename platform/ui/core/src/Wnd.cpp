#include "platform/ui/Wnd.h"

#include <deque>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

struct PostedMessage {
  CWnd* wnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::deque<PostedMessage>& postedQueue() {
  static std::deque<PostedMessage> queue;
  return queue;
}

std::function<void()>& postedWake() {
  static std::function<void()> wake;
  return wake;
}

}  // namespace

CWnd::~CWnd() {
  // Messages for a window that is gone are dropped, not delivered to freed memory.
  std::erase_if(postedQueue(), [this](const PostedMessage& m) { return m.wnd == this; });
  if (m_pPeer) {
    m_bDestroying = TRUE;
    m_pPeer->DestroyWindow();
    m_pPeer.reset();
  }
}

void CWnd::AttachPeer(std::unique_ptr<CWndPeer> peer) {
  m_pPeer = std::move(peer);
  if (m_pPeer) {
    m_pPeer->SetWindowText(m_strText);
    m_pPeer->EnableWindow(m_bEnabled);
  }
}

void CWnd::OnPeerDestroyed() {
  if (m_bDestroying) return;
  if (m_bCreated) OnDestroy();
  m_bCreated = FALSE;
  m_bVisible = FALSE;
  // The toolkit destroys its window itself; dropping the peer leaves the window alone.
  m_pPeer.reset();
}

void CWnd::SetWindowText(LPCTSTR text) {
  m_strText = text;
  if (m_pPeer) m_pPeer->SetWindowText(m_strText);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
  BOOL wasVisible = m_bVisible;
  m_bVisible = nCmdShow != SW_HIDE;
  if (m_pPeer) m_pPeer->ShowWindow(nCmdShow);
  return wasVisible;
}

BOOL CWnd::EnableWindow(BOOL enable) {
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

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) OnClose();
  return 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  bool wasEmpty = postedQueue().empty();
  postedQueue().push_back({this, message, wParam, lParam});
  if (wasEmpty && postedWake()) postedWake()();
  return TRUE;
}

void AfxPumpPostedMessages() {
  auto& queue = postedQueue();
  while (!queue.empty()) {
    PostedMessage m = queue.front();
    queue.pop_front();
    m.wnd->SendMessage(m.message, m.wParam, m.lParam);
  }
}

void AfxSetPostedMessageWake(std::function<void()> wake) { postedWake() = std::move(wake); }
