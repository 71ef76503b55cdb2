/*
 * Supplies the steps around a build: checking that the tools exist, offering a rebuild after an
 * option change, deleting what builds wrote, and deciding whether the debugger may follow and
 * starting it. Paths are worked out from the project's target set and each source's own option
 * set, through one folder helper, so that cleaning and debugging look for the same absolute file.
 * OfferRebuild cleans through Clean, with its output muted. DebugAllowedAfterBuild reads marks and
 * totals from the engine, so it belongs after the build has ended. Failures are shown through the
 * project's host, and cleaning goes on past them.
 */
#include "ostra/build/BuildCommands.h"

#include <unistd.h>

#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildMessages.h"
#include "platform/Path.h"
#include "platform/ui/CWinApp.h"

namespace ostra::build {

namespace {

// Blanks and tabs inside the text stay. For "  out " first is 2 and the last non-blank is at 4, so
// 4 - 2 + 1 = 3 characters are kept; a text of blanks alone gives an empty one.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A folder of the options as the build uses it, absolute, ending in "/"; nothing is made.
std::string optionFolder(const CString& text, const std::string& projectFolder) {
  std::string folder = platform::nativePath(trimmed(text.str()));
  // An empty option means the project folder itself: "." is relative, so the next line joins it to
  // that folder.
  if (folder.empty()) folder = ".";
  if (folder[0] != '/') folder = platform::joinPath(projectFolder, folder);
  folder = AbsolutePath(folder);
  return folder.back() == '/' ? folder : folder + "/";
}

// The extension is expected without its dot, which the callers put in front.
std::string extensionOr(const CString& field, const char* fallback) {
  return field.IsEmpty() ? std::string(fallback) : field.str();
}

std::string absFileOf(const projectTargetOption& target, const OstraProject& project) {
  return optionFolder(target.outputPath, project.GetProjectFolder()) + FileTitle(project.m_strProjectPath.str()) + ".abs";
}

// Deletes files and counts them for one Clean call. It keeps references to the project and the
// output function, so it must not outlive either.
class Cleaner {
 public:
  Cleaner(OstraProject& project, const std::function<void(const std::string&)>& output, bool report)
      : m_project(project), m_output(output), m_report(report) {}

  void remove(const std::string& folder, const std::string& name) {
    // Joined without a separator, so the folder must already end in "/", as optionFolder's results
    // do.
    const std::string full = folder + name;
    // A file that was never built is normal: no message and no count.
    if (::access(full.c_str(), F_OK) != 0) return;
    if (::unlink(full.c_str()) != 0) {
      // Shown even when report is false; the file is not counted and the caller carries on with
      // the next one.
      m_project.host().ShowMessage(IDS_DELETE_FAILED, BuildMessageText(IDS_DELETE_FAILED, name), MessageIcon::Exclamation);
      return;
    }
    ++m_removed;
    if (m_report) m_output(full + "\r\n");
  }
  void removeLog(const std::string& setting, const std::string& path) {
    // Without a usable log path there is nothing to delete.
    if (const std::optional<std::string> log = GetBuildLogPath(setting, path, m_project.GetProjectFolder()))
      remove(platform::folderOf(*log), platform::fileNameOf(*log));
  }
  int removed() const { return m_removed; }

