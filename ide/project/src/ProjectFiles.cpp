/*
 * Keeps the files of the open project in keyed tables and, beside them, the ordered tree items
 * that show them. The tables own their records: addFile() creates them, and removal or
 * ClearProject() deletes them. An item finds its record by folder and key, so the two must be
 * added and removed together; only a hidden system include has a record without an item. Sources
 * and includes are linked both ways, by the source's map and the include's list, and whoever
 * deletes one side must first clear the other.
 */
#include "ostra/ProjectFiles.h"

#include <algorithm>

#include "ostra/OstraProject.h"
#include "ostra/ProjectPaths.h"
#include "platform/Path.h"

namespace ostra {

namespace {

bool endsWithNoCase(const CString& text, std::string_view ending) {
  std::string_view t = text.str();
  return t.size() >= ending.size() && platform::equalsNoCase(t.substr(t.size() - ending.size()), ending);
}

bool textBefore(const TreeItem& a, const TreeItem& b) {
  return PathKey(a.text.str()) < PathKey(b.text.str());
}

// The walk moves pos on before each record is deleted, and the table holds dead pointers until
// RemoveAll(), so nothing may look records up in between.
template <class RECORD>
void deleteAll(FileTable<RECORD>& table) {
  for (POSITION pos = table.GetStartPosition(); pos;) {
    CString key;
    RECORD* record = nullptr;
    table.GetNextAssoc(pos, key, record);
    delete record;
  }
  table.RemoveAll();
}

template <class RECORD>
RECORD* lookup(const FileTable<RECORD>& table, const CString& key) {
  RECORD* record = nullptr;
  return table.Lookup(key, record) ? record : nullptr;
}

}  // namespace

bool ProjectFiles::AddProjectFile(int kind, const std::string& fullPath, const std::string& relativePath, bool system,
                                  bool sameTitleAllowed) {
  return addFile(kind, fullPath, relativePath, system, false, sameTitleAllowed);
}

// Unlike AddProjectFile(), this keeps libraries in the order of the calls, allows equal source
// titles, gives a source the default set and leaves m_bRelinkNeeded alone.
bool ProjectFiles::AppendProjectFile(int kind, const std::string& fullPath, const std::string& relativePath,
                                     bool system) {
  return addFile(kind, fullPath, relativePath, system, true, true);
}

// Each refusal comes before the first change, so a false return leaves the tables and the tree as
// they were.
bool ProjectFiles::addFile(int kind, const std::string& fullPath, const std::string& relativePath, bool system,
                           bool append, bool sameTitleAllowed) {
  std::optional<std::string> resolved = ResolveProjectPath(fullPath, m_project.GetProjectFolder(), true);
  if (!resolved) {
    if (append || kind != kIncludeFile || !system)
      m_project.host().ShowMessage(IDS_ADD_FILE_FAILED, MessageText(IDS_ADD_FILE_FAILED, fullPath),
                                   MessageIcon::Exclamation);
    return false;
  }
  // Include files are keyed by their full path, the others by the relative path, so a lookup
  // elsewhere must form its key the same way.
  CString key = PathKey(kind == kIncludeFile ? *resolved : relativePath);
  bool present = kind == kSourceFile    ? lookup(m_mapSrcFiles, key) != nullptr
                 : kind == kIncludeFile ? lookup(m_mapIncFiles, key) != nullptr
                 : kind <= kObjectFile  ? lookup(m_mapLibFiles, key) != nullptr
                                        : lookup(m_mapOtherFiles, key) != nullptr;
  if (present) {
    m_project.host().ShowMessage(IDS_FILE_ALREADY_IN_PROJECT, MessageText(IDS_FILE_ALREADY_IN_PROJECT, fullPath),
                                 MessageIcon::Exclamation);
    return false;
  }
  std::string text = platform::fileNameOf(*resolved);
  switch (kind) {
    case kSourceFile: {
      if (const srcFileStatusInfo* other = sameTitleAllowed ? nullptr : sameObjectSource(*resolved)) {
        m_project.host().ShowMessage(IDS_SAME_OBJECT_NAME,
                                     MessageText(IDS_SAME_OBJECT_NAME, fullPath, other->m_strPath.str()),
                                     MessageIcon::Exclamation);
        return false;
      }
      auto* record = new srcFileStatusInfo;
      record->m_strPath = *resolved;
      record->m_strSetName = append ? CString(kDefaultSetName) : m_project.m_strProjectSetName;
      m_mapSrcFiles.SetAt(key, record);
      newItem(TreeFolder::Source, text, key);
      placeNewItem(TreeFolder::Source);
      break;
    }
    case kIncludeFile: {
      auto* record = new incFileStatusInfo;
      record->m_strPath = *resolved;
      record->m_bSystem = system ? 1 : 0;
      m_mapIncFiles.SetAt(key, record);
      if (!system || m_showSystemIncludes) {
        record->m_hItem = newItem(TreeFolder::Include, text, key);
        placeNewItem(TreeFolder::Include);
      }
      break;
    }
    case kLibraryFile:
    case kObjectFile: {
      auto* record = new libFileStatusInfo;
      record->m_strPath = *resolved;
      record->m_bObject = kind == kObjectFile ? 1 : 0;
      m_mapLibFiles.SetAt(key, record);
      newItem(TreeFolder::Library, text, key);
      // A new searched library goes to the front of its group: with a.lib and b.lib there, adding
      // c.lib gives c, a, b. Appended files skip this, which keeps the link order that a project
      // file stored.
      if (!append) regroupLibraries(key, 0);
      break;
    }
    default: {
      auto* record = new otherFileStatusInfo;
      record->m_strPath = *resolved;
      m_mapOtherFiles.SetAt(key, record);
      newItem(TreeFolder::Root, text, key);
      break;
    }
  }
  if (!append && kind != kIncludeFile && kind <= kObjectFile) m_project.m_bRelinkNeeded = true;
  return true;
}

// Kasmo names a source's object file after the source's title, in one output folder.
const srcFileStatusInfo* ProjectFiles::sameObjectSource(const std::string& fullPath) const {
  std::string title = FileTitle(fullPath);
  for (const TreeItem& item : Items(TreeFolder::Source)) {
    const srcFileStatusInfo* other = lookup(m_mapSrcFiles, item.key);
    if (other && platform::equalsNoCase(FileTitle(other->m_strPath.str()), title)) return other;
  }
  return nullptr;
}

// Records the link on both sides. includeKey must be the include's key in m_mapIncFiles, as
// removal finds the source's entry by it. Linking the same pair again adds no second list entry,
// so removeSource() need take out only one.
void ProjectFiles::LinkInclude(srcFileStatusInfo& source, const CString& includeKey, incFileStatusInfo& include) {
  // The source's map tells whether the source is on the include's list: a walk of the
  // list for every entry made reading a project of many sources sharing headers quadratic.
  incFileStatusInfo* known = nullptr;
  if (!source.m_mapIncFiles.Lookup(includeKey, known)) include.m_listSources.AddTail(&source);
  source.m_mapIncFiles.SetAt(includeKey, &include);
}

bool ProjectFiles::RemoveProjectFile(int id, bool byScan) {
  const TreeItem* item = FindItem(id);
  if (!item) return false;
  // A copy, because item points into a folder's vector, whose elements deleteItem() shifts.
  CString key = item->key;
  // The folder tells the table: a project file may hold an other file named "x.c".
  switch (item->folder) {
    case TreeFolder::Source:
      removeSource(key);
      m_project.m_bRelinkNeeded = true;
      break;
    case TreeFolder::Library:
      delete lookup(m_mapLibFiles, key);
      m_mapLibFiles.RemoveKey(key);
      m_project.m_bRelinkNeeded = true;
      break;
    case TreeFolder::Include:
      // Include files leave the project only with the sources that use them.
      if (!byScan) return false;
      removeIncludeEverywhere(key);
      break;
    case TreeFolder::Root:
      delete lookup(m_mapOtherFiles, key);
      m_mapOtherFiles.RemoveKey(key);
      break;
  }
  deleteItem(id);
  m_project.m_bProjectModified = true;
  return true;
}

void ProjectFiles::removeSource(const CString& key) {
  srcFileStatusInfo* source = lookup(m_mapSrcFiles, key);
  if (!source) return;
  for (POSITION pos = source->m_mapIncFiles.GetStartPosition(); pos;) {
    CString includeKey;
    incFileStatusInfo* include = nullptr;
    source->m_mapIncFiles.GetNextAssoc(pos, includeKey, include);
    if (POSITION at = include->m_listSources.Find(source)) include->m_listSources.RemoveAt(at);
    if (include->m_listSources.IsEmpty()) {
      if (include->m_hItem) deleteItem(include->m_hItem);
      delete include;
      m_mapIncFiles.RemoveKey(includeKey);
    }
  }
  delete source;
  m_mapSrcFiles.RemoveKey(key);
}

void ProjectFiles::RemoveUnusedInclude(const CString& key) {
  incFileStatusInfo* include = lookup(m_mapIncFiles, key);
  if (!include) return;
  if (include->m_hItem) deleteItem(include->m_hItem);
  removeIncludeEverywhere(key);
  m_project.m_bProjectModified = true;
}

// Unlinks the include from the sources before deleting it, so that no source's map keeps a pointer
// to a dead record. The tree item is the caller's part: RemoveUnusedInclude() deletes it
// beforehand, while it can still read m_hItem, and RemoveProjectFile() afterwards by id.
void ProjectFiles::removeIncludeEverywhere(const CString& key) {
  incFileStatusInfo* include = lookup(m_mapIncFiles, key);
  for (POSITION pos = m_mapSrcFiles.GetStartPosition(); pos;) {
    CString sourceKey;
    srcFileStatusInfo* source = nullptr;
    m_mapSrcFiles.GetNextAssoc(pos, sourceKey, source);
    source->m_mapIncFiles.RemoveKey(key);
  }
  delete include;
  m_mapIncFiles.RemoveKey(key);
}

bool ProjectFiles::SetLibraryLinkage(int id, bool forceLink, int searchPosition) {
  const TreeItem* item = FindItem(id);
  libFileStatusInfo* library = item ? lookup(m_mapLibFiles, item->key) : nullptr;
  if (!library || !endsWithNoCase(item->key, ".lib")) return false;
  library->m_bObject = forceLink ? 1 : 0;
  // The key is passed as a copy because regroupLibraries() rewrites the folder that item points
  // into.
  regroupLibraries(CString(item->key), searchPosition);
  m_project.m_bProjectModified = true;
  return true;
}

// Objects (everything that is no library) by name, force-linked libraries by name, then
// the searched libraries in their order with the moved one at its position. Unlike a
// regrouping that stops at the first item out of place, no item can drop out of the
// folder, whatever order the project file stored.
void ProjectFiles::regroupLibraries(const CString& movedKey, int searchPosition) {
  std::vector<TreeItem>& folder = m_items[static_cast<int>(TreeFolder::Library)];
  std::vector<TreeItem> objects, forced, searched;
  TreeItem moved;
  bool movedIsSearched = false;
  for (const TreeItem& item : folder) {
    const libFileStatusInfo* record = lookup(m_mapLibFiles, item.key);
    if (!endsWithNoCase(item.key, ".lib"))
      objects.push_back(item);
    else if (record && record->m_bObject)
      forced.push_back(item);
    else if (item.key == movedKey)
      moved = item, movedIsSearched = true;
    else
      searched.push_back(item);
  }
  std::stable_sort(objects.begin(), objects.end(), textBefore);
  std::stable_sort(forced.begin(), forced.end(), textBefore);
  if (movedIsSearched) {
    // A position outside the group is clamped: -1 puts the library first, 9 among three puts it
    // last. Example: with b.obj, a.obj, the forced z.lib and the searched m.lib and n.lib, moving
    // k.lib to position 1 gives a.obj, b.obj, z.lib, m.lib, k.lib, n.lib.
    std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(searchPosition, 0)), searched.size());
    searched.insert(searched.begin() + static_cast<std::ptrdiff_t>(at), moved);
  }
  folder = objects;
  folder.insert(folder.end(), forced.begin(), forced.end());
  folder.insert(folder.end(), searched.begin(), searched.end());
}

