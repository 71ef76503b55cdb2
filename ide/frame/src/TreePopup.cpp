// The project window's pop-up menu: its entries' states by what is selected, the Settings
// submenu of option sets, and what its commands do.
#include "frame/FilePropertyDlg.h"
#include "frame/MainFrame.h"
#include "frame/OstraApp.h"
#include "frame/OstraIds.h"
#include "frame/TreeBar.h"
#include "ostra/ProjectPaths.h"
#include "platform/ui/FocusWindow.h"
#include "platform/ui/MenuPopup.h"
#include "resources/OstraStringIds.h"

using namespace ostra;

namespace {

// The pop-up's positions.
enum Position : UINT { kBuild = 0, kOpen = 1, kAdd = 2, kDelete = 3, kSettings = 5, kDockEntry = 7, kProperties = 10 };

// Entries are addressed by place, not by command id. Passing false enables the entry outright, so
// a caller can hand over its condition as it stands, but a later call can also undo an earlier
// greying of the same entry.
void grey(CMenu& menu, UINT position, bool greyed = true) {
  menu.EnableMenuItem(position, MF_BYPOSITION | (greyed ? MF_GRAYED : MF_ENABLED));
}

// The Settings submenu lists the sets with the one in use ticked.
int fillSets(CMenu& menu, const CStringList& names, const CString& current) {
  // Whatever the submenu held is dropped first, so filling it twice doesn't list the sets twice.
  CMenu* sets = menu.GetSubMenu(kSettings);
  while (sets->GetMenuItemCount() > 0) sets->DeleteMenu(0, MF_BYPOSITION);
  int count = 0;
  // GetNext moves pos on, so the loop header only counts. The count is also the offset of the
  // command id: the third name gets kSetMenuFirst + 2, which makes the list's order decide which
  // set a command means.
  for (POSITION pos = names.GetHeadPosition(); pos; ++count) {
    const CString& name = names.GetNext(pos);
    sets->AppendMenu(MF_STRING | (name == current ? MF_CHECKED : 0), ids::kSetMenuFirst + static_cast<UINT>(count), name);
  }
  return count;
}

}  // namespace

