// The program folder of a test session (the folder the simulator's libraries are in): the
// chip's target information and device definition and a profile that needs no settings
// dialog; every file laid out, and any named as the test's own, is removed at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct SessionFolder {
  std::filesystem::path folder;
  std::vector<std::string> names;

  // The session's target information serves M630 too, which lays its memory out as M610 does.
  SessionFolder(std::filesystem::path where, int iceType, bool trg = true, bool dcl = true,
                const std::string& chip = "M610", std::vector<std::string> testFiles = {})
      : folder(std::move(where)),
        names{chip + ".TRG", chip + ".DCL", "vexo.ini"} {
    names.insert(names.end(), testFiles.begin(), testFiles.end());
    clean();
    namespace fs = std::filesystem;
    if (trg) fs::copy_file(fs::path(VEXO_SESSION_DATA) / "M610.TRG", folder / (chip + ".TRG"));
    if (dcl) fs::copy_file(fs::path(J5_SOURCE_DIR) / "tests/chips" / (chip + ".dcl"), folder / (chip + ".DCL"));
    std::ofstream(folder / "vexo.ini") << "[Settings]\nIceType=" << iceType << "\nTargetMCUName=" << chip
                                       << "\nOpenComDialog=0\n";
  }
  ~SessionFolder() { clean(); }
  SessionFolder(const SessionFolder&) = delete;
  SessionFolder& operator=(const SessionFolder&) = delete;

  // The test program as `name` in the folder, or only its first half (the file ends
  // inside a record); the name is the test's own.
  std::string layProgram(const std::string& name, bool damaged = false) {
    std::ifstream in(VEXO_ABS_PROGRAM, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (damaged) bytes.resize(bytes.size() / 2);
    std::ofstream(folder / name, std::ios::binary) << bytes;
    names.push_back(name);
    return (folder / name).string();
  }

  void clean() const {
    for (const std::string& name : names) std::filesystem::remove(folder / name);
  }
};
