#include "project/ProjectFormat.h"

#include <cstring>

namespace project {

std::optional<FormatError> SplitRecords(std::span<const BYTE> file, std::vector<Record>& records) {
  records.clear();
  std::size_t at = 0;
  while (at < file.size()) {
    const BYTE type = file[at];
    if (file.size() - at < 3) return FormatError{at, type, "the record's length is cut short"};
    const std::size_t length = file[at + 1] | file[at + 2] << 8;
    if (length == 0) return FormatError{at, type, "the record has no checksum"};
    if (length > file.size() - at - 3) return FormatError{at, type, "the record runs past the end of the file"};
    const std::span<const BYTE> payload = file.subspan(at + 3, length);
    BYTE sum = 0;
    for (BYTE b : payload) sum = static_cast<BYTE>(sum + b);
    if (sum != 0) return FormatError{at, type, "the record's checksum is wrong"};
    records.push_back(Record{type, at, std::vector<BYTE>(payload.begin(), payload.end() - 1)});
    at += 3 + length;
  }
  return std::nullopt;
}

void RecordBody::Damage(std::size_t at) {
  if (!m_damaged) m_damageOffset = m_base + at;
  m_damaged = true;
}

const BYTE* RecordBody::Take(std::size_t n) {
  if (m_damaged || AtEnd()) return nullptr;
  if (m_bytes.size() - m_at < n) {
    Damage(m_at);
    return nullptr;
  }
  const BYTE* p = m_bytes.data() + m_at;
  m_at += n;
  return p;
}

bool RecordBody::Byte(BYTE& into) {
  const BYTE* p = Take(1);
  if (p) into = p[0];
  return p != nullptr;
}

bool RecordBody::Word(WORD& into) {
  const BYTE* p = Take(2);
  if (p) into = static_cast<WORD>(p[0] | p[1] << 8);
  return p != nullptr;
}

bool RecordBody::Dword(DWORD& into) {
  const BYTE* p = Take(4);
  if (p) into = static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
                static_cast<DWORD>(p[3]) << 24;
  return p != nullptr;
}

bool RecordBody::Long(LONG& into) {
  DWORD value = static_cast<DWORD>(into);
  if (!Dword(value)) return false;
  into = static_cast<LONG>(value);
  return true;
}

bool RecordBody::Flag(BOOL& into) {
  BYTE value = 0;
  if (!Byte(value)) return false;
  into = value != 0;
  return true;
}

bool RecordBody::Text(std::string& into) { return Text(into, 255); }

bool RecordBody::Text(std::string& into, std::size_t limit) {
  const std::size_t start = m_at;
  BYTE length = 0;
  if (!Byte(length)) return false;
  if (length > limit || length > m_bytes.size() - m_at) {
    Damage(start);
    return false;
  }
  into.assign(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
  m_at += length;
  return true;
}

bool RecordBody::LongText(std::string& into) {
  const std::size_t start = m_at;
  LONG length = 0;
  if (!Long(length)) return false;
  if (length <= 0) {
    into.clear();
    return true;
  }
  if (static_cast<std::size_t>(length) > m_bytes.size() - m_at) {
    Damage(start);
    return false;
  }
  into.assign(reinterpret_cast<const char*>(m_bytes.data() + m_at), static_cast<std::size_t>(length));
  m_at += static_cast<std::size_t>(length);
  return true;
}

void RecordBody::Skip(std::size_t count) { Take(count); }

void PayloadWriter::Fail(const char* what) {
  if (m_failure.empty()) m_failure = what;
}

bool PayloadWriter::Room(std::size_t n, const char* what) {
  if (Failed()) return false;
  // One byte of the payload is the checksum's.
  if (m_bytes.size() + n > kMaxPayload - 1) {
    Fail(what);
    return false;
  }
  return true;
}

void PayloadWriter::Byte(BYTE value) {
  if (Room(1, "the record")) m_bytes.push_back(value);
}

void PayloadWriter::Word(WORD value) {
  if (!Room(2, "the record")) return;
  m_bytes.push_back(static_cast<BYTE>(value));
  m_bytes.push_back(static_cast<BYTE>(value >> 8));
}

void PayloadWriter::Dword(DWORD value) {
  if (!Room(4, "the record")) return;
  for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<BYTE>(value >> shift));
}

void PayloadWriter::Text(const std::string& text, std::size_t limit, const char* what) {
  if (text.size() > limit) return Fail(what);
  if (!Room(1 + text.size(), what)) return;
  m_bytes.push_back(static_cast<BYTE>(text.size()));
  m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void PayloadWriter::LongText(const std::string& text, const char* what) {
  if (!Room(4 + text.size(), what)) return;
  Dword(static_cast<DWORD>(text.size()));
  m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void PayloadWriter::Count(std::size_t count, const char* what, std::size_t limit) {
  if (count > limit) return Fail(what);
  if (Room(1, what)) m_bytes.push_back(static_cast<BYTE>(count));
}

void AppendRecord(std::vector<BYTE>& file, BYTE type, const std::vector<BYTE>& payload) {
  BYTE sum = 0;
  for (BYTE b : payload) sum = static_cast<BYTE>(sum + b);
  const std::size_t length = payload.size() + 1;
  file.push_back(type);
  file.push_back(static_cast<BYTE>(length));
  file.push_back(static_cast<BYTE>(length >> 8));
  file.insert(file.end(), payload.begin(), payload.end());
  file.push_back(static_cast<BYTE>(-sum));
}

}  // namespace project