 private:
  OstraProject& m_project;
  const std::function<void(const std::string&)>& m_output;
  bool m_report;
  int m_removed = 0;
};

}  // namespace

// Returns the full path of the first tool that is not a regular file, or an empty text when all
// are there. Whether the tool can be run is not tested here; that shows when its step starts.
std::string MissingBuildTool(const OstraProject& project, const ToolFolders& folders) {
  std::vector<std::string> tools = {platform::joinPath(folders.compilerFolder, "Tarn"),
                                    platform::joinPath(folders.toolFolder, "Kasmo"),
                                    platform::joinPath(folders.toolFolder, "Trel")};
  const projectTargetOption* target = project.m_targetSets.Find(project.m_strTargetSetName);
  // The converter is required only when the target asks for a HEX file, so a project without one
  // builds with no Wyst installed.
  if (target && target->createHex) tools.push_back(platform::joinPath(folders.toolFolder, "Wyst"));
  for (const std::string& tool : tools)
    if (!platform::isRegularFile(tool)) return tool;
  return {};
}

// False only when the user cancels; the changed mark then stays, so the next call asks again. Yes
// and No both clear it, and No lets the build go on with the existing files.
bool OfferRebuild(OstraProject& project) {
  if (!project.m_bOptionsChanged) return true;
  const std::string text = BuildMessageText(IDS_OPTIONS_CHANGED_REBUILD);
  const int answer = AfxMessageBox(text.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return false;
  project.m_bOptionsChanged = false;
  if (answer == IDYES) Clean(project, [](const std::string&) {}, false);
  return true;
}

// Returns the number of files really deleted. The report flag governs only the text sent to
// output; message boxes appear either way.
int Clean(OstraProject& project, const std::function<void(const std::string&)>& output, bool report) {
  if (report) output(BuildMessageText(IDS_CLEAR_OBJECTS) + "\r\n");
  Cleaner cleaner(project, output, report);
  const std::string folder = project.GetProjectFolder();
  const std::string name = FileTitle(project.m_strProjectPath.str());
  if (const projectTargetOption* target = project.m_targetSets.Find(project.m_strTargetSetName)) {
    const std::string hexFolder = optionFolder(target->hexOutputPath, folder);
    const std::string absFolder = optionFolder(target->outputPath, folder);
    // The converter's side files too: non-volatile data and the symbols of S-records.
    for (const char* ext : {".hex", ".s", ".sym", ".xnv", ".snv"}) cleaner.remove(hexFolder, name + ext);
    for (const char* ext : {".abs", ".map"}) cleaner.remove(absFolder, name + ext);
  } else {
    // Without a target set the HEX and absolute folders are unknown, so those files stay, but the
    // logs and the sources' files are still cleaned.
    project.host().ShowMessage(IDS_TARGET_OPTIONS_MISSING,
                               BuildMessageText(IDS_TARGET_OPTIONS_MISSING, project.m_strTargetSetName.str()),
                               MessageIcon::Exclamation);
  }
  // Removed whether or not the whole-build log is switched on now, since an earlier build may have
  // left one.
  cleaner.removeLog(project.settings().GetProfileString(profile::kSettings, profile::kBuildLogPath),
                    project.m_strProjectPath.str());

  for (const TreeItem& item : project.m_files.Items(TreeFolder::Source)) {
    srcFileStatusInfo* source = nullptr;
    // A tree item without a source record has no option set to derive paths from.
    if (!project.m_files.m_mapSrcFiles.Lookup(item.key, source)) continue;
    const projectCcQezOption* o = project.m_ccQezSets.Find(source->m_strSetName);
    // A source of a missing set keeps its files; the others are still cleaned.
    if (!o) {
      project.host().ShowMessage(IDS_CCQEZ_OPTIONS_MISSING,
                                 BuildMessageText(IDS_CCQEZ_OPTIONS_MISSING, source->m_strSetName.str()),
                                 MessageIcon::Exclamation);
      continue;
    }
    const std::string title = FileTitle(source->m_strPath.str());
    // The extension is compared in lower case, so MAIN.C counts as a C source too.
    const bool isC = LowerExtension(source->m_strPath.str()) == ".c";
    const std::string intermediate = optionFolder(o->intermediatePath, folder);
    const std::string print = optionFolder(o->printPath, folder);
    const std::string prototype = optionFolder(o->prototypePath, folder);
    // A C source with preprocessList set yields a listing instead of an object. With that flag and
    // no extension given, main.c loses only main.i from the print folder, and its log. For an
    // assembly source the flag has no effect.
    if (!isC || !o->preprocessList) {
      cleaner.remove(intermediate, title + ".obj");
      if (isC) {
        cleaner.remove(print, title + "." + extensionOr(o->errorListExt, "ler"));
        cleaner.remove(print, title + "." + extensionOr(o->callTreeExt, "cal"));
        cleaner.remove(prototype, title + "." + extensionOr(o->prototypeListExt, "pro"));
        // Deleted for C sources only, where it is the compiler's output. For an assembly source
        // the same name could be the user's own file.
        cleaner.remove(intermediate, title + ".asm");
      }
      cleaner.remove(prototype, title + "." + extensionOr(o->externDeclExt, "ext"));
      cleaner.remove(print, title + "." + extensionOr(o->printFileExt, "prn"));
    } else {
      cleaner.remove(print, title + "." + extensionOr(o->preprocessListExt, "i"));
    }
    // Outside both branches, because either kind of source can have a log.
    cleaner.removeLog(o->buildLogPath.str(), source->m_strPath.str());
  }
  if (report) output(BuildMessageText(IDS_REMOVED_FILES, std::to_string(cleaner.removed())) + "\r\n");
  return cleaner.removed();
}

// True only for a build that was not cancelled, left neither mark and counted no errors.
bool DebugAllowedAfterBuild(BuildEngine& engine, bool cancelled) {
  if (cancelled) return false;
  int count = 0;
  const bool linkWarnings = engine.TakeLinkWarningMark(count);
  // TakeStopMark stands first in the condition, so it is called whatever the link mark said; the
  // other way round, a link warning would leave the stop mark for a later call.
  if (engine.TakeStopMark() || linkWarnings) return false;
  return !engine.GetErrorTotal(count);
}

// A debugger beside the running program wins over the configured folder. The result is empty when
// neither place holds a regular file.
std::string FindDebugger(const OstraSettings& settings) {
  const std::string beside = platform::programFolder() + "Vexo";
  if (platform::isRegularFile(beside)) return beside;
  const std::string configured = platform::joinPath(settings.ReadToolSetting("Vexo", "ExePath", "%J5TOOLBASE%/bin"), "Vexo");
  return platform::isRegularFile(configured) ? configured : std::string();
}

// Starting is left to the caller's function, which gets the argument vector (debugger, absolute
// file) and the project folder. Each failure shows its own message and returns false.
bool StartDebugger(OstraProject& project, const std::string& debugger,
                   const std::function<bool(const std::vector<std::string>&, const std::string&)>& start) {
  const projectTargetOption* target = project.m_targetSets.Find(project.m_strTargetSetName);
  if (!target) {
    project.host().ShowMessage(IDS_TARGET_OPTIONS_MISSING,
                               BuildMessageText(IDS_TARGET_OPTIONS_MISSING, project.m_strTargetSetName.str()),
                               MessageIcon::Exclamation);
    return false;
  }
  const std::string absFile = absFileOf(*target, project);
  // Tested before the start, so that a project not yet linked gets a message about its file and
  // not a debugger that opens on nothing.
  if (!platform::isRegularFile(absFile)) {
    project.host().ShowMessage(IDS_DEBUG_FILE_NOT_FOUND,
                               BuildMessageText(IDS_DEBUG_FILE_NOT_FOUND, platform::fileNameOf(absFile)),
                               MessageIcon::Exclamation);
    return false;
  }
  if (!start({debugger, absFile}, project.GetProjectFolder())) {
    project.host().ShowMessage(IDS_DEBUGGER_START_FAILED, BuildMessageText(IDS_DEBUGGER_START_FAILED, debugger),
                               MessageIcon::Exclamation);
    return false;
  }
  return true;
}

}  // namespace ostra::build
