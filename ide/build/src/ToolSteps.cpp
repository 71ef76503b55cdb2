// Each Make...Step gathers the names that go into the tool's words, refuses one that would
// change them, and assembles the command from the option text of ToolOptions.
#include "ostra/build/ToolSteps.h"

#include <sys/stat.h>

#include <utility>

#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildMessages.h"
#include "platform/Path.h"

// POSIX keeps the process's environment in this array of "NAME=value" strings, ended by a null
// pointer.
extern char** environ;

namespace ostra::build {

namespace {

constexpr const char* kToolBaseBin = "%J5TOOLBASE%/bin";

// Cuts tabs as well as blanks, since both part words in a response file.
std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// An empty folder stays empty: a slash added to it would turn a bare program name into a path at
// the root, as in "/Tarn".
std::string withSlash(std::string folder) { return folder.empty() || folder.back() == '/' ? folder : folder + "/"; }

// The tools' response files part words at blanks and tabs and start comments at ";" and
// "#"; a word that starts with "@" names another response file.
bool changesToolWords(std::string_view word) {
  return word.find_first_of(" \t;#") != std::string_view::npos || (!word.empty() && word[0] == '@');
}

struct NamedWord {
  const char* field;
  std::string word;
};

// Stops at the first bad word and returns its message, naming the field so that the user can find
// the setting. An empty string means that every word passed, so callers test the result for being
// empty.
std::string firstUnsafe(const std::vector<NamedWord>& words) {
  for (const NamedWord& w : words)
    if (changesToolWords(w.word)) return BuildMessageText(IDS_UNSAFE_TOOL_WORD, w.field, w.word);
  return {};
}

// The environment block with PATH led by the tool's folder and one variable of the tool's.
std::vector<std::string> toolEnvironment(const StepContext& context, const std::string& toolFolder,
                                         const std::string& variable, const std::string& value) {
  // The inherited PATH and any old value of the tool's variable are held back and added anew at
  // the end, so neither name is left with a second, older entry. The "=" is part of the
  // comparison, so "DCL" doesn't take out "DCLX=1".
  std::vector<std::string> block;
  std::string inheritedPath;
  for (const std::string& entry : context.environment) {
    if (entry.rfind("PATH=", 0) == 0) inheritedPath = entry.substr(5);
    else if (variable.empty() || entry.rfind(variable + "=", 0) != 0) block.push_back(entry);
  }
  // The tool's folder leads, so its programs are found before others of the same name. With no
  // inherited PATH no ":" is added, because an empty PATH element means the current folder.
  block.push_back("PATH=" + toolFolder + (inheritedPath.empty() ? "" : ":" + inheritedPath));
  if (!variable.empty()) block.push_back(variable + "=" + value);
  return block;
}

// Every folder is followed by ";", the last one too: "a" and "b" give "a;b;". No folders give an
// empty value.
std::string folderListValue(const std::vector<std::string>& folders) {
  std::string value;
  for (const std::string& folder : folders) value += folder + ";";
  return value;
}

std::string sourceArgument(const StepContext& context, const std::string& path) {
  return MakeRelativePath(context.projectFolder, platform::nativePath(path));
}

// A plan with an error text carries a command that was never filled in, so error must be looked at
// before command.
StepPlan refused(std::string error) {
  StepPlan plan;
  plan.error = std::move(error);
  return plan;
}

// The words of a source step that name files or folders, by the set's fields.
std::vector<NamedWord> sourceWords(const projectCcQezOption& o, const SourceStep& step, const std::string& source) {
  // Every one of these is checked for compiling and assembling alike, even if the set's switches
  // leave it out of this command. Blanks around a folder are cut first, as FolderArgument cuts
  // them too; only blanks inside it are a reason to refuse.
  std::vector<NamedWord> words = {{"source file", source}};
  for (const std::string& folder : step.userIncludes) words.push_back({"includePath", folder});
  words.push_back({"intermediatePath", trimmed(o.intermediatePath.str())});
  words.push_back({"printPath", trimmed(o.printPath.str())});
  words.push_back({"prototypePath", trimmed(o.prototypePath.str())});
  for (const auto& [field, ext] : {std::pair{"printFileExt", &o.printFileExt}, std::pair{"callTreeExt", &o.callTreeExt},
                                   std::pair{"externDeclExt", &o.externDeclExt}})
    words.push_back({field, ext->str()});
  return words;
}

StepCommand baseCommand(const StepContext& context, ToolKind tool, std::string heading, std::string optionText) {
  StepCommand command;
  command.tool = tool;
  command.heading = std::move(heading);
  command.optionText = std::move(optionText);
  command.folder = context.projectFolder;
  return command;
}

}  // namespace

// Empty entries are dropped: "inc; ;lib/" gives two folders, the second without its last slash.
std::vector<std::string> LoadFolderList(std::string_view text) {
  std::vector<std::string> list;
  std::size_t at = 0;
  // The "<=" lets a text that ends in ";" take one more round with an empty piece, which substr
  // allows at the very end and the check below drops.
  while (at <= text.size()) {
    const std::size_t end = text.find(';', at);
    std::string folder = trimmed(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (!folder.empty()) {
      // The slash is cut only while more than one character is left, so the root folder "/" stays
      // what it is.
      folder = platform::nativePath(folder);
      while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      list.push_back(folder);
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return list;
}

// The last argument of each read is the fallback. The two lists are split here once, while the
// single folders stay as read and get their slash when a command is put together.
ToolFolders ReadToolFolders(const OstraSettings& settings) {
  ToolFolders f;
  f.compilerFolder = settings.ReadToolSetting("Tarn", "ExePath", kToolBaseBin);
  f.toolFolder = settings.ReadToolSetting("Dolvo", "ExePath", kToolBaseBin);
  f.dclFolder = settings.ReadToolSetting("Dolvo", "DclPath", "%J5TOOLBASE%/dcl");
  f.systemIncludes = LoadFolderList(settings.ReadToolSetting("Tarn", "IncPath", "%J5TOOLBASE%/inc"));
  f.libraryFolders = LoadFolderList(settings.ReadToolSetting("Dolvo", "LibPath", "%J5TOOLBASE%/lib"));
  return f;
}

// Blank text means the project folder, and a relative folder is taken from there, not from the
// process's current folder. mkdir makes the last level only, so the parent must already be there.
std::string PrepareFolder(std::string_view text, std::string_view projectFolder) {
  std::string folder = platform::nativePath(trimmed(text));
  if (folder.empty()) folder = ".";
  if (folder[0] != '/') folder = platform::joinPath(projectFolder, folder);
  if (!platform::isFolder(folder)) ::mkdir(folder.c_str(), 0777);
  return withSlash(folder);
}

// Copies the strings, so the block doesn't change when the process's environment does later.
std::vector<std::string> InheritedEnvironment() {
  std::vector<std::string> block;
  for (char** entry = environ; entry && *entry; ++entry) block.emplace_back(*entry);
  return block;
}

// The names are checked before anything is put together, because the option text joins them
// unquoted and a bad one could no longer be told from a switch.
StepPlan MakeCompileStep(const StepContext& context, const projectCcQezOption& o, const std::string& setName,
                         const std::string& sourcePath) {
  const std::string source = sourceArgument(context, sourcePath);
  const SourceStep step{FileTitle(source), LoadFolderList(o.includePath.str()), false};
  if (std::string error = firstUnsafe(sourceWords(o, step, source)); !error.empty()) return refused(error);
  StepPlan plan;
  // c refers into the plan, so each field set through it is already in what is returned.
  StepCommand& c = plan.command = baseCommand(context, ToolKind::Compiler, BuildMessageText(IDS_COMPILING, source),
                                              CompilerOptionText(o, step));
  c.responseName = setName + ".~cc";
  c.args = {withSlash(context.folders.compilerFolder) + "Tarn", "@", source};
  // This is the index of the "@" word in args; the two must change together. Here "@" comes before
  // the source, in the assembler's command after it, which makes it 2 there.
  c.responseArg = 1;
  c.environment = toolEnvironment(context, context.folders.compilerFolder, "INCLJ5",
                                  folderListValue(context.folders.systemIncludes));
  // The folder is formed by the same FolderArgument call as the "/Fa" switch, so the file named
  // here is the one the compiler is told to write.
  c.outputs = {FolderArgument(o.intermediatePath.str()) + step.inputTitle + ".asm"};
  return plan;
}

StepPlan MakeAssembleStep(const StepContext& context, const projectCcQezOption& o, const std::string& setName,
                          const std::string& sourcePath, bool userAssembly) {
  const std::string source = sourceArgument(context, sourcePath);
  const SourceStep step{FileTitle(source), LoadFolderList(o.includePath.str()), userAssembly};
  if (std::string error = firstUnsafe(sourceWords(o, step, source)); !error.empty()) return refused(error);
  StepPlan plan;
  StepCommand& c = plan.command =
      baseCommand(context, userAssembly ? ToolKind::AssemblerOnSource : ToolKind::AssemblerOnCompile,
                  BuildMessageText(IDS_ASSEMBLING, source), AssemblerOptionText(o, step));
  // Hand-written and compiled sources get response files of different names, so one set can have
  // both without the one overwriting the other.
  c.responseName = setName + (userAssembly ? ".~as" : ".~~a");
  c.args = {withSlash(context.folders.toolFolder) + "Kasmo", source, "@"};
  c.responseArg = 2;
  c.environment = toolEnvironment(context, context.folders.toolFolder, "DCL", context.folders.dclFolder);
  // These names repeat the rules of "/O" and "/PR" in AssemblerOptionText: ".\" for an empty
  // folder and "prn" for an empty extension. A change on one side needs the same on the other, or
  // the step names files the assembler doesn't write.
  if (o.outputObject) c.outputs.push_back(FolderArgument(o.intermediatePath.str(), ".\\") + step.inputTitle + ".obj");
  if (o.printFile)
    c.outputs.push_back(FolderArgument(o.printPath.str(), ".\\") + step.inputTitle + "." +
                        (o.printFileExt.IsEmpty() ? std::string("prn") : o.printFileExt.str()));
  return plan;
}

StepPlan MakeLinkStep(const StepContext& context, const projectTargetOption& o, const std::string& setName,
                      const LinkStep& inputs) {
  if (std::string error = firstUnsafe({{"outputPath", inputs.absFile}}); !error.empty()) return refused(error);
  StepPlan plan;
  StepCommand& c = plan.command =
      baseCommand(context, ToolKind::Linker, BuildMessageText(IDS_LINKING), LinkerOptionText(o, inputs));
  c.responseName = setName + ".~rl";
  c.args = {withSlash(context.folders.toolFolder) + "Trel", "@"};
  c.responseArg = 1;
  // The library folders reach the linker through this variable and not as switches.
  c.environment = toolEnvironment(context, context.folders.toolFolder, "SORVI",
                                  folderListValue(context.folders.libraryFolders));
  c.outputs = {inputs.absFile};
  return plan;
}

// This command has no response file: the options go straight into args. " /H a.abs a.hex" becomes
// the three arguments "/H", "a.abs" and "a.hex".
StepPlan MakeHexStep(const StepContext& context, const projectTargetOption& o, const std::string& absFile,
                     const std::string& hexFile) {
  if (std::string error = firstUnsafe({{"outputPath", absFile}, {"hexOutputPath", hexFile}}); !error.empty())
    return refused(error);
  StepPlan plan;
  StepCommand& c = plan.command = baseCommand(context, ToolKind::Converter, BuildMessageText(IDS_GENERATING_HEX),
                                              HexConverterOptions(o, absFile, hexFile));
  c.args = {withSlash(context.folders.toolFolder) + "Wyst"};
  // Starts at 1 to pass the leading blank, which would otherwise give an empty first argument. The
  // names were checked for blanks above, so each stays one argument.
  for (std::size_t at = 1; at < c.optionText.size();) {
    const std::size_t blank = c.optionText.find(' ', at);
    c.args.push_back(c.optionText.substr(at, blank == std::string::npos ? std::string::npos : blank - at));
    at = blank == std::string::npos ? c.optionText.size() : blank + 1;
  }
  // The converter needs no variable of its own; the empty name leaves all inherited entries but
  // PATH as they are.
  c.environment = toolEnvironment(context, context.folders.toolFolder, "", "");
  c.outputs = {hexFile};
  return plan;
}

}  // namespace ostra::build
