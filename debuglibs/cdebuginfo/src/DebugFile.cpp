/*
 * Gives access to single records of a debug file by file offset. Opening checks that the file
 * still matches the loaded one and walks it once to note where records start. A lookup then
 * searches that sorted list and loads one whole record into memory. Fields are read from this copy
 * through a cursor, itself a file offset, that stops at the body's end.
 */
#include "quarn/DebugFile.h"

#include <algorithm>

bool DbgRecord::take(DWORD count, const BYTE*& bytes) {
  // Comparing count with the bytes left, instead of adding it to m_pos, keeps a huge count from
  // wrapping. A failure clears m_ok and later reads fail too, so callers can chain reads and test
  // once.
  if (!m_ok || count > bodyEnd() - std::min(m_pos, bodyEnd())) return m_ok = false;
  bytes = m_bytes.data() + (m_pos - m_start);
  m_pos += count;
  return true;
}

bool DbgRecord::seek(DWORD fileOffset) {
  // The body's end is a valid target with nothing left to read. Seeking does not revive a failed
  // record.
  if (!m_ok || fileOffset < m_start || fileOffset > bodyEnd()) return m_ok = false;
  m_pos = fileOffset;
  return true;
}

bool DbgRecord::skip(DWORD count) {
  const BYTE* ignored = nullptr;
  return take(count, ignored);
}

bool DbgRecord::u8(BYTE& value) {
  const BYTE* p = nullptr;
  if (!take(1, p)) return false;
  value = p[0];
  return true;
}

bool DbgRecord::u16(WORD& value) {
  const BYTE* p = nullptr;
  if (!take(2, p)) return false;
  value = static_cast<WORD>(p[0] | p[1] << 8);
  return true;
}

bool DbgRecord::u32(DWORD& value) {
  const BYTE* p = nullptr;
  if (!take(4, p)) return false;
  value = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
  return true;
}

bool DbgRecord::name(CString& value) {
  BYTE n = 0;
  const BYTE* p = nullptr;
  if (!u8(n) || !take(n, p)) return false;
  value = CString(reinterpret_cast<const char*>(p), n);
  return true;
}

CDebugFile::OpenResult CDebugFile::open(const CString& path, const CFileStatus& loaded, DbgRecordIndex& index,
                                        CFileException* error) {
  if (!m_file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, error)) return cannotOpen;
  CFileStatus now;
  if (!m_file.GetStatus(now) || !(now == loaded)) {
    m_file.Close();
    return changed;
  }
  if (!index.built && !buildIndex(index)) {
    m_file.Close();
    return badFraming;
  }
  // Only the pointer is kept, so the index must outlive this object's lookups.
  m_index = &index;
  return opened;
}

// Walks the framing once; a record that runs past the end of the file ends the index
// (nothing after it can be located).
bool CDebugFile::buildIndex(DbgRecordIndex& index) {
  ULONGLONG size = m_file.GetLength();
  if (size > 0xFFFFFFFFULL || m_file.Seek(0, CFile::begin) != 0) return false;
  std::vector<BYTE> bytes(static_cast<std::size_t>(size));
  if (m_file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) return false;
  index.starts.clear();
  for (std::size_t pos = 0; pos + 3 <= bytes.size();) {
    std::size_t length = bytes[pos + 1] | bytes[pos + 2] << 8;
    // The length includes the checksum byte, so zero cannot frame a record.
    if (length == 0 || pos + 3 + length > bytes.size()) break;
    index.starts.push_back(static_cast<DWORD>(pos));
    pos += 3 + length;
  }
  index.built = true;
  return true;
}

bool CDebugFile::load(std::size_t at, DbgRecord& record) {
  record = DbgRecord{};
  DWORD start = m_index->starts[at];
  BYTE header[3];
  if (m_file.Seek(start, CFile::begin) != start || m_file.Read(header, 3) != 3) return false;
  DWORD length = header[1] | header[2] << 8;
  record.m_bytes.resize(3 + length);
  std::copy(header, header + 3, record.m_bytes.begin());
  if (m_file.Read(record.m_bytes.data() + 3, length) != length) return false;
  record.m_start = start;
  record.m_length = length;
  record.m_pos = start + 3;
  // Set last, so a record whose load failed part way refuses reads.
  record.m_ok = true;
  return true;
}

bool CDebugFile::recordAt(DWORD offset, DbgRecord& record) {
  if (!m_index || !m_file.IsOpen()) return false;
  const std::vector<DWORD>& starts = m_index->starts;
  // With starts 0 and 8, offset 9 finds no later start, and stepping back one gives the record at
  // 8. The final check refuses offsets in a tail that was not indexed.
  auto after = std::upper_bound(starts.begin(), starts.end(), offset);
  if (after == starts.begin()) return false;
  if (!load(static_cast<std::size_t>(after - starts.begin() - 1), record)) return false;
  return offset < record.end();
}

bool CDebugFile::recordStartingAt(DWORD start, DbgRecord& record) {
  if (!m_index || !m_file.IsOpen()) return false;
  const std::vector<DWORD>& starts = m_index->starts;
  auto at = std::lower_bound(starts.begin(), starts.end(), start);
  return at != starts.end() && *at == start && load(static_cast<std::size_t>(at - starts.begin()), record);
}
