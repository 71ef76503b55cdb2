// A tree control: items with a text, a picture for normal and selected, an item data word,
// children in order and an expanded state; one selected item. The object holds the tree;
// its peer shows it (pictures from the image list the program's resources name) and
// reports what the user did, which the control passes to its listener.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Menu.h"

struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

// Where an item goes among its siblings, and the parent that stands for the top level.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;

struct _TREEITEM {
  CString text;
  int image = 0;
  int selectedImage = 0;
  DWORD_PTR data = 0;
  BOOL expanded = FALSE;
  _TREEITEM* parent = nullptr;
  std::vector<std::unique_ptr<_TREEITEM>> children;
};

// What the user did to a tree, as its owner hears it.
class CTreeListener {
 public:
  virtual ~CTreeListener() = default;
  virtual void OnTreeSelChanged() {}
  virtual void OnTreeDoubleClick(HTREEITEM) {}
  // A right click on the item (null: on no item) at the screen point.
  virtual void OnTreeRightClick(HTREEITEM, CPoint) {}
  // The menu key or Shift+F10.
  virtual void OnTreeContextKey() {}
  // A key pressed in the tree: TRUE when the owner took it (the tree then ignores it).
  virtual BOOL OnTreeKeyDown(UINT) { return FALSE; }
  virtual void OnTreeKeyUp(UINT) {}
  virtual void OnTreeFocus() {}
};

// What a back end does for a tree beyond a control: it shows the items anew after a change
// (Refresh, which may wait for the toolkit's next turn) and shows pop-up menus.
class CTreeCtrlPeer : public CControlPeer {
 public:
  // Shows the menu at the screen point until the user chooses: the command, 0 for none.
  virtual UINT TrackPopupMenu(const CMenu& menu, CPoint screen) = 0;
  // The screen point of the control's client point.
  virtual CPoint ClientToScreen(CPoint client) const = 0;
};

class CTreeCtrl : public CControl {
  DECLARE_DYNAMIC(CTreeCtrl)
 public:
  CTreeCtrl();
  ~CTreeCtrl() override;

  void SetListener(CTreeListener* listener) { m_pListener = listener; }
  // The pictures: the image list of that id in the program's resources.
  void SetImageList(UINT bitmapId);
  UINT GetImageListId() const { return m_nImageList; }

  HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();

  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  BOOL ItemHasChildren(HTREEITEM item) const { return item && !item->children.empty(); }
  UINT GetCount() const { return m_nCount; }
  // The top-level items (the root's children).
  const std::vector<std::unique_ptr<_TREEITEM>>& TopItems() const { return m_top.children; }

  CString GetItemText(HTREEITEM item) const { return item ? item->text : CString(); }
  BOOL SetItemText(HTREEITEM item, LPCTSTR text);
  BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
  BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  DWORD_PTR GetItemData(HTREEITEM item) const { return item ? item->data : 0; }

  HTREEITEM GetSelectedItem() const { return m_pSelected; }
  // Selects the item (null: none); the listener hears it when the selection changed.
  BOOL SelectItem(HTREEITEM item);
  BOOL Expand(HTREEITEM item, UINT code);
  // The children ordered by their texts without regard to case (equal texts keep their order).
  BOOL SortChildren(HTREEITEM item);

  // The menu at the screen point: the command chosen, 0 for none (always without a window).
  UINT TrackPopupMenu(const CMenu& menu, CPoint screen);
  CPoint ClientToScreen(CPoint client) const;

  // The back end's reports.
  void OnUserSelect(HTREEITEM item);
  void OnUserExpanded(HTREEITEM item, BOOL expanded);
  void OnUserDoubleClick(HTREEITEM item);
  void OnUserRightClick(HTREEITEM item, CPoint screen);
  void OnUserContextKey();
  BOOL OnUserKeyDown(UINT virtualKey);
  void OnUserKeyUp(UINT virtualKey);
  void OnUserTreeFocus();
  // Whether an item handle still names an item of this tree (the back end's events may
  // name one a change removed meanwhile).
  BOOL IsItem(HTREEITEM item) const;

 private:
  _TREEITEM* parentOf(HTREEITEM parent);
  void forget(_TREEITEM* item);

  _TREEITEM m_top;
  HTREEITEM m_pSelected = nullptr;
  CTreeListener* m_pListener = nullptr;
  UINT m_nImageList = 0;
  UINT m_nCount = 0;
};