void ProjectFiles::RefreshSystemIncludes() {
  m_showSystemIncludes =
      m_project.settings().GetProfileInt(profile::kSettings, profile::kSystemIncludeDisplay, 0) != 0;
  bool show = m_showSystemIncludes;
  for (POSITION pos = m_mapIncFiles.GetStartPosition(); pos;) {
    CString key;
    incFileStatusInfo* include = nullptr;
    m_mapIncFiles.GetNextAssoc(pos, key, include);
    if (!include->m_bSystem) continue;
    // A zero m_hItem means the include has no item. It must be reset after the delete, or a later
    // switch to showing would not create a new one.
    if (!show && include->m_hItem) {
      deleteItem(include->m_hItem);
      include->m_hItem = 0;
    } else if (show && !include->m_hItem) {
      include->m_hItem = newItem(TreeFolder::Include, platform::fileNameOf(include->m_strPath.str()), key);
    }
  }
  // New items were added at the end; placeNewItem() relies on the folder being sorted before the
  // next include arrives.
  sortFolder(TreeFolder::Include);
}

// Sources and includes point at each other, so their tables are emptied together. m_nextItem keeps
// counting, so an id from the previous project does not match an item of the next.
void ProjectFiles::ClearProject() {
  deleteAll(m_mapSrcFiles);
  deleteAll(m_mapIncFiles);
  deleteAll(m_mapLibFiles);
  deleteAll(m_mapOtherFiles);
  for (std::vector<TreeItem>& folder : m_items) folder.clear();
}

