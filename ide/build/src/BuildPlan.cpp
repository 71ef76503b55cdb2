/*
 * Decides what a project build has to redo and runs the compile, assemble, link and hex steps for
 * it in that order. A project build walks the sources in tree order, compares file times, rebuilds
 * what is stale and brings the include records up to date from the objects before it considers the
 * link. A single-file build shares the compile and dependency code but skips the time checks, the
 * link and the hex file. beginBuild has to run first, because the later steps dereference the scan
 * it creates. A false result means the build stopped; a cancelled build returns true.
 */
#include "ostra/build/BuildPlan.h"

#include <cctype>
#include <unordered_map>

#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildMessages.h"
#include "ostra/build/ListingFiles.h"
#include "ostra/build/ObjectDependencies.h"
#include "platform/Path.h"

namespace ostra::build {

namespace {

// The file name and extension, the extension lower-cased, as the messages name a file.
std::string messageName(const std::string& path) {
  return FileTitle(path) + LowerExtension(path);
}

}  // namespace

// The step runner holds the engine by reference, so the engine must outlive the plan.
BuildPlan::BuildPlan(OstraProject& project, BuildEngine& engine)
    : m_project(project), m_engine(engine), m_runStep([&engine](const StepPlan& plan) { return engine.RunStep(plan); }) {}

void BuildPlan::message(int id, const std::string& arg) { m_engine.QueueMessage(id, BuildMessageText(id, arg)); }

// A null result has already been reported, so callers only have to stop.
const projectTargetOption* BuildPlan::targetOptions() {
  const projectTargetOption* target = m_project.m_targetSets.Find(m_project.m_strTargetSetName);
  if (!target) message(IDS_TARGET_OPTIONS_MISSING, m_project.m_strTargetSetName.str());
  return target;
}

// The name is appended with no separator between, so this counts on PrepareFolder returning a
// folder that ends in a slash.
std::string BuildPlan::fileIn(const CString& folderOption, const std::string& name) const {
  return ostra::AbsolutePath(PrepareFolder(folderOption.str(), m_engine.context().projectFolder) + name);
}

// Only the title of the source survives in the object name: a/main.c and b/main.c with the same
// intermediate folder both give main.obj, which refuseSameObjects has to catch.
std::string BuildPlan::ObjectPath(const srcFileStatusInfo& source, const projectCcQezOption& options) const {
  return fileIn(options.intermediatePath, FileTitle(source.m_strPath.str()) + ".obj");
}

std::string BuildPlan::AbsFilePath(const projectTargetOption& target) const {
  return fileIn(target.outputPath, FileTitle(m_project.m_strProjectPath.str()) + ".abs");
}

std::string BuildPlan::HexPath(const projectTargetOption& target) const {
  return fileIn(target.hexOutputPath, FileTitle(m_project.m_strProjectPath.str()) + (target.hexFormat == 1 ? ".s" : ".hex"));
}

// The order of this list becomes the order of the objects on the link line. A tree item without a
// source record fails without a message; a missing option set is reported first.
bool BuildPlan::sourcesInTreeOrder(std::vector<Source>& sources) {
  for (const TreeItem& item : m_project.m_files.Items(TreeFolder::Source)) {
    Source s;
    if (!m_project.m_files.m_mapSrcFiles.Lookup(item.key, s.record)) return false;
    s.options = m_project.m_ccQezSets.Find(s.record->m_strSetName);
    if (!s.options) {
      message(IDS_CCQEZ_OPTIONS_MISSING, s.record->m_strSetName.str());
      return false;
    }
    s.isC = LowerExtension(s.record->m_strPath.str()) == ".c";
    // A source that is only preprocessed keeps an empty object path. The duplicate check, the
    // object list and the link inputs must therefore each skip it.
    s.preprocessOnly = s.isC && s.options->preprocessList;
    if (!s.preprocessOnly) s.object = ObjectPath(*s.record, *s.options);
    sources.push_back(s);
  }
  return true;
}

// Two sources writing one object would overwrite each other's code unnoticed. Each
// object's name is formed once: a project of many sources must not pay for every pair.
bool BuildPlan::refuseSameObjects(const std::vector<Source>& sources) {
  std::unordered_map<std::string, std::size_t> writer;  // object, the first source writing it
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (sources[i].preprocessOnly) continue;
    // emplace leaves an existing entry alone, so the map keeps the earliest writer. If sources 0
    // and 2 share an object, the insert for 2 fails, at->second is 0, and the message names source
    // 2 first and source 0 second.
    const auto [at, first] = writer.emplace(PathKey(sources[i].object), i);
    if (first) continue;
    m_engine.QueueMessage(IDS_SAME_OBJECT_BUILD, BuildMessageText(IDS_SAME_OBJECT_BUILD, sources[i].record->m_strPath.str(),
                                                                  sources[at->second].record->m_strPath.str()));
    return true;
  }
  return false;
}

