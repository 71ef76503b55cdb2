/*
 * Runs frame windows, with their toolbars, status bar, menu and accelerators, apart from any real
 * windowing system: what should appear on screen is handed to a peer made by the registered back
 * end. Bars attach themselves to a frame and report their changes through BarChanged, which does
 * nothing while the frame has no peer. A command goes to the active view, then the frame, then the
 * application, and the same route answers the enable, check and text queries made for menu items,
 * buttons and panes. LoadFrame must run before a peer exists, as it is what creates and attaches
 * it.
 */
#include "platform/ui/Frame.h"

#include <algorithm>

#include "platform/ui/CWinApp.h"
#include "platform/ui/DocView.h"
#include "platform/ui/TextView.h"

IMPLEMENT_DYNAMIC(CControlBar, CCmdTarget)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)
IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

namespace {

// A plain pointer that is not deleted here, so the back end must outlive its use. Null means that
// frames are created without a peer.
CWindowBackend* g_pBackend = nullptr;

}  // namespace

void AfxSetWindowBackend(CWindowBackend* backend) { g_pBackend = backend; }
CWindowBackend* AfxGetWindowBackend() { return g_pBackend; }

std::unique_ptr<CTextViewPeer> CWindowBackend::CreateTextViewPeer(CTextView*, CFrameWnd*) { return nullptr; }

// --- Control bars.

CControlBar::~CControlBar() {
  // Leaving the frame's list keeps it free of dangling pointers. When the frame dies first, its
  // destructor has already cleared m_pFrame, so either object may go first.
  if (m_pFrame) m_pFrame->RemoveControlBar(this);
}

BOOL CControlBar::Attach(CFrameWnd* frame, DWORD style, UINT barId) {
  if (!frame) return FALSE;
  m_pFrame = frame;
  m_dwStyle = style;
  m_nBarId = barId;
  m_bVisible = (style & WS_VISIBLE) != 0;
  // Called last because it reports the bar through BarChanged at once, and by then the id, style
  // and visibility must be in place.
  frame->AddControlBar(this);
  return TRUE;
}

BOOL CToolBar::Create(CFrameWnd* parent, DWORD style, UINT id) { return Attach(parent, style, id); }

BOOL CToolBar::LoadToolBar(UINT resourceId) {
  const CResourceSet* set = AfxGetResourceSet();
  const ToolBarDef* def = set ? set->FindToolBar(resourceId) : nullptr;
  // A missing resource leaves the present buttons as they are.
  if (!def) return FALSE;
  m_buttons.clear();
  for (int i = 0; i < def->count; ++i) m_buttons.push_back({def->buttons[i], TRUE, 0});
  if (m_pFrame) m_pFrame->BarChanged(this);
  return TRUE;
}

// Each query starts from the button's stored state, so only a real difference counts as a change,
// and the peer is told at most once a pass however many buttons changed.
void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  bool changed = false;
  for (Button& button : m_buttons) {
    if (button.id == ID_SEPARATOR) continue;
    CCmdUI ui;
    ui.m_nID = button.id;
    ui.m_bEnabled = button.enabled;
    ui.m_nCheck = button.check;
    ui.DoUpdate(target, disableIfNoHandler);
    changed |= ui.m_bEnabled != button.enabled || ui.m_nCheck != button.check;
    button.enabled = ui.m_bEnabled;
    button.check = ui.m_nCheck;
  }
  if (changed && m_pFrame) m_pFrame->BarChanged(this);
}

BOOL CStatusBar::Create(CFrameWnd* parent, DWORD style, UINT id) { return Attach(parent, style, id); }

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  m_panes.clear();
  for (int i = 0; i < count; ++i) {
    Pane pane;
    pane.id = ids[i];
    // The message pane takes the room the others leave.
    pane.style = ids[i] == ID_SEPARATOR ? SBPS_STRETCH : SBPS_NORMAL;
    m_panes.push_back(pane);
  }
  if (m_pFrame) m_pFrame->BarChanged(this);
  return TRUE;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
  m_panes[index].id = id;
  m_panes[index].style = style;
  m_panes[index].width = width;
  if (m_pFrame) m_pFrame->BarChanged(this);
}

