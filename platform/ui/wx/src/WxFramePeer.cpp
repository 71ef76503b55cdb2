// Frames as toolkit windows: a wxFrame with the menu bar, tool bar, status bar and
// accelerators of the frame object, and the child-window area below the bars. Every
// command that reaches the window (menu item, accelerator, tool button) goes through the
// frame's RunCommand, so a command whose rule disables it does not run.
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <map>
#include <set>

#include "WxBoundary.h"
#include "WxDockingBars.h"
#include "WxViewCanvas.h"
#include "platform/ui/DocView.h"
#include "WxToolPictures.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/TextView.h"
#include "platform/ui/FormView.h"
#include "platform/ui/EditorView.h"
#include "platform/ui/SizingControlBar.h"
#include "WxControls.h"
#include "platform/ui/WxBackend.h"

namespace {

// The two directions of one mapping; NativeCommandId enters each pair in both maps.
struct CommandIds {
  std::map<unsigned, int> toNative;
  std::map<int, unsigned> toCommand;
};
CommandIds& commandIds() {
  static CommandIds ids;
  return ids;
}

}  // namespace

// Hands out native ids in the order commands are first asked for: the first gets 1, the second 2.
// A command keeps its id as long as the program runs, so menus, tool buttons and accelerators made
// at different times agree on it.
int NativeCommandId(unsigned commandId) {
  CommandIds& ids = commandIds();
  auto it = ids.toNative.find(commandId);
  if (it != ids.toNative.end()) return it->second;
  int next = static_cast<int>(ids.toNative.size()) + 1;
  // With wxID_LOWEST at 4999 and wxID_HIGHEST at 5999, the 4999th command gets 4999 + 1001 = 6000
  // and the next one 6001, so the numbering goes on without gaps or repeats.
  if (next >= wxID_LOWEST) next += wxID_HIGHEST - wxID_LOWEST + 1;  // past the stock ids
  ids.toNative[commandId] = next;
  ids.toCommand[next] = commandId;
  return next;
}

// The result 0 marks an id that NativeCommandId has not given out, such as one of the toolkit's
// own; OnCommand relies on that.
unsigned CommandIdOfNative(int nativeId) {
  auto it = commandIds().toCommand.find(nativeId);
  return it != commandIds().toCommand.end() ? it->second : 0;
}

namespace {

constexpr int kPaneMargin = 16;  // the field's border and padding around its text

wxString fromUtf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// The prompt and the tip of a command from its string "prompt\ntip".
void promptAndTip(UINT id, wxString* prompt, wxString* tip) {
  // "Open a file\nOpen" gives the prompt "Open a file" and the tip "Open". Without a line break
  // the whole string serves as both.
  CString text = AfxLoadString(id);
  int split = text.Find('\n');
  *prompt = fromUtf8(split >= 0 ? CString(text.GetString(), split) : text);
  *tip = split >= 0 ? wxString::FromUTF8(text.GetString() + split + 1) : *prompt;
}

int accelFlags(BYTE fVirt) {
  int flags = wxACCEL_NORMAL;
  if (fVirt & FSHIFT) flags |= wxACCEL_SHIFT;
  if (fVirt & FCONTROL) flags |= wxACCEL_CTRL;
  if (fVirt & FALT) flags |= wxACCEL_ALT;
  return flags;
}

// Function keys are shifted by their distance from F1, so VK_F5 becomes WXK_F5. Letters and digits
// have the same code on both sides and pass through, as does any other key not listed.
int accelKey(WORD key) {
  if (key >= VK_F1 && key <= VK_F12) return WXK_F1 + (key - VK_F1);
  switch (key) {
    case VK_BACK: return WXK_BACK;
    case VK_INSERT: return WXK_INSERT;
    case VK_DELETE: return WXK_DELETE;
    default: return key;
  }
}

class CWxFramePeer;

// The native window with links back to its frame object and its peer. Either side may end first:
// Detach cuts the links when the peer lets go, and the destructor reports to both when the toolkit
// destroys the window.
class CWxFrameWindow : public wxFrame {
 public:
  CWxFrameWindow(CFrameWnd* owner, CWxFramePeer* peer)
      : wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxSize(1024, 720)), m_pOwner(owner), m_pPeer(peer) {}
  ~CWxFrameWindow() override;
  CFrameWnd* Owner() const { return m_pOwner; }
  void Detach() { m_pOwner = nullptr; m_pPeer = nullptr; }

