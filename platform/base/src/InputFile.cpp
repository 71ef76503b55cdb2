#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/Path.h"

namespace platform {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

// How much of a file is read: all of it up to the bound, or only its head.
struct Extent {
  std::size_t limit;
  bool head;  // stop at the limit instead of refusing what passes it
};

// Reads to the end of the file. The size from fstat only sizes the buffer: a file that
// grows while it is read is read to its end, and still stops at the bound. One byte more
// than the size lets the read that finds the end go without growing (and clearing) the
// buffer, which a thousand small files would pay for a thousand times.
template <class Buffer>
ReadStatus readAll(int fd, std::size_t sizeHint, Extent extent, Buffer& bytes) {
  constexpr std::size_t kPiece = 64 * 1024;
  const std::size_t limit = extent.limit;
  bytes.resize((extent.head ? std::min(sizeHint, limit) : sizeHint) + 1);
  std::size_t used = 0;
  for (;;) {
    if (extent.head && used >= limit) {
      used = limit;
      break;
    }
    if (used > limit) return ReadStatus::TooLarge;
    if (used == bytes.size()) bytes.resize(used + kPiece);
    ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadStatus::ReadFailed;
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  return ReadStatus::Ok;
}

template <class Buffer>
ReadStatus readInto(std::string_view name, Buffer& bytes, Extent extent) {
  bytes.clear();
  // Without O_NONBLOCK, opening a fifo would wait for a writer before it could be refused.
  Descriptor fd(::open(nativePath(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return ReadStatus::CannotOpen;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return ReadStatus::ReadFailed;
  if (!S_ISREG(st.st_mode)) return ReadStatus::NotAFile;
  if (!extent.head && static_cast<std::uintmax_t>(st.st_size) > extent.limit) return ReadStatus::TooLarge;
  ReadStatus status;
  try {
    status = readAll(fd.get(), static_cast<std::size_t>(st.st_size), extent, bytes);
  } catch (const std::bad_alloc&) {
    status = ReadStatus::TooLarge;
  }
  if (status != ReadStatus::Ok) Buffer().swap(bytes);
  return status;
}

}  // namespace

ReadStatus readInputFile(std::string_view name, std::string& bytes, std::size_t limit) {
  return readInto(name, bytes, Extent{limit, false});
}

ReadStatus readInputFile(std::string_view name, std::vector<std::uint8_t>& bytes, std::size_t limit) {
  return readInto(name, bytes, Extent{limit, false});
}

ReadStatus readInputFileHead(std::string_view name, std::string& bytes, std::size_t count) {
  return readInto(name, bytes, Extent{count, true});
}

}  // namespace platform
