// A file's bytes in memory for reading and rewriting in place, never written back. A small
// file is read into memory; a large one is mapped copy-on-write, so opening it copies
// nothing and only the pages the process writes become its own. One writable zero byte
// always follows the bytes (room for a sentinel).
//
// The size is read once, when the file is opened; bytes the file gains later are not
// seen. A mapped file that shrinks on disk while it is held reads as zero bytes past its
// new end instead of ending the process with SIGBUS: the system drops the pages past the
// end, the process's own writes there included, and zero pages take their place. So a
// reader of a mapped file must not rely on what it wrote past the first page it touches
// after opening; the bytes before the new end stay as they were.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/InputFile.h"

namespace platform {

class PrivateFileBytes {
 public:
  // Below this a file is read: mapping it would cost more than its copy.
  static constexpr std::size_t kMapFrom = std::size_t{1} << 20;

  PrivateFileBytes() = default;
  ~PrivateFileBytes();
  PrivateFileBytes(const PrivateFileBytes&) = delete;
  PrivateFileBytes& operator=(const PrivateFileBytes&) = delete;

  // Replaces what is held by the file under the user's spelling of its name. On any
  // status but Ok nothing is held. Only a regular file is taken (as readInputFile).
  ReadStatus open(std::string_view name, std::size_t mapFrom = kMapFrom, std::size_t limit = kInputFileLimit);
  void reset();

  bool isOpen() const { return m_data != nullptr; }
  bool isMapped() const { return m_mapLength != 0; }
  // size() bytes, then the spare byte.
  char* data() { return m_data; }
  const char* data() const { return m_data; }
  std::size_t size() const { return m_size; }

  // The held bytes from the start, a piece at a time, until piece gives false. A mapped
  // file's are read from the file through a small buffer: a walk over a large file costs
  // far less so than touching each of its mapped pages, which the first touch must map.
  // A file cut short since it was opened ends the walk early.
  using Piece = std::function<bool(const char* bytes, std::size_t offset, std::size_t count)>;
  void ScanPieces(const Piece& piece) const;

 private:
  bool map(int fd, std::size_t size);

  std::string m_copy;  // a small file's bytes and the spare byte
  char* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_mapLength = 0;  // the whole mapped range, spare page included
  int m_fd = -1;                // a mapped file's, for ScanPieces
};

}  // namespace platform