 private:
  CFrameWnd* m_pOwner;
  CWxFramePeer* m_pPeer;
};

// Carries the frame object's state to the native window and the window's events back to the frame
// object. The menu, tool bar and status bar objects are the models; the Sync methods bring the
// native ones up to them and change as little as they can. Once the window is gone m_pWindow is
// null.
class CWxFramePeer : public CFramePeer, public CMenu::Listener {
 public:
  explicit CWxFramePeer(CFrameWnd* owner) : m_pOwner(owner) {
    m_pWindow = new CWxFrameWindow(owner, this);
    // The child-window area: the place of the child frames, in the workspace colour. A
    // plain window, not a panel: it takes the keyboard focus whatever children it has. A
    // panel passes the focus on to a child and, when the frame is given the focus while
    // its child windows are hidden, keeps none, and the frame's keys reach nothing.
    m_pClient = new wxWindow(m_pWindow, wxID_ANY);
    m_pClient->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    m_pClient->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      e.Skip();
      LayoutDesktop(m_pClient);
    });
    m_pWindow->Bind(wxEVT_MENU, &CWxFramePeer::OnCommand, this);
    m_pWindow->Bind(wxEVT_MENU_OPEN, &CWxFramePeer::OnMenuOpen, this);
    m_pWindow->Bind(wxEVT_CLOSE_WINDOW, &CWxFramePeer::OnCloseWindow, this);
  }
  // The pane manager goes first, while the window it manages still exists. The window is not
  // destroyed here, only cut loose: its handlers and back links would otherwise lead to a deleted
  // peer.
  ~CWxFramePeer() override {
    m_pDocking.reset();
    if (m_pMenu) m_pMenu->SetListener(nullptr);
    if (m_pWindow) {
      m_pWindow->Unbind(wxEVT_MENU, &CWxFramePeer::OnCommand, this);
      m_pWindow->Unbind(wxEVT_MENU_OPEN, &CWxFramePeer::OnMenuOpen, this);
      m_pWindow->Unbind(wxEVT_CLOSE_WINDOW, &CWxFramePeer::OnCloseWindow, this);
      m_pWindow->Detach();
    }
  }

  wxFrame* Window() const { return m_pWindow; }
  // The child-window area dies with its parent, so it is handed out only while the window exists.
  wxWindow* Desktop() const { return m_pWindow ? m_pClient : nullptr; }
  // Called from the window's destructor, while the child windows are still there, so the pane
  // manager can still take itself off them.
  void WindowGone() {
    m_pDocking.reset();
    m_pWindow = nullptr;
  }

  // --- CWndPeer.
  void SetWindowText(const CString& text) override { m_pWindow->SetTitle(fromUtf8(text)); }
  void ShowWindow(int nCmdShow) override {
    switch (nCmdShow) {
      case SW_HIDE: m_pWindow->Hide(); break;
      // The state is set before showing, so that the window does not first appear in its normal
      // size.
      case SW_SHOWMAXIMIZED: m_pWindow->Maximize(true); m_pWindow->Show(); break;
      case SW_SHOWMINIMIZED: m_pWindow->Iconize(true); m_pWindow->Show(); break;
      case SW_RESTORE: m_pWindow->Iconize(false); m_pWindow->Maximize(false); m_pWindow->Show(); break;
      case SW_SHOW: m_pWindow->Show(); m_pWindow->Raise(); break;
      default: m_pWindow->Show(); break;
    }
  }
  void EnableWindow(BOOL enable) override { m_pWindow->Enable(enable != 0); }
  BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const override {
    wxRect r = m_pWindow->GetRect();
    *wp = WINDOWPLACEMENT{};
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->showCmd = m_pWindow->IsIconized() ? SW_SHOWMINIMIZED : m_pWindow->IsMaximized() ? SW_SHOWMAXIMIZED
                                                                                           : SW_SHOWNORMAL;
    wp->rcNormalPosition = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
    return TRUE;
  }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT& wp) override {
    const RECT& r = wp.rcNormalPosition;
    // Each side gets at least 100 pixels: a stored rectangle of 50 by 400 opens as 100 by 400, and
    // one with its edges reversed still gives a usable window.
    wxRect rect(r.left, r.top, std::max<LONG>(r.right - r.left, 100), std::max<LONG>(r.bottom - r.top, 100));
    // A place that lies outside every screen (a screen removed since) moves onto the first.
    bool onScreen = false;
    // Touching one screen is enough; a window partly outside stays where it was.
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) onScreen |= wxDisplay(i).GetGeometry().Intersects(rect);
    if (!onScreen) rect.SetPosition(wxDisplay(0u).GetClientArea().GetPosition());
    m_pWindow->SetSize(rect);
    // A place stored as minimized is not restored as such: only the maximized state is applied.
    if (wp.showCmd == SW_SHOWMAXIMIZED) m_pWindow->Maximize(true);
    return TRUE;
  }
  // The links are cut before Destroy, because the toolkit may delete a top-level window later,
  // when this peer no longer exists. Its destructor then finds null pointers and reports to
  // nobody. A second call does nothing.
  void DestroyWindow() override {
    if (!m_pWindow) return;
    CWxFrameWindow* window = static_cast<CWxFrameWindow*>(m_pWindow);
    m_pDocking.reset();
    m_pWindow = nullptr;
    window->Detach();
    window->Destroy();
  }

  // --- CFramePeer.
  void SetMenu(CMenu* menu) override {
    // The menu given up must not report to this peer any more. The peer only refers to the menu
    // object and does not own it.
    if (m_pMenu) m_pMenu->SetListener(nullptr);
    m_pMenu = menu;
    // The native menus listed here go away with the old menu bar below.
    m_native.clear();
    auto* bar = new wxMenuBar;
    if (menu) {
      menu->SetListener(this);
      for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        CMenu* popup = menu->GetSubMenu(i);
        // An entry of the bar without a submenu is left out, so native positions need not match
        // the model's.
        if (!popup) continue;
        auto* native = new wxMenu;
        m_native[popup] = native;
        Fill(popup, native);
        bar->Append(native, fromUtf8(menu->GetMenuString(static_cast<UINT>(i), MF_BYPOSITION)));
      }
    }
    wxMenuBar* old = m_pWindow->GetMenuBar();
    m_pWindow->SetMenuBar(menu ? bar : nullptr);
    if (!menu) delete bar;
    // The frame gives up the old bar without deleting it; it is deleted here once it has been
    // replaced.
    delete old;
  }

  void SetAccelerators(const std::vector<AccelDef>& table) override {
    std::vector<wxAcceleratorEntry> entries;
    // The entries carry the same native ids as the menu items, so a key press arrives in OnCommand
    // like a menu choice.
    for (const AccelDef& a : table) entries.emplace_back(accelFlags(a.fVirt), accelKey(a.key), NativeCommandId(a.cmd));
    m_pWindow->SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
  }

  RECT GetArrangeArea() const override { return DesktopArrangeArea(m_pClient); }
  void ReadBarStates() override {
    if (m_pDocking) m_pDocking->ReadBack();
  }

  // Sorts the bar by its type. A docking bar goes to the pane manager, which is made on first
  // need, so a frame without such bars has none.
  void ControlBarChanged(CControlBar* bar) override {
    if (auto* sizing = dynamic_cast<CSizingControlBar*>(bar)) {
      // The first docking bar puts the child-window area into the pane manager's centre.
      if (!m_pDocking) m_pDocking = std::make_unique<CWxDocking>(m_pWindow, m_pClient);
      m_pDocking->Sync(*sizing);
      return;
    }
    if (auto* tools = dynamic_cast<CToolBar*>(bar)) SyncToolBar(*tools);
    if (auto* status = dynamic_cast<CStatusBar*>(bar)) SyncStatusBar(*status);
  }

  // --- CMenu::Listener.
  void OnMenuChanged(CMenu* menu) override {
    // A change to the bar's own menu rebuilds all of it; a change to a popup is carried out in
    // that popup alone, and a menu with no native counterpart is ignored.
    if (menu == m_pMenu) {
      SetMenu(m_pMenu);
      return;
    }
    auto it = m_native.find(menu);
    if (it != m_native.end()) Sync(menu, it->second);
  }

  CMenu* ModelOf(wxMenu* native) const {
    for (const auto& [model, menu] : m_native)
      if (menu == native) return model;
    return nullptr;
  }

 private:
  // Fills an empty native menu from the model.
  void Fill(CMenu* model, wxMenu* native) {
    for (int i = 0; i < model->GetMenuItemCount(); ++i) {
      UINT id = model->GetMenuItemID(i);
      UINT state = model->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
      if (state & MF_SEPARATOR) {
        native->AppendSeparator();
        continue;
      }
      if (CMenu* sub = model->GetSubMenu(i)) {
        auto* nativeSub = new wxMenu;
        // Entered in the map so that OnMenuChanged and OnMenuOpen find submenus at any depth.
        m_native[sub] = nativeSub;
        Fill(sub, nativeSub);
        native->AppendSubMenu(nativeSub, fromUtf8(model->GetMenuString(static_cast<UINT>(i), MF_BYPOSITION)));
        continue;
      }
      // A native item is checkable or not from the time it is made. A command once seen checked is
      // therefore remembered, and its items are made checkable from then on, even while unchecked.
      if (state & MF_CHECKED) m_checkable.insert(id);
      wxString prompt, tip;
      promptAndTip(id, &prompt, &tip);
      wxItemKind kind = m_checkable.count(id) ? wxITEM_CHECK : wxITEM_NORMAL;
      wxMenuItem* item = native->Append(NativeCommandId(id), fromUtf8(model->GetMenuString(static_cast<UINT>(i), MF_BYPOSITION)), prompt, kind);
      item->Enable(!(state & (MF_GRAYED | MF_DISABLED)));
      if (kind == wxITEM_CHECK) item->Check(state & MF_CHECKED);
    }
  }

  // Brings a native menu up to its model: states in place when the items are the same,
  // else the items anew.
  void Sync(CMenu* model, wxMenu* native) {
    // Items count as the same when number, separators and commands agree in order. An item that is
    // now checked but was made without a check mark forces a rebuild, and so does any submenu, so
    // a popup with submenus is filled anew each time.
    bool same = static_cast<int>(native->GetMenuItemCount()) == model->GetMenuItemCount();
    for (int i = 0; same && i < model->GetMenuItemCount(); ++i) {
      wxMenuItem* item = native->FindItemByPosition(static_cast<size_t>(i));
      UINT state = model->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
      UINT id = model->GetMenuItemID(i);
      same = (state & MF_SEPARATOR) ? item->IsSeparator()
                                    : !item->IsSeparator() && !item->IsSubMenu() && CommandIdOfNative(item->GetId()) == id &&
                                          (!(state & MF_CHECKED) || item->IsCheckable());
    }
    if (!same) {
      while (native->GetMenuItemCount()) native->Destroy(native->FindItemByPosition(0));
      Fill(model, native);
      return;
    }
    for (int i = 0; i < model->GetMenuItemCount(); ++i) {
      wxMenuItem* item = native->FindItemByPosition(static_cast<size_t>(i));
      if (item->IsSeparator()) continue;
      UINT state = model->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
      wxString label = fromUtf8(model->GetMenuString(static_cast<UINT>(i), MF_BYPOSITION));
      // Compares first, so that an unchanged label is not set again each time the states are
      // refreshed.
      if (item->GetItemLabel() != label) item->SetItemLabel(label);
      item->Enable(!(state & (MF_GRAYED | MF_DISABLED)));
      if (item->IsCheckable()) item->Check(state & MF_CHECKED);
    }
  }

  void SyncToolBar(const CToolBar& bar) {
    wxToolBar* tools = m_pWindow->GetToolBar();
    if (!tools) {
      tools = m_pWindow->CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
      tools->SetToolBitmapSize(wxSize(kToolPictureSize, kToolPictureSize));
      // A new native bar has no buttons yet; the empty list makes the comparison below differ, and
      // the buttons are added.
      m_toolIds.clear();
    }
    std::vector<UINT> ids;
    for (const CToolBar::Button& b : bar.Buttons()) ids.push_back(b.id);
    // The buttons are made anew only when the row of commands, separators included, has changed.
    // Otherwise only their enabled states are set.
    if (ids != m_toolIds) {
      tools->ClearTools();
      for (UINT id : ids) {
        if (id == ID_SEPARATOR) {
          tools->AddSeparator();
          continue;
        }
        wxString prompt, tip;
        promptAndTip(id, &prompt, &tip);
        tools->AddTool(NativeCommandId(id), tip, ToolPicture(id, tip), tip, wxITEM_NORMAL)->SetLongHelp(prompt);
      }
      // The toolkit needs this after tools are added; before it they are not laid out.
      tools->Realize();
      m_toolIds = ids;
    }
    for (const CToolBar::Button& b : bar.Buttons())
      if (b.id != ID_SEPARATOR) tools->EnableTool(NativeCommandId(b.id), b.enabled != 0);
    if (tools->IsShown() != (bar.IsVisible() != 0)) {
      tools->Show(bar.IsVisible() != 0);
      // Showing or hiding the bar changes the space left for the client area, and this makes the
      // frame lay itself out again.
      m_pWindow->SendSizeEvent();
    }
  }

  void SyncStatusBar(const CStatusBar& bar) {
    wxStatusBar* status = m_pWindow->GetStatusBar();
    if (!status) status = m_pWindow->CreateStatusBar(1);
    const auto& panes = bar.Panes();
    // Without panes nothing further is done, not even the visibility.
    if (panes.empty()) return;
    if (status->GetFieldsCount() != static_cast<int>(panes.size())) status->SetFieldsCount(static_cast<int>(panes.size()));
    // A pane's width is given for the system font of the resources' origin; where the
    // toolkit's font is wider the pane grows to its text, which would otherwise be cut.
    // The last pane also holds the size grip, about as wide as the bar is high.
    std::vector<int> widths;
    for (std::size_t i = 0; i < panes.size(); ++i) {
      const CStatusBar::Pane& p = panes[i];
      const int grip = i + 1 == panes.size() ? status->GetSize().y : 0;
      // A width of -1 makes a pane share the space left over. Others take the larger of the given
      // width and the text's need: with 40 given and a text of 50 pixels, 50 + 16 = 66; as the
      // last pane of a bar 24 high, 90.
      widths.push_back(p.style & SBPS_STRETCH
                           ? -1
                           : std::max(p.width, status->GetTextExtent(fromUtf8(p.text)).x + kPaneMargin + grip));
    }
    status->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
    for (std::size_t i = 0; i < panes.size(); ++i) {
      wxString text = fromUtf8(panes[i].text);
      // The message pane belongs to the menu prompts while one shows; it takes the
      // program's text only when the program changed it.
      if (i == 0) {
        // Compared with what the program last set, not with what the bar shows: a menu prompt on
        // display would differ from the program's text and be overwritten at every update.
        if (text != m_lastMessage) status->SetStatusText(text, 0);
        m_lastMessage = text;
        continue;
      }
      if (status->GetStatusText(static_cast<int>(i)) != text) status->SetStatusText(text, static_cast<int>(i));
    }
    if (status->IsShown() != (bar.IsVisible() != 0)) {
      status->Show(bar.IsVisible() != 0);
      // As for the tool bar: the client area has to take up or give back the room.
      m_pWindow->SendSizeEvent();
    }
  }

  void OnCommand(wxCommandEvent& event) {
    UINT id = CommandIdOfNative(event.GetId());
    if (id == 0) {
      // Not one of the framework's commands; the event goes on to the toolkit's own handlers.
      event.Skip();
      return;
    }
    // The owner is copied because the command may close the frame and delete this peer while it
    // runs; the call must not reach back through this.
    CFrameWnd* owner = m_pOwner;
    SafeCall([owner, id] { owner->RunCommand(id); });
  }

  void OnMenuOpen(wxMenuEvent& event) {
    CMenu* model = ModelOf(event.GetMenu());
    // Menus other than the frame's own, for instance a pop-up shown over a view, have no model
    // here.
    if (!model) return;
    CFrameWnd* owner = m_pOwner;
    // The frame object hears of the opening with its own menu object, and changes it makes there
    // come back through OnMenuChanged.
    SafeCall([owner, model] { owner->OnInitMenuPopup(model); });
  }

  // The frame object decides. The event is not skipped, so the toolkit's default handling, which
  // would destroy the window, does not run; a frame that agrees to close destroys its window
  // itself.
  void OnCloseWindow(wxCloseEvent& event) {
    CFrameWnd* owner = m_pOwner;
    SafeCall([owner] { owner->SendMessage(WM_CLOSE); });
    // Still there: the frame refused to close.
    if (owner->IsWindow() && event.CanVeto()) event.Veto();
  }

  CFrameWnd* m_pOwner;
  CWxFrameWindow* m_pWindow;
  wxWindow* m_pClient;
  CMenu* m_pMenu = nullptr;
  // From each popup's model to its native menu, submenus included. It owns neither side.
  std::map<CMenu*, wxMenu*> m_native;
  std::set<UINT> m_checkable;
  std::vector<UINT> m_toolIds;
  std::unique_ptr<CWxDocking> m_pDocking;
  // The program's last text for the first pane, kept apart from what the pane shows at the moment.
  wxString m_lastMessage;
};