// Include times are kept for one build only. Carried over, they would hide a header edited between
// two builds.
void BuildPlan::beginBuild() {
  m_scan.emplace(m_project, m_engine);
  m_includeTimes = {};
}

// Returns 1 to build, 0 when the output is current and -1 when a file cannot be judged, with the
// message already queued. seen is filled only once the output has proved no older than the source;
// its contents count only when the result is 0.
int BuildPlan::outOfDate(const Source& source, ObjectSeen& seen) {
  const std::string path = source.record->m_strPath.str();
  const FileState sourceState = ReadFileState(path);
  switch (sourceState.read) {
    case TimeRead::Missing: message(IDS_FILE_NOT_FOUND, messageName(path)); return -1;
    case TimeRead::Unreadable: message(IDS_TIME_UNREADABLE, messageName(path)); return -1;
    case TimeRead::Ok: break;
  }
  const std::string output =
      source.preprocessOnly ? m_engine.context().projectFolder + FileTitle(path) + ".i" : source.object;
  const FileState outputState = ReadFileState(output);
  switch (outputState.read) {
    case TimeRead::Missing: return 1;
    case TimeRead::Unreadable: message(IDS_TIME_UNREADABLE, messageName(output)); return -1;
    case TimeRead::Ok: break;
  }
  if (OlderThan(outputState.modified, sourceState.modified)) return 1;
  if (!source.preprocessOnly) {
    // This stamp was taken before the object is read, so if the object is rewritten in between,
    // the stored stamp will not match at the next build and the object is read again.
    seen.stamp = outputState.stamp;
    // The path is compared as well as the stamp, since a changed intermediate folder points to
    // another object. After a damaged read the stored path is empty, so the table does not count
    // as current and the object is read again.
    seen.tableCurrent =
        source.record->m_strScannedObject == output && source.record->m_scannedStamp == outputState.stamp;
    // What the object names counts as much as the include map, which may not be the
    // object's: a project file too small for its include tables, an object written by
    // another program.
    if (!seen.tableCurrent) seen.read = m_scan->Read(output, seen.includes);
  }
  // An include that is missing or unreadable counts as changed: it forces a rebuild instead of
  // ending the build here, unlike a missing source.
  auto changed = [&](const std::string& include) {
    const FileState& state = m_includeTimes.Of(include);
    return state.read != TimeRead::Ok || OlderThan(outputState.modified, state.modified);
  };
  CString key;
  for (POSITION at = source.record->m_mapIncFiles.GetStartPosition(); at;) {
    incFileStatusInfo* include = nullptr;
    source.record->m_mapIncFiles.GetNextAssoc(at, key, include);
    if (changed(include->m_strPath.str())) return 1;
  }
  for (const ObjectInclude* include : seen.includes.includes)
    if (changed(include->full)) return 1;
  return 0;
}