// Works on a freshly loaded menu, as entries that a case doesn't mention keep the state they came
// with. Besides the menu it leaves two values in the project, the number of sets listed and
// m_nTreeMenuMode, which tells whose sets they are: 1 a single source's, 2 the target's, 3 the
// project-wide compiler sets.
void CTreeBar::PreparePopupMenu(CMenu& menu) {
  OstraProject& p = project();
  const BOOL building = frame().IsBuilding();
  if (p.m_strProjectPath.IsEmpty() || building) grey(menu, kAdd);
  menu.CheckMenuItem(kDockEntry, MF_BYPOSITION | (GetDockStyle() & CBRS_ALIGN_ANY ? MF_CHECKED : MF_UNCHECKED));
  const TreeItemInfo* info = SelectedInfo();
  // Leaving before the building check at the end loses nothing, since Build, Delete and Settings
  // are already grey here.
  if (!info) {
    for (UINT position : {kBuild, kOpen, kDelete, kSettings, kProperties}) grey(menu, position);
    return;
  }
  const bool mapped = info->fileItem != 0;
  switch (info->kind) {
    case TreeItemKind::Root:
      // One library is enough to enable Build on the root; it is grey only when both maps are
      // empty.
      grey(menu, kBuild, p.m_files.m_mapSrcFiles.IsEmpty() && p.m_files.m_mapLibFiles.IsEmpty());
      grey(menu, kOpen);
      grey(menu, kDelete);
      p.m_nSetMenuCount = fillSets(menu, p.m_targetSets.m_listNames, p.m_strTargetSetName);
      p.m_nTreeMenuMode = 2;
      break;
    case TreeItemKind::Folder:
    case TreeItemKind::Other:
      grey(menu, kBuild);
      grey(menu, kOpen, !mapped);
      grey(menu, kDelete, !mapped);
      grey(menu, kProperties, !mapped);
      // Of the folders only Source has option sets; each other folder, and an Other item, gets a
      // grey Settings entry and leaves the menu mode as it was.
      if (info->kind == TreeItemKind::Folder && info->folder == TreeFolder::Source) {
        p.m_nSetMenuCount = fillSets(menu, p.m_ccQezSets.m_listNames, p.m_strProjectSetName);
        p.m_nTreeMenuMode = 3;
      } else {
        grey(menu, kSettings);
      }
      if (info->kind == TreeItemKind::Folder && info->folder == TreeFolder::Include) grey(menu, kAdd);
      break;
    case TreeItemKind::Source: {
      // The item's text can carry its set's name, as in "main.c (fast)". Cutting at " (" leaves
      // "main.c" for the Build entry; without a bracket find gives npos and substr keeps the whole
      // text.
      const CString name = CString(PathKey(m_tree.GetItemText(m_tree.GetSelectedItem()).str()).c_str());
      const std::size_t cut = name.str().find(" (");
      menu.ModifyMenuText(kBuild, MF_BYPOSITION,
                          CString(name.str().substr(0, cut).c_str()) + AfxLoadString(::IDS_TREE_BUILDING_SUFFIX));
      srcFileStatusInfo* source = nullptr;
      // The lookup goes by the item's key, not by the text shown. If it finds no record, source
      // stays null and no set's name is handed on for ticking.
      p.m_files.m_mapSrcFiles.Lookup(CString(PathKey(info->key.str()).c_str()), source);
      p.m_nSetMenuCount = fillSets(menu, p.m_ccQezSets.m_listNames, source ? source->m_strSetName : CString());
      p.m_nTreeMenuMode = 1;
      break;
    }
    case TreeItemKind::Library: {
      grey(menu, kBuild);
      grey(menu, kOpen);
      CMenu* sets = menu.GetSubMenu(kSettings);
      while (sets->GetMenuItemCount() > 0) sets->DeleteMenu(0, MF_BYPOSITION);
      // A .lib item gets one command in place of the list of sets. Any other library item has
      // nothing to set, so its emptied submenu is greyed.
      if (PathKey(info->key.str()).ends_with(".lib"))
        sets->AppendMenu(MF_STRING, ids::kTreeLibrarySettings, AfxLoadString(::IDS_LIBRARY_SETTINGS));
      else
        grey(menu, kSettings);
      // The library command is not a set, so it isn't counted.
      p.m_nSetMenuCount = 0;
      break;
    }
    case TreeItemKind::Include:
      for (UINT position : {kBuild, kAdd, kDelete, kSettings}) grey(menu, position);
      break;
  }
  // A build changes nothing of the project.
  if (building)
    for (UINT position : {kBuild, kDelete, kSettings}) grey(menu, position);
}

// Returns without a menu if loading fails. Otherwise the menu is prepared for the present
// selection, shown, and the chosen command run before this returns.
void CTreeBar::ShowPopupMenu(CPoint screen, BOOL fromKeyboard) {
  AfxSetFocusWindow(&m_tree);
  const TreeItemInfo* info = SelectedInfo();
  // A Library item without a file has no menu.
  if (info && info->kind == TreeItemKind::Library && !info->fileItem) return;
  CMenu menu;
  if (!LoadPopupMenu(ids::kMenuTreePopup, 0, &menu)) return;
  PreparePopupMenu(menu);
  // A key press has no mouse position, so the point passed in is replaced by one just inside the
  // tree's corner.
  if (fromKeyboard) screen = m_tree.ClientToScreen(CPoint(10, 10));
  // Zero means that nothing was chosen.
  if (const UINT command = m_tree.TrackPopupMenu(menu, screen)) RunPopupCommand(command);
}

