#include "platform/afx/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Path.h"

namespace {

CFileStatus statusOf(const struct stat& st) {
  CFileStatus status;
  status.m_size = static_cast<ULONGLONG>(st.st_size);
  status.m_mtime = static_cast<LONGLONG>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return status;
}

}  // namespace

bool CFile::Open(const char* fileName, UINT /*openFlags*/, CFileException* error) {
  Close();
  m_fd = ::open(platform::nativePath(fileName ? fileName : "").c_str(), O_RDONLY | O_CLOEXEC);
  if (m_fd >= 0) {
    struct stat st;
    if (::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) return true;
    Close();
    errno = EISDIR;
  }
  if (error) {
    error->m_lOsError = errno;
    error->m_cause = errno == ENOENT ? CFileException::fileNotFound
                     : errno == EACCES ? CFileException::accessDenied
                                       : CFileException::genericException;
  }
  return false;
}

void CFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_fd < 0) return 0;
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (m_fd < 0) return -1;
  int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  off_t at = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  return at < 0 ? -1 : static_cast<LONGLONG>(at);
}

ULONGLONG CFile::GetLength() const {
  CFileStatus status;
  return GetStatus(status) ? status.m_size : 0;
}

bool CFile::GetStatus(CFileStatus& status) const {
  struct stat st;
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return false;
  status = statusOf(st);
  return true;
}

bool CFile::GetStatus(const char* fileName, CFileStatus& status) {
  struct stat st;
  if (!fileName || ::stat(platform::nativePath(fileName).c_str(), &st) != 0) return false;
  status = statusOf(st);
  return true;
}
