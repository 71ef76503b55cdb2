/*
 * Turns assembler source into something the simulator can load, in two ways. SivroProgram's
 * constructor assembles in process, writes the HEX text itself through intelHex and keeps the
 * label addresses. buildWithTools runs the built tools one after another as child processes, each
 * working on files in the same folder, and stops at the first that fails. Both wrap the source
 * with the same TYPE and END lines.
 */
#include "SivroProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "SourceRun.h"

// Gives data records only, so the texts of several blocks can be joined; the constructor below
// adds the end record once, after the last. 20 bytes give a record of 16 and one of 4, and empty
// input gives empty text.
std::string intelHex(uint32_t address, const std::string& bytes) {
  std::string text;
  char line[64];
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    const std::size_t n = std::min<std::size_t>(16, bytes.size() - at);
    const uint32_t where = address + static_cast<uint32_t>(at);
    unsigned sum = static_cast<unsigned>(n + (where >> 8 & 0xFF) + (where & 0xFF));
    std::snprintf(line, sizeof line, ":%02X%04X00", static_cast<unsigned>(n), where & 0xFFFF);
    text += line;
    for (std::size_t i = 0; i < n; ++i) {
      // Where char is signed, 0xEF would otherwise be negative, print as FFFFFFEF and spoil the
      // sum.
      const auto byte = static_cast<uint8_t>(bytes[at + i]);
      std::snprintf(line, sizeof line, "%02X", byte);
      text += line;
      sum += byte;
    }
    // The checksum brings the record's bytes to 0 modulo 256: 00 EF at address 0 sums to 02 + EF =
    // F1, so 0F ends the line. The outer mask turns 0x100 into 00 when the sum's low byte is 0.
    std::snprintf(line, sizeof line, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    text += line;
  }
  return text;
}

namespace {

std::string head(const std::string& chip) { return "        TYPE (" + chip + ")\n"; }

// Runs a tool of the build in `folder` with standard input empty and its output in `log`;
// its exit status, or -1 when it did not run.
int runTool(const std::string& folder, const std::vector<std::string>& args, const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order added; the tool starts in the folder, where the bare file names
  // in its arguments are looked up.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Must follow the opening of the log as descriptor 1, so that error output lands there too.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::string dcl = "DCL=" + std::string(J5_SOURCE_DIR) + "/tests/chips";
  // This is the tool's whole environment; nothing is inherited from the test.
  char* env[] = {const_cast<char*>(dcl.c_str()), nullptr};
  pid_t child = 0;
  int status = -1;
  if (::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), env) == 0) ::waitpid(child, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  // A tool killed by a signal also gives -1.
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string buildWithTools(const std::string& source, const std::string& folder, const std::string& name,
                           const std::string& chip) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // first tool reads it.
  std::ofstream(folder + "/" + name + ".asm") << head(chip) << source << "\n        END\n";
  const std::string bin = std::string(J5_BIN_DIR) + "/";
  struct Step {
    std::vector<std::string> args;
    int worst;  // highest exit status that is success (1: warnings)
  } steps[] = {
      {{bin + "Kasmo", name + ".asm"}, 1},
      {{bin + "Trel", name + ".obj," + name + "," + name + ".map;"}, 1},
      {{bin + "Wyst", name + ".abs;"}, 0},
  };
  for (const Step& step : steps) {
    // Each step truncates the log, so a failure reports the output of the failing tool alone.
    const std::string log = folder + "/" + name + ".log";
    const int status = runTool(folder, step.args, log);
    if (status < 0 || status > step.worst) {
      std::ifstream in(log);
      std::ostringstream text;
      text << step.args[0] << " ended with " << status << ":\n" << in.rdbuf();
      return text.str();
    }
  }
  return "";
}

SivroProgram::SivroProgram(const std::string& source, const std::string& hexPath, const std::string& chip) {
  kasmo::test::SourceRun run(head(chip) + source + "\n        END\n", {"/NPR", "/NO"});
  // Warnings are expected (the standby register is written as a plain address).
  if (run.messages().find('E') != std::string::npos) messages = run.output();
  std::string hex;
  for (const kasmo::ContentRecord& r : run.a.content.finished)
    hex += intelHex(r.address, std::string(r.bytes.begin(), r.bytes.end()));
  hex += ":00000001FF\r\n";
  std::ofstream(hexPath, std::ios::binary) << hex;
  // Unnamed symbols are skipped; if a name occurs twice, the later record's value stays.
  for (const kasmo::SymbolRecord& symbol : run.a.sym.records)
    if (!symbol.name.empty()) labels[symbol.name] = symbol.val.value;
}
