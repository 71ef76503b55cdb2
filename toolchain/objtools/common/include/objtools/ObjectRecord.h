// The framed record of every binary file of the tool chain (objects, libraries, absolute
// and ABL files): type byte, 16-bit little-endian length L, L-1 body bytes and a checksum
// that makes the byte sum of the whole record 0. Writers build records with RecordBuilder
// (ContinuedRecord spreads a long list over several records of one type); readers walk a
// byte buffer with RecordReader, which checks every length against the buffer and every
// checksum, and parse bodies with BodyReader, which never reads past the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace objtools {

enum ObjectRecordType : std::uint8_t {
  MODULE_HEADER_RECORD = 0x02,
  MODULE_END_RECORD = 0x04,
  CONTENT_RECORD = 0x06,
  FIXUP_RECORD = 0x08,
  SEGMENT_DEFINITION_RECORD = 0x0E,
  SCOPE_RECORD = 0x10,
  C_DEBUG_SCOPE_RECORD = 0x11,
  ASM_DEBUG_RECORD = 0x12,
  C_DEBUG_RECORD = 0x13,
  PUBLIC_DEFINITION_RECORD = 0x16,
  COMMUNAL_DEFINITION_RECORD = 0x17,
  EXTERNAL_DEFINITION_RECORD = 0x18,
  DEBUG_INFORMATION_RECORD = 0x20,
  MODULE_TRAILER_RECORD = 0x22,
  LIBRARY_INDEX_RECORD = 0x28,
  LIBRARY_HEADER_RECORD = 0x2C,
  ABL_SEGMENT_RECORD = 0x40,
  ABL_COMMUNAL_RECORD = 0x42,
  ABL_PUBLIC_RECORD = 0x44,
  ABL_EXTERNAL_RECORD = 0x46,
  OVERLAY_BLOCK_RECORD = 0x50,
  OVERLAY_AREA_RECORD = 0x52,
  OVERLAY_UNIT_RECORD = 0x54,
  MEMORY_DEFINITION_RECORD = 0x80,
};

// The record buffer of the writers: type, length, body and checksum together.
inline constexpr std::size_t kRecordBufferSize = 1024;
// The longest length field that readers accept for ordinary records.
inline constexpr std::size_t kMaxRecordLength = kRecordBufferSize - 3;
// What the 16-bit length field can hold at all.
inline constexpr std::size_t kLongestRecordLength = 0xFFFF;

// Builds one record. The capacity counts the whole record (type to checksum); 0 lets the
// record grow to the longest length the length field can state.
class RecordBuilder {
 public:
  explicit RecordBuilder(std::size_t capacity = kRecordBufferSize) : m_capacity(capacity) {}

  // Starts a record of the type with an empty body.
  void begin(std::uint8_t type);
  std::uint8_t type() const { return m_type; }

  void putByte(std::uint8_t value) { m_body.push_back(value); }
  void putWord(std::uint16_t value);
  void putLong(std::uint32_t value);
  void putZeros(std::size_t count) { m_body.insert(m_body.end(), count, 0); }
  void putBytes(std::span<const std::uint8_t> bytes) { m_body.insert(m_body.end(), bytes.begin(), bytes.end()); }
  // A name: one length byte and the text; the writers' names hold at most 255 characters.
  void putName(std::string_view text);
  // Overwrites a word already in the body (an entry count kept in a record's fixed part).
  void patchWord(std::size_t bodyOffset, std::uint16_t value);

  // True when `need` more body bytes still fit the capacity, checksum included.
  bool fits(std::size_t need) const;
  std::size_t bodySize() const { return m_body.size(); }
  const std::vector<std::uint8_t>& body() const { return m_body; }

  // The complete record: type, length, body and checksum. The builder keeps its body.
  // A body longer than the length field can state is a writer bug (std::length_error).
  std::vector<std::uint8_t> finish() const;
  void appendTo(std::vector<std::uint8_t>& out) const;

 private:
  std::size_t m_capacity;
  std::uint8_t m_type = 0;
  std::vector<std::uint8_t> m_body;
};

// The four bytes of a record without a body.
std::vector<std::uint8_t> emptyRecord(std::uint8_t type);

// One logical list written as consecutive records of one type, each complete in itself:
// every record repeats the fixed header, and an entry is never split between records.
// When the header carries an entry count (a word at countOffset), it counts the entries
// of its own record.
class ContinuedRecord {
 public:
  using Sink = std::function<void(const std::vector<std::uint8_t>&)>;
  static constexpr std::size_t kNoCount = static_cast<std::size_t>(-1);

  ContinuedRecord(std::uint8_t type, Sink sink, std::size_t capacity = kRecordBufferSize);
  // Sets the fixed part for the records that follow; a pending record is written first.
  void setHeader(std::span<const std::uint8_t> header, std::size_t countOffset = kNoCount);
  // Appends one entry, writing the filled record first when the entry does not fit.
  void add(std::span<const std::uint8_t> entry);
  // Writes the pending record when it holds an entry; a list without entries writes nothing.
  void flush();

 private:
  void restart();

  RecordBuilder m_record;
  Sink m_sink;
  std::vector<std::uint8_t> m_header;
  std::size_t m_countOffset = kNoCount;
  std::uint16_t m_entries = 0;
};

enum class RecordStatus {
  Ok,
  End,          // no byte left
  Truncated,    // the header or the body runs past the end of the data
  BadLength,    // a length of 0 leaves no room for the checksum
  TooLong,      // the length exceeds what the reader accepts for this type
  BadChecksum,
};

struct RecordView {
  std::uint8_t type = 0;
  std::size_t offset = 0;               // of the type byte in the data
  std::size_t length = 0;               // the length field
  std::span<const std::uint8_t> body;   // without the checksum
  std::span<const std::uint8_t> whole;  // type to checksum
};

// The longest length field accepted for a record type.
using LengthLimit = std::size_t (*)(std::uint8_t type);
std::size_t standardLengthLimit(std::uint8_t type);

// Walks the records of a byte buffer. After any status but Ok the position stays at the
// record that failed.
class RecordReader {
 public:
  explicit RecordReader(std::span<const std::uint8_t> data, std::size_t offset = 0,
                        LengthLimit limit = standardLengthLimit)
      : m_data(data), m_offset(offset), m_limit(limit) {}

  RecordStatus next(RecordView& record);
  std::size_t offset() const { return m_offset; }
  void seek(std::size_t offset) { m_offset = offset; }
  bool atEnd() const { return m_offset >= m_data.size(); }

 private:
  std::span<const std::uint8_t> m_data;
  std::size_t m_offset;
  LengthLimit m_limit;
};

// Reads the fields of a record body in order. A read past the end yields zeros (empty
// names) and marks the reader failed, so a parser checks ok() once after its fields.
class BodyReader {
 public:
  explicit BodyReader(std::span<const std::uint8_t> body, std::size_t offset = 0)
      : m_body(body), m_pos(offset) {}

  std::uint8_t byte();
  std::uint16_t word();
  std::uint32_t dword();
  std::string_view name();
  std::span<const std::uint8_t> bytes(std::size_t count);
  void skip(std::size_t count) { bytes(count); }

  bool ok() const { return m_ok; }
  std::size_t position() const { return m_pos; }
  std::size_t remaining() const { return m_pos < m_body.size() ? m_body.size() - m_pos : 0; }

 private:
  bool take(std::size_t count);

  std::span<const std::uint8_t> m_body;
  std::size_t m_pos;
  bool m_ok = true;
};

}  // namespace objtools
