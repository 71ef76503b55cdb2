// Frames and their bars: CFrameWnd with its menu, accelerators, tool bar and status bar;
// the main frame CMDIFrameWnd with its child frames (CMDIChildWnd); command routing and
// the updates of menus (when one opens), bars (at idle) and accelerators and tool
// buttons (before their command runs: a disabled command does not run).
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Resources.h"
#include "platform/ui/Wnd.h"

class CDocument;
class CFormPeer;
class CFormView;
class CFrameWnd;
class CView;

// Bar styles the programs pass (kept for the bar's own record; the back end places
// tool bars at the top and status bars at the bottom).
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | 0x0400;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | 0x0100;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_STRETCH = 0x0800;
constexpr UINT SBPS_NOBORDERS = 0x0100;

class CControlBar : public CCmdTarget {
  DECLARE_DYNAMIC(CControlBar)
 public:
  ~CControlBar() override;
  UINT GetBarId() const { return m_nBarId; }
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style; }
  void EnableDocking(DWORD) {}
  BOOL IsVisible() const { return m_bVisible; }
  CFrameWnd* GetParentFrame() const { return m_pFrame; }

  // Updates the bar's items through the frame's routing.
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;

 protected:
  BOOL Attach(CFrameWnd* frame, DWORD style, UINT barId);
  friend class CFrameWnd;
  CFrameWnd* m_pFrame = nullptr;
  UINT m_nBarId = 0;
  DWORD m_dwStyle = 0;
  BOOL m_bVisible = TRUE;
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  struct Button {
    UINT id = 0;  // 0 a separator
    BOOL enabled = TRUE;
    int check = 0;
  };

  BOOL Create(CFrameWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  // Takes the buttons of the tool-bar resource; FALSE when the set has none of that id.
  BOOL LoadToolBar(UINT resourceId);

  const std::vector<Button>& Buttons() const { return m_buttons; }
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 private:
  std::vector<Button> m_buttons;
};

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  struct Pane {
    UINT id = 0;
    UINT style = SBPS_NORMAL;
    int width = 0;
    CString text;
  };

  BOOL Create(CFrameWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
  BOOL SetIndicators(const UINT* ids, int count);
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  BOOL SetPaneText(int index, LPCTSTR text);
  CString GetPaneText(int index) const;
  // The font of the bar's texts (a heading bar's is its window's); the toolkit's status
  // font until one is set.
  void SetFont(const LOGFONT& font);
  const LOGFONT* GetFont() const { return m_bFontSet ? &m_font : nullptr; }
  const std::vector<Pane>& Panes() const { return m_panes; }
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 private:
  std::vector<Pane> m_panes;
  LOGFONT m_font;
  BOOL m_bFontSet = FALSE;
};

// What a back end does for a frame beyond a plain window.
class CFramePeer : public CWndPeer {
 public:
  // The frame's menu (its listener is the peer from now on), null for none.
  virtual void SetMenu(CMenu* menu) = 0;
  virtual void SetAccelerators(const std::vector<AccelDef>& table) = 0;
  // A bar was created, changed its items or their state, or was shown or hidden.
  virtual void ControlBarChanged(CControlBar* bar) = 0;
  // The part of the child-window area that arrangements fill (above the row of
  // minimised children), in desktop coordinates.
  virtual RECT GetArrangeArea() const = 0;
  // Docking bars: what the user made of their places and sizes goes back to the bar
  // objects (SizingControlBar.h).
  virtual void ReadBarStates() {}
};

class CChildFramePeer;
class CDialog;
class CDialogPeer;
class CMDIChildWnd;
class CMDIFrameWnd;
class CPropertySheet;
class CPropertySheetPeer;
class CTextView;
class CTextViewPeer;
class CViewPeer;
class CEditorView;
class CEditorViewPeer;

