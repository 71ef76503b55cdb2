// The private folder of a fuzz target that writes files: made under $TMPDIR (else
// /dev/shm, else /tmp) on the first call and entered, then removed with everything in it
// when the process ends, so that no run leaves a folder behind. Every output the tools
// commit is synced to disk, file and folder; on a disk that costs tens of milliseconds an
// input, in memory nothing.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fuzzwork {

class WorkFolder {
 public:
  explicit WorkFolder(const char* prefix) {
    const char* tmp = std::getenv("TMPDIR");
    const char* base = tmp && *tmp ? tmp : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/" + prefix + "XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    if (!made || ::chdir(made) != 0) std::abort();
    m_path = made;
  }
  ~WorkFolder() {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(m_path, ec);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

 private:
  std::string m_path;
};

// Enters the folder named after `prefix`, made on the first call; true on that call only.
inline bool enterWorkFolder(const char* prefix) {
  static bool made = false;
  if (made) return false;
  static const WorkFolder folder(prefix);
  made = true;
  return true;
}

}  // namespace fuzzwork
