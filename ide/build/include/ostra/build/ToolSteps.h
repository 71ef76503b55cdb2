// One build step as a command ready to run: the heading and option line that the output
// window shows, the response file's name and line, the argument vector, the environment
// block and the working folder (always the project folder), and the files the step writes.
// No shell is involved: every tool, the compiler driver too, gets its argument vector.
// A name that would change a response file's words is refused here, before any tool runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ostra/OptionSets.h"
#include "ostra/ToolSettings.h"
#include "ostra/build/ToolOptions.h"

namespace ostra::build {

enum class ToolKind { Compiler, AssemblerOnCompile, AssemblerOnSource, Linker, Converter };

// The tool folders of the settings, with the folder lists read from them.
struct ToolFolders {
  std::string compilerFolder;  // Tarn
  std::string toolFolder;      // Kasmo, Trel, Wyst
  std::string dclFolder;
  std::vector<std::string> systemIncludes;
  std::vector<std::string> libraryFolders;
};
ToolFolders ReadToolFolders(const OstraSettings& settings);

// A ";"-separated folder text as a list: pieces trimmed, empty ones skipped, trailing
// separators taken off except a root's.
std::vector<std::string> LoadFolderList(std::string_view text);

// A folder of the options made absolute against the project folder, created when missing
// (one level; the name stays when that fails), ending in "/". An empty text is ".".
std::string PrepareFolder(std::string_view text, std::string_view projectFolder);

struct StepContext {
  std::string projectFolder;  // ending in "/"
  ToolFolders folders;
  std::vector<std::string> environment;  // the block the tools start from
};

struct StepCommand {
  ToolKind tool = ToolKind::Compiler;
  std::string heading;
  std::string optionText;
  std::string responseName;  // the name the user finds the options under; empty: no file
  std::vector<std::string> args;
  int responseArg = -1;  // the word that becomes "@" + the response file actually written
  std::vector<std::string> environment;
  std::string folder;
  std::vector<std::string> outputs;  // project-relative; removed when the step is cancelled
};

struct StepPlan {
  StepCommand command;
  std::string error;  // why the step cannot run; the command is empty then
  bool ok() const { return error.empty(); }
};

StepPlan MakeCompileStep(const StepContext& context, const projectCcQezOption& options, const std::string& setName,
                         const std::string& sourcePath);
// userAssembly: an assembly source of the project; else the output of a compile.
StepPlan MakeAssembleStep(const StepContext& context, const projectCcQezOption& options, const std::string& setName,
                          const std::string& sourcePath, bool userAssembly);
StepPlan MakeLinkStep(const StepContext& context, const projectTargetOption& options, const std::string& setName,
                      const LinkStep& inputs);
StepPlan MakeHexStep(const StepContext& context, const projectTargetOption& options, const std::string& absFile,
                     const std::string& hexFile);

// The environment of the calling process, as the block a context starts from.
std::vector<std::string> InheritedEnvironment();

}  // namespace ostra::build