BOOL CStatusBar::SetPaneText(int index, LPCTSTR text) {
  if (index < 0 || index >= static_cast<int>(m_panes.size())) return FALSE;
  // The idle update sets text on each pass, so unchanged text must succeed without a report, or
  // the peer would be told over and over.
  if (m_panes[index].text == text) return TRUE;
  m_panes[index].text = text;
  if (m_pFrame) m_pFrame->BarChanged(this);
  return TRUE;
}

void CStatusBar::SetFont(const LOGFONT& font) {
  m_font = font;
  m_bFontSet = TRUE;
  if (m_pFrame) m_pFrame->BarChanged(this);
}

CString CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[index].text : CString();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  for (std::size_t i = 0; i < m_panes.size(); ++i) {
    // A separator pane has no command to ask about. Skipping it leaves alone the message text that
    // was set through SetPaneText.
    if (m_panes[i].id == ID_SEPARATOR) continue;
    CCmdUI ui;
    ui.m_nID = m_panes[i].id;
    ui.DoUpdate(target, disableIfNoHandler);
    // A disabled pane shows no text.
    CString text = !ui.m_bEnabled ? CString() : ui.m_bTextSet ? ui.m_strText : m_panes[i].text;
    SetPaneText(static_cast<int>(i), text);
  }
}

// --- Frames.

namespace {

// The update of one menu item writes its result into the menu.
class CMenuItemCmdUI : public CCmdUI {
 public:
  // The base call keeps the object's own flags right for whoever reads them after DoUpdate. The
  // menu is addressed by position, so m_nIndex must be the item's index in m_pMenu itself.
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
  }
  void SetText(LPCTSTR text) override {
    CCmdUI::SetText(text);
    m_pMenu->ModifyMenuText(m_nIndex, MF_BYPOSITION, text);
  }
};

}  // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
  ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

// The frame does not own its bars, so it only cuts their way back to it; otherwise a bar destroyed
// later would call RemoveControlBar on a dead frame. The views are owned, and the active-view
// pointer is cleared before they are destroyed.
CFrameWnd::~CFrameWnd() {
  for (CControlBar* bar : m_bars) bar->m_pFrame = nullptr;
  m_pActiveView = nullptr;
  m_views.clear();
}

// The frame takes ownership: the view is held in a unique_ptr and is deleted with the frame.
void CFrameWnd::AdoptView(CView* view) { m_views.emplace_back(view); }

CFramePeer* CFrameWnd::GetFramePeer() const { return dynamic_cast<CFramePeer*>(GetPeer()); }