// Returns false when the build must stop. The listings are moved before the verdict is judged, so
// a failed compile still delivers its error listing. compiled is empty for the assembler step,
// which moves none.
bool BuildPlan::runSourceStep(const StepPlan& plan, const projectCcQezOption& options, const std::string& compiled) {
  const StepResult result = m_runStep(plan);
  if (!result.started) return false;
  if (!compiled.empty()) MoveListingFiles(options, compiled, m_engine.context().projectFolder);
  m_engine.AddTotals(result.verdict);
  // A tool stopped by a cancel ends by a signal: the build was interrupted, not stopped
  // by the tool's errors, and says so after the step.
  if (m_engine.CancelRequested()) return true;
  // With no errors and two warnings the build goes on, unless the option set has stopOnWarning, in
  // which case the stop mark is set.
  if (result.verdict.failed || result.verdict.errors > 0 || (options.stopOnWarning && result.verdict.warnings > 0)) {
    m_engine.SetStopMark();
    return false;
  }
  return true;
}

BuildPlan::SourceEnd BuildPlan::compileAndAssemble(const Source& source, bool fileBuild) {
  const projectCcQezOption& o = *source.options;
  const std::string setName = source.record->m_strSetName.str();
  const std::string path = source.record->m_strPath.str();
  const std::string& folder = m_engine.context().projectFolder;
  PrepareFolder(o.intermediatePath.str(), folder);
  PrepareFolder(o.printPath.str(), folder);
  // Each exit below goes through this, so a project build writes the source's log whether the
  // source was finished, stopped or cancelled.
  auto end = [&](SourceEnd how) {
    if (!fileBuild) m_engine.WriteFileLog(o);
    return how;
  };
  std::string assembleInput = path;
  if (source.isC) {
    PrepareFolder(o.prototypePath.str(), folder);
    if (!runSourceStep(MakeCompileStep(m_engine.context(), o, setName, path), o, path)) return end(SourceEnd::Stopped);
    m_engine.AppendText("\r\n");
    if (m_engine.StopIfCancelled()) return end(SourceEnd::Cancelled);
    if (o.preprocessList) return end(SourceEnd::Continue);
    // The assembler takes the compiler's output: main.c is assembled from main.asm in the
    // intermediate folder, while an assembler source is passed as it is.
    assembleInput = fileIn(o.intermediatePath, FileTitle(path) + ".asm");
  }
  if (!runSourceStep(MakeAssembleStep(m_engine.context(), o, setName, assembleInput, !source.isC), o))
    return end(SourceEnd::Stopped);
  if (!fileBuild) m_engine.AppendText("\r\n");
  if (m_engine.StopIfCancelled()) return end(SourceEnd::Cancelled);
  return end(SourceEnd::Continue);
}

// Takes the cheapest sufficient route: nothing for a current table, the includes outOfDate already
// read, or a fresh scan of the object. A missing object is no failure here.
bool BuildPlan::readDependencies(const Source& source, const ObjectSeen* seen) {
  if (source.preprocessOnly) return true;
  // The object is the one the include map was read from: reading it again changes nothing.
  if (seen && seen->tableCurrent) return true;
  if (seen && seen->read) {
    m_scan->Apply(source.object, seen->stamp, seen->includes, *source.record);
    return true;
  }
  if (!platform::pathExists(source.object)) return true;
  return m_scan->Scan(source.object, *source.record);
}

