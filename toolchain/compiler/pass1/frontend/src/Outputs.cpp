#include "Outputs.h"

#include <unistd.h>

#include "CompileMode.h"
#include "CrashGuard.h"
#include "Pass1.h"
#include "platform/CommandLine.h"
#include "platform/Path.h"
#include "platform/SameFile.h"

namespace yelta {

bool names_an_input(const Pass1& p, const std::string& name) {
  if (!p.source.path.empty() && platform::sameFile(name, p.source.path)) return true;
  const std::vector<std::string>& args = p.options.args;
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

bool commit_output(platform::ReplacingFile& file, int temp_slot, int target_slot) {
  unguard_file(temp_slot);
  if (target_slot >= 0) unguard_file(target_slot);
  return file.commit();
}

void remove_output(platform::ReplacingFile& file, int temp_slot, int target_slot) {
  if (!file.isOpen()) return;
  std::string target = file.target();
  file.discard();
  unguard_file(temp_slot);
  if (target_slot >= 0) unguard_file(target_slot);
  ::unlink(target.c_str());
}

void stop_outputs(Pass1& p) {
  if (p.list.file.isOpen()) commit_output(p.list.file, CS_ListTemp);
  if (p.outputs.prototypes.isOpen()) commit_output(p.outputs.prototypes, CS_PrototypeTemp);
  remove_output(p.outputs.intermediate, CS_IntermediateTemp, CS_IntermediateTarget);
  remove_output(p.outputs.preprocessed, CS_PreprocessedTemp, CS_PreprocessedTarget);
  remove_scratch_files(p);
}

}  // namespace yelta
