#include "platform/SharedMemory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Where the system keeps the objects as files; only listing needs it.
const char* const kObjectFolder = "/dev/shm";

std::string objectName(const std::string& name) {
  return name.empty() || name[0] != '/' ? "/" + name : name;
}

bool isValidName(const std::string& name) {
  return name.size() > 1 && name.find('/', 1) == std::string::npos;
}

// An object another user could read or write is not trusted, whoever made it.
bool isPrivateToUs(const struct stat& st) {
  return st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool creatorStillHolds(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    ::flock(fd, LOCK_UN);
    return false;
  }
  return errno == EWOULDBLOCK;
}

}  // namespace

SharedMemory::~SharedMemory() { close(); }

SharedMemory::SharedMemory(SharedMemory&& other) noexcept { *this = std::move(other); }

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept {
  if (this != &other) {
    close();
    m_fd = std::exchange(other.m_fd, -1);
    m_bytes = std::exchange(other.m_bytes, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_owner = std::exchange(other.m_owner, false);
    m_name = std::move(other.m_name);
    m_error = std::move(other.m_error);
  }
  return *this;
}

bool SharedMemory::create(const std::string& name, std::size_t size) {
  close();
  m_error.clear();
  m_name = objectName(name);
  if (!isValidName(m_name) || size == 0) return fail("invalid shared memory name or size");
  // A stale object is replaced. Another process may be removing it at the same moment, or
  // hold its lock for the instant of a liveness test, so a few short retries tell that
  // apart from an object that a live creator really holds.
  int fd = -1;
  for (int attempt = 0; attempt < 25; ++attempt) {
    fd = ::shm_open(m_name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd >= 0 || errno != EEXIST) break;
    if (removeIfAbandoned(m_name)) continue;
    ::usleep(2000);
  }
  if (fd < 0 && errno == EEXIST) return fail("in use, or not private to this user");
  if (fd < 0) return fail(std::strerror(errno));
  m_fd = fd;
  m_owner = true;
  // The lock marks the object as alive; fchmod undoes a umask that would hide it from us.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 || ::fchmod(fd, 0600) != 0 ||
      ::ftruncate(fd, static_cast<off_t>(size)) != 0)
    return fail(std::strerror(errno));
  return mapWhole(fd, size, Access::ReadWrite);
}

bool SharedMemory::open(const std::string& name, Access access) {
  close();
  m_error.clear();
  m_name = objectName(name);
  if (!isValidName(m_name)) return fail("invalid shared memory name");
  m_fd = ::shm_open(m_name.c_str(), access == Access::ReadOnly ? O_RDONLY : O_RDWR, 0);
  if (m_fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(m_fd, &st) != 0 || !isPrivateToUs(st)) return fail("not private to this user");
  if (st.st_size <= 0) return fail("empty");
  return mapWhole(m_fd, static_cast<std::size_t>(st.st_size), access);
}

void SharedMemory::close() {
  if (m_bytes) ::munmap(m_bytes, m_size);
  if (m_owner) ::shm_unlink(m_name.c_str());
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_bytes = nullptr;
  m_size = 0;
  m_owner = false;
}

bool SharedMemory::isHeld(const std::string& name) {
  int fd = ::shm_open(objectName(name).c_str(), O_RDONLY, 0);
  if (fd < 0) return false;
  bool held = creatorStillHolds(fd);
  ::close(fd);
  return held;
}

bool SharedMemory::removeIfAbandoned(const std::string& name) {
  std::string path = objectName(name);
  int fd = ::shm_open(path.c_str(), O_RDONLY, 0);
  if (fd < 0) return false;
  bool removed = false;
  struct stat st {};
  // Unlinked while our exclusive lock keeps a late creator from taking it meanwhile.
  if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
    removed = ::shm_unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

std::vector<std::string> SharedMemory::namesStartingWith(const std::string& prefix) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(kObjectFolder);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

bool SharedMemory::mapWhole(int fd, std::size_t size, Access access) {
  const int protection = access == Access::ReadOnly ? PROT_READ : PROT_READ | PROT_WRITE;
  void* bytes = ::mmap(nullptr, size, protection, MAP_SHARED, fd, 0);
  if (bytes == MAP_FAILED) return fail(std::strerror(errno));
  m_bytes = static_cast<std::uint8_t*>(bytes);
  m_size = size;
  return true;
}

bool SharedMemory::fail(const std::string& what) {
  m_error = m_name + ": " + what;
  close();
  return false;
}

}  // namespace platform
