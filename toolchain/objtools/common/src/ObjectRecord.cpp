#include "objtools/ObjectRecord.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "RecordChecksum.h"
#include "objtools/ToolCommon.h"

namespace objtools {

std::uint8_t recordChecksum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return static_cast<std::uint8_t>(-sum);
}

void RecordBuilder::begin(std::uint8_t type) {
  m_type = type;
  m_body.clear();
}

void RecordBuilder::putWord(std::uint16_t value) {
  std::uint8_t b[2];
  put_le16(b, value);
  m_body.insert(m_body.end(), b, b + 2);
}

void RecordBuilder::putLong(std::uint32_t value) {
  std::uint8_t b[4];
  put_le32(b, value);
  m_body.insert(m_body.end(), b, b + 4);
}

void RecordBuilder::putName(std::string_view text) {
  assert(text.size() <= 255);
  text = text.substr(0, std::min<std::size_t>(text.size(), 255));
  m_body.push_back(static_cast<std::uint8_t>(text.size()));
  m_body.insert(m_body.end(), text.begin(), text.end());
}

void RecordBuilder::patchWord(std::size_t bodyOffset, std::uint16_t value) {
  if (bodyOffset + 2 > m_body.size()) throw std::out_of_range("record word outside the body");
  put_le16(m_body.data() + bodyOffset, value);
}

bool RecordBuilder::fits(std::size_t need) const {
  std::size_t limit = m_capacity ? m_capacity : kLongestRecordLength + 3;
  return 3 + m_body.size() + need + 1 <= limit;
}

void RecordBuilder::appendTo(std::vector<std::uint8_t>& out) const {
  std::size_t length = m_body.size() + 1;
  if (length > kLongestRecordLength) throw std::length_error("record body too long for its length field");
  std::size_t start = out.size();
  out.push_back(m_type);
  out.push_back(static_cast<std::uint8_t>(length));
  out.push_back(static_cast<std::uint8_t>(length >> 8));
  out.insert(out.end(), m_body.begin(), m_body.end());
  out.push_back(recordChecksum(std::span(out).subspan(start)));
}

std::vector<std::uint8_t> RecordBuilder::finish() const {
  std::vector<std::uint8_t> out;
  out.reserve(m_body.size() + 4);
  appendTo(out);
  return out;
}

std::vector<std::uint8_t> emptyRecord(std::uint8_t type) {
  RecordBuilder b;
  b.begin(type);
  return b.finish();
}

ContinuedRecord::ContinuedRecord(std::uint8_t type, Sink sink, std::size_t capacity)
    : m_record(capacity), m_sink(std::move(sink)) {
  m_record.begin(type);
}

void ContinuedRecord::setHeader(std::span<const std::uint8_t> header, std::size_t countOffset) {
  flush();
  m_header.assign(header.begin(), header.end());
  m_countOffset = countOffset;
  restart();
}

void ContinuedRecord::restart() {
  m_record.begin(m_record.type());
  m_record.putBytes(m_header);
  m_entries = 0;
}

void ContinuedRecord::add(std::span<const std::uint8_t> entry) {
  if (!m_record.fits(entry.size())) {
    flush();
    if (!m_record.fits(entry.size())) throw std::length_error("list entry larger than a record");
  }
  m_record.putBytes(entry);
  ++m_entries;
  if (m_countOffset != kNoCount) m_record.patchWord(m_countOffset, m_entries);
}

void ContinuedRecord::flush() {
  if (m_entries == 0) return;
  m_sink(m_record.finish());
  restart();
}

std::size_t standardLengthLimit(std::uint8_t) { return kMaxRecordLength; }

RecordStatus RecordReader::next(RecordView& record) {
  if (m_offset >= m_data.size()) return RecordStatus::End;
  std::size_t left = m_data.size() - m_offset;
  if (left < 3) return RecordStatus::Truncated;
  const std::uint8_t* head = m_data.data() + m_offset;
  std::size_t length = get_le16(head + 1);
  if (length == 0) return RecordStatus::BadLength;
  if (length > m_limit(head[0])) return RecordStatus::TooLong;
  if (length > left - 3) return RecordStatus::Truncated;
  std::span<const std::uint8_t> whole = m_data.subspan(m_offset, length + 3);
  if (recordChecksum(whole.first(length + 2)) != whole.back()) return RecordStatus::BadChecksum;
  record.type = head[0];
  record.offset = m_offset;
  record.length = length;
  record.whole = whole;
  record.body = whole.subspan(3, length - 1);
  m_offset += length + 3;
  return RecordStatus::Ok;
}

bool BodyReader::take(std::size_t count) {
  if (!m_ok || count > remaining()) {
    m_ok = false;
    return false;
  }
  return true;
}

std::uint8_t BodyReader::byte() {
  if (!take(1)) return 0;
  return m_body[m_pos++];
}

std::uint16_t BodyReader::word() {
  if (!take(2)) return 0;
  std::uint16_t v = get_le16(m_body.data() + m_pos);
  m_pos += 2;
  return v;
}

std::uint32_t BodyReader::dword() {
  if (!take(4)) return 0;
  std::uint32_t v = get_le32(m_body.data() + m_pos);
  m_pos += 4;
  return v;
}

std::span<const std::uint8_t> BodyReader::bytes(std::size_t count) {
  if (!take(count)) return {};
  std::span<const std::uint8_t> out = m_body.subspan(m_pos, count);
  m_pos += count;
  return out;
}

std::string_view BodyReader::name() {
  std::size_t n = byte();
  std::span<const std::uint8_t> text = bytes(n);
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

}  // namespace objtools