bool BuildPlan::BuildProject() {
  beginBuild();
  const projectTargetOption* target = targetOptions();
  if (!target) return false;
  m_strObjects.clear();
  std::vector<Source> sources;
  if (!sourcesInTreeOrder(sources) || refuseSameObjects(sources)) return false;
  const std::string& folder = m_engine.context().projectFolder;
  for (const Source& source : sources) {
    m_engine.SetInputFile(source.record->m_strPath.str());
    ObjectSeen seen;
    const int stale = outOfDate(source, seen);
    if (stale < 0) return false;
    // Current objects are listed too, because a link takes the whole set and not only what was
    // rebuilt.
    if (!source.preprocessOnly) m_strObjects += MakeRelativePath(folder, source.object) + " ";
    if (stale) {
      m_engine.BeginSourceLog();
      const SourceEnd end = compileAndAssemble(source, false);
      if (end == SourceEnd::Stopped) return false;
      if (end == SourceEnd::Cancelled) return true;
    }
    // After a rebuild, seen describes the object as it was before the compile, so null is passed
    // to force a fresh read.
    if (!readDependencies(source, stale ? nullptr : &seen)) return false;
    if (m_engine.StopIfCancelled()) return true;
  }
  const int needed = linkNeeded(*target, sources);
  if (needed < 0 || (needed > 0 && !link(*target))) return false;
  if (m_engine.StopIfCancelled()) return true;
  if (!convertToHex(*target)) return false;
  m_engine.AppendText(BuildMessageText(IDS_FINISHED_BUILDING));
  return true;
}

// Returns 1 to link, 0 when the .abs file is current and -1 on a reported failure. A pending
// relink mark is used up and decides at once, before file times are looked at.
int BuildPlan::linkNeeded(const projectTargetOption& target, const std::vector<Source>& sources) {
  if (m_project.m_bRelinkNeeded) {
    m_project.m_bRelinkNeeded = false;
    return 1;
  }
  const std::string absFile = AbsFilePath(target);
  const FileState abs = ReadFileState(absFile);
  switch (abs.read) {
    case TimeRead::Missing: return 1;
    case TimeRead::Unreadable: message(IDS_TIME_UNREADABLE, messageName(absFile)); return -1;
    case TimeRead::Ok: break;
  }
  std::vector<std::string> inputs;
  for (const Source& source : sources)
    if (!source.preprocessOnly) inputs.push_back(source.object);
  for (const TreeItem& item : m_project.m_files.Items(TreeFolder::Library)) {
    libFileStatusInfo* library = nullptr;
    if (m_project.m_files.m_mapLibFiles.Lookup(item.key, library)) inputs.push_back(library->m_strPath.str());
  }
  bool newer = false;
  // The loop goes on after a newer input is found, so that a missing or unreadable one further
  // down is still reported before the linker runs.
  for (const std::string& input : inputs) {
    const FileState state = ReadFileState(input);
    switch (state.read) {
      case TimeRead::Missing: message(IDS_FILE_NOT_FOUND, messageName(input)); return -1;
      case TimeRead::Unreadable: message(IDS_TIME_UNREADABLE, messageName(input)); return -1;
      case TimeRead::Ok: break;
    }
    newer = newer || OlderThan(abs.modified, state.modified);
  }
  return newer ? 1 : 0;
}

bool BuildPlan::link(const projectTargetOption& target) {
  const std::string& folder = m_engine.context().projectFolder;
  LinkStep inputs;
  inputs.objects = m_strObjects;
  for (const TreeItem& item : m_project.m_files.Items(TreeFolder::Library)) {
    libFileStatusInfo* library = nullptr;
    if (!m_project.m_files.m_mapLibFiles.Lookup(item.key, library)) return false;
    const std::string path = library->m_strPath.str();
    if (!platform::pathExists(path)) {
      message(IDS_FILE_NOT_FOUND, item.key.str());
      return false;
    }
    const std::string ext = LowerExtension(path);
    const std::string relative = MakeRelativePath(folder, path) + " ";
    // Objects and force-linked libraries follow the compiled objects; searched libraries
    // go to the library list.
    if (ext == ".obj" || (ext == ".lib" && library->m_bObject)) inputs.objects += relative;
    else if (ext == ".lib") inputs.libraries += relative;
  }
  inputs.absFile = MakeRelativePath(folder, AbsFilePath(target));
  const StepResult result = m_runStep(MakeLinkStep(m_engine.context(), target, m_project.m_strTargetSetName.str(), inputs));
  if (!result.started) {
    m_engine.AddTotals({1, 0, false});
    return false;
  }
  m_engine.AppendText("\r\n");
  // The link is judged by its exit, not by a verdict: status 1 still counts as linked, though with
  // stopOnWarning the engine is marked. Status 2 or an end by a signal fails.
  if (result.exit.signal == 0 && result.exit.status == 1) {
    if (target.stopOnWarning) m_engine.MarkLinkWarningStop();
    return true;
  }
  if (result.exit.signal == 0 && result.exit.status == 0) return true;
  m_engine.AddTotals({1, 0, false});
  return false;
}