const TreeItem* ProjectFiles::FindItem(int id) const {
  for (const std::vector<TreeItem>& folder : m_items)
    for (const TreeItem& item : folder)
      if (item.id == id) return &item;
  return nullptr;
}

// The folder is part of the question, since the same key may stand in both the source folder and
// the root.
const TreeItem* ProjectFiles::FindItemByKey(TreeFolder folder, const CString& key) const {
  for (const TreeItem& item : Items(folder))
    if (item.key == key) return &item;
  return nullptr;
}

std::string ProjectFiles::DisplayText(const TreeItem& item) const {
  std::string text = item.text.str();
  if (item.folder != TreeFolder::Source) return text;
  const srcFileStatusInfo* source = lookup(m_mapSrcFiles, item.key);
  // Only a set that differs from the project's is shown: with the project on "_default", a source
  // main.c in set "debug" reads "main.c (debug)".
  if (source && source->m_strSetName != m_project.m_strProjectSetName)
    text += " (" + source->m_strSetName.str() + ")";
  return text;
}

int ProjectFiles::newItem(TreeFolder folder, const std::string& text, const CString& key) {
  TreeItem item{m_nextItem++, folder, CString(text), key};
  m_items[static_cast<int>(folder)].push_back(item);
  return item.id;
}

void ProjectFiles::sortFolder(TreeFolder folder) {
  std::vector<TreeItem>& items = m_items[static_cast<int>(folder)];
  std::stable_sort(items.begin(), items.end(), textBefore);
}

// Where a stable sort would put it, after the items of the same text; a sort of the whole
// folder for every file added made reading a project of many files quadratic.
void ProjectFiles::placeNewItem(TreeFolder folder) {
  std::vector<TreeItem>& items = m_items[static_cast<int>(folder)];
  if (items.size() < 2) return;
  // Needs all items but the last to be sorted already. With a, c, d and the new b, the search
  // stops at c and the rotation gives a, b, c, d.
  const auto place = std::upper_bound(items.begin(), items.end() - 1, items.back(), textBefore);
  std::rotate(place, items.end() - 1, items.end());
}

// Removes only the item, not the file's record, and an unknown id changes nothing. Pointers from
// FindItem() must not be used after it.
void ProjectFiles::deleteItem(int id) {
  for (std::vector<TreeItem>& folder : m_items)
    std::erase_if(folder, [id](const TreeItem& item) { return item.id == id; });
}


}  // namespace ostra
