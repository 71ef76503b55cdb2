// One file that a saver writes. The lines go to a uniquely named temporary file beside
// the target, which replaces the target only when the whole file has been written; until
// then the old target stays as it was, and a file that is not committed (an error, a
// cancel, an interruption) leaves no temporary behind.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class ReplacingFile;
}

// A write that did not reach the file: the system's error number (ENOSPC for a full disk).
struct SaveWriteError {
  int error;
};

class CSavingFile {
 public:
  CSavingFile();
  ~CSavingFile();

  // Proves that the target may be written, without creating or changing it (an existing
  // target must be a regular file that the user may write), and creates the temporary
  // file; false when either fails.
  bool Open(const std::string& target);
  bool IsOpen() const;
  // Throws SaveWriteError.
  void Write(std::string_view text);

  enum class Outcome { Replaced, WriteFailed, RenameFailed };
  // Writes out, closes and renames over the target; after WriteFailed, *error holds the
  // error number of the write.
  Outcome Commit(int* error);
  // Closes and removes the temporary file.
  void Discard();

 private:
  std::unique_ptr<platform::ReplacingFile> m_pFile;
};

// Failures that a test makes happen in the saves of its process: the n-th write (counted
// from 1 over every file) fails with the error number, or every rename fails. Installed
// for the life of the object.
class ScopedSaveFaults {
 public:
  ScopedSaveFaults(int failingWrite, int error, bool failRename);
  ~ScopedSaveFaults();
  ScopedSaveFaults(const ScopedSaveFaults&) = delete;
  ScopedSaveFaults& operator=(const ScopedSaveFaults&) = delete;

  int m_nFailingWrite;
  int m_nError;
  bool m_bFailRename;
  int m_nWrites = 0;
};
