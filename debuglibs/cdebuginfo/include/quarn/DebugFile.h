// Reading records back from the debug file (the absolute file the program was loaded
// from) at offsets noted while loading. The file must be the one that was loaded: its
// size and modification time are compared with those taken at loading, and a changed
// file is refused rather than read at stale offsets. Every read stays inside one framed
// record (type, 16-bit length, body, checksum) of the file: the records are indexed once
// per loaded file, and an offset that falls outside every record, or a field that would
// run past its record's body, fails the read.
#pragma once

#include <vector>

#include "platform/afx/CFile.h"
#include "platform/afx/CString.h"
#include "quarn/QuarnExport.h"

// Start offsets of the file's records, in file order; built on the first open.
struct QUARN_API DbgRecordIndex {
  bool built = false;
  std::vector<DWORD> starts;
  void clear() {
    built = false;
    starts.clear();
  }
};

// One record in memory with a read position; reads past the body fail and stay failed.
class QUARN_API DbgRecord {
 public:
  DWORD fileStart() const { return m_start; }
  DWORD length() const { return m_length; }  // the length field: body bytes + checksum
  DWORD bodyEnd() const { return m_start + 2 + m_length; }  // file offset of the checksum
  DWORD end() const { return m_start + 3 + m_length; }
  DWORD tell() const { return m_pos; }
  bool ok() const { return m_ok; }
  bool atBodyEnd() const { return m_pos >= bodyEnd(); }
  // Marks the record unreadable from here on (a field that broke its own bounds).
  void fail() { m_ok = false; }

  // Moves to a file offset inside the record's body.
  bool seek(DWORD fileOffset);
  bool skip(DWORD count);
  bool u8(BYTE& value);
  bool u16(WORD& value);
  bool u32(DWORD& value);
  // A length byte and that many bytes of text.
  bool name(CString& value);

 private:
  friend class CDebugFile;
  bool take(DWORD count, const BYTE*& bytes);

  DWORD m_start = 0;
  DWORD m_length = 0;
  DWORD m_pos = 0;
  bool m_ok = false;
  std::vector<BYTE> m_bytes;
};

class QUARN_API CDebugFile {
 public:
  enum OpenResult { opened, cannotOpen, changed, badFraming };

  // Opens the file if it is still the one whose status was taken at loading; builds the
  // record index when it has none yet.
  OpenResult open(const CString& path, const CFileStatus& loaded, DbgRecordIndex& index, CFileException* error);
  void close() { m_file.Close(); }

  // Loads the record that holds the file offset; false when none does.
  bool recordAt(DWORD offset, DbgRecord& record);
  // Loads the record that starts exactly at the offset; false when none does.
  bool recordStartingAt(DWORD start, DbgRecord& record);

 private:
  bool load(std::size_t index, DbgRecord& record);
  bool buildIndex(DbgRecordIndex& index);

  CFile m_file;
  const DbgRecordIndex* m_index = nullptr;
};
