#include "frame/TreeBar.h"

#include "frame/FontSettings.h"
#include "frame/MainFrame.h"
#include "frame/OstraApp.h"
#include "frame/OstraIds.h"
#include "ostra/ProjectPaths.h"
#include "platform/ui/FocusWindow.h"
#include "resources/OstraResourceSet.h"
#include "resources/OstraStringIds.h"

using namespace ostra;

IMPLEMENT_DYNAMIC(CMyTreeCtrl, CTreeCtrl)
IMPLEMENT_DYNAMIC(CTreeBar, CSizingControlBar)

namespace {

// What the tree remembers of its items across a rebuild.
struct Memory {
  TreeItemKind kind = TreeItemKind::Root;
  TreeFolder folder = TreeFolder::Root;
  CString key;
  bool any = false;
};

}  // namespace

int AddedFileKind(const CString& path) {
  const std::string extension = LowerExtension(path.str());
  if (extension == ".c" || extension == ".asm") return kSourceFile;
  if (extension == ".lib") return kLibraryFile;
  if (extension == ".obj") return kObjectFile;
  return kOtherFile;
}

BOOL CTreeBar::CreateBar(CMainFrame* frame) {
  m_tree.m_pBar = this;
  m_tree.SetListener(this);
  m_tree.SetImageList(IDB_PROJECT_TREE);
  SetContent(&m_tree);
  // Wide enough for the file names in the toolkit's fonts.
  if (!Create(AfxLoadString(::IDS_PROJECT_BAR_TITLE), frame, CSize{180, 250},
              WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT, ids::kViewProject))
    return FALSE;
  RefreshFont();
  return TRUE;
}

OstraProject& CTreeBar::project() const { return GetOstraApp()->Project(); }

CMainFrame& CTreeBar::frame() const { return *static_cast<CMainFrame*>(GetParentFrame()); }

// --- The tree from the tables.

CString CTreeBar::rootText() const {
  const CString& set = project().m_strTargetSetName;
  return set.IsEmpty() ? m_strRootTitle : m_strRootTitle + " (" + set + ")";
}

CString CTreeBar::sourceFolderText() const {
  const CString& set = project().m_strProjectSetName;
  return set.IsEmpty() ? CString("Source") : CString("Source (") + set + ")";
}

CString CTreeBar::fileText(const TreeItem& item) const { return project().m_files.DisplayText(item).c_str(); }

HTREEITEM CTreeBar::addItem(const CString& text, int image, int selectedImage, HTREEITEM parent, TreeItemInfo info) {
  HTREEITEM item = m_tree.InsertItem(text, image, selectedImage, parent);
  m_info.push_back(std::move(info));
  m_tree.SetItemData(item, m_info.size());
  return item;
}

void CTreeBar::sync() {
  // The selection and the open folders stay where they were.
  Memory selected;
  if (const TreeItemInfo* info = SelectedInfo()) selected = {info->kind, info->folder, info->key, true};
  bool collapsed[4] = {};
  for (int f = 0; f < 4; ++f)
    if (HTREEITEM folder = FolderItem(static_cast<TreeFolder>(f))) collapsed[f] = !folder->expanded;
  m_tree.SetListener(nullptr);
  m_tree.DeleteAllItems();
  m_info.clear();
  if (!m_strRootTitle.IsEmpty()) {
    const ProjectFiles& files = project().m_files;
    HTREEITEM root = addItem(rootText(), kImageProject, kImageProjectSelected, TVI_ROOT, {TreeItemKind::Root, TreeFolder::Root, 0, {}});
    const std::pair<TreeFolder, CString> folders[] = {
        {TreeFolder::Source, sourceFolderText()}, {TreeFolder::Include, "Include"}, {TreeFolder::Library, "Library"}};
    for (const auto& [folder, text] : folders) {
      HTREEITEM parent = addItem(text, kImageFolder, kImageFolderSelected, root, {TreeItemKind::Folder, folder, 0, {}});
      for (const TreeItem& item : files.Items(folder)) {
        TreeItemInfo info{TreeItemKind::Source, folder, item.id, item.key};
        int image = PathKey(item.key.str()).ends_with(".c") ? kImageCSource : kImageAsmSource;
        if (folder == TreeFolder::Include) {
          info.kind = TreeItemKind::Include;
          image = kImageInclude;
        } else if (folder == TreeFolder::Library) {
          libFileStatusInfo* record = nullptr;
          files.m_mapLibFiles.Lookup(item.key, record);
          info.kind = TreeItemKind::Library;
          image = record && record->m_bObject ? kImageObject : kImageLibrary;
        }
        addItem(fileText(item), image, image + 1, parent, info);
      }
      if (!collapsed[static_cast<int>(folder)]) m_tree.Expand(parent, TVE_EXPAND);
    }
    for (const TreeItem& item : files.Items(TreeFolder::Root))
      addItem(item.text, kImageOther, kImageOtherSelected, root, {TreeItemKind::Other, TreeFolder::Root, item.id, item.key});
    if (!collapsed[static_cast<int>(TreeFolder::Root)]) m_tree.Expand(root, TVE_EXPAND);
  }
  if (selected.any) {
    for (std::size_t i = 0; i < m_info.size(); ++i) {
      const TreeItemInfo& info = m_info[i];
      if (info.kind != selected.kind || info.folder != selected.folder || info.key != selected.key) continue;
      std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM from) -> HTREEITEM {
        for (HTREEITEM item = from; item; item = m_tree.GetNextSiblingItem(item)) {
          if (m_tree.GetItemData(item) == i + 1) return item;
          if (HTREEITEM inside = find(m_tree.GetChildItem(item))) return inside;
        }
        return nullptr;
      };
      m_tree.SelectItem(find(m_tree.GetRootItem()));
      break;
    }
  }
  m_tree.SetListener(this);
}

