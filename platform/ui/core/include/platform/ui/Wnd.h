// Window objects. A CWnd is a plain object that exists before and after its native
// window: creating it through a window back end attaches a peer (the toolkit's window),
// and without a back end the object works alone, which is how the headless tests run
// frames. Messages posted to a window wait in one queue of the user-interface thread;
// the back end empties it from its event loop, a test with AfxPumpPostedMessages.
// Timers of a window arrive as WM_TIMER (OnTimer); they run on the toolkit's timers when
// a back end is installed, else on the clock of the user-interface service, which the
// tests move by hand (AfxRunDueTimers fires what is due).
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinTypes.h"

constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_NCDESTROY = 0x0082;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;  // shown as it stands, and brought to the front
constexpr int SW_RESTORE = 9;

// Window styles a frame's border and caption buttons follow.
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_CAPTION = 0x00C00000;

// The framework's command ids.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;    // 57650
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;  // 57651, "Tile vertically": side by side
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;  // 57652, "Tile horizontally": one above the other
constexpr UINT ID_APP_ABOUT = 0xE140;         // 57664
constexpr UINT ID_APP_EXIT = 0xE141;          // 57665
constexpr UINT ID_HELP_FINDER = 0xE143;       // 57667
constexpr UINT ID_CONTEXT_HELP = 0xE145;      // 57669
constexpr UINT ID_DEFAULT_HELP = 0xE147;      // 57671
constexpr UINT ID_NEXT_PANE = 0xE150;         // 57680
constexpr UINT ID_PREV_PANE = 0xE151;         // 57681
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;

class CFrameWnd;

// What a back end does for one window. Deleting a peer leaves its native window alone;
// DestroyWindow destroys it.
class CWndPeer {
 public:
  virtual ~CWndPeer() = default;
  virtual void SetWindowText(const CString& text) = 0;
  virtual void ShowWindow(int nCmdShow) = 0;
  virtual void EnableWindow(BOOL enable) = 0;
  virtual BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const = 0;
  virtual BOOL SetWindowPlacement(const WINDOWPLACEMENT& wp) = 0;
  // Destroys the native window; the object is told through OnDestroy first.
  virtual void DestroyWindow() = 0;
};

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)
 public:
  CWnd() = default;
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  BOOL IsWindow() const { return m_bCreated; }
  CWndPeer* GetPeer() const { return m_pPeer.get(); }

  void SetWindowText(LPCTSTR text);
  CString GetWindowText() const { return m_strText; }
  BOOL ShowWindow(int nCmdShow);
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const { return m_bEnabled; }
  BOOL IsWindowVisible() const { return m_bVisible; }
  BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* wp);
  virtual BOOL DestroyWindow();
  DWORD GetStyle() const { return m_dwStyle; }
  // Takes the bits of remove off the style and puts those of add on; FALSE when nothing
  // changed.
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

  // A timer of the window (the same id again replaces it): WM_TIMER with the id every
  // elapseMs (at least 10). The id, or 0 when the window does not exist.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
  BOOL KillTimer(UINT_PTR id);

  // Message dispatch: the window's own table, then its default handling.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // Handlers the framework calls.
  virtual int OnCreate() { return 0; }
  virtual void OnDestroy() {}
  virtual void OnClose() { DestroyWindow(); }
  virtual void OnTimer(UINT_PTR) {}
  // The main window is told when the program becomes the active one and when it stops
  // being it (another program's window took the focus).
  virtual void OnActivateApp(BOOL /*bActive*/, DWORD /*threadId*/) {}

  // Attaches the peer made by the back end (the window now exists).
  void AttachPeer(std::unique_ptr<CWndPeer> peer);
  // The native window is gone (closed by the toolkit): forget the peer.
  void OnPeerDestroyed();

 protected:
  friend class CDialog;
  friend class CControlSet;
  // Told after the text changed, and after the window was shown or hidden.
  virtual void OnWindowTextChanged() {}
  virtual void OnWindowShown(BOOL) {}
  virtual void OnStyleChanged() {}
  // A message that no table entry takes.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  void MarkCreated() { m_bCreated = TRUE; }
  DWORD m_dwStyle = 0;

 private:
  std::unique_ptr<CWndPeer> m_pPeer;
  CString m_strText;
  BOOL m_bCreated = FALSE;
  BOOL m_bVisible = FALSE;
  BOOL m_bEnabled = TRUE;
  BOOL m_bDestroying = FALSE;
};

// The toolkit's timers: started and stopped for the window's timers (the window gets
// WM_TIMER through SendMessage at each expiry).
class CTimerBackend {
 public:
  virtual ~CTimerBackend() = default;
  virtual void StartTimer(CWnd* wnd, UINT_PTR id, UINT elapseMs) = 0;
  virtual void StopTimer(CWnd* wnd, UINT_PTR id) = 0;
};
void AfxSetTimerBackend(CTimerBackend* backend);
// Without a timer back end: fires every timer that is due by the user-interface
// service's clock, earliest first, once for each period that has passed; the count.
int AfxRunDueTimers();

// Runs every message posted so far (and those they post) on the calling thread.
void AfxPumpPostedMessages();
// The back end's wake-up: called once after a message joins an empty queue.
void AfxSetPostedMessageWake(std::function<void()> wake);
