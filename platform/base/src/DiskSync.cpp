#include "DiskSync.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/Path.h"

namespace platform {

int (*g_syncDescriptor)(int fd) = ::fsync;

void syncFolderOf(const std::string& file) {
  std::string folder = folderOf(file);
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  g_syncDescriptor(fd);
  ::close(fd);
}

}  // namespace platform
