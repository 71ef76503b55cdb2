#include "SharedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace {

std::string lockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/";
  return "/tmp/";
}

}  // namespace

SharedLock::~SharedLock() {
  if (m_fd >= 0) ::close(m_fd);
}

bool SharedLock::Create(const std::string& name) {
  if (name.size() > 128) return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  m_path = lockFolder() + "DKC_MSECT_MMF_" + name;
  if (!(runtime && *runtime)) m_path += "-" + std::to_string(::getuid());
  m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat info {};
  if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || info.st_uid != ::getuid() || !S_ISREG(info.st_mode)) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return false;
  }
  return true;
}

bool SharedLock::Wait(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  m_waiters.fetch_add(1, std::memory_order_relaxed);
  const bool inProcess = m_inProcess.try_lock_until(deadline);
  m_waiters.fetch_sub(1, std::memory_order_relaxed);
  if (!inProcess) return false;
  // Another process may hold the file: poll it, briefly, until the deadline.
  while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      m_inProcess.unlock();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

void SharedLock::Release() {
  ::flock(m_fd, LOCK_UN);
  m_inProcess.unlock();
}
