#include "Sources.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "Inputs.h"
#include "Messages.h"
#include "OptionTable.h"
#include "Passes.h"
#include "PrivateFolder.h"
#include "Run.h"
#include "platform/Path.h"
#include "platform/SameFile.h"

namespace tarn {

namespace {

bool writableFolder(const std::string& folder) {
  const std::string native = platform::nativePath(folder.empty() ? "." : folder);
  return platform::isFolder(native) && ::access(native.c_str(), W_OK) == 0;
}

std::string withoutExtension(const std::string& file) { return file.substr(0, platform::extensionDot(file)); }

// Where the second pass writes the source's assembly file: a /Fa file as given (with
// ".asm" when it has no extension), else the source's name in the /Fa folder or here.
std::string assemblyOutput(const Run& run, const std::string& source) {
  if (run.assembly && run.assembly->names_file) {
    const std::string& file = run.assembly->text;
    return platform::extensionDot(file) == std::string::npos ? file + ".asm" : file;
  }
  const std::string name = withoutExtension(platform::fileNameOf(source)) + ".asm";
  return run.assembly && !run.assembly->text.empty() ? platform::joinPath(run.assembly->text, name) : name;
}

std::string keptIntermediateName(const std::string& source) { return "~$" + platform::fileNameOf(source); }

[[noreturn]] void calltreeRefused(Run& run) {
  std::fputs("\n", run.console);
  driver_fatal(run, F0053);
}

bool isEarlierOutput(const Run& run, const std::string& name) {
  for (const std::string& earlier : run.outputs)
    if (earlier == name || platform::sameFile(earlier, name)) return true;
  return !run.calltree_target.empty() && platform::sameFile(run.calltree_target, name);
}

// The outputs must not be an input: checked when the source is set up, and again once its
// first pass has named the files it included.
void refuseOutputsOverInputs(Run& run, const SourceWork& work) {
  if (!run.calltree_target.empty() && names_an_input(run, run.calltree_target)) calltreeRefused(run);
  if (!work.output.empty() && names_an_input(run, work.output)) driver_fatal(run, F0051);
  if (run.keep_intermediate && names_an_input(run, keptIntermediateName(work.source))) driver_fatal(run, F0051);
}

// The output must be writable, and must not be an input or an earlier output (a/main.c
// and b/main.c without /Fa), which the second pass would overwrite.
void checkOutput(Run& run, const std::string& output) {
  if (!writableFolder(platform::folderOf(output))) driver_fatal(run, F0051);
  if (platform::pathExists(output) && !platform::isRegularFile(output)) driver_fatal(run, F0051);
  if (isEarlierOutput(run, output)) driver_fatal(run, F0051);
  run.outputs.push_back(output);
}

std::string assemblyEntry(const Run& run) {
  if (!run.assembly) return "";
  std::string text = run.assembly->text;
  // The second pass knows a folder by its last character.
  if (!run.assembly->names_file && !text.empty() && !platform::isFolderSeparator(text.back())) text += '/';
  return "/Fa" + text;
}

// The listing is started once, before the first source's first pass; every first pass
// appends to it.
void startCalltree(Run& run, std::vector<std::string>& first_pass) {
  if (run.calltree_target.empty()) return;
  if (!run.calltree) {
    auto file = std::make_unique<platform::ReplacingFile>();
    if (!file->open(run.calltree_target)) {
      std::fputs("\n", run.console);
      driver_fatal(run, F0053);
    }
    std::fputs("TARN C Compiler, Ver.3.41, Calltree Listing\n\n", file->stream());
    std::fflush(file->stream());
    run.calltree = std::move(file);
  }
  first_pass[run.calltree_entry] = "/CT" + run.calltree->tempPath();
}

std::vector<std::string> withEntries(std::vector<std::string> list, std::initializer_list<std::string> entries) {
  for (const std::string& e : entries)
    if (!e.empty()) list.push_back(e);
  return list;
}

// A failed compile leaves no assembly file behind, not even an old one that a build
// would take for up to date; but only a file the second pass wrote goes, since the failed
// first pass left no record of the files it included.
void removeStaleOutput(Run& run, const std::string& output) {
  if (!platform::pathExists(output) || names_an_input(run, output)) return;
  if (!begins_with_line(output, ";; Compile Options : ")) return;
  if (std::remove(platform::nativePath(output).c_str()) != 0) driver_fatal(run, F0042, {output});
}

void keepIntermediate(Run& run, const std::string& intermediate, const std::string& source) {
  const std::string kept = keptIntermediateName(source);
  if (platform::pathExists(intermediate) && std::rename(intermediate.c_str(), kept.c_str()) != 0)
    driver_fatal(run, F0042, {intermediate});
}

}  // namespace

void set_up_source(Run& run, const std::string& source) {
  SourceWork work{source, assemblyEntry(run), "", run.first_pass, run.second_pass};
  if (!run.preprocess_only) {
    if (!run.seen[O_T]) driver_fatal(run, F0021);
    work.output = assemblyOutput(run, source);
    checkOutput(run, work.output);
  }
  run.sources.push_back(std::move(work));
  refuseOutputsOverInputs(run, run.sources.back());
  if (run.assembly && run.assembly->names_file) run.assembly.reset();
}

void compile_source(Run& run, SourceWork& work) {
  startCalltree(run, work.first_pass);
  PrivateFolder folder;
  std::string intermediate;
  if (!run.preprocess_only) {
    if (!folder.create()) driver_fatal(run, F0051);
    intermediate = folder.path() + "/~$" + platform::fileNameOf(work.source);
  }
  const int first = run_pass(
      run, kFirstPass, withEntries(work.first_pass, {intermediate.empty() ? "" : "/Fi" + intermediate, work.source}),
      F0040);
  if (first >= 2) run.included_unknown = true;
  if (first >= 2 && !run.preprocess_only) removeStaleOutput(run, work.output);
  if (first > 2) throw DriverStop{3};
  int second = 0;
  if (!run.preprocess_only && first < 2) {
    note_included_files(run, intermediate);
    refuseOutputsOverInputs(run, work);
    second = run_pass(run, kSecondPass, withEntries(work.second_pass, {work.assembly_entry, intermediate}), F0041);
    if (run.keep_intermediate) keepIntermediate(run, intermediate, work.source);
  }
  if (!folder.remove()) driver_fatal(run, F0042, {intermediate});
  run.largest_status = std::max({run.largest_status, first, second});
}

}  // namespace tarn
