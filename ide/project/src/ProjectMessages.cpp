#include "ostra/ProjectMessages.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

extern char** environ;

namespace ostra {

namespace {

struct MessageEntry {
  int id;
  const char* text;
};

constexpr MessageEntry kMessages[] = {
    {IDS_SAVE_PROJECT_FAILED, "Failed to save project file"},
    {IDS_ADD_FILE_FAILED, "%1\n\nFailed to add file project"},
    {IDS_FILE_ALREADY_IN_PROJECT, "%1\n\nFile already in project"},
    {IDS_READ_PROJECT_FAILED, "Failed to read in existing project file.\nProcessing terminated."},
    {IDS_CCQEZ_SET_NOT_FOUND, "Read in compiler and assembler command line options, but option set name not found."},
    {IDS_TARGET_SET_NOT_FOUND, "Read in target options, but option set name not found."},
    {IDS_TOO_MANY_FILES, "Too many source files and include files."},
    {IDS_FILE_OPEN_FAILED, "Failed to open file"},
    {IDS_DIFFERENT_VERSION, "Project file for different version.\nContinue anyway?"},
    {IDS_UNSUPPORTED_FAMILY, "Project file for unsupported model or family.\nContinue anyway?"},
    {IDS_INVALID_PROJECT_FILE, "Invalid project file"},
    {IDS_SAME_OBJECT_NAME, "%1\n\nBuilds the same object file as %2, already in project"},
};

}  // namespace

// One pass, so that an argument holding "%2" stays as it is.
std::string FillMessageArguments(const std::string& text, const std::string& arg1, const std::string& arg2) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += text[++i] == '1' ? arg1 : arg2;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string MessageText(int id, const std::string& arg1, const std::string& arg2) {
  for (const MessageEntry& m : kMessages)
    if (m.id == id) return FillMessageArguments(m.text, arg1, arg2);
  return {};
}

bool StartDetachedProgram(const std::vector<std::string>& args, const std::string& folder) {
  if (args.empty()) return false;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A middle child starts the program and ends at once, so the program is nobody's child
  // to wait for and leaves no zombie behind.
  pid_t middle = ::fork();
  if (middle < 0) return false;
  if (middle == 0) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(127);
    pid_t program = 0;
    int status = ::posix_spawn(&program, argv[0], nullptr, nullptr, argv.data(), environ);
    ::_exit(status == 0 ? 0 : 127);
  }
  int status = 0;
  if (::waitpid(middle, &status, 0) != middle) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace ostra
