/*
 * Gives a file's content as writable memory with a zero byte after it, without changing the file.
 * Regular files of at least mapFrom bytes are mapped privately; smaller ones, and those that could
 * not be mapped, are read into m_copy. m_data and m_size serve both cases, and reset releases
 * whichever is in use.
 */
#include "platform/PrivateFileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "ShrunkMappingGuard.h"
#include "platform/Path.h"

namespace platform {

namespace {

std::size_t pageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

std::size_t wholePages(std::size_t bytes) { return (bytes + pageSize() - 1) / pageSize() * pageSize(); }

}  // namespace

PrivateFileBytes::~PrivateFileBytes() { reset(); }

void PrivateFileBytes::reset() {
  if (isMapped()) {
    // Unguard before unmapping: once unmapped, the addresses may go to another mapping, which the
    // guard would then cover.
    unguardMappedRange(m_data);
    ::munmap(m_data, m_mapLength);
  }
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  std::string().swap(m_copy);
  m_data = nullptr;
  m_size = 0;
  m_mapLength = 0;
}

// Zero pages first, the file over them: the bytes after the file's last byte are then
// writable zeros whether or not the size ends on a page boundary.
bool PrivateFileBytes::map(int fd, std::size_t size) {
  // The extra byte guarantees the zero: with 4096-byte pages, a 4096-byte file takes 8192 bytes
  // and a 100-byte file takes 4096.
  const std::size_t length = wholePages(size + 1);
  void* room = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (room == MAP_FAILED) return false;
  if (::mmap(room, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED ||
      !guardMappedRange(room, wholePages(size))) {
    ::munmap(room, length);
    return false;
  }
  m_data = static_cast<char*>(room);
  m_size = size;
  m_mapLength = length;
  return true;
}

ReadStatus PrivateFileBytes::open(std::string_view name, std::size_t mapFrom, std::size_t limit) {
  reset();
  const int fd = ::open(nativePath(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ReadStatus::CannotOpen;
  struct stat st;
  const bool statted = ::fstat(fd, &st) == 0;
  const auto size = static_cast<std::size_t>(statted ? st.st_size : 0);
  // An empty file cannot be mapped, since mmap refuses length 0.
  const bool mapped = statted && S_ISREG(st.st_mode) && size <= limit && size >= mapFrom && size > 0 && map(fd, size);
  if (mapped) {
    // Kept open for ScanPieces, which reads through it.
    m_fd = fd;
    return ReadStatus::Ok;
  }
  ::close(fd);
  if (!statted) return ReadStatus::ReadFailed;
  // Small, or no room left to map it: read.
  const ReadStatus status = readInputFile(name, m_copy, limit);
  if (status != ReadStatus::Ok) return status;
  try {
    m_copy.push_back('\0');
  } catch (const std::bad_alloc&) {
    reset();
    return ReadStatus::TooLarge;
  }
  m_data = m_copy.data();
  // The added terminator is not counted.
  m_size = m_copy.size() - 1;
  return ReadStatus::Ok;
}

void PrivateFileBytes::ScanPieces(const Piece& piece) const {
  if (!isMapped()) {
    if (m_data) piece(m_data, 0, m_size);
    return;
  }
  constexpr std::size_t kPiece = 64 * 1024;
  std::string buffer(kPiece, '\0');
  for (std::size_t at = 0; at < m_size;) {
    // Reads from the file instead of the mapping, so changes made in memory do not show here.
    const ssize_t got = ::pread(m_fd, buffer.data(), std::min(kPiece, m_size - at), static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    if (!piece(buffer.data(), at, static_cast<std::size_t>(got))) return;
    at += static_cast<std::size_t>(got);
  }
}

}  // namespace platform
