#include "platform/AppendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "DiskSync.h"
#include "platform/Path.h"

namespace platform {

namespace {

// O_NONBLOCK: opening a fifo would otherwise wait for a reader before it could be refused.
constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The open descriptor, and whether this call created the file; -1 with errno set.
int openForAppend(const std::string& path, bool& created) {
  for (;;) {
    int fd = ::open(path.c_str(), kOpenFlags);
    created = false;
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0666);
    created = true;
    if (fd >= 0 || errno != EEXIST) return fd;
  }
}

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

int appendToFile(std::string_view name, std::string_view bytes) {
  const std::string path = nativePath(name);
  bool created = false;
  const int fd = openForAppend(path, created);
  if (fd < 0) return errno;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return EINVAL;
  }
  int error = writeAll(fd, bytes);
  if (error == 0 && g_syncDescriptor(fd) != 0) error = errno != 0 ? errno : EIO;
  if (error != 0) {
    // The old text as it was: a torn tail is worse than no append.
    if (created)
      ::unlink(path.c_str());
    else if (::ftruncate(fd, st.st_size) == 0)
      g_syncDescriptor(fd);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && created) syncFolderOf(path);
  return error;
}

}  // namespace platform
