// Writes the whole project in one pass: the header, each compile/assemble set and each
// target set with its records between its begin and end, then the file lists. Each
// payload is built whole and framed; the file reaches the disk through a temporary that
// replaces the old file only when every byte is written.
#include <algorithm>
#include <unordered_map>

#include "PidLayout.h"
#include "PidParser.h"
#include "ostra/OstraProject.h"
#include "ostra/ProjectPaths.h"
#include "platform/ReplacingFile.h"

namespace ostra {

namespace {

using namespace pid;

// The stored form of a path: relative to the project folder, "\" between folders.
CString storedPath(const std::string& folder, const CString& path) {
  std::string relative = MakeRelativePath(folder, path.str());
  std::replace(relative.begin(), relative.end(), '/', '\\');
  return relative;
}

class ProjectFileBuilder {
 public:
  ProjectFileBuilder(OstraProject& project, std::string folder) : m_project(project), m_folder(std::move(folder)) {}

  bool build() {
    PidHeader header;
    header.targetSetName = m_project.m_strTargetSetName;
    record(kHeader, [&](PidWriter& w) { headerRecord(w, header); });
    if (!ccQezSets() || !targetSets()) return false;
    std::vector<PidSource> sources = sourceEntries();
    record(kSourceFiles, [&](PidWriter& w) { sourceFilesRecord(w, sources); });
    std::vector<PidLibrary> libraries = libraryEntries();
    record(kLibraryFiles, [&](PidWriter& w) { libraryFilesRecord(w, libraries); });
    std::vector<CString> others = otherEntries();
    record(kOtherFiles, [&](PidWriter& w) { otherFilesRecord(w, others); });
    std::vector<PidWindow> windows = windowEntries();
    record(kEditorWindows, [&](PidWriter& w) { editorWindowsRecord(w, windows); });
    return m_ok;
  }

  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
  bool tooLarge() const { return m_tooLarge; }

 private:
  template <class FIELDS>
  void record(RecordType type, FIELDS fields) {
    if (!m_ok) return;
    PidWriter w;
    fields(w);
    std::vector<std::uint8_t> framed = w.ok() ? FrameRecord(type, w.bytes()) : std::vector<std::uint8_t>{};
    // A length must say the record's true size, so a payload beyond 16 bits is refused.
    if (w.ok() && framed.empty()) m_tooLarge = true;
    if (framed.empty()) m_ok = false;
    m_bytes.insert(m_bytes.end(), framed.begin(), framed.end());
  }

  bool ccQezSets() {
    for (POSITION pos = m_project.m_ccQezSets.m_listNames.GetHeadPosition(); pos && m_ok;) {
      CString name = m_project.m_ccQezSets.m_listNames.GetNext(pos);
      projectCcQezOption* set = m_project.m_ccQezSets.Find(name);
      if (!set) return false;
      record(kCcQezBegin, [&](PidWriter& w) { setNameRecord(w, name); });
      record(kCcQezGeneral, [&](PidWriter& w) { ccQezGeneralRecord(w, *set); });
      record(kCcQezDirectories, [&](PidWriter& w) { ccQezDirectoriesRecord(w, *set); });
      record(kCcQezOptimisation, [&](PidWriter& w) { ccQezOptimisationRecord(w, *set); });
      record(kCcQezCodeGeneration, [&](PidWriter& w) { ccQezCodeGenerationRecord(w, *set); });
      record(kCcQezWarnings, [&](PidWriter& w) { ccQezWarningsRecord(w, *set); });
      record(kCcQezListing, [&](PidWriter& w) { ccQezListingRecord(w, *set); });
      record(kCcQezMemory, [&](PidWriter& w) { ccQezMemoryRecord(w, *set); });
      record(kCcQezMacros, [&](PidWriter& w) { ccQezMacrosRecord(w, *set); });
      record(kCcQezEnd, [&](PidWriter& w) { setNameRecord(w, name); });
    }
    return m_ok;
  }