void CTreeBar::Refresh() { sync(); }

const TreeItemInfo* CTreeBar::InfoOf(HTREEITEM item) const {
  const DWORD_PTR data = m_tree.IsItem(item) ? m_tree.GetItemData(item) : 0;
  return data >= 1 && data <= m_info.size() ? &m_info[data - 1] : nullptr;
}

HTREEITEM CTreeBar::FolderItem(TreeFolder folder) const {
  HTREEITEM root = m_tree.GetRootItem();
  if (folder == TreeFolder::Root) return root;
  for (HTREEITEM item = m_tree.GetChildItem(root); item; item = m_tree.GetNextSiblingItem(item)) {
    const TreeItemInfo* info = InfoOf(item);
    if (info && info->kind == TreeItemKind::Folder && info->folder == folder) return item;
  }
  return nullptr;
}

HTREEITEM CTreeBar::FindFileItem(TreeFolder folder, const CString& key) const {
  HTREEITEM parent = FolderItem(folder);
  for (HTREEITEM item = m_tree.GetChildItem(parent); item; item = m_tree.GetNextSiblingItem(item)) {
    const TreeItemInfo* info = InfoOf(item);
    if (info && info->fileItem && info->key == key) return item;
  }
  return nullptr;
}

// --- Skeleton and captions.

void CTreeBar::BuildSkeleton(const CString& projectName) {
  m_strRootTitle = projectName;
  sync();
}

void CTreeBar::SetProjectTitle(const CString& projectName) { BuildSkeleton(projectName); }

void CTreeBar::RefreshSetCaptions() {
  const CString& path = project().m_strProjectPath;
  if (!path.IsEmpty()) m_strRootTitle = FileTitle(path.str()).c_str();
  sync();
}

// --- Files.

BOOL CTreeBar::AddProjectFile(int kind, const CString& fullPath, const CString& relativePath, BOOL system) {
  const bool added = project().m_files.AddProjectFile(kind, fullPath.str(), relativePath.str(), system != 0);
  if (added) sync();
  return added;
}

BOOL CTreeBar::AppendProjectFile(int kind, const CString& fullPath, const CString& relativePath, BOOL system) {
  const bool added = project().m_files.AppendProjectFile(kind, fullPath.str(), relativePath.str(), system != 0);
  if (added) sync();
  return added;
}

BOOL CTreeBar::RemoveProjectFile(HTREEITEM item, BOOL byScan) {
  const TreeItemInfo* info = InfoOf(item);
  if (!info || !info->fileItem) return FALSE;
  const bool removed = project().m_files.RemoveProjectFile(info->fileItem, byScan != 0);
  if (removed) sync();
  return removed;
}

void CTreeBar::RefreshSystemIncludes() {
  project().m_files.RefreshSystemIncludes();
  sync();
}

BOOL CTreeBar::ClearProject() {
  project().m_files.ClearProject();
  m_strRootTitle.Empty();
  sync();
  return TRUE;
}

void CTreeBar::RefreshFont() {
  LOGFONT font;
  int points = 0;
  LoadFontSetting(GetOstraApp()->Settings(), font, points);
  m_tree.SetFont(font);
}

