// The framing of the debugger's project file: a sequence of records, each a type byte, a
// 16-bit little-endian length N and N payload bytes whose last byte (the checksum) makes
// the payload's 8-bit sum 0. A file is split into its records whole before anything of it
// is used, each record bounded by its length and by the file's end, so that a damaged file
// is refused before it changes anything.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/afx/AfxTypes.h"

namespace project {

// The format version that the writer writes and the highest that the reader accepts.
constexpr WORD kFormatVersion = 0x0250;
// The length field counts the checksum, so a record's fields hold one byte less.
constexpr std::size_t kMaxPayload = 65535;
constexpr std::size_t kMaxListEntries = 255;

struct Record {
  BYTE type = 0;
  std::size_t offset = 0;   // of the type byte in the file
  std::vector<BYTE> body;   // the payload without its checksum
};

// Where and why a file was refused.
struct FormatError {
  std::size_t offset = 0;
  int type = -1;            // -1 when no record could be framed
  std::string what;
};

// Splits the file's bytes into records; an error for a length running past the end, a
// record without its checksum or a wrong checksum.
std::optional<FormatError> SplitRecords(std::span<const BYTE> file, std::vector<Record>& records);

// Reads the fields of one record in order. A field that the record ends before leaves its
// destination as it was (the value the caller already holds), as do all fields after it;
// a field that the record ends inside (a number cut short, a text whose length runs past
// the end) marks the record damaged.
class RecordBody {
 public:
  explicit RecordBody(const Record& record) : m_bytes(record.body), m_base(record.offset + 3) {}
  explicit RecordBody(std::span<const BYTE> bytes, std::size_t base = 0) : m_bytes(bytes), m_base(base) {}
  // The body only looks at the bytes; they must outlive it.
  RecordBody(std::vector<BYTE>&&, std::size_t = 0) = delete;

  bool Byte(BYTE& into);
  bool Word(WORD& into);
  bool Dword(DWORD& into);
  bool Long(LONG& into);
  // A flag byte: set when not 0.
  bool Flag(BOOL& into);
  // A short string: a length byte and the characters.
  bool Text(std::string& into);
  // A text of at most `limit` characters; a longer one marks the record damaged.
  bool Text(std::string& into, std::size_t limit);
  // A long string: a signed 32-bit length (0 or less: an empty text) and the characters; a
  // length past the record's end marks it damaged.
  bool LongText(std::string& into);
  void Skip(std::size_t count);

  bool AtEnd() const { return m_at >= m_bytes.size(); }
  bool Damaged() const { return m_damaged; }
  // The file offset of the field that damaged the record.
  std::size_t DamageOffset() const { return m_damageOffset; }

 private:
  // The next n bytes, or nullptr when the record ended before them (and damaged when it
  // ended inside them).
  const BYTE* Take(std::size_t n);
  void Damage(std::size_t at);

  std::span<const BYTE> m_bytes;
  std::size_t m_base;
  std::size_t m_at = 0;
  bool m_damaged = false;
  std::size_t m_damageOffset = 0;
};

// Builds one record's fields. A field that would pass the payload's limit, a text or a
// list too long for its length byte, make the payload fail with the name of what did not
// fit; nothing is cut.
class PayloadWriter {
 public:
  void Byte(BYTE value);
  void Word(WORD value);
  void Dword(DWORD value);
  void Long(LONG value) { Dword(static_cast<DWORD>(value)); }
  void Flag(BOOL value) { Byte(value ? 1 : 0); }
  void Text(const std::string& text, const char* what) { Text(text, 255, what); }
  // A short text of at most `limit` characters.
  void Text(const std::string& text, std::size_t limit, const char* what);
  void LongText(const std::string& text, const char* what);
  // A list's count byte, for at most `limit` entries.
  void Count(std::size_t count, const char* what, std::size_t limit = kMaxListEntries);

  bool Failed() const { return !m_failure.empty(); }
  const std::string& Failure() const { return m_failure; }
  const std::vector<BYTE>& Bytes() const { return m_bytes; }

 private:
  void Fail(const char* what);
  bool Room(std::size_t n, const char* what);

  std::vector<BYTE> m_bytes;
  std::string m_failure;
};

// Appends the framed record (type, length, payload, checksum) to the file's bytes.
void AppendRecord(std::vector<BYTE>& file, BYTE type, const std::vector<BYTE>& payload);

}  // namespace project
