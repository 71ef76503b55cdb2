// The one open project of Ostra: its file, its option sets with the names of the sets in
// use, its files, and the few counters the user interface keeps with it. The project file
// reader and writer, the tree, the option sheets and the build all work on these members.
// A project always exists: a reset leaves an empty one with one "_default" set of each kind.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ostra/OptionSets.h"
#include "ostra/ProjectFiles.h"
#include "ostra/ProjectMessages.h"
#include "ostra/ToolSettings.h"
#include "platform/afx/CString.h"

namespace ostra {

namespace pid {
struct PidImage;
struct PidInclude;
}  // namespace pid

// An editor window that the project file keeps: its document and its placement (length,
// flags, show command, maximised x y, minimised x y, normal left right top bottom).
struct OpenEditorWindow {
  CString m_strPath;  // absolute
  std::array<std::uint32_t, 11> m_placement{};
};

class OstraProject {
 public:
  static constexpr const char* kApplicationName = "Ostra";

  OstraProject(OstraSettings settings, ProjectHost& host);
  OstraProject(const OstraProject&) = delete;
  OstraProject& operator=(const OstraProject&) = delete;

  // Empties the project: one "_default" set of each kind, both in use, no files, flags clear.
  void ResetProject();

  // The folder of the project file (or the current folder), ending in "/".
  std::string GetProjectFolder() const;

  // Reads a ".pid" file into the project. 0 on success; -1 on failure, with a message shown
  // and the project as it was; -2 when the file belongs to another program of the family
  // and has been handed to it (handOver: read from the command line, so that may happen).
  int ReadProjectFile(bool handOver, const std::string& path);
  // Writes the project to the path, replacing the file only when the whole file is
  // written. False on failure (the old file stays); the caller reports it.
  bool WriteProjectFile(const std::string& path);
  // Writes and reports a failure with 1002; the modified flag is cleared only on success.
  bool SaveProject(const std::string& path);

  // A new set as a copy of an existing one, at the end of its list; false for a name in
  // use or one that cannot name a response file.
  bool AddCcQezSet(const CString& name, const CString& copyOf);
  bool AddTargetSet(const CString& name, const CString& copyOf);
  // Deletes a set; its users move to the project's set (or "_default"). The first set of
  // a list stays.
  bool DeleteCcQezSet(const CString& name);
  bool DeleteTargetSet(const CString& name);
  // An option sheet's commit: the sets of the kind become copies of the sheet's, and the
  // users of the names the sheet deleted (unless a set of the name is there again) move as
  // a deletion moves them.
  void CommitCcQezSets(const CcQezSetStore& sets, const std::vector<CString>& deleted);
  void CommitTargetSets(const TargetSetStore& sets, const std::vector<CString>& deleted);
  // The Settings popup's choice: mode 1 the selected source, 2 the project's target set,
  // 3 the project's compile/assemble set together with every source. False, and nothing
  // changed, for a selected source the tables do not hold; else the project and its
  // options count as changed.
  bool ApplySetChoice(int mode, const CString& name);

  OstraSettings& settings() { return m_settings; }
  const OstraSettings& settings() const { return m_settings; }
  ProjectHost& host() { return m_host; }

  CString m_strIdeFolder;
  CString m_strProjectPath;
  CString m_strTargetSetName;
  CString m_strFileSetName;
  CString m_strProjectSetName;
  ProjectFiles m_files;
  CcQezSetStore m_ccQezSets;
  TargetSetStore m_targetSets;
  std::array<int, 4> m_nNewDocCount{};
  int m_nSetMenuCount = 0;
  CString m_strSelectedFile;
  int m_nTreeMenuMode = 0;
  // The editor windows to restore or to save, from the bottom of the stack to the top.
  std::vector<OpenEditorWindow> m_openWindows;
  // Set by every change of the project, cleared by a reset and a successful save.
  bool m_bProjectModified = false;
  // Set when the user adds or removes a source, object or library, so that the next build
  // links although no object is newer; cleared by a reset and by the build's link decision.
  bool m_bRelinkNeeded = false;
  // Set when option sets were changed or reassigned, so that the next Build offers a
  // rebuild; cleared by a reset, by Rebuild and by the answer to the offer.
  bool m_bOptionsChanged = false;

  // How the writer puts the finished file's bytes out; tests make it fail.
  std::function<bool(std::FILE*, const std::vector<std::uint8_t>&)> m_writeBytes;

 private:
  void moveCcQezUsers(const CString& name);
  void moveTargetUsers(const CString& name);
  int handOverProject(bool handOver, const std::string& application, const std::string& fullPath);
  void applyImage(pid::PidImage& image, const std::string& fullPath);
  template <class RESOLVE>
  void linkIncludes(srcFileStatusInfo& source, const std::vector<pid::PidInclude>& includes, RESOLVE& resolve);

  OstraSettings m_settings;
  ProjectHost& m_host;
};

}  // namespace ostra
