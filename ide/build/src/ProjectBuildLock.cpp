#include "ostra/build/ProjectBuildLock.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ostra/ProjectPaths.h"

namespace ostra::build {

namespace {

// The real path when the file is there (links and "." parts resolved), else its absolute form.
std::string realPathOf(const std::string& path) {
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    std::string resolved = real;
    std::free(real);
    return resolved;
  }
  return AbsolutePath(path);
}

// A file name for the path: FNV-1a, stable from one program and run to the next.
std::string lockName(const std::string& path) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : path) hash = (hash ^ c) * 0x100000001b3ull;
  char name[32];
  std::snprintf(name, sizeof name, "build-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

ProjectBuildLock::Outcome ProjectBuildLock::Take(const std::string& projectPath) {
  switch (m_lock.Take("ostra", lockName(realPathOf(projectPath)))) {
    case platform::SingleInstance::Outcome::First: return Outcome::Taken;
    case platform::SingleInstance::Outcome::Other: return Outcome::HeldElsewhere;
    case platform::SingleInstance::Outcome::Unavailable: break;
  }
  return Outcome::Unavailable;
}

}  // namespace ostra::build