  bool targetSets() {
    for (POSITION pos = m_project.m_targetSets.m_listNames.GetHeadPosition(); pos && m_ok;) {
      CString name = m_project.m_targetSets.m_listNames.GetNext(pos);
      projectTargetOption* set = m_project.m_targetSets.Find(name);
      if (!set) return false;
      CString projectSet = m_project.m_strProjectSetName;
      bool present = true;
      record(kTargetBegin, [&](PidWriter& w) { setNameRecord(w, name); });
      record(kTargetGeneral, [&](PidWriter& w) { targetGeneralRecord(w, *set, projectSet, present); });
      record(kTargetSegments, [&](PidWriter& w) { targetSegmentsRecord(w, *set); });
      record(kTargetMemory, [&](PidWriter& w) { targetMemoryRecord(w, *set); });
      record(kTargetEnd, [&](PidWriter& w) { setNameRecord(w, name); });
    }
    return m_ok;
  }

  // In the tree's order, which a read of the file gives back; a source's include files
  // by their keys.
  std::vector<PidSource> sourceEntries() const {
    std::vector<PidSource> sources;
    const ProjectFiles& files = m_project.m_files;
    // Sources share their includes: each include's stored path is formed once.
    std::unordered_map<const incFileStatusInfo*, CString> includePaths;
    CString scratchKey;  // the walk's copy of each key, one string for them all
    for (const TreeItem& item : files.Items(TreeFolder::Source)) {
      srcFileStatusInfo* source = nullptr;
      if (!files.m_mapSrcFiles.Lookup(item.key, source)) continue;
      PidSource entry{storedPath(m_folder, source->m_strPath), source->m_strSetName, {}};
      std::vector<std::pair<const CString*, incFileStatusInfo*>> includes;
      for (POSITION pos = source->m_mapIncFiles.GetStartPosition(); pos;) {
        const CString* key = &source->m_mapIncFiles.GetKeyAt(pos);
        incFileStatusInfo* include = nullptr;
        source->m_mapIncFiles.GetNextAssoc(pos, scratchKey, include);
        includes.emplace_back(key, include);
      }
      std::sort(includes.begin(), includes.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
      for (const auto& [key, include] : includes) {
        auto [path, added] = includePaths.try_emplace(include);
        if (added) path->second = storedPath(m_folder, include->m_strPath);
        entry.includes.push_back({path->second, include->m_bSystem ? 1 : 0});
      }
      sources.push_back(entry);
    }
    return sources;
  }

  // The Library folder's order is the link order.
  std::vector<PidLibrary> libraryEntries() const {
    std::vector<PidLibrary> libraries;
    const ProjectFiles& files = m_project.m_files;
    for (const TreeItem& item : files.Items(TreeFolder::Library)) {
      libFileStatusInfo* library = nullptr;
      if (files.m_mapLibFiles.Lookup(item.key, library))
        libraries.push_back({storedPath(m_folder, library->m_strPath), library->m_bObject ? 1 : 0});
    }
    return libraries;
  }

  std::vector<CString> otherEntries() const {
    std::vector<CString> others;
    const ProjectFiles& files = m_project.m_files;
    for (const TreeItem& item : files.Items(TreeFolder::Root)) {
      otherFileStatusInfo* other = nullptr;
      if (files.m_mapOtherFiles.Lookup(item.key, other)) others.push_back(storedPath(m_folder, other->m_strPath));
    }
    return others;
  }

  std::vector<PidWindow> windowEntries() const {
    std::vector<PidWindow> windows;
    for (const OpenEditorWindow& w : m_project.m_openWindows)
      windows.push_back({storedPath(m_folder, w.m_strPath), w.m_placement});
    return windows;
  }

  OstraProject& m_project;
  std::string m_folder;
  std::vector<std::uint8_t> m_bytes;
  bool m_ok = true;
  bool m_tooLarge = false;
};

bool writeAll(std::FILE* stream, const std::vector<std::uint8_t>& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace

bool OstraProject::WriteProjectFile(const std::string& path) {
  // Paths are stored relative to the folder of the file written, which a save under a new
  // name moves.
  ProjectFileBuilder builder(*this, ostra::GetProjectFolder(AbsolutePath(path)));
  if (!builder.build()) {
    if (builder.tooLarge())
      m_host.ShowMessage(IDS_TOO_MANY_FILES, MessageText(IDS_TOO_MANY_FILES), MessageIcon::Exclamation);
    return false;
  }
  platform::ReplacingFile file;
  if (!file.open(path)) return false;
  bool written = m_writeBytes ? m_writeBytes(file.stream(), builder.bytes()) : writeAll(file.stream(), builder.bytes());
  if (!written) {
    file.discard();
    return false;
  }
  return file.commit();
}

}  // namespace ostra
