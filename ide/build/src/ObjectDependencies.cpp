#include "ostra/build/ObjectDependencies.h"

#include <utility>

#include "objtools/ObjectRecord.h"
#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildMessages.h"
#include "ostra/build/FileTimes.h"
#include "platform/InputFile.h"
#include "platform/Path.h"

namespace ostra::build {

namespace {

bool isSourceFileRecord(const objtools::RecordView& record) {
  if (record.body.empty()) return false;
  return (record.type == objtools::ASM_DEBUG_RECORD && record.body[0] == 2) ||
         (record.type == objtools::C_DEBUG_RECORD && record.body[0] == 0x0A);
}

std::string recordPlace(const objtools::RecordView& record) {
  char text[64];
  std::snprintf(text, sizeof text, "record 0x%02X at offset %zu", record.type, record.offset);
  return text;
}

bool systemFolder(const std::string& full, const StepContext& context) {
  const std::string folder = platform::folderOf(full);
  for (const std::string& include : context.folders.systemIncludes) {
    std::string absolute = platform::nativePath(include);
    if (absolute.empty()) continue;
    if (absolute[0] != '/') absolute = platform::joinPath(context.projectFolder, absolute);
    if (absolute.back() != '/') absolute += '/';
    if (platform::equalsNoCase(folder, absolute)) return true;
  }
  return false;
}

}  // namespace

SourceFileNames ReadSourceFileNames(std::span<const std::uint8_t> object) {
  SourceFileNames result;
  objtools::RecordReader reader(object);
  objtools::RecordView record;
  for (;;) {
    const objtools::RecordStatus status = reader.next(record);
    if (status == objtools::RecordStatus::End) break;
    if (status != objtools::RecordStatus::Ok) {
      result.damage.push_back("record at offset " + std::to_string(reader.offset()) + " unreadable");
      break;
    }
    if (!isSourceFileRecord(record)) continue;
    objtools::BodyReader body(record.body, 1);
    const std::uint16_t count = body.word();
    std::vector<std::string> names;
    for (std::uint16_t read = 0; read < count && body.ok() && body.remaining() > 0; ++read) {
      const std::uint16_t number = body.word();
      body.skip(4);
      const std::string_view name = body.name();
      if (body.ok() && number != 0) names.emplace_back(name);
    }
    if (!body.ok()) {
      result.damage.push_back(recordPlace(record));
      continue;
    }
    for (std::string& name : names) result.names.push_back(std::move(name));
  }
  return result;
}

DependencyScan::Resolved& DependencyScan::resolve(const std::string& name) {
  const auto known = m_resolved.find(name);
  if (known != m_resolved.end()) return known->second;
  const std::string& folder = m_engine.context().projectFolder;
  Resolved resolved;
  ObjectInclude& include = resolved.include;
  include.full = ResolveProjectPath(name, folder, true).value_or(
      name.empty() || platform::nativePath(name)[0] == '/' ? platform::nativePath(name)
                                                           : platform::joinPath(folder, platform::nativePath(name)));
  include.key = PathKey(include.full);
  include.system = systemFolder(include.full, m_engine.context());
  resolved.lastRead = &m_lastReadOfKey[include.key.str()];
  return m_resolved.emplace(name, std::move(resolved)).first->second;
}

bool DependencyScan::Read(const std::string& objectPath, ObjectIncludes& found) {
  std::vector<std::uint8_t> bytes;
  if (platform::readInputFile(objectPath, bytes) != platform::ReadStatus::Ok) return false;
  SourceFileNames names = ReadSourceFileNames(bytes);
  ++m_reads;
  found.includes.clear();
  for (const std::string& name : names.names) {
    Resolved& resolved = resolve(name);
    // A file named twice, under one name or two, is one include.
    if (*resolved.lastRead == m_reads) continue;
    *resolved.lastRead = m_reads;
    found.includes.push_back(&resolved.include);
  }
  found.damage = std::move(names.damage);
  return true;
}

bool DependencyScan::Scan(const std::string& objectPath, srcFileStatusInfo& source) {
  // The stamp before the read: an object written meanwhile is read again next time.
  const FileState state = ReadFileState(objectPath);
  ObjectIncludes found;
  if (!Read(objectPath, found)) {
    source.m_strScannedObject.clear();
    m_engine.QueueMessage(IDS_FILE_OPEN_FAILED, MessageText(IDS_FILE_OPEN_FAILED));
    return false;
  }
  Apply(objectPath, state.stamp, found, source);
  return true;
}

void DependencyScan::Apply(const std::string& objectPath, const FileStamp& stamp, const ObjectIncludes& found,
                           srcFileStatusInfo& source) {
  for (const std::string& line : found.damage)
    m_engine.AppendText(BuildMessageText(IDS_BAD_SOURCE_RECORD, objectPath, line) + "\r\n");
  // A damaged object is read, and its damage reported, at every build.
  source.m_strScannedObject = found.damage.empty() ? objectPath : std::string();
  source.m_scannedStamp = stamp;

  ProjectFiles& files = m_project.m_files;
  bool includesChanged = false;
  std::vector<std::pair<const CString*, incFileStatusInfo*>> used;
  bool sameMap = true;  // the object names what the map holds
  for (const ObjectInclude* named : found.includes) {
    const ObjectInclude& name = *named;
    incFileStatusInfo* include = nullptr;
    if (!files.m_mapIncFiles.Lookup(name.key, include)) {
      if (files.AddProjectFile(kIncludeFile, name.full, name.full, name.system)) {
        m_project.m_bProjectModified = true;
        includesChanged = true;
      }
      if (!files.m_mapIncFiles.Lookup(name.key, include)) continue;
    }
    incFileStatusInfo* known = nullptr;
    if (!source.m_mapIncFiles.Lookup(name.key, known)) {
      include->m_listSources.AddTail(&source);
      sameMap = false;
    } else if (known != include) {
      sameMap = false;
    }
    used.emplace_back(&name.key, include);
  }
  // The walks below take each key into this one string: a new string for every key of
  // every map after every object cost a large project more than the rest of the scan.
  CString key;
  if (!sameMap || used.size() != static_cast<std::size_t>(source.m_mapIncFiles.GetCount())) {
    std::vector<std::pair<CString, incFileStatusInfo*>> before;
    for (POSITION at = source.m_mapIncFiles.GetStartPosition(); at;) {
      incFileStatusInfo* include = nullptr;
      source.m_mapIncFiles.GetNextAssoc(at, key, include);
      before.emplace_back(key, include);
    }
    source.m_mapIncFiles.RemoveAll();
    for (auto& [usedKey, include] : used) source.m_mapIncFiles.SetAt(*usedKey, include);

    // Only this source's include map changed, so only the includes it no longer uses can
    // lose a user: walking every include's users after every object would cost a project
    // of many sources sharing many headers the square of its size.
    for (auto& [beforeKey, include] : before) {
      incFileStatusInfo* entry = nullptr;
      if (source.m_mapIncFiles.Lookup(beforeKey, entry)) continue;
      for (POSITION pos = include->m_listSources.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        if (include->m_listSources.GetNext(pos) == &source) include->m_listSources.RemoveAt(here);
      }
    }
  }
  std::vector<CString> unused;
  for (POSITION at = files.m_mapIncFiles.GetStartPosition(); at;) {
    incFileStatusInfo* include = nullptr;
    files.m_mapIncFiles.GetNextAssoc(at, key, include);
    if (include->m_listSources.IsEmpty()) unused.push_back(key);
  }
  for (const CString& gone : unused) files.RemoveUnusedInclude(gone);
  // The tree shows the system includes as the setting says; reading the setting after
  // every object would read the settings file a thousand times in a large project.
  if (includesChanged || !unused.empty()) files.RefreshSystemIncludes();
}

bool ReadObjectDependencies(OstraProject& project, BuildEngine& engine, const std::string& objectPath,
                            srcFileStatusInfo& source) {
  DependencyScan scan(project, engine);
  return scan.Scan(objectPath, source);
}

}  // namespace ostra::build
