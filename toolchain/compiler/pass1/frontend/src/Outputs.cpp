/*
 * Carries each output from opening to commit or removal and keeps it from overwriting an input.
 * open_output fills the crash-guard slots, and commit_output or remove_output must be given the
 * same slots to release them. Includes met in between are checked against the targets of the open
 * outputs.
 */
#include "Outputs.h"

#include <unistd.h>

#include "CompileMode.h"
#include "CrashGuard.h"
#include "Diag.h"
#include "Pass1.h"
#include "platform/CommandLine.h"
#include "platform/OutputCheck.h"
#include "platform/Path.h"
#include "platform/SameFile.h"

namespace yelta {

bool names_an_input(const Pass1& p, const std::string& name) {
  if (!p.source.path.empty() && platform::sameFile(name, p.source.path)) return true;
  if (platform::replacesInput(name, p.input_files)) return true;
  const std::vector<std::string>& args = p.options.args;
  // Begins at the current argument. An option's separate operand, such as the "inc" of "/I inc",
  // is not an option word and so is compared as well.
  for (std::size_t i = p.options.arg_index; i < args.size(); ++i)
    if (!platform::isOptionWord(args[i]) && platform::sameFile(name, args[i])) return true;
  return false;
}

bool open_output(Pass1& p, platform::ReplacingFile& file, const std::string& name, int temp_slot, int target_slot) {
  if (names_an_input(p, name)) return false;
  if (!file.open(name)) return false;
  guard_file(temp_slot, file.tempPath());
  if (target_slot >= 0) guard_file(target_slot, file.target());
  return true;
}

bool commit_output(Pass1& p, platform::ReplacingFile& file, int temp_slot, int target_slot) {
  // The guards are released before the commit, since a target slot still set would let a crash
  // delete the finished file.
  unguard_file(temp_slot);
  if (target_slot >= 0) unguard_file(target_slot);
  if (names_an_input(p, file.target())) {
    file.discard();
    return false;
  }
  return file.commit();
}

void remove_output(Pass1& p, platform::ReplacingFile& file, int temp_slot, int target_slot) {
  // An output that is not open is left alone, so a file already standing under its name is not
  // unlinked.
  if (!file.isOpen()) return;
  std::string target = file.target();
  file.discard();
  unguard_file(temp_slot);
  if (target_slot >= 0) unguard_file(target_slot);
  if (!names_an_input(p, target)) ::unlink(target.c_str());
}

void note_include_input(Pass1& p, const std::string& path) {
  p.input_files.push_back(path);
  auto names = [&](const platform::ReplacingFile& f) { return f.isOpen() && platform::sameFile(f.target(), path); };
  if (names(p.outputs.intermediate) || names(p.outputs.preprocessed) || names(p.outputs.prototypes))
    option_fatal(p, F0051);
  if (names(p.list.file)) option_fatal(p, F0052);
  const CallTreeState& t = p.call_tree;
  if ((t.appended || t.fresh.isOpen()) && platform::sameFile(t.name, path)) {
    std::fputs("\n", p.diag.console);
    option_fatal(p, F0053);
  }
}

void stop_outputs(Pass1& p) {
  if (p.list.file.isOpen()) commit_output(p, p.list.file, CS_ListTemp);
  if (p.outputs.prototypes.isOpen()) commit_output(p, p.outputs.prototypes, CS_PrototypeTemp);
  remove_output(p, p.outputs.intermediate, CS_IntermediateTemp, CS_IntermediateTarget);
  remove_output(p, p.outputs.preprocessed, CS_PreprocessedTemp, CS_PreprocessedTarget);
  remove_scratch_files(p);
}

}  // namespace yelta