// Makes the native windows; the toolkit's back end installs itself at start.
class CWindowBackend {
 public:
  virtual ~CWindowBackend() = default;
  virtual std::unique_ptr<CFramePeer> CreateFramePeer(CFrameWnd* frame) = 0;
  // The dialog's window with every control of its template, owned by the parent's
  // window (the main window's when parent is null).
  virtual std::unique_ptr<CDialogPeer> CreateDialogPeer(CDialog* dialog, const DialogDef& def, CWnd* parent) = 0;
  virtual std::unique_ptr<CChildFramePeer> CreateChildFramePeer(CMDIChildWnd* child, CMDIFrameWnd* frame) = 0;
  // The control of a text view, filling its frame's window; null where the back end
  // makes none.
  virtual std::unique_ptr<CTextViewPeer> CreateTextViewPeer(CTextView* view, CFrameWnd* frame);
  // The canvas of a view that draws itself, filling its frame's window; null where the
  // back end makes none.
  virtual std::unique_ptr<CViewPeer> CreateViewPeer(CView* view, CFrameWnd* frame);
  // The controls' area of a form view, filling its frame's window; null where the back
  // end makes none.
  virtual std::unique_ptr<CFormPeer> CreateFormPeer(CFormView* view, const DialogDef& def, CFrameWnd* frame);
  // The window of a property sheet, owned by the parent's window (the main window's when
  // parent is null): a tab for each page template, in order, and below the tabs the
  // controls of the footer template (null: none); null where the back end makes none.
  virtual std::unique_ptr<CPropertySheetPeer> CreatePropertySheetPeer(CPropertySheet* sheet,
                                                                      const std::vector<const DialogDef*>& pages,
                                                                      const DialogDef* footer, CWnd* parent);
  // The text control of an editor view (EditorView.h), filling its frame's window; null
  // where the back end makes none.
  virtual std::unique_ptr<CEditorViewPeer> CreateEditorViewPeer(CEditorView* view, CFrameWnd* frame);
};
void AfxSetWindowBackend(CWindowBackend* backend);
CWindowBackend* AfxGetWindowBackend();

class CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Loads the menu, accelerators and title (the string of the same id, up to its first
  // "\n") of the resource id, makes the window when a back end is installed and runs
  // OnCreate; FALSE when OnCreate refuses (the window is destroyed again).
  virtual BOOL LoadFrame(UINT resourceId);
  UINT GetResourceId() const { return m_nIDResource; }

  CMenu& GetMenu() { return m_menu; }
  CFramePeer* GetFramePeer() const;

  virtual CView* GetActiveView() const { return m_pActiveView; }
  // The frame owns the views made for it and deletes them with itself.
  void AdoptView(CView* view);
  void SetActiveView(CView* view) { m_pActiveView = view; }
  virtual CDocument* GetActiveDocument() const;
  virtual CFrameWnd* GetActiveFrame() { return this; }
  // The close box: the active document may keep its frame open.
  void OnClose() override;

  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

  // A command from a menu, an accelerator or a tool button: it runs only when its update
  // rule enables it. TRUE when it ran.
  BOOL RunCommand(UINT id);
  // The accelerator that the key with these flags (FSHIFT, FCONTROL, FALT) matches, or 0.
  UINT FindAccelerator(WORD key, BYTE modifiers) const;
  // Offers a key to the accelerator table: TRUE when it names a command (which then ran
  // when its rule enables it). Keys pressed while a long operation pumps come here first,
  // so that only the commands enabled meanwhile (Force break) run.
  BOOL TranslateAccelerator(WORD key, BYTE modifiers);
  // Runs the updates of the items of one pop-up of the menu, as its opening does.
  void OnInitMenuPopup(CMenu* popup);
  // Idle-time update of every bar.
  virtual void OnIdleUpdateCmdUI();
  void ShowControlBar(CControlBar* bar, BOOL show);

  void AddControlBar(CControlBar* bar);
  // A bar was added, changed or shown or hidden: the window follows.
  virtual void BarChanged(CControlBar* bar);
  void RemoveControlBar(CControlBar* bar);

  void OnDestroy() override;

  // The framework's View commands: tool bar and status bar on and off.
  void OnBarCheck(UINT id);
  void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

  DECLARE_MESSAGE_MAP()

 protected:
  CControlBar* GetControlBar(UINT barId) const;
  // The active view (then its document) and the frame itself, without the application.
  BOOL RouteToViewAndFrame(UINT nID, int nCode, CCmdUI* pCmdUI);
  // The windows of the frame's views: FALSE when a view's creation fails.
  BOOL CreateViewWindows();
  friend class CMDIFrameWnd;

 private:
  UINT m_nIDResource = 0;
  CMenu m_menu;
  std::vector<AccelDef> m_accelerators;
  std::vector<CControlBar*> m_bars;
  std::vector<std::unique_ptr<CView>> m_views;
  CView* m_pActiveView = nullptr;
};

