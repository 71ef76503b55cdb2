// Binary files read through the class library's face, over POSIX descriptors. Reads,
// seeks and lengths report failure by their results; nothing throws.
#pragma once

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// Why an Open failed: the cause and the system's error number.
class CFileException {
 public:
  enum { none = 0, fileNotFound = 2, accessDenied = 5, genericException = 1 };
  int m_cause = none;
  int m_lOsError = 0;
};

// What identifies one state of a file on disk: its size and modification time
// (nanoseconds since the epoch).
struct CFileStatus {
  ULONGLONG m_size = 0;
  LONGLONG m_mtime = 0;
  friend bool operator==(const CFileStatus&, const CFileStatus&) = default;
};

class CFile {
 public:
  enum OpenFlags : UINT { modeRead = 0x0000, typeBinary = 0x8000, shareDenyWrite = 0x0020 };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  ~CFile() { Close(); }
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens for reading (the only mode the libraries use). shareDenyWrite has no force on
  // Linux; callers that must not read a changed file compare GetStatus results.
  bool Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

  // Reads up to count bytes; returns the number read (0 at the end or on error).
  UINT Read(void* buffer, UINT count);
  // Moves to the position; returns the new position, or -1 on failure.
  LONGLONG Seek(LONGLONG offset, UINT from);
  ULONGLONG GetLength() const;
  bool GetStatus(CFileStatus& status) const;
  static bool GetStatus(const char* fileName, CFileStatus& status);

 private:
  int m_fd = -1;
};
