#include "platform/ReplacingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Path.h"

namespace platform {

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::open(const std::string& target) {
  discard();
  m_target = nativePath(target);
  std::string folder = folderOf(m_target);
  std::string pattern = folder + ".~" + fileNameOf(m_target) + ".XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  // mkstemp creates the file private to the user; outputs get the usual permissions.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  m_stream = ::fdopen(fd, "wb");
  if (!m_stream) {
    ::close(fd);
    ::unlink(pattern.c_str());
    return false;
  }
  m_temp = pattern;
  return true;
}

bool ReplacingFile::commit() {
  if (!m_stream) return false;
  bool ok = std::fflush(m_stream) == 0 && !std::ferror(m_stream);
  ok = std::fclose(m_stream) == 0 && ok;
  m_stream = nullptr;
  if (ok) ok = ::rename(m_temp.c_str(), m_target.c_str()) == 0;
  if (!ok) ::unlink(m_temp.c_str());
  m_temp.clear();
  return ok;
}

void ReplacingFile::discard() {
  if (m_stream) {
    std::fclose(m_stream);
    m_stream = nullptr;
  }
  if (!m_temp.empty()) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
  }
}

}  // namespace platform
