// An output file that replaces its target only when it is complete: the text goes to a
// uniquely named temporary file in the target's folder, which is renamed over the target
// on commit. Until then the old target stays untouched; an abandoned file is removed, and
// so is every live temporary when the process is interrupted (Interrupt.h). A temporary
// that a killed save left is removed by the next save of the same target (a live one is
// held, and stays). The new file keeps the old one's permissions, and a target that is a
// symbolic link stays one: the file it leads to is replaced.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file for the target; false when that fails, when the target
  // exists and is no regular file (a folder, a device, a fifo), which renaming would
  // either fail on or replace, or when its name is longer than its folder takes.
  bool open(const std::string& target);
  bool isOpen() const { return m_stream != nullptr; }
  std::FILE* stream() const { return m_stream; }
  const std::string& target() const { return m_target; }
  // The temporary file's name while the file is open (a crash handler removes it).
  const std::string& tempPath() const { return m_temp; }

  // Flushes, closes and renames over the target; false on any failure (the temporary is
  // removed). After a failure, writeFailed() tells a write that did not reach the disk
  // from a failing close or rename, and writeError() gives its errno (ENOSPC for a full
  // disk, EFBIG for a size limit, EIO when the cause is not known).
  bool commit();
  bool writeFailed() const { return m_writeError != 0; }
  int writeError() const { return m_writeError; }
  // Closes and removes the temporary file; the target is left as it was.
  void discard();

 private:
  std::FILE* m_stream = nullptr;
  std::string m_target;
  std::string m_written;  // the target, or the file its links lead to
  std::string m_temp;
  int m_held = -1;  // keeps the temporary locked until it is renamed or removed
  int m_slot = -1;
  int m_writeError = 0;
};

}  // namespace platform
