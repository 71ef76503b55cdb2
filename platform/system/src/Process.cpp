#include "platform/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace platform {

namespace {

// The caller's environment with the added entries replacing those of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& added) {
  std::vector<std::string> result;
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    const std::size_t length = equals ? static_cast<std::size_t>(equals - *entry) : std::strlen(*entry);
    bool replaced = false;
    for (const std::string& a : added)
      if (a.size() > length && a.compare(0, length, *entry, length) == 0 && a[length] == '=') replaced = true;
    if (!replaced) result.emplace_back(*entry);
  }
  result.insert(result.end(), added.begin(), added.end());
  return result;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

int runProcess(const std::vector<std::string>& args, const ProcessOptions& options) {
  if (args.empty()) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!options.outputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  std::vector<std::string> argStrings = args, envStrings = environmentWith(options.environment);
  std::vector<char*> argv = pointers(argStrings), envp = pointers(envStrings);
  pid_t child = 0;
  int status = -1;
  if (::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0 &&
      ::waitpid(child, &status, 0) == child) {
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  } else {
    status = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

}  // namespace platform
