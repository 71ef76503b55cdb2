/*
 * Builds and runs test programs inside a temporary folder that lives as long as its Workspace
 * object. Sources are written there, then assembled, linked, converted and run in that order, each
 * step working on the files the one before it left under the same base name. The build steps share
 * one helper that turns an exit status and a log into an error text, while the run hands back its
 * printed output split into values.
 */
#include "Workspace.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Process.h"

namespace runtime_test {

namespace fs = std::filesystem;

std::string binFolder() { return J5_BIN_DIR; }
std::string sourceFolder() { return J5_SOURCE_DIR; }

std::string Variant::libraryPath() const { return binFolder() + "/../lib/" + core + "/" + folder; }

Workspace::Workspace() {
  // mkdtemp replaces the six X in place, so the pattern must be a writable string; afterwards it
  // holds the real path.
  std::string pattern = (fs::temp_directory_path() / "runtime-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  m_path = pattern;
}

Workspace::~Workspace() {
  if (std::getenv("RUNTIME_TEST_KEEP")) return;  // for a look at the programs after a failure
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(m_path, ignored);
}

void Workspace::write(const std::string& name, const std::string& text) const {
  // The temporary stream closes at the end of the statement, so a tool started next finds the
  // whole text.
  std::ofstream(m_path + "/" + name, std::ios::binary) << text;
}

std::string Workspace::read(const std::string& name) const {
  // A file that can't be opened reads as an empty string.
  std::ifstream in(m_path + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Workspace::tool(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                            int worst) const {
  platform::ProcessOptions options;
  options.folder = m_path;
  options.outputFile = m_path + "/tool.log";
  options.environment = environment;
  const int status = platform::runProcess(args, options);
  const std::string log = read("tool.log");
  // A negative status fails whatever the limit. With worst = 1, statuses 0 and 1 pass and 2
  // returns the log.
  if (status >= 0 && status <= worst)
    return "";
  std::string command;
  for (const std::string& a : args) command += a + " ";
  // The first messages tell; a run of thousands would drown them.
  return command + "ended with " + std::to_string(status) + ":\n" + log.substr(0, 4000);
}

std::string Workspace::assemble(const std::string& name, const std::vector<std::string>& options) const {
  std::vector<std::string> args{binFolder() + "/Kasmo", name + ".asm", "/NPR"};
  args.insert(args.end(), options.begin(), options.end());
  return tool(args, {"DCL=" + sourceFolder() + "/tests/chips"}, 0);
}

std::string Workspace::link(const std::string& command, const Variant& variant, int worst) const {
  std::vector<std::string> args{binFolder() + "/Trel"};
  std::istringstream words(command);
  // Splits at any white space, so an argument can't itself contain a blank.
  for (std::string word; words >> word;) args.push_back(word);
  return tool(args, {"SORVI=" + variant.libraryPath()}, worst);
}

std::string Workspace::convert(const std::string& name) const {
  return tool({binFolder() + "/Wyst", name + ".abs;"}, {}, 0);
}

RunOutput Workspace::run(const std::string& name, const std::string& chip, const std::vector<std::string>& args) const {
  std::vector<std::string> all{binFolder() + "/j5run", name + ".hex", name + ".map", "--chip",
                               sourceFolder() + "/tests/chips/" + chip + ".cs8"};
  all.insert(all.end(), args.begin(), args.end());
  platform::ProcessOptions options;
  options.folder = m_path;
  options.outputFile = m_path + "/run.log";
  // The exit status is dropped: a failed run shows only in the text and in values that are absent.
  platform::runProcess(all, options);
  RunOutput out;
  out.text = read("run.log");
  std::istringstream lines(out.text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    // Splits at the first '=', so "a=b=c" gives a the value "b=c". A name printed twice keeps its
    // last value, and lines without '=' stay in the text only.
    if (equals != std::string::npos) out.values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return out;
}

}  // namespace runtime_test
