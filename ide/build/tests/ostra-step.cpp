// Test driver of the build: shows one step of a project as the build would run it, and
// with --run runs it through the build engine.
//   ostra-step <file.pid> --step cc|asm|link|hex [file] [--run]
// Without a file, cc takes the project's first C source and asm its first assembly source.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ostra/OstraProject.h"
#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildEngine.h"
#include "platform/Path.h"

namespace {

using namespace ostra;
using namespace ostra::build;

// Stands in for the user interface. Every question is answered with no and no program is started,
// so a run never waits for anyone. Messages go to stderr, which leaves stdout to the step and the
// tool's output.
class ConsoleHost : public ProjectHost {
 public:
  void ShowMessage(int id, const std::string& text, MessageIcon) override {
    std::fprintf(stderr, "ostra-step: message %d: %s\n", id, text.c_str());
  }
  bool AskOkCancel(int, const std::string&) override { return false; }
  bool StartProgram(const std::vector<std::string>&) override { return false; }
};

// Returns 2 for a bad command line, apart from the 1 that main gives for an unreadable project, a
// refused plan or a failed step.
int usage() {
  std::fprintf(stderr, "usage: ostra-step <file.pid> --step cc|asm|link|hex [file] [--run]\n");
  return 2;
}

bool hasExtension(const std::string& path, const char* ext) { return PathKey(path).ends_with(ext); }

// The project's sources in tree order.
std::vector<const srcFileStatusInfo*> sources(const OstraProject& project) {
  std::vector<const srcFileStatusInfo*> list;
  for (const TreeItem& item : project.m_files.Items(TreeFolder::Source)) {
    srcFileStatusInfo* source = nullptr;
    // An item without a record is left out, so callers may dereference each pointer in the list.
    if (project.m_files.m_mapSrcFiles.Lookup(item.key, source)) list.push_back(source);
  }
  return list;
}

// With an empty file the first source in tree order that has the extension is taken. A named file
// is matched by path alone and the extension plays no part. Returns null when nothing matches.
const srcFileStatusInfo* findSource(const OstraProject& project, const std::string& file, const char* ext) {
  const std::string wanted = file.empty() ? "" : PathKey(AbsolutePath(file));
  for (const srcFileStatusInfo* source : sources(project)) {
    if (wanted.empty() ? hasExtension(source->m_strPath.str(), ext) : PathKey(source->m_strPath.str()) == wanted)
      return source;
  }
  return nullptr;
}

// A source uses the set it names; a file the project has no record of falls back to the project's
// own set.
std::string setOf(const OstraProject& project, const srcFileStatusInfo* source) {
  return source ? source->m_strSetName.str() : project.m_strProjectSetName.str();
}

struct Step {
  StepPlan plan;
  std::string setName;
};

// Plans one step without starting anything. Whatever is not cc, asm or link is planned as hex, so
// the kind has to be checked before the call, as main does.
Step makeStep(OstraProject& project, const StepContext& context, const std::string& kind, const std::string& file) {
  const std::string projectTitle = FileTitle(project.m_strProjectPath.str());
  projectTargetOption* target = project.m_targetSets.Find(project.m_strTargetSetName);
  // The link step writes this file and the hex step reads it, so both take the path from here.
  const std::string absFile = FolderArgument(target->outputPath.str()) + projectTitle + ".abs";
  if (kind == "cc" || kind == "asm") {
    const srcFileStatusInfo* source = findSource(project, file, kind == "cc" ? ".c" : ".asm");
    const std::string path = source ? source->m_strPath.str() : AbsolutePath(file);
    const std::string setName = setOf(project, source);
    const projectCcQezOption* options = project.m_ccQezSets.Find(setName.c_str());
    if (kind == "cc") return {MakeCompileStep(context, *options, setName, path), setName};
    // The last argument tells whether the project has a record for the file. It is false for an
    // assembly file named on the command line that is not among the project's sources.
    return {MakeAssembleStep(context, *options, setName, path, source != nullptr), setName};
  }
  if (kind == "link") {
    LinkStep inputs;
    for (const srcFileStatusInfo* source : sources(project)) {
      const projectCcQezOption* options = project.m_ccQezSets.Find(source->m_strSetName);
      // The object is named by the source's title alone and lies in the intermediate folder of
      // that source's own set, so sub/b.c gives b.obj. The space at the end separates it from the
      // next name.
      inputs.objects += FolderArgument(options->intermediatePath.str()) + FileTitle(source->m_strPath.str()) + ".obj ";
    }
    for (const TreeItem& item : project.m_files.Items(TreeFolder::Library)) {
      libFileStatusInfo* library = nullptr;
      if (!project.m_files.m_mapLibFiles.Lookup(item.key, library)) continue;
      std::string relative = MakeRelativePath(context.projectFolder, library->m_strPath.str());
      (library->m_bObject && hasExtension(relative, ".obj") ? inputs.objects : inputs.libraries) += relative + " ";
    }
    inputs.absFile = absFile;
    return {MakeLinkStep(context, *target, project.m_strTargetSetName.str(), inputs), project.m_strTargetSetName.str()};
  }
  const std::string hexFile = FolderArgument(target->hexOutputPath.str()) + projectTitle + ".hex";
  return {MakeHexStep(context, *target, absFile, hexFile), project.m_strTargetSetName.str()};
}

void show(const StepCommand& c) {
  std::printf("heading: %s", c.heading.c_str());
  std::printf("options:%s\n", c.optionText.c_str());
  // The line end is printed as visible characters, to show that the file holds the option text
  // followed by CR and LF.
  if (!c.responseName.empty()) std::printf("response file %s:%s\\r\\n\n", c.responseName.c_str(), c.optionText.c_str());
  for (const std::string& entry : c.environment) {
    // The environment is mostly inherited, so only these four variables are printed. An entry
    // without '=' counts as a name in full.
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "PATH" || name == "INCLJ5" || name == "DCL" || name == "SORVI") std::printf("environment: %s\n", entry.c_str());
  }
  std::printf("argv:");
  // The word at responseArg is shown as "@" and the response file's name in place of the stored
  // argument. The index is compared as a signed number, so a negative responseArg matches no word.
  for (std::size_t i = 0; i < c.args.size(); ++i)
    std::printf(" %s", static_cast<int>(i) == c.responseArg ? ("@" + c.responseName).c_str() : c.args[i].c_str());
  std::printf("\n");
}