class CMDIChildWnd;

// The framework's Window-menu list: "&1 title" ... for the first nine child frames.
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;
constexpr int kWindowListLength = 9;
// How MDITile arranges: side by side (ID_WINDOW_TILE_HORZ, "Tile vertically") or one
// above the other (ID_WINDOW_TILE_VERT, "Tile horizontally").
constexpr int MDITILE_VERTICAL = 0;
constexpr int MDITILE_HORIZONTAL = 1;

// What a back end does for a child frame: a window on the main frame's desktop with a
// caption and border of its own.
class CChildFramePeer : public CWndPeer {
 public:
  virtual void BringToTop() = 0;
  virtual void SetActiveLook(BOOL active) = 0;
  virtual BOOL IsIconic() const = 0;
  virtual BOOL IsZoomed() const = 0;
  // Moves and sizes the window in desktop coordinates (restoring it first).
  virtual void MoveWindow(const RECT& rect) = 0;
  // The style changed: without WS_THICKFRAME the user cannot size the window, without
  // WS_MAXIMIZEBOX not maximise it.
  virtual void StyleChanged(DWORD) {}
  // A bar of the child frame (a heading bar docked at its top edge) was added or changed.
  virtual void ControlBarChanged(CControlBar*) {}
};

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMDIFrameWnd)
 public:
  ~CMDIFrameWnd() override;
  BOOL LoadFrame(UINT resourceId) override;

  // The active child frame (the top of the activation order, which is also the z-order),
  // or null; maximized tells whether it fills the desktop.
  CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  CFrameWnd* GetActiveFrame() override;
  // Child frames in activation order, the active first; the bottom of the z-order last.
  const std::vector<CMDIChildWnd*>& Children() const { return m_children; }
  void AddChild(CMDIChildWnd* child);
  void RemoveChild(CMDIChildWnd* child);
  void MDIActivate(CMDIChildWnd* child);
  void MDICascade();
  // The frame's bars, then those of every child frame.
  void OnIdleUpdateCmdUI() override;
  void MDITile(int how);

  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

  // The framework's Window commands over the child frames.
  void OnMDIWindowCmd(UINT id);
  // A child of the Window-menu list chosen: it becomes active (and is restored when it
  // was minimised).
  void OnWindowListCmd(UINT id);
  // A child frame came, went, was activated, renamed, shown, hidden, minimised or
  // maximised: the Window-menu list and the title follow ("VEXO - [Source]" while the
  // active child is maximised).
  void OnChildrenChanged();

  DECLARE_MESSAGE_MAP()

 private:
  // The Window menu: the pop-up that holds Cascade, or null.
  CMenu* WindowMenu();
  void UpdateWindowMenu();
  // The children the arrangements move: shown and not minimised, active first.
  std::vector<CMDIChildWnd*> ArrangedChildren() const;

  std::vector<CMDIChildWnd*> m_children;
  std::vector<CMDIChildWnd*> m_creationOrder;
  CString m_strBaseTitle;
  int m_nListItems = 0;  // the list's items and its separator in the Window menu now
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;
  // Makes the child's window on the main frame's desktop (the application's main window
  // unless SetMDIFrame named another) and activates it. From then the framework owns the
  // object: it is deleted once its window is destroyed.
  BOOL LoadFrame(UINT resourceId) override;
  BOOL DestroyWindow() override;
  void SetMDIFrame(CMDIFrameWnd* frame);
  CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
  void MDIActivate();
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  BOOL IsWindowVisible() const { return IsWindow() && m_bShown; }
  void MoveWindow(const RECT& rect);
  CChildFramePeer* GetChildPeer() const;

  // Messages of the back end: the user activated, minimised, maximised or restored the
  // window (its state changed already).
  void OnChildStateChanged();
  // The main frame goes first: the child leaves it, and a child the framework owns goes too.
  void OnMDIFrameGone();

 protected:
  void OnWindowTextChanged() override;
  void OnWindowShown(BOOL shown) override;
  void OnStyleChanged() override;
  void BarChanged(CControlBar* bar) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CMDIFrameWnd* m_pMDIFrame = nullptr;
  BOOL m_bAutoDelete = FALSE;
  BOOL m_bShown = TRUE;
};
