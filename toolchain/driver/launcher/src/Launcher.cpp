/*
 * Fills a template script with the tool folders and replaces the process with an interactive shell
 * that runs it. run_toolprompt leads the steps: it reads the folders and the template, writes the
 * filled script to a temporary file, changes to the tool base and calls execv. The script's last
 * line removes the file, so the launcher deletes it only when a step fails after the writing. Bash
 * takes the script as its rcfile, other shells through ENV, and both writing and starting depend
 * on that same test.
 */
#include "Launcher.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/InputFile.h"
#include "platform/Path.h"
#include "platform/ToolFolders.h"

namespace toolprompt {

namespace {

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // One write may take only part of the text, so the next goes on from done. A result of 0
    // counts as a failure, or the loop might never end.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

ToolPaths read_tool_paths(const platform::RegistryStore& settings, const std::string& base) {
  using platform::ToolFolder;
  ToolPaths paths;
  const ToolFolder kinds[] = {ToolFolder::Programs, ToolFolder::Includes, ToolFolder::DeviceDefinitions,
                              ToolFolder::Libraries};
  // The order of kinds is the numbering of the placeholders: index 0 fills %1.
  for (std::size_t i = 0; i < paths.size(); ++i) paths[i] = platform::toolFolder(kinds[i], settings, base);
  return paths;
}

std::string shell_quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so the quote is closed, written escaped and
    // opened again: it's becomes 'it'\''s'.
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

std::string fill_template(std::string_view text, const ToolPaths& paths) {
  std::string filled;
  filled.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Anything else, such as %5 or a % at the very end, is copied as it stands.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '4') {
      filled += shell_quoted(paths[static_cast<std::size_t>(text[i + 1] - '1')]);
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

std::optional<std::string> template_path(const std::vector<std::string>& words, const std::string& base) {
  std::string name;
  for (const std::string& w : words) name += (name.empty() ? "" : " ") + w;
  if (name.empty()) return std::nullopt;
  return name[0] == '/' ? name : base + "/" + name;
}

namespace {

// The folder for the script: XDG_RUNTIME_DIR, else TMPDIR, else /tmp.
std::string script_folder() {
  for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value && *value && platform::isFolder(value)) return value;
  }
  return "/tmp";
}

}  // namespace

std::optional<std::string> write_script(const std::string& folder, const std::string& text, bool for_bash) {
  std::string path = platform::joinPath(folder, "_$J5Env$.XXXXXX");
  // mkstemp writes the name it chose over the X's in path, so the removal line below names the
  // real file.
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return std::nullopt;
  std::string script;
  if (for_bash) script += "[ -f ~/.bashrc ] && . ~/.bashrc\n";
  script += text;
  if (!text.empty() && text.back() != '\n') script += '\n';
  script += "rm -f -- " + shell_quoted(path) + "\n";
  const bool written = writeAll(fd, script);
  // close comes first in the test, so the descriptor is closed even when the writing failed.
  if (::close(fd) != 0 || !written) {
    ::unlink(path.c_str());
    return std::nullopt;
  }
  return path;
}

namespace {

bool is_bash(const std::string& shell) { return platform::fileNameOf(shell) == "bash"; }

}  // namespace

ShellStart shell_start(const std::string& shell, const std::string& script) {
  if (is_bash(shell)) return {{shell, "--rcfile", script, "-i"}, std::nullopt};
  return {{shell, "-i"}, script};
}

void run_toolprompt(const std::vector<std::string>& words) {
  const std::string base = platform::toolBase(platform::programFolder());
  const ToolPaths paths = read_tool_paths(platform::RegistryStore::currentUser(), base);
  std::optional<std::string> templateFile = template_path(words, base);
  if (!templateFile) return;
  std::string text;
  if (platform::readInputFile(*templateFile, text) != platform::ReadStatus::Ok) return;
  const char* shellVariable = std::getenv("SHELL");
  const std::string shell = shellVariable && *shellVariable ? shellVariable : "/bin/sh";
  std::optional<std::string> script = write_script(script_folder(), fill_template(text, paths), is_bash(shell));
  if (!script) return;
  if (::chdir(base.c_str()) != 0) {
    ::unlink(script->c_str());
    return;
  }
  ShellStart start = shell_start(shell, *script);
  if (start.env) ::setenv("ENV", start.env->c_str(), 1);
  std::vector<char*> argv;
  // The pointers refer to the strings in start, which must stay unchanged until execv.
  for (std::string& a : start.args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(shell.c_str(), argv.data());
  ::unlink(script->c_str());
}

}  // namespace toolprompt