// Reads the selection again instead of being given it, so a command acts on what is selected when
// it runs.
void CTreeBar::RunPopupCommand(UINT id) {
  const TreeItemInfo* info = SelectedInfo();
  switch (id) {
    case ids::kTreeBuild:
      // The root builds the whole project, an item with a file only that file; for anything else
      // Build does nothing.
      if (info && info->kind == TreeItemKind::Root) {
        frame().Build();
      } else if (info && info->fileItem) {
        AfxSetFocusWindow(&m_tree);
        frame().BuildSelectedFile();
      }
      break;
    case ids::kTreeOpen: OpenSelected(); break;
    case ids::kTreeAdd: AddFilesDialog(); break;
    case ids::kTreeDelete: removeSelected(); break;
    case ids::kTreeLibrarySettings: librarySettings(); break;
    case ids::kDock: toggleDocking(); break;
    case ids::kTreeHide: frame().ShowControlBar(this, FALSE); break;
    case ids::kTreeProperties: showProperties(); break;
    default:
      // The set commands are handled by the main frame; ids outside the range are dropped.
      if (id >= ids::kSetMenuFirst && id <= ids::kSetMenuLast) frame().OnCmdMsg(id, CN_COMMAND, nullptr);
      break;
  }
}

// The docking style itself is the switch: with any alignment bit set the bar can dock, with none
// it only floats. The style is stored before EnableDocking(0) clears it, as the way back needs it.
void CTreeBar::toggleDocking() {
  if (GetDockStyle() & CBRS_ALIGN_ANY) {
    m_dwAllowDockingState = GetDockStyle();
    if (!IsFloating()) frame().FloatControlBar(this);
    EnableDocking(0);
    return;
  }
  EnableDocking(m_dwAllowDockingState);
  // The bar returns to the left side, wherever it was docked before. If the stored style has no
  // alignment bit, it stays afloat.
  if (GetDockStyle() & CBRS_ALIGN_ANY) frame().DockControlBar(this, CBRS_ALIGN_LEFT);
}

void CTreeBar::librarySettings() {
  const TreeItemInfo* info = SelectedInfo();
  if (!info || info->kind != TreeItemKind::Library || !frame().m_librarySettings) return;
  // The searched libraries in folder order, and where the selected one stands among them.
  const ProjectFiles& files = project().m_files;
  // Libraries linked as objects have no place in the search order and are skipped. With a.lib,
  // b.lib as an object and c.lib selected, count ends at 2 and position at 1. If the selected
  // library is itself an object, position stays -1.
  int count = 0, position = -1;
  libFileStatusInfo* selected = nullptr;
  files.m_mapLibFiles.Lookup(info->key, selected);
  if (!selected) return;
  for (const TreeItem& item : files.Items(TreeFolder::Library)) {
    libFileStatusInfo* record = nullptr;
    if (!files.m_mapLibFiles.Lookup(item.key, record) || record->m_bObject || !PathKey(item.key.str()).ends_with(".lib"))
      continue;
    if (item.key == info->key) position = count;
    ++count;
  }
  BOOL force = selected->m_bObject;
  int chosen = position;
  // The dialog's answers come back in force and chosen; a false return leaves the project
  // untouched.
  if (!frame().m_librarySettings(force, chosen, count)) return;
  // The flags are compared as truth values, so two different non-zero values are no change. A new
  // position counts only for a library that isn't forced: 1 to 0 with force off is a change, with
  // force on it is not.
  if ((force != 0) != (selected->m_bObject != 0) || (!force && chosen != position)) {
    project().m_bProjectModified = true;
    project().m_files.SetLibraryLinkage(info->fileItem, force != 0, chosen);
    sync();
  }
}

void CTreeBar::showProperties() {
  const TreeItemInfo* info = SelectedInfo();
  if (!info) return;
  CFilePropertyDlg dialog;
  if (info->kind == TreeItemKind::Root) {
    dialog.m_nMode = 0;
    dialog.m_strTarget = project().m_strProjectPath;
  } else if (!info->fileItem) {
    // An item without a file has nothing to show, so no dialog opens.
    return;
  } else {
    const std::string key = PathKey(info->key.str());
    dialog.m_strTarget = info->key;
    // The ending is tested before the kind, so a .c file among the includes gets mode 1, not 2.
    dialog.m_nMode = key.ends_with(".c") || key.ends_with(".asm") ? 1 : info->kind == TreeItemKind::Include ? 2 : 3;
  }
  dialog.DoModal();
}
