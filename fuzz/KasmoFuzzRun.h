// Kasmo run in-process on a fuzz input: in a private folder of the process's own under
// $TMPDIR (else /tmp), removed with everything in it when the process ends, with the test
// chips as the device folder; the input written to a file there, the console discarded.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Asm.h"

namespace kasmofuzz {

class WorkFolder {
 public:
  WorkFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kasmo_fuzz_XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    if (!made || ::chdir(made) != 0) std::abort();
    m_path = made;
    ::setenv("DCL", (std::string(J5_SOURCE_DIR) + "/tests/chips").c_str(), 1);
  }
  ~WorkFolder() {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(m_path, ec);
  }

 private:
  std::string m_path;
};

// Enters the folder, made on the first call; true on that first call only.
inline bool enterWorkFolder() {
  static bool made = false;
  if (made) return false;
  static const WorkFolder folder;
  made = true;
  return true;
}

// Writes the input to `file` and runs Kasmo with `args`.
inline void runOn(const char* file, const std::uint8_t* bytes, std::size_t size, const std::vector<std::string>& args) {
  std::FILE* input = std::fopen(file, "wb");
  if (!input) return;
  std::fwrite(bytes, 1, size, input);
  std::fclose(input);
  std::FILE* console = std::fopen("/dev/null", "w");
  kasmo::runKasmo(args, console);
  std::fclose(console);
}

}  // namespace kasmofuzz