CWxFrameWindow::~CWxFrameWindow() {
  // The toolkit destroys the window itself (the program ends): the frame object forgets it.
  if (m_pPeer) m_pPeer->WindowGone();
  // The peer has dropped its window by now, so the frame object does not meet a pointer to a
  // half-destroyed one. After Detach both links are null and nothing is reported.
  if (m_pOwner) m_pOwner->OnPeerDestroyed();
}

// Makes the native counterpart of each kind of framework window. Child frames need the frame's
// desktop window and views the client area of their child frame; where that is not found, the
// result is null and the caller gets no peer.
class CWxWindowBackend : public CWindowBackend {
 public:
  std::unique_ptr<CFramePeer> CreateFramePeer(CFrameWnd* frame) override {
    return std::make_unique<CWxFramePeer>(frame);
  }
  std::unique_ptr<CDialogPeer> CreateDialogPeer(CDialog* dialog, const DialogDef& def, CWnd* parent) override {
    return CreateToolkitDialogPeer(dialog, def, parent);
  }
  std::unique_ptr<CChildFramePeer> CreateChildFramePeer(CMDIChildWnd* child, CMDIFrameWnd* frame) override {
    wxWindow* desktop = NativeDesktopWindow(frame);
    return desktop ? CreateToolkitChildFramePeer(child, desktop) : nullptr;
  }
  std::unique_ptr<CTextViewPeer> CreateTextViewPeer(CTextView* view, CFrameWnd* frame) override {
    wxWindow* area = NativeChildClientArea(dynamic_cast<CMDIChildWnd*>(frame));
    return area ? CreateToolkitTextViewPeer(view, area) : nullptr;
  }
  std::unique_ptr<CViewPeer> CreateViewPeer(CView* view, CFrameWnd* frame) override {
    wxWindow* area = NativeChildClientArea(dynamic_cast<CMDIChildWnd*>(frame));
    return area ? CreateToolkitViewPeer(view, area) : nullptr;
  }
  std::unique_ptr<CEditorViewPeer> CreateEditorViewPeer(CEditorView* view, CFrameWnd* frame) override {
    wxWindow* area = NativeChildClientArea(dynamic_cast<CMDIChildWnd*>(frame));
    return area ? CreateToolkitEditorViewPeer(view, area) : nullptr;
  }
  std::unique_ptr<CFormPeer> CreateFormPeer(CFormView* view, const DialogDef& def, CFrameWnd* frame) override {
    wxWindow* area = NativeChildClientArea(dynamic_cast<CMDIChildWnd*>(frame));
    return area ? CreateToolkitFormPeer(view, def, area) : nullptr;
  }
  std::unique_ptr<CPropertySheetPeer> CreatePropertySheetPeer(CPropertySheet* sheet,
                                                              const std::vector<const DialogDef*>& pages,
                                                              const DialogDef* footer, CWnd* parent) override {
    return CreateToolkitPropertySheetPeer(sheet, pages, footer, parent);
  }
};

}  // namespace

// Null for a null frame, for a frame whose peer is missing or of another kind, and once the native
// window is gone.
wxWindow* NativeFrameWindow(const CFrameWnd* frame) {
  auto* peer = dynamic_cast<CWxFramePeer*>(frame ? frame->GetFramePeer() : nullptr);
  return peer ? peer->Window() : nullptr;
}

// As above, for the area below the bars where the child frames live.
wxWindow* NativeDesktopWindow(const CFrameWnd* frame) {
  auto* peer = dynamic_cast<CWxFramePeer*>(frame ? frame->GetFramePeer() : nullptr);
  return peer ? peer->Desktop() : nullptr;
}

CWindowBackend& ToolkitWindowBackend() {
  // One backend for the whole program, made at the first call; it holds no state of its own.
  static CWxWindowBackend backend;
  return backend;
}
