// The project window: a docking bar with the tree of the open project (the project, its
// Source, Include and Library folders, other files after them). Every addition and removal
// of a project file goes through here, so that the project's file tables and the tree stay
// in step; the tree shows what the tables hold, in their order (the Library folder's is
// the link order). The tree is rebuilt from the tables on the user-interface thread only:
// after a change made here, and after a build, whose dependency scan changes the include
// files.
#pragma once

#include <vector>

#include "ostra/ProjectFiles.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SizingControlBar.h"
#include "platform/ui/TreeCtrl.h"

class CMainFrame;
class CTreeBar;

class CMyTreeCtrl : public CTreeCtrl {
  DECLARE_DYNAMIC(CMyTreeCtrl)
 public:
  CTreeBar* m_pBar = nullptr;
};

// What a tree item stands for.
enum class TreeItemKind { Root, Folder, Source, Include, Library, Other };

struct TreeItemInfo {
  TreeItemKind kind = TreeItemKind::Root;
  ostra::TreeFolder folder = ostra::TreeFolder::Root;
  int fileItem = 0;  // the file tables' item, 0 for the root and the folders
  CString key;       // the table key: the mapped path of the item
};

class CTreeBar : public CSizingControlBar, public CTreeListener {
  DECLARE_DYNAMIC(CTreeBar)
 public:
  BOOL CreateBar(CMainFrame* frame);
  CMyTreeCtrl& Tree() { return m_tree; }
  const CMyTreeCtrl& Tree() const { return m_tree; }

  // --- The project's skeleton and captions.
  void BuildSkeleton(const CString& projectName);
  void SetProjectTitle(const CString& projectName);
  void RefreshSetCaptions();
  const CString& RootTitle() const { return m_strRootTitle; }
  // Shows the project's tables anew (after a build changed them).
  void Refresh();

  // --- Files.
  BOOL AddProjectFile(int kind, const CString& fullPath, const CString& relativePath, BOOL system);
  BOOL AppendProjectFile(int kind, const CString& fullPath, const CString& relativePath, BOOL system);
  BOOL RemoveProjectFile(HTREEITEM item, BOOL byScan);
  void RefreshSystemIncludes();
  BOOL ClearProject();
  BOOL AddFilesDialog();
  void RefreshFont();

  // --- Questions about the selection and the items.
  const TreeItemInfo* InfoOf(HTREEITEM item) const;
  const TreeItemInfo* SelectedInfo() const { return InfoOf(m_tree.GetSelectedItem()); }
  BOOL GetItemPath(HTREEITEM item, CString& path) const;
  BOOL GetSelectedPath(CString& path) const { return GetItemPath(m_tree.GetSelectedItem(), path); }
  BOOL GetRootTitle(CString& text) const;
  BOOL GetSelectedName(CString& text) const;
  // The tree item of a file by its folder and table key; null when it has none.
  HTREEITEM FindFileItem(ostra::TreeFolder folder, const CString& key) const;
  HTREEITEM FolderItem(ostra::TreeFolder folder) const;

  // --- The pop-up menu: its states for the selection (the Settings submenu filled, the
  // frame's set-menu mode given), and the menu shown.
  void PreparePopupMenu(CMenu& menu);
  void ShowPopupMenu(CPoint screen, BOOL fromKeyboard);
  // A command of the pop-up or of the tree's keys.
  void RunPopupCommand(UINT id);
  void OpenSelected();

  // --- CTreeListener.
  void OnTreeSelChanged() override;
  void OnTreeDoubleClick(HTREEITEM item) override;
  void OnTreeRightClick(HTREEITEM item, CPoint screen) override;
  void OnTreeContextKey() override;
  BOOL OnTreeKeyDown(UINT key) override;
  void OnTreeKeyUp(UINT key) override;
  void OnTreeFocus() override;

 private:
  ostra::OstraProject& project() const;
  CMainFrame& frame() const;
  void sync();
  HTREEITEM addItem(const CString& text, int image, int selectedImage, HTREEITEM parent, TreeItemInfo info);
  CString rootText() const;
  CString sourceFolderText() const;
  CString fileText(const ostra::TreeItem& item) const;
  void toggleDocking();
  void librarySettings();
  void showProperties();
  void removeSelected();

  CMyTreeCtrl m_tree;
  CString m_strRootTitle;
  std::vector<TreeItemInfo> m_info;  // by item data, less one
};

// The file kind of the Add file dialog by a file's extension: ".C" and ".ASM" sources,
// ".LIB" libraries, ".OBJ" objects, every other file (headers too) an other file.
int AddedFileKind(const CString& path);