BOOL CTreeBar::AddFilesDialog() {
  int filter = 1;
  if (AfxGetFocusWindow() == &m_tree) {
    filter = 3;
    const TreeItemInfo* info = SelectedInfo();
    if (info && info->folder == TreeFolder::Source && info->kind != TreeItemKind::Root) filter = 1;
    if (info && info->folder == TreeFolder::Library) filter = 2;
  }
  FileDialogRequest request;
  request.open = TRUE;
  request.title = AfxLoadString(::IDS_ADD_FILE_TITLE);
  request.filter = AfxLoadString(::IDS_FILTER_ADD_FILE);
  request.filterIndex = filter;
  std::vector<CString> chosen;
  request.paths = &chosen;
  CString first;
  if (GetUiService().ChooseFile(request, &first) != IDOK) return TRUE;
  OstraProject& p = project();
  const std::string folder = p.GetProjectFolder();
  BOOL result = TRUE;
  for (const CString& path : chosen) {
    const std::string relative = MakeRelativePath(folder, AbsolutePath(path.str()));
    result = AddProjectFile(AddedFileKind(path), path, relative.c_str(), FALSE);
    p.m_bProjectModified = true;
    p.m_bRelinkNeeded = true;
  }
  return result;
}

// --- Questions.

BOOL CTreeBar::GetItemPath(HTREEITEM item, CString& path) const {
  const TreeItemInfo* info = InfoOf(item);
  if (!info || !info->fileItem) return FALSE;
  path = info->key;
  return TRUE;
}

namespace {

CString cutBeforeSet(const CString& text) {
  const std::size_t at = text.str().find(" (");
  return at != std::string::npos ? CString(text.str().substr(0, at).c_str()) : text;
}

}  // namespace

BOOL CTreeBar::GetRootTitle(CString& text) const {
  const TreeItemInfo* info = SelectedInfo();
  text.Empty();
  if (!info || info->kind != TreeItemKind::Root) return FALSE;
  text = cutBeforeSet(m_tree.GetItemText(m_tree.GetSelectedItem()));
  return TRUE;
}

BOOL CTreeBar::GetSelectedName(CString& text) const {
  HTREEITEM item = m_tree.GetSelectedItem();
  if (!item) return FALSE;
  text = cutBeforeSet(m_tree.GetItemText(item));
  return TRUE;
}

// --- What the user does in the tree.

void CTreeBar::OnTreeSelChanged() { frame().PrepareSettingsMenu(); }

void CTreeBar::OnTreeDoubleClick(HTREEITEM item) {
  if (item) m_tree.SelectItem(item);
  OpenSelected();
}

void CTreeBar::OnTreeRightClick(HTREEITEM item, CPoint screen) {
  if (item) m_tree.SelectItem(item);
  frame().PrepareSettingsMenu();
  ShowPopupMenu(screen, FALSE);
}

void CTreeBar::OnTreeContextKey() { ShowPopupMenu(m_tree.ClientToScreen(CPoint(10, 10)), TRUE); }

BOOL CTreeBar::OnTreeKeyDown(UINT key) {
  switch (key) {
    case 0x0D:  // Enter
      OpenSelected();
      return FALSE;
    case VK_INSERT:
      if (!project().m_strProjectPath.IsEmpty() && !frame().IsBuilding()) AddFilesDialog();
      return TRUE;
    case VK_DELETE:
      if (!frame().IsBuilding()) removeSelected();
      return TRUE;
    case 0x1B:  // Escape
      return TRUE;
    default:
      return FALSE;
  }
}

void CTreeBar::OnTreeKeyUp(UINT) { frame().PrepareSettingsMenu(); }

void CTreeBar::OnTreeFocus() { AfxSetFocusWindow(&m_tree); }

void CTreeBar::OpenSelected() {
  const TreeItemInfo* info = SelectedInfo();
  if (!info || !info->fileItem) return;
  const ProjectFiles& files = project().m_files;
  const CString key(PathKey(info->key.str()).c_str());
  srcFileStatusInfo* source = nullptr;
  incFileStatusInfo* include = nullptr;
  libFileStatusInfo* library = nullptr;
  otherFileStatusInfo* other = nullptr;
  if (files.m_mapSrcFiles.Lookup(key, source)) {
    frame().OpenFile(source->m_strPath, FALSE);
  } else if (files.m_mapIncFiles.Lookup(key, include)) {
    frame().OpenFile(include->m_strPath, FALSE);
  } else if (files.m_mapLibFiles.Lookup(key, library)) {
    frame().OpenFile(library->m_strPath, FALSE);
  } else if (files.m_mapOtherFiles.Lookup(key, other)) {
    frame().OpenFile(other->m_strPath, TRUE);
  }
}

void CTreeBar::removeSelected() {
  HTREEITEM item = m_tree.GetSelectedItem();
  if (item) RemoveProjectFile(item, FALSE);
  project().m_bRelinkNeeded = true;
}