void CFrameWnd::BarChanged(CControlBar* bar) {
  if (CFramePeer* peer = GetFramePeer()) peer->ControlBarChanged(bar);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId) {
  m_nIDResource = resourceId;
  const CResourceSet* set = AfxGetResourceSet();
  if (const MenuDef* menu = set ? set->FindMenu(resourceId) : nullptr) m_menu.Load(menu->items, menu->count);
  m_accelerators.clear();
  if (const AcceleratorDef* table = set ? set->FindAccelerators(resourceId) : nullptr)
    m_accelerators.assign(table->entries, table->entries + table->count);
  CString title = AfxLoadString(resourceId);
  // Only the text before the first newline becomes the title: "Editor\nText" gives "Editor".
  if (int end = title.Find('\n'); end >= 0) title = CString(title.GetString(), end);
  SetWindowText(title);

  if (CWindowBackend* backend = AfxGetWindowBackend()) {
    AttachPeer(backend->CreateFramePeer(this));
    // A menu without items is passed as null, so the peer is given no menu rather than an empty
    // one.
    GetFramePeer()->SetMenu(m_menu.GetMenuItemCount() ? &m_menu : nullptr);
    GetFramePeer()->SetAccelerators(m_accelerators);
  }
  MarkCreated();
  // Runs with the peer attached and the window marked as created, so a handler can use both. A
  // result of -1 undoes the creation and makes the load fail.
  if (OnCreate() == -1) {
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

CDocument* CFrameWnd::GetActiveDocument() const {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::OnClose() {
  // The active document can refuse the close, and then the base class is never reached and the
  // window stays.
  if (CDocument* doc = GetActiveDocument(); doc && !doc->CanCloseFrame(this)) return;
  CWnd::OnClose();
}

// Kept apart from OnCmdMsg so that CMDIFrameWnd can offer a command to its active child without
// the application being asked ahead of the main frame. The qualified base call is needed too: a
// virtual call would come back into OnCmdMsg and recurse.
BOOL CFrameWnd::RouteToViewAndFrame(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  return CWnd::OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (RouteToViewAndFrame(nID, nCode, pCmdUI)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CFrameWnd::RunCommand(UINT id) {
  CCmdUI ui;
  ui.m_nID = id;
  // The state is queried first, so a command that its update handler disables cannot be started
  // from the keyboard either.
  ui.DoUpdate(this, TRUE);
  if (!ui.m_bEnabled) return FALSE;
  return OnCmdMsg(id, CN_COMMAND, nullptr);
}

// The modifiers must match exactly: an entry for Ctrl+S is not found for Ctrl+Shift+S. The first
// match in table order wins, and 0 means no match.
UINT CFrameWnd::FindAccelerator(WORD key, BYTE modifiers) const {
  for (const AccelDef& a : m_accelerators)
    if (a.key == key && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == modifiers) return a.cmd;
  return 0;
}

BOOL CFrameWnd::TranslateAccelerator(WORD key, BYTE modifiers) {
  const UINT id = FindAccelerator(key, modifiers);
  if (id == 0) return FALSE;
  // The result is ignored on purpose of the return value: a key found in the table counts as used
  // even if its command is disabled.
  RunCommand(id);
  return TRUE;
}

// Stops at the first view that fails and does not undo the ones before it; the caller has to
// destroy the window, as CMDIChildWnd::LoadFrame does.
BOOL CFrameWnd::CreateViewWindows() {
  for (const std::unique_ptr<CView>& view : m_views)
    if (view->CreateViewWindow() == -1) return FALSE;
  return TRUE;
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup) {
  CMenuItemCmdUI ui;
  ui.m_pMenu = popup;
  ui.m_nIndexMax = static_cast<UINT>(popup->GetMenuItemCount());
  for (ui.m_nIndex = 0; ui.m_nIndex < ui.m_nIndexMax; ++ui.m_nIndex) {
    UINT id = popup->GetMenuItemID(static_cast<int>(ui.m_nIndex));
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and pop-ups
    ui.m_nID = id;
    // One object serves all the items, so the text flag left by the item before must be cleared.
    ui.m_bTextSet = FALSE;
    ui.DoUpdate(this, TRUE);
  }
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  for (CControlBar* bar : m_bars)
    if (bar->IsVisible()) bar->OnUpdateCmdUI(this, TRUE);
}

// Adding a bar twice keeps a single entry, but the peer is told each time.
void CFrameWnd::AddControlBar(CControlBar* bar) {
  if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end()) m_bars.push_back(bar);
  BarChanged(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) { std::erase(m_bars, bar); }

CControlBar* CFrameWnd::GetControlBar(UINT barId) const {
  for (CControlBar* bar : m_bars)
    if (bar->GetBarId() == barId) return bar;
  return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show) {
  bar->m_bVisible = show ? TRUE : FALSE;
  BarChanged(bar);
}

void CFrameWnd::OnBarCheck(UINT id) {
  // The lookup works because a bar's id is also the command that toggles it: a bar attached as
  // ID_VIEW_TOOLBAR answers that command.
  if (CControlBar* bar = GetControlBar(id)) ShowControlBar(bar, !bar->IsVisible());
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CControlBar* bar = GetControlBar(pCmdUI->m_nID);
  if (!bar) {
    // Passing the query on lets another target answer for a bar this frame lacks, such as the main
    // frame when an MDI child was asked first.
    pCmdUI->m_bContinueRouting = TRUE;
    return;
  }
  pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}

void CFrameWnd::OnDestroy() {
  // The views' windows go with the frame's, and each hears of it while the frame can still
  // tell its placement.
  for (const std::unique_ptr<CView>& view : m_views) view->OnDestroy();
  CWinApp* app = AfxGetApp();
  // Clears the application's pointer, which CMDIChildWnd::LoadFrame uses to find its main frame.
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}
