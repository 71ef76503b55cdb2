// j5run: runs a linked J5 program on the simulator for the end-to-end tests and prints
// what it left in memory. The simulator library reads its simulator description and
// loads its plug-ins beside the running program, and its lock lives in the runtime
// folder; so the runner copies itself, the simulator libraries and the chip's
// description (as "_default.cs8") into a fresh private folder, runs that copy with the
// folder as its runtime folder and removes the folder afterwards.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "MapFile.h"
#include "Options.h"
#include "Simulation.h"
#include "platform/CommandLine.h"
#include "platform/Path.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderVariable = "J5RUN_FOLDER";

// The programs are only run, so a hard link does where the folder lies on their file
// system (no copy to write and remove again); elsewhere they are copied.
bool placeProgram(const fs::path& from, const fs::path& to, std::error_code& error) {
  fs::create_hard_link(from, to, error);
  return !error || fs::copy_file(from, to, error);
}

int runInPrivateFolder(const j5run::Options& options, int argc, char** argv) {
  std::string pattern = (fs::temp_directory_path() / "j5run-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::cerr << "j5run: cannot make a private folder\n";
    return 2;
  }
  const fs::path folder = pattern;
  const fs::path bin = platform::programFolder();
  std::error_code error;
  // The description is copied: the simulator may write its own into the folder.
  bool placed = fs::copy_file(options.chipFile, folder / "_default.cs8", error);
  for (const char* file : {"libSivro.so", "libSivroengine.so", "Fennet.so", "Grisk.so", "Harlo.so"})
    placed = placed && placeProgram(bin / file, folder / file, error);
  const fs::path program = folder / "j5run";
  placed = placed && placeProgram(platform::programPath(), program, error);
  int status = 2;
  if (!placed) {
    std::cerr << "j5run: cannot prepare " << folder << ": " << error.message() << "\n";
  } else {
    std::vector<std::string> args{program.string()};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    platform::ProcessOptions run;
    run.environment = {std::string(kFolderVariable) + "=" + folder.string(), "XDG_RUNTIME_DIR=" + folder.string()};
    status = platform::runProcess(args, run);
    if (status < 0) status = 2;
  }
  fs::remove_all(folder, error);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0), argv + argc);
  switch (platform::standardRequest(args)) {
    case platform::StandardRequest::Help: std::cout << j5run::kUsage << "\n"; return 0;
    case platform::StandardRequest::Version: std::cout << "j5run, the J5 tool set's simulator runner\n"; return 0;
    case platform::StandardRequest::None: break;
  }
  j5run::Options options;
  std::string error;
  if (!j5run::parseOptions(args, options, error)) {
    std::cerr << "j5run: " << error << "\n";
    return 2;
  }
  if (!std::getenv(kFolderVariable)) {
    // Paths given relative to the caller's folder stay valid in the copy.
    return runInPrivateFolder(options, argc, argv);
  }
  j5run::MapFile map;
  if (!j5run::readMapFile(options.mapFile, map, error)) {
    std::cerr << "j5run: " << error << "\n";
    return 2;
  }
  return j5run::runProgram(options, map, std::cout);
}
