// A stand-in for the passes in the driver's tests, installed under the name "Yelta" or
// "Yorva". It appends "<name> <arguments>" to the file $FAKE_LOG, and ends with the status
// that $FAKE_STATUS gives it for its source ("Yelta:a.c=2 Yorva:b.c=1"; "int" interrupts
// the driver as Ctrl-C would); below 2 it writes what the real pass would: the first pass
// its /Fi file and a line of its /CT file, the second pass the assembly file.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/VersionRecord.h"

J5_VERSION_RECORD(compiler::kCompilerVersion);

namespace {

// Built without the sanitizers, so it links nothing of ours: a test starts it hundreds of times.
std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

std::size_t extensionDot(const std::string& file) {
  const std::size_t dot = file.rfind('.');
  return dot == std::string::npos || dot < file.size() - fileNameOf(file).size() ? std::string::npos : dot;
}

std::string programName() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? fileNameOf(std::string(buffer, static_cast<std::size_t>(n))) : "";
}

std::string sourceName(const std::string& last) {
  std::string file = fileNameOf(last);
  return file.rfind("~$", 0) == 0 ? file.substr(2) : file;
}

std::string chosenStatus(const std::string& key) {
  const char* all = std::getenv("FAKE_STATUS");
  std::istringstream entries(all ? all : "");
  for (std::string entry; entries >> entry;)
    if (entry.rfind(key + "=", 0) == 0) return entry.substr(key.size() + 1);
  return "0";
}

std::string valueOf(const std::vector<std::string>& args, const std::string& option) {
  for (const std::string& a : args)
    if (a.rfind(option, 0) == 0) return a.substr(option.size());
  return "";
}

bool hasOption(const std::vector<std::string>& args, const std::string& option) {
  for (const std::string& a : args)
    if (a.rfind(option, 0) == 0) return true;
  return false;
}

std::string assemblyPath(const std::vector<std::string>& args, const std::string& source) {
  std::string base = source.substr(0, extensionDot(source));
  if (!hasOption(args, "/Fa")) return base + ".asm";
  std::string fa = valueOf(args, "/Fa");
  if (fa.empty() || fa.back() == '/') return fa + base + ".asm";
  return extensionDot(fa) == std::string::npos ? fa + ".asm" : fa;
}

int firstPass(const std::vector<std::string>& args, const std::string& source) {
  if (hasOption(args, "/Fi")) std::ofstream(valueOf(args, "/Fi")) << "intermediate of " << source << "\n";
  if (hasOption(args, "/CT")) std::ofstream(valueOf(args, "/CT"), std::ios::app) << "calltree of " << source << "\n";
  return 0;
}

int secondPass(const std::vector<std::string>& args, const std::string& source) {
  std::ifstream intermediate(args.back());
  if (!intermediate) return 3;
  std::ofstream(assemblyPath(args, source)) << "assembly of " << source << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  const std::string name = programName();
  const std::string source = sourceName(args.back());
  if (const char* log = std::getenv("FAKE_LOG")) {
    std::ofstream out(log, std::ios::app);
    out << name;
    for (const std::string& a : args) out << ' ' << a;
    out << '\n';
  }
  const std::string status = chosenStatus(name + ":" + source);
  if (status == "int") {
    ::kill(::getppid(), SIGINT);
    ::raise(SIGINT);
  }
  const int code = std::atoi(status.c_str());
  if (code >= 2) return code;
  const int failed = name == "Yelta" ? firstPass(args, source) : secondPass(args, source);
  return failed ? failed : code;
}
