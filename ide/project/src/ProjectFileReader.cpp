// Reads a project file in two steps: the whole file is parsed into a scratch image first
// (PidParser), so that a damaged file is refused with the project untouched; only then
// does the image replace the project's sets and names and its files enter through the
// file tables, which report files that are missing or present twice.
#include <unistd.h>

#include <cctype>
#include <unordered_map>
#include <utility>

#include "PidParser.h"
#include "ostra/OstraProject.h"
#include "ostra/ProjectFile.h"
#include "ostra/ProjectPaths.h"
#include "platform/InputFile.h"
#include "platform/Path.h"

namespace ostra {

namespace {

using namespace pid;

constexpr int kFamilyCode = 4;

bool versionNeedsQuestion(std::uint32_t version) {
  return version > kFormatVersion || (version >= 0x0105 && version < kFormatVersion);
}

// Another program of the family is named by a plain word, which names its tool key.
bool isProgramName(const std::string& name) {
  if (name.empty() || name.size() > 31) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

}  // namespace

int OstraProject::ReadProjectFile(bool handOver, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (platform::readInputFile(path, bytes) != platform::ReadStatus::Ok) {
    m_host.ShowMessage(IDS_FILE_OPEN_FAILED, MessageText(IDS_FILE_OPEN_FAILED), MessageIcon::Stop);
    return -1;
  }
  PidImage image;
  bool cancelled = false;
  HeaderCheck check = [&](const PidHeader& header) {
    if (header.application != kApplicationName) return false;
    if (header.family != kFamilyCode &&
        !m_host.AskOkCancel(IDS_UNSUPPORTED_FAMILY, MessageText(IDS_UNSUPPORTED_FAMILY)))
      return !(cancelled = true);
    if (versionNeedsQuestion(header.version) &&
        !m_host.AskOkCancel(IDS_DIFFERENT_VERSION, MessageText(IDS_DIFFERENT_VERSION)))
      return !(cancelled = true);
    return true;
  };
  PidParseResult result = ParsePidFile(bytes, image, check);
  if (cancelled) return -1;
  std::string fullPath = AbsolutePath(path);
  if (result.status == PidParseResult::Stopped) return handOverProject(handOver, image.header->application.str(), fullPath);
  if (result.status == PidParseResult::Refused) {
    std::string text = MessageText(result.messageId) + "\n\n" + result.detail;
    m_host.ShowMessage(result.messageId, text, MessageIcon::Stop);
    return -1;
  }
  applyImage(image, fullPath);
  // The files came from the file, not from the user: a build after opening links only
  // when its inputs are newer.
  m_bRelinkNeeded = false;
  return 0;
}

// The header's program gets the file: the program file of that name in the folder that
// its tool key gives, started with the file as its argument. A file cannot choose what
// runs beyond that.
int OstraProject::handOverProject(bool handOver, const std::string& application, const std::string& fullPath) {
  auto refuse = [this] {
    m_host.ShowMessage(IDS_INVALID_PROJECT_FILE, MessageText(IDS_INVALID_PROJECT_FILE), MessageIcon::Stop);
    return -1;
  };
  if (!handOver || !isProgramName(application) || !m_settings.HasToolSetting(application, "ExePath")) return refuse();
  std::string folder = m_settings.ReadToolSetting(application, "ExePath", "");
  if (folder.empty()) return refuse();
  std::string program = platform::nativePath(platform::joinPath(folder, application));
  if (!platform::isRegularFile(program) || ::access(program.c_str(), X_OK) != 0) return refuse();
  if (!m_host.StartProgram({program, fullPath})) return refuse();
  return -2;
}

void OstraProject::applyImage(pid::PidImage& image, const std::string& fullPath) {
  m_ccQezSets = image.ccQezSets;
  m_targetSets = image.targetSets;
  // Every project has a "_default" set of each kind, a file without sets of a kind too.
  if (m_ccQezSets.GetCount() == 0) m_ccQezSets.Add(kDefaultSetName, projectCcQezOption{});
  if (m_targetSets.GetCount() == 0) m_targetSets.Add(kDefaultSetName, projectTargetOption{});
  if (image.header) m_strTargetSetName = image.header->targetSetName;
  if (image.projectSetName) m_strProjectSetName = *image.projectSetName;
  m_strProjectPath = fullPath;
  m_files.ClearProject();
  m_openWindows.clear();
  m_bProjectModified = false;

  std::string folder = GetProjectFolder();
  // A stored path that no longer resolves is used as read, and the add reports it.
  auto resolve = [&folder](const CString& stored, std::string& relative) {
    std::string path = platform::nativePath(stored.str());
    std::optional<std::string> full = ResolveProjectPath(path, folder, true);
    relative = full ? MakeRelativePath(folder, *full) : path;
    return full.value_or(path);
  };
  // Sources share their includes: each stored include path is resolved once a read.
  std::unordered_map<std::string, std::pair<std::string, std::string>> includePaths;  // full, relative
  auto resolveInclude = [&](const CString& stored, std::string& relative) {
    auto [at, added] = includePaths.try_emplace(stored.str());
    if (added) at->second.first = resolve(stored, at->second.second);
    relative = at->second.second;
    return at->second.first;
  };
  for (const PidSource& entry : image.sources) {
    std::string relative;
    std::string full = resolve(entry.path, relative);
    m_files.AddProjectFile(kSourceFile, full, relative, false, true);
    srcFileStatusInfo* source = nullptr;
    if (!m_files.m_mapSrcFiles.Lookup(CString(PathKey(relative)), source)) {
      m_bProjectModified = true;
      continue;
    }
    source->m_strSetName = entry.setName;
    if (entry.linkIncludes) linkIncludes(*source, entry.includes, resolveInclude);
  }
  for (const PidLibrary& entry : image.libraries) {
    std::string relative;
    std::string full = resolve(entry.path, relative);
    bool object = entry.kind >= 0 ? entry.kind == 1 : PathKey(relative).ends_with(".lib") == false;
    if (!m_files.AppendProjectFile(object ? kObjectFile : kLibraryFile, full, relative, false))
      m_bProjectModified = true;
  }
  for (const CString& entry : image.others) {
    std::string relative;
    std::string full = resolve(entry, relative);
    if (!m_files.AddProjectFile(kOtherFile, full, relative, false)) m_bProjectModified = true;
  }
  for (const PidWindow& entry : image.windows) {
    std::string relative;
    std::string full = resolve(entry.path, relative);
    if (!platform::isRegularFile(full)) {
      m_bProjectModified = true;
      continue;
    }
    m_openWindows.push_back({CString(full), entry.placement});
  }
}

template <class RESOLVE>
void OstraProject::linkIncludes(srcFileStatusInfo& source, const std::vector<pid::PidInclude>& includes,
                                RESOLVE& resolve) {
  for (const PidInclude& entry : includes) {
    std::string relative;
    std::string full = resolve(entry.path, relative);
    CString key = PathKey(full);
    incFileStatusInfo* include = nullptr;
    if (!m_files.m_mapIncFiles.Lookup(key, include)) {
      m_files.AddProjectFile(kIncludeFile, full, full, entry.system != 0);
      m_files.m_mapIncFiles.Lookup(key, include);
    }
    if (include)
      m_files.LinkInclude(source, key, *include);
    else
      m_bProjectModified = true;
  }
}

PidDump DumpProjectFile(const std::vector<std::uint8_t>& bytes) {
  PidDump dump;
  PidImage image;
  std::string foreign;
  HeaderCheck check = [&foreign](const PidHeader& header) {
    if (header.application == OstraProject::kApplicationName) return true;
    foreign = header.application.str();
    return false;
  };
  PidParseResult result = ParsePidFile(bytes, image, check, &dump.text);
  dump.ok = result.status == PidParseResult::Complete;
  if (result.status == PidParseResult::Refused)
    dump.error = MessageText(result.messageId) + ": " + result.detail;
  else if (result.status == PidParseResult::Stopped)
    dump.error = "The file belongs to " + foreign;
  return dump;
}

}  // namespace ostra
