// The main frame's child frames: activation order (which is the z-order too: the active
// child is on top), the Window menu's list of windows, the frame's title while a child is
// maximised, Cascade and Tile. The windows are the back end's; without one the children
// are plain objects in their order.
#include <algorithm>

#include "platform/Text.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MDIArrange.h"
#include "platform/ui/Frame.h"

IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {

// One caption and border: the cascade's step.
constexpr int kCascadeStep = 24;

}  // namespace

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_COMMAND_RANGE(ID_WINDOW_CASCADE, ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
  ON_COMMAND_RANGE(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + kWindowListLength - 1, OnWindowListCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::~CMDIFrameWnd() {
  // The lists are emptied before the children are told, because OnMDIFrameGone may delete a child
  // and no list may still name it then. The copy keeps the loop valid.
  std::vector<CMDIChildWnd*> children = m_children;
  m_children.clear();
  m_creationOrder.clear();
  for (CMDIChildWnd* child : children) child->OnMDIFrameGone();
}

BOOL CMDIFrameWnd::LoadFrame(UINT resourceId) {
  // The count describes the tail of the old menu. Left standing, it would make UpdateWindowMenu
  // delete real items from the newly loaded one.
  m_nListItems = 0;
  BOOL loaded = CFrameWnd::LoadFrame(resourceId);
  // Remembered because OnChildrenChanged overwrites the window text with a title made from this
  // one.
  m_strBaseTitle = GetWindowText();
  return loaded;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  // The front of m_children is the active child by definition; no separate pointer has to be kept
  // in step.
  CMDIChildWnd* active = m_children.empty() ? nullptr : m_children.front();
  if (maximized) *maximized = active && active->IsZoomed();
  return active;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

// A new child goes to the front of m_children and so counts as active at once. m_creationOrder is
// a second list that activation leaves alone, so the entries of the Window menu do not change
// places when the user switches windows.
void CMDIFrameWnd::AddChild(CMDIChildWnd* child) {
  std::erase(m_children, child);
  m_children.insert(m_children.begin(), child);
  if (std::find(m_creationOrder.begin(), m_creationOrder.end(), child) == m_creationOrder.end())
    m_creationOrder.push_back(child);
  OnChildrenChanged();
}

void CMDIFrameWnd::RemoveChild(CMDIChildWnd* child) {
  // Must be asked before the erase, which would make the next child look active.
  bool wasActive = MDIGetActive() == child;
  std::erase(m_children, child);
  std::erase(m_creationOrder, child);
  // The window below the one that went becomes active.
  if (wasActive && !m_children.empty()) {
    MDIActivate(m_children.front());
    // MDIActivate has already called OnChildrenChanged.
    return;
  }
  OnChildrenChanged();
}

// Reorders the list first, then raises the window, then gives each child its active or inactive
// look. The menu and title come last, as they read the new front child.
void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child) {
  if (!child) return;
  std::erase(m_children, child);
  m_children.insert(m_children.begin(), child);
  if (CChildFramePeer* peer = child->GetChildPeer()) peer->BringToTop();
  for (CMDIChildWnd* c : m_children)
    if (CChildFramePeer* peer = c->GetChildPeer()) peer->SetActiveLook(c == child);
  OnChildrenChanged();
}

// The result runs from front to back, so the active child, if it is neither hidden nor minimised,
// comes first.
std::vector<CMDIChildWnd*> CMDIFrameWnd::ArrangedChildren() const {
  std::vector<CMDIChildWnd*> children;
  for (CMDIChildWnd* child : m_children)
    if (child->IsWindowVisible() && !child->IsIconic()) children.push_back(child);
  return children;
}

void CMDIFrameWnd::MDICascade() {
  CFramePeer* peer = GetFramePeer();
  if (!peer) return;
  std::vector<CMDIChildWnd*> children = ArrangedChildren();
  // The active window ends on top, so it takes the last place of the run.
  std::reverse(children.begin(), children.end());
  std::vector<RECT> rects = CascadeRects(peer->GetArrangeArea(), static_cast<int>(children.size()), kCascadeStep);
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->MoveWindow(rects[i]);
  OnChildrenChanged();
}

void CMDIFrameWnd::MDITile(int how) {
  CFramePeer* peer = GetFramePeer();
  if (!peer) return;
  std::vector<CMDIChildWnd*> children = ArrangedChildren();
  // The children stay in front-to-back order here, so the active one gets the first cell.
  // MDITILE_VERTICAL places the lines side by side; any other value stacks them.
  std::vector<RECT> rects =
      TileRects(peer->GetArrangeArea(), static_cast<int>(children.size()), how == MDITILE_VERTICAL);
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->MoveWindow(rects[i]);
  OnChildrenChanged();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  // Calls RouteToViewAndFrame and not the child's OnCmdMsg, which would go on to the application
  // before the main frame had its turn.
  if (CMDIChildWnd* child = MDIGetActive(); child && child->RouteToViewAndFrame(nID, nCode, pCmdUI)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pCmdUI);
}

void CMDIFrameWnd::OnMDIWindowCmd(UINT id) {
  if (id == ID_WINDOW_CASCADE) MDICascade();
  if (id == ID_WINDOW_TILE_HORZ) MDITile(MDITILE_VERTICAL);
  if (id == ID_WINDOW_TILE_VERT) MDITile(MDITILE_HORIZONTAL);
}

// The id is an index into the visible children in creation order. This filter must stay the same
// as the one in UpdateWindowMenu, or a menu item would activate another window than the one it
// names.
void CMDIFrameWnd::OnWindowListCmd(UINT id) {
  std::vector<CMDIChildWnd*> listed;
  for (CMDIChildWnd* child : m_creationOrder)
    if (child->IsWindowVisible()) listed.push_back(child);
  std::size_t index = id - AFX_IDM_FIRST_MDICHILD;
  if (index >= listed.size()) return;
  CMDIChildWnd* child = listed[index];
  // A minimised child is restored first, since activation alone does not open it.
  if (child->IsIconic()) child->ShowWindow(SW_RESTORE);
  MDIActivate(child);
}

// The common refresh after a child is added, removed, activated, moved, renamed, shown or hidden.
// The menu is rebuilt even before the frame is created, but the title needs a window. With base
// title "Editor" and a maximised child "Notes" it reads "Editor - [Notes]".
void CMDIFrameWnd::OnChildrenChanged() {
  UpdateWindowMenu();
  BOOL maximized = FALSE;
  CMDIChildWnd* active = MDIGetActive(&maximized);
  if (!IsWindow()) return;
  CString title = m_strBaseTitle;
  if (active && maximized) title = platform::format("%s - [%s]", m_strBaseTitle.GetString(), active->GetWindowText().GetString());
  // Compared first, so that an unchanged title does not set off another text change.
  if (title != GetWindowText()) SetWindowText(title);
}

// The Window menu is recognised by its Cascade command, not by its position or caption. Without
// such a pop-up this returns null and no list of windows is kept.
CMenu* CMDIFrameWnd::WindowMenu() {
  CMenu& bar = GetMenu();
  for (int i = 0; i < bar.GetMenuItemCount(); ++i) {
    CMenu* popup = bar.GetSubMenu(i);
    if (popup && popup->GetMenuState(ID_WINDOW_CASCADE, MF_BYCOMMAND) != static_cast<UINT>(-1)) return popup;
  }
  return nullptr;
}

// Rebuilds the list from nothing. m_nListItems counts the separator too: two visible children make
// 3 items. Because that many are cut from the end, other code must not append to this menu, or its
// items would be removed instead.
void CMDIFrameWnd::UpdateWindowMenu() {
  CMenu* menu = WindowMenu();
  if (!menu) return;
  // The list is the menu's tail: the framework's separator and one item per window.
  for (; m_nListItems > 0 && menu->GetMenuItemCount() > 0; --m_nListItems)
    menu->DeleteMenu(static_cast<UINT>(menu->GetMenuItemCount() - 1), MF_BYPOSITION);
  m_nListItems = 0;
  CMDIChildWnd* active = MDIGetActive();
  int number = 0;
  for (CMDIChildWnd* child : m_creationOrder) {
    if (!child->IsWindowVisible() || number == kWindowListLength) continue;
    if (number == 0) {
      menu->AppendMenu(MF_SEPARATOR);
      ++m_nListItems;
    }
    // Ids count from 0 but labels from 1: the first window has AFX_IDM_FIRST_MDICHILD and the text
    // "&1" with its title.
    UINT id = AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(number);
    ++number;
    menu->AppendMenu(MF_STRING, id, platform::format("&%d %s", number, child->GetWindowText().GetString()).c_str());
    if (child == active) menu->CheckMenuItem(id, MF_BYCOMMAND | MF_CHECKED);
    ++m_nListItems;
  }
}

// --- Child frames.

CMDIChildWnd::~CMDIChildWnd() {
  if (m_pMDIFrame) m_pMDIFrame->RemoveChild(this);
}

BOOL CMDIChildWnd::LoadFrame(UINT) {
  // With no parent set, the application's main window is used if it is an MDI frame. If none is
  // found, or the child already has a window, the load fails.
  if (!m_pMDIFrame) {
    CWinApp* app = AfxGetApp();
    SetMDIFrame(dynamic_cast<CMDIFrameWnd*>(app ? app->m_pMainWnd : nullptr));
  }
  if (!m_pMDIFrame || IsWindow()) return FALSE;
  CWindowBackend* backend = AfxGetWindowBackend();
  // A child gets a peer only when its main frame has one, as its window has to live inside that
  // frame's.
  if (backend && m_pMDIFrame->GetFramePeer()) AttachPeer(backend->CreateChildFramePeer(this, m_pMDIFrame));
  MarkCreated();
  m_bShown = TRUE;
  if (OnCreate() == -1 || !CreateViewWindows()) {
    DestroyWindow();
    return FALSE;
  }
  // Set only once everything has succeeded. After a failure DestroyWindow therefore posts no
  // deletion, and the object remains the caller's to delete.
  m_bAutoDelete = TRUE;
  m_pMDIFrame->MDIActivate(this);
  return TRUE;
}

CMDIChildWnd::CMDIChildWnd() {
  m_dwStyle = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
}

void CMDIChildWnd::BarChanged(CControlBar* bar) {
  if (CChildFramePeer* peer = GetChildPeer()) peer->ControlBarChanged(bar);
}

void CMDIFrameWnd::OnIdleUpdateCmdUI() {
  CFrameWnd::OnIdleUpdateCmdUI();
  // Iterates over a copy, because an update handler may activate or add a child and so change
  // m_children during the loop.
  for (CMDIChildWnd* child : std::vector<CMDIChildWnd*>(m_children)) child->OnIdleUpdateCmdUI();
}

void CMDIChildWnd::OnStyleChanged() {
  if (CChildFramePeer* peer = GetChildPeer()) peer->StyleChanged(GetStyle());
}

BOOL CMDIChildWnd::DestroyWindow() {
  if (!CFrameWnd::DestroyWindow()) return FALSE;
  // RemoveChild may activate the next child. The pointer is then cleared, so the destructor does
  // not remove this child a second time.
  if (m_pMDIFrame) m_pMDIFrame->RemoveChild(this);
  m_pMDIFrame = nullptr;
  // The object goes once the messages of the moment are handled: the close that got here
  // may still be on the stack.
  if (m_bAutoDelete) PostMessage(WM_NCDESTROY);
  return TRUE;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY && m_bAutoDelete) {
    // No member may be touched after this, so the method returns without calling the base class.
    delete this;
    return 0;
  }
  return CFrameWnd::DefWindowProc(message, wParam, lParam);
}

void CMDIChildWnd::SetMDIFrame(CMDIFrameWnd* frame) {
  // Leaves the old frame before joining the new one, so a child is never listed in two. Null only
  // detaches it.
  if (m_pMDIFrame) m_pMDIFrame->RemoveChild(this);
  m_pMDIFrame = frame;
  if (frame) frame->AddChild(this);
}

void CMDIChildWnd::MDIActivate() {
  if (m_pMDIFrame) m_pMDIFrame->MDIActivate(this);
}

CChildFramePeer* CMDIChildWnd::GetChildPeer() const { return dynamic_cast<CChildFramePeer*>(GetPeer()); }

// Without a peer a child counts as neither minimised nor maximised.
BOOL CMDIChildWnd::IsIconic() const {
  CChildFramePeer* peer = GetChildPeer();
  return peer && peer->IsIconic();
}

BOOL CMDIChildWnd::IsZoomed() const {
  CChildFramePeer* peer = GetChildPeer();
  return peer && peer->IsZoomed();
}

void CMDIChildWnd::MoveWindow(const RECT& rect) {
  if (CChildFramePeer* peer = GetChildPeer()) peer->MoveWindow(rect);
}

void CMDIChildWnd::OnMDIFrameGone() {
  // Cleared before the deletion, so the destructor does not call RemoveChild on a frame that is
  // itself being destroyed.
  m_pMDIFrame = nullptr;
  if (m_bAutoDelete) delete this;
}

void CMDIChildWnd::OnChildStateChanged() {
  if (m_pMDIFrame) m_pMDIFrame->OnChildrenChanged();
}

void CMDIChildWnd::OnWindowTextChanged() {
  // The child's title appears in the Window menu and, while maximised, in the main title, so both
  // are refreshed.
  if (m_pMDIFrame) m_pMDIFrame->OnChildrenChanged();
}

void CMDIChildWnd::OnWindowShown(BOOL shown) {
  m_bShown = shown;
  if (m_pMDIFrame) m_pMDIFrame->OnChildrenChanged();
}
