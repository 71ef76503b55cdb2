#include "Passes.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "Run.h"
#include "platform/Process.h"
#include "platform/Interrupt.h"
#include "platform/Path.h"

namespace tarn {

namespace {

std::optional<std::string> programIn(std::string_view folder, const std::string& name) {
  std::optional<std::string> found = platform::findFileCaseBlind(platform::joinPath(folder, name));
  if (found && platform::isRegularFile(*found) && ::access(found->c_str(), X_OK) == 0) return found;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> find_pass_program(const std::string& name) {
  if (auto found = programIn(platform::programFolder(), name)) return found;
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // An empty element would mean the current folder, which is never searched.
    if (!folder.empty())
      if (auto found = programIn(folder, name)) return found;
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

int run_pass(Run& run, const std::string& name, const std::vector<std::string>& args, DriverMessage not_found) {
  std::optional<std::string> program = find_pass_program(name);
  if (!program) driver_fatal(run, not_found);
  std::fflush(run.console);
  platform::ProcessOptions options;
  options.program = *program;
  options.inheritInput = true;
  options.passInterrupts = true;
  const platform::ProcessExit e = platform::runProgram(args, options);
  if (platform::interruptRequested()) throw DriverStop{3};
  if (!e.started) driver_fatal(run, not_found);
  // A pass ends with 0 to 3; any other status (a sanitizer's report, a crash the pass did
  // not catch) is a failure, never a count of warnings.
  if (e.signal || e.status < 0 || e.status > 3) return 3;
  return e.status;
}

}  // namespace tarn
