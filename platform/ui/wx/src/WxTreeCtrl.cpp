// The toolkit's tree control of a tree object: shown anew from the object once after a
// run of changes (at the toolkit's next turn), its pictures from the themed icons the
// program's resources name, the user's selections, clicks, keys and focus told to the
// object. Events that name items of a tree about to be shown anew are dropped.
#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include <memory>

#include "WxBoundary.h"
#include "WxDrawing.h"
#include "WxToolPictures.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TreeCtrl.h"

namespace {

// Ties a toolkit item to the HTREEITEM it shows, so an event can be led back to the object's item.
// The control owns this data and deletes it with its item; the HTREEITEM is only borrowed.
class CItemData : public wxTreeItemData {
 public:
  explicit CItemData(HTREEITEM item) : m_item(item) {}
  HTREEITEM Item() const { return m_item; }

 private:
  HTREEITEM m_item;
};

// Content goes one way, from the tree object to the control in rebuild(), and the user's actions
// go back through the OnUser calls. The control belongs to its parent window, so peer and control
// may end in either order, and most methods test m_pControl first.
class CWxTreePeer : public CTreeCtrlPeer, public CNativeWindowHolder {
 public:
  CWxTreePeer(CTreeCtrl* tree, wxWindow* parent)
      : m_pTree(tree),
        m_pControl(new wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE)),
        m_pAlive(std::make_shared<bool>(true)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pControl, 1, wxEXPAND | wxALL, 2);
    parent->SetSizer(sizer);
    // The pictures come before rebuild(), whose items name them by index. The events are bound by
    // then too, so the first fill already relies on m_bRebuilding to keep its own events from the
    // object.
    makeImages();
    bind();
    rebuild();
  }
  ~CWxTreePeer() override {
    *m_pAlive = false;
    // The control may outlive the peer, and its later destruction must not call OnDestroyed on a
    // deleted peer.
    if (m_pControl) m_pControl->Unbind(wxEVT_DESTROY, &CWxTreePeer::OnDestroyed, this);
  }

  // --- CWndPeer and CControlPeer.
  void SetWindowText(const CString&) override {}
  void ShowWindow(int nCmdShow) override {
    if (m_pControl) m_pControl->Show(nCmdShow != 0);
  }
  void EnableWindow(BOOL enable) override {
    if (m_pControl) m_pControl->Enable(enable != 0);
  }
  // Three changes in one turn give one rebuild: the first sets m_bPending and queues the call, the
  // other two return here. The flag also holds back the item events until rebuild() clears it.
  void Refresh() override {
    if (m_bPending || !m_pControl) return;
    m_bPending = true;
    std::weak_ptr<bool> alive = m_pAlive;
    m_pControl->CallAfter([this, alive] {
      // The queued call may run after the peer has gone. Its weak pointer then no longer locks,
      // and nothing of the peer is touched.
      if (std::shared_ptr<bool> living = alive.lock(); living && *living) SafeCall([this] { rebuild(); });
    });
  }
  int TextWidth(const CString& text) const override {
    return m_pControl ? m_pControl->GetTextExtent(wxString::FromUTF8(text.str())).x : 0;
  }
  void SetFocus() override {
    if (m_pControl) m_pControl->SetFocus();
  }
  void SetFont(const LOGFONT& font) override {
    if (m_pControl) m_pControl->SetFont(FontOf(font));
  }

  wxWindow* NativeWindow() const override { return m_pControl; }

  // --- CTreeCtrlPeer.
  UINT TrackPopupMenu(const CMenu& menu, CPoint screen) override {
    return m_pControl ? ShowPopupMenu(m_pControl, menu, m_pControl->ScreenToClient(wxPoint(screen.x, screen.y))) : 0;
  }
  CPoint ClientToScreen(CPoint client) const override {
    if (!m_pControl) return client;
    const wxPoint p = m_pControl->ClientToScreen(wxPoint(client.x, client.y));
    return CPoint(p.x, p.y);
  }

 private:
  void makeImages() {
    const CResourceSet* set = AfxGetResourceSet();
    int count = 0;
    const char* const* names = set ? set->FindImageList(m_pTree->GetImageListId(), &count) : nullptr;
    if (!names) return;
    auto* images = new wxImageList(kToolPictureSize, kToolPictureSize);
    for (int i = 0; i < count; ++i) {
      wxBitmap picture = ThemedToolPicture(names[i]);
      // A missing icon still takes its place in the list. If names[1] were left out, names[2]
      // would move to index 1 and the items asking for 2 would show the wrong picture.
      if (!picture.IsOk()) picture = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16));
      images->Add(picture);
    }
    // Assigning, unlike setting, makes the control the owner of the list, so it is not deleted
    // here.
    m_pControl->AssignImageList(images);
  }

  void bind() {
    m_pControl->Bind(wxEVT_DESTROY, &CWxTreePeer::OnDestroyed, this);
    m_pControl->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
      e.Skip();
      // SelectItem() in rebuild() raises this event as well; without the m_bRebuilding test it
      // would reach the object as a choice of the user.
      if (!m_bRebuilding && !m_bPending) SafeCall([&] { m_pTree->OnUserSelect(itemOf(e.GetItem())); });
    });
    m_pControl->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& e) {
      e.Skip();
      if (!m_bPending) SafeCall([&] { m_pTree->OnUserDoubleClick(itemOf(e.GetItem())); });
    });
    m_pControl->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [this](wxTreeEvent& e) {
      if (m_bPending) return;
      const wxPoint screen = m_pControl->ClientToScreen(e.GetPoint());
      SafeCall([&] { m_pTree->OnUserRightClick(itemOf(e.GetItem()), CPoint(screen.x, screen.y)); });
    });
    m_pControl->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
      // A right click comes as an item's right click; only the keyboard's menu is left.
      if (e.GetPosition() == wxDefaultPosition) SafeCall([&] { m_pTree->OnUserContextKey(); });
    });
    m_pControl->Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& e) { expanded(e, TRUE); });
    m_pControl->Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& e) { expanded(e, FALSE); });
    m_pControl->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
      const WORD key = VirtualKeyOf(e.GetKeyCode());
      BOOL taken = FALSE;
      // Enter is the item's activation, which opens it.
      if (key && key != 0x0D) SafeCall([&] { taken = m_pTree->OnUserKeyDown(key); });
      // A key the object took is not skipped, so the control does not act on it a second time.
      // Keys without a virtual key, and Enter, go on to the control.
      if (!taken) e.Skip();
    });
    m_pControl->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
      e.Skip();
      SafeCall([&] { m_pTree->OnUserKeyUp(VirtualKeyOf(e.GetKeyCode())); });
    });
    m_pControl->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
      e.Skip();
      SafeCall([&] { m_pTree->OnUserTreeFocus(); });
    });
  }

  void expanded(wxTreeEvent& e, BOOL open) {
    e.Skip();
    if (!m_bRebuilding && !m_bPending) m_pTree->OnUserExpanded(itemOf(e.GetItem()), open);
  }

  // Null for an invalid id, such as a click beside the items, and for the hidden root, which
  // carries no CItemData.
  HTREEITEM itemOf(const wxTreeItemId& id) const {
    auto* data = id.IsOk() ? dynamic_cast<CItemData*>(m_pControl->GetItemData(id)) : nullptr;
    return data ? data->Item() : nullptr;
  }

  // Appends the item and then its children, depth first, and reports through selected the id of
  // the object's selected item if it lies in this branch.
  void add(const wxTreeItemId& parent, const _TREEITEM& item, wxTreeItemId* selected) {
    const wxTreeItemId id = m_pControl->AppendItem(parent, wxString::FromUTF8(item.text.str()), item.image,
                                                   item.selectedImage, new CItemData(const_cast<HTREEITEM>(&item)));
    if (&item == m_pTree->GetSelectedItem()) *selected = id;
    for (const auto& child : item.children) add(id, *child, selected);
    // Only after the children are in: the toolkit cannot expand an item that has none yet.
    if (item.expanded && !item.children.empty()) m_pControl->Expand(id);
  }

  void rebuild() {
    m_bPending = false;
    if (!m_pControl) return;
    m_bRebuilding = true;
    m_pControl->Freeze();
    m_pControl->DeleteAllItems();
    // The toolkit's tree has a single root, so the object's top items hang under one that
    // wxTR_HIDE_ROOT keeps from sight.
    const wxTreeItemId root = m_pControl->AddRoot(wxString());
    wxTreeItemId selected;
    for (const auto& item : m_pTree->TopItems()) add(root, *item, &selected);
    if (selected.IsOk()) m_pControl->SelectItem(selected);
    m_pControl->Thaw();
    m_bRebuilding = false;
  }

  void OnDestroyed(wxWindowDestroyEvent& e) {
    e.Skip();
    // Destroy events travel up from child windows, so only the control's own may clear the
    // pointer.
    if (e.GetEventObject() == m_pControl) m_pControl = nullptr;
  }

  CTreeCtrl* m_pTree;
  wxTreeCtrl* m_pControl;
  std::shared_ptr<bool> m_pAlive;
  bool m_bPending = false;
  bool m_bRebuilding = false;
};

}  // namespace

std::unique_ptr<CControlPeer> CreateToolkitTreePeer(CTreeCtrl* tree, wxWindow* parent) {
  return std::make_unique<CWxTreePeer>(tree, parent);
}
