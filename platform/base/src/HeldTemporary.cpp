#include "HeldTemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Path.h"

namespace platform {

namespace {

constexpr std::size_t kUniqueLength = 6;  // the "XXXXXX" of mkstemp

bool namesDescriptor(const std::string& name, int fd) {
  struct stat byName, byFd;
  return ::lstat(name.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 && byName.st_dev == byFd.st_dev &&
         byName.st_ino == byFd.st_ino;
}

bool isUniqueEnding(const std::string& name, std::size_t from) {
  if (name.size() != from + kUniqueLength) return false;
  for (std::size_t i = from; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Removes one candidate when nobody holds it. The lock taken here is let go only after
// the name is gone, so a save that creates the same name anew never loses its file.
void removeIfUnheld(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesDescriptor(path, fd))
    ::unlink(path.c_str());
  ::close(fd);
}

}  // namespace

int createHeldTemporary(std::string& pattern) {
  // A cleaner of another save may take a new temporary for a stale one in the moment
  // between its creation and its lock; the name then no longer names this file (or the
  // cleaner still holds it), and another name is made.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = pattern;
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (namesDescriptor(name, fd)) {
        pattern = name;
        return fd;
      }
    } else if (errno != EWOULDBLOCK) {
      pattern = name;
      return fd;
    }
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

void removeStaleTemporaries(const std::string& pattern) {
  const std::string folder = folderOf(pattern);
  const std::string prefix = fileNameOf(pattern.substr(0, pattern.size() - kUniqueLength));
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) == 0 && isUniqueEnding(name, prefix.size()))
      removeIfUnheld(folder + name);
  }
  ::closedir(dir);
}

}  // namespace platform