bool BuildPlan::convertToHex(const projectTargetOption& target) {
  if (!target.createHex) return true;
  const std::string absFile = AbsFilePath(target);
  const std::string hexFile = HexPath(target);
  const FileState hex = ReadFileState(hexFile);
  if (hex.read == TimeRead::Unreadable) {
    message(IDS_TIME_UNREADABLE, messageName(hexFile));
    return false;
  }
  if (hex.read == TimeRead::Ok) {
    const FileState abs = ReadFileState(absFile);
    switch (abs.read) {
      case TimeRead::Missing: message(IDS_FILE_NOT_FOUND, messageName(absFile)); return false;
      case TimeRead::Unreadable: message(IDS_TIME_UNREADABLE, messageName(absFile)); return false;
      case TimeRead::Ok: break;
    }
    // Equal times count as current. A hex file from second 100 is kept for an .abs file from
    // second 100 and remade for one from second 105. With no hex file the conversion runs without
    // this check.
    if (!OlderThan(hex.modified, abs.modified)) return true;
  }
  const std::string& folder = m_engine.context().projectFolder;
  const StepResult result =
      m_runStep(MakeHexStep(m_engine.context(), target, MakeRelativePath(folder, absFile), MakeRelativePath(folder, hexFile)));
  if (!result.started) {
    m_engine.AddTotals({1, 0, false});
    return false;
  }
  m_engine.AppendText("\r\n");
  if (result.exit.signal == 0 && result.exit.status == 0) return true;
  m_engine.AddTotals({1, 0, false});
  return false;
}

bool BuildPlan::BuildCFile(const std::string& source) { return buildOneFile(source, true); }
bool BuildPlan::BuildAsmFile(const std::string& source) { return buildOneFile(source, false); }

// Builds the file whether or not it is stale. The caller's isC picks the tools, not the extension.
// The file must belong to the project: a path without a source record returns false with no
// message.
bool BuildPlan::buildOneFile(const std::string& file, bool isC) {
  beginBuild();
  if (isC && !targetOptions()) return false;
  const std::string& folder = m_engine.context().projectFolder;
  // A relative name is taken from the project folder, not from the working directory, before it is
  // turned into the lookup key.
  const std::string absolute = !file.empty() && file[0] == '/' ? file : platform::joinPath(folder, file);
  Source source;
  if (!m_project.m_files.m_mapSrcFiles.Lookup(CString(PathKey(MakeRelativePath(folder, absolute))), source.record)) return false;
  m_engine.SetInputFile(source.record->m_strPath.str());
  source.options = m_project.m_ccQezSets.Find(source.record->m_strSetName);
  if (!source.options) {
    message(IDS_CCQEZ_OPTIONS_MISSING, source.record->m_strSetName.str());
    return false;
  }
  m_engine.SetSourceLog(source.options->saveBuildLog != 0, source.options->buildLogPath.str());
  source.isC = isC;
  source.preprocessOnly = isC && source.options->preprocessList;
  if (!source.preprocessOnly) source.object = ObjectPath(*source.record, *source.options);
  const SourceEnd end = compileAndAssemble(source, true);
  if (end == SourceEnd::Stopped) return false;
  if (end == SourceEnd::Cancelled) return true;
  return readDependencies(source, nullptr);
}

}  // namespace ostra::build