// The plan runs on the engine's worker, which fills in result; result is read only after
// JoinWorker has returned.
int run(BuildEngine& engine, const StepPlan& plan, const std::string& projectPath) {
  StepResult result;
  engine.StartBuildProject(projectPath, [&](BuildEngine& e) {
    result = e.RunStep(plan);
    e.StopIfCancelled();
    return result.started && !result.verdict.failed;
  });
  engine.JoinWorker();
  int ends = 0;
  // Events that are neither text nor a message are counted as build ends, so the summary shows
  // whether the build ended exactly once.
  for (const BuildEvent& event : engine.TakeEvents()) {
    if (event.kind == BuildEvent::Text) std::fputs(event.text.c_str(), stdout);
    else if (event.kind == BuildEvent::Message) std::printf("message %d: %s\n", event.id, event.text.c_str());
    else ++ends;
  }
  std::printf("counts: %d error(s), %d warning(s); status %d, signal %d; %s; %d build end\n", result.verdict.errors,
              result.verdict.warnings, result.exit.status, result.exit.signal,
              result.started && !result.verdict.failed ? "step succeeded" : "step failed", ends);
  return result.started && !result.verdict.failed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() < 3 || words[1] != "--step") return usage();
  const std::string kind = words[2];
  // Needed here because makeStep would plan an unknown kind as a hex step.
  if (kind != "cc" && kind != "asm" && kind != "link" && kind != "hex") return usage();
  bool runIt = false;
  std::string file;
  // Any word other than --run is taken as the file, and the last one wins. Both branches are cast
  // to void so that the conditional has one type.
  for (std::size_t i = 3; i < words.size(); ++i) (words[i] == "--run" ? void(runIt = true) : void(file = words[i]));

  ConsoleHost host;
  OstraSettings settings(platform::RegistryStore::currentUser(), platform::programFolder());
  OstraProject project(settings, host);
  if (project.ReadProjectFile(false, words[0]) != 0) return 1;
  StepContext context{project.GetProjectFolder(), ReadToolFolders(settings), InheritedEnvironment()};
  const Step step = makeStep(project, context, kind, file);
  if (!step.plan.ok()) {
    std::printf("refused: %s\n", step.plan.error.c_str());
    return 1;
  }
  show(step.plan.command);
  if (!runIt) return 0;
  // The engine gets the context the plan was made from, so the step runs with the folders and
  // environment just shown.
  BuildEngine engine(settings, context);
  return run(engine, step.plan, project.m_strProjectPath.str());
}
