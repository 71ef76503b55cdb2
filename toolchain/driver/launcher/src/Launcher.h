// toolprompt: opens an interactive shell in which the tool chain's folders are known. The
// four folders come from the user's settings (or defaults under the tool base); they fill
// the placeholders %1 to %4 of a template script named on the command line, and the shell
// runs the filled script first. Every value is inserted shell-quoted, in one pass that never
// rescans what it inserted, so no setting can run a command or loop the filling.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegistryStore.h"

namespace toolprompt {

// The program, include, device definition and library folders, for %1 to %4.
using ToolPaths = std::array<std::string, 4>;

// The four folders of platform::toolFolder for the tool base.
ToolPaths read_tool_paths(const platform::RegistryStore& settings, const std::string& base);

// The text in single quotes, so that the shell takes it as one word, whatever it holds.
std::string shell_quoted(std::string_view text);

// Every %1 to %4 of the template replaced by its quoted path.
std::string fill_template(std::string_view text, const ToolPaths& paths);

// The template's path: the words joined by blanks, relative to the base unless absolute;
// nothing for an empty command line.
std::optional<std::string> template_path(const std::vector<std::string>& words, const std::string& base);

// Writes the script (owner only, a unique name in `folder`): for bash the user's ~/.bashrc
// first, then the filled template, then the line that removes the script. Its path, or
// nothing when it could not be written.
std::optional<std::string> write_script(const std::string& folder, const std::string& text, bool for_bash);

// The shell's argument vector and, for a shell other than bash, the ENV value it reads.
struct ShellStart {
  std::vector<std::string> args;
  std::optional<std::string> env;
};
ShellStart shell_start(const std::string& shell, const std::string& script);

// The whole run; every failure ends it silently, before the shell starts. Returns only
// when the shell did not start.
void run_toolprompt(const std::vector<std::string>& words);

}  // namespace toolprompt
