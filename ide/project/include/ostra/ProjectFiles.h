// The project's file tables and the tree that shows them. Every addition and removal of a
// project file goes through here, so that the four tables and the tree stay in step:
// sources and other files are keyed by their lower-cased project-relative path, include
// files by their lower-cased absolute path. The Library folder's order is the link order:
// object files by name, then force-linked libraries by name, then searched libraries.
// Include files enter only with the sources that use them and leave with the last one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/CList.h"
#include "platform/afx/CMap.h"
#include "platform/afx/CString.h"

namespace ostra {

class OstraProject;
struct incFileStatusInfo;

// A file as it was when it was read: a file written since differs in one field at least
// (the change time follows every write, whatever the modification time is set to).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

struct srcFileStatusInfo {
  CString m_strPath;  // absolute, as the user spells it
  CString m_strSetName;
  CMap<CString, LPCTSTR, incFileStatusInfo*, incFileStatusInfo*> m_mapIncFiles;  // not owned
  // The object file the build last read the include map from, as it was then; never
  // stored. While the object is unchanged the map is what it names.
  std::string m_strScannedObject;
  FileStamp m_scannedStamp;
};

struct incFileStatusInfo {
  CString m_strPath;
  int m_hItem = 0;  // its tree item, 0 while it is not shown
  CList<srcFileStatusInfo*, srcFileStatusInfo*> m_listSources;  // not owned
  int m_bSystem = 0;  // found in one of the configured include folders
};

struct libFileStatusInfo {
  CString m_strPath;
  int m_bObject = 0;  // 1 for an object file and a force-linked library, 0 for a searched one
};

struct otherFileStatusInfo {
  CString m_strPath;
};

template <class RECORD>
using FileTable = CMap<CString, LPCTSTR, RECORD*, RECORD*>;

enum FileKind : int { kSourceFile = 0, kIncludeFile = 1, kLibraryFile = 2, kObjectFile = 3, kOtherFile = 4 };

enum class TreeFolder { Source, Include, Library, Root };

struct TreeItem {
  int id = 0;
  TreeFolder folder = TreeFolder::Root;
  CString text;  // file name and extension
  CString key;   // the table key
};

class ProjectFiles {
 public:
  explicit ProjectFiles(OstraProject& project) : m_project(project) {}
  ProjectFiles(const ProjectFiles&) = delete;
  ProjectFiles& operator=(const ProjectFiles&) = delete;
  ~ProjectFiles() { ClearProject(); }

  // Adds a file of a kind (FileKind; 4 and above are other files) under its table key,
  // the relative path (for includes the full path). Reports a file that cannot be resolved
  // (1011, silent for a system include) and a key already present (1017). A source that
  // would build the same object file as another is refused (9001) unless sameTitleAllowed.
  bool AddProjectFile(int kind, const std::string& fullPath, const std::string& relativePath, bool system,
                      bool sameTitleAllowed = false);
  // The same, for the project file reader: a new source gets "_default", and a library or
  // object goes to the end of the Library folder in the order stored.
  bool AppendProjectFile(int kind, const std::string& fullPath, const std::string& relativePath, bool system);
  // Removes the file of a tree item; byScan tells the build's dependency scan from the
  // user, whose removal of an include file does nothing. True when something was removed.
  bool RemoveProjectFile(int item, bool byScan);
  // Takes an include file that no source uses any more out of the project, shown or not
  // (the build's dependency scan).
  void RemoveUnusedInclude(const CString& key);
  // Changes a library between force-linked and searched; a searched one goes to the
  // position among the other searched libraries (0-based).
  bool SetLibraryLinkage(int item, bool forceLink, int searchPosition);
  // Reads the "System Include Display" setting and shows or hides the system include
  // files accordingly.
  void RefreshSystemIncludes();
  void ClearProject();

  // Records that tie a source to an include it uses, and back.
  void LinkInclude(srcFileStatusInfo& source, const CString& includeKey, incFileStatusInfo& include);

  const std::vector<TreeItem>& Items(TreeFolder folder) const { return m_items[static_cast<int>(folder)]; }
  const TreeItem* FindItem(int id) const;
  const TreeItem* FindItemByKey(TreeFolder folder, const CString& key) const;
  // The text the tree shows: a source's file name with " (set)" when its set is not the
  // project's.
  std::string DisplayText(const TreeItem& item) const;

  FileTable<srcFileStatusInfo> m_mapSrcFiles;
  FileTable<incFileStatusInfo> m_mapIncFiles;
  FileTable<libFileStatusInfo> m_mapLibFiles;
  FileTable<otherFileStatusInfo> m_mapOtherFiles;

 private:
  bool addFile(int kind, const std::string& fullPath, const std::string& relativePath, bool system, bool append,
               bool sameTitleAllowed);
  const srcFileStatusInfo* sameObjectSource(const std::string& fullPath) const;
  int newItem(TreeFolder folder, const std::string& text, const CString& key);
  void sortFolder(TreeFolder folder);
  // The folder's last item, just added to a folder in order, moved to its place.
  void placeNewItem(TreeFolder folder);
  void deleteItem(int id);
  void regroupLibraries(const CString& movedKey, int searchPosition);
  void removeSource(const CString& key);
  void removeIncludeEverywhere(const CString& key);

  OstraProject& m_project;
  std::vector<TreeItem> m_items[4];
  int m_nextItem = 1;
  bool m_showSystemIncludes = false;
};

}  // namespace ostra
