#include "objtools/ObjectRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "RecordChecksum.h"

namespace objtools {
namespace {

std::vector<std::uint8_t> sampleRecord() {
  RecordBuilder b;
  b.begin(PUBLIC_DEFINITION_RECORD);
  b.putByte(0);
  b.putWord(0x1234);
  b.putLong(0xA1B2C3D4);
  b.putName("main");
  return b.finish();
}

TEST(RecordFraming, BuiltRecordIsFramedLittleEndianAndSumsToZero) {
  std::vector<std::uint8_t> rec = sampleRecord();
  std::vector<std::uint8_t> expect = {0x16, 0x0D, 0x00, 0x00, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1,
                                      0x04, 'm',  'a',  'i',  'n'};
  expect.push_back(recordChecksum(expect));
  EXPECT_EQ(rec, expect);
  std::uint8_t sum = 0;
  for (std::uint8_t b : rec) sum = static_cast<std::uint8_t>(sum + b);
  EXPECT_EQ(sum, 0);
  // A record without a body: length 1 and checksum 0xFF - type.
  EXPECT_EQ(emptyRecord(MODULE_TRAILER_RECORD), (std::vector<std::uint8_t>{0x22, 0x01, 0x00, 0xDD}));
}

TEST(RecordFraming, ReaderWalksRecordsAndParsesBodies) {
  std::vector<std::uint8_t> data = sampleRecord();
  std::vector<std::uint8_t> end = emptyRecord(MODULE_END_RECORD);
  data.insert(data.end(), end.begin(), end.end());
  RecordReader reader(data);
  RecordView rec;
  ASSERT_EQ(reader.next(rec), RecordStatus::Ok);
  EXPECT_EQ(rec.type, PUBLIC_DEFINITION_RECORD);
  BodyReader body(rec.body);
  EXPECT_EQ(body.byte(), 0);
  EXPECT_EQ(body.word(), 0x1234);
  EXPECT_EQ(body.dword(), 0xA1B2C3D4u);
  EXPECT_EQ(body.name(), "main");
  EXPECT_TRUE(body.ok());
  EXPECT_EQ(body.remaining(), 0u);
  EXPECT_EQ(body.word(), 0);  // past the end: zero and failed, nothing read outside
  EXPECT_FALSE(body.ok());
  ASSERT_EQ(reader.next(rec), RecordStatus::Ok);
  EXPECT_EQ(rec.type, MODULE_END_RECORD);
  EXPECT_TRUE(rec.body.empty());
  EXPECT_EQ(reader.next(rec), RecordStatus::End);
}

TEST(RecordFraming, ReaderRefusesBrokenRecords) {
  std::vector<std::uint8_t> good = sampleRecord();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    RecordStatus status;
  };
  auto with = [&](auto change) {
    std::vector<std::uint8_t> d = good;
    change(d);
    return d;
  };
  std::vector<Case> cases = {
      {"header cut after two bytes", {0x16, 0x05}, RecordStatus::Truncated},
      {"body cut short", with([](auto& d) { d.pop_back(); }), RecordStatus::Truncated},
      {"length beyond the data", with([](auto& d) { d[1] = 0xFF; d[2] = 0x00; }), RecordStatus::Truncated},
      {"checksum off by one", with([](auto& d) { d.back()++; }), RecordStatus::BadChecksum},
      {"body byte changed", with([](auto& d) { d[5] ^= 0x40; }), RecordStatus::BadChecksum},
      {"length 0", {0x04, 0x00, 0x00, 0xFC}, RecordStatus::BadLength},
      {"length 1022", with([](auto& d) { d[1] = 0xFE; d[2] = 0x03; d.resize(1025); }), RecordStatus::TooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordReader reader(c.data);
    RecordView rec;
    EXPECT_EQ(reader.next(rec), c.status);
    EXPECT_EQ(reader.offset(), 0u);
  }
}

TEST(RecordFraming, LengthLimitDependsOnTheType) {
  RecordBuilder b(0);
  b.begin(MEMORY_DEFINITION_RECORD);
  b.putZeros(1500);
  std::vector<std::uint8_t> rec = b.finish();
  RecordView view;
  RecordReader strict(rec);
  EXPECT_EQ(strict.next(view), RecordStatus::TooLong);
  RecordReader lenient(rec, 0, [](std::uint8_t) -> std::size_t { return kLongestRecordLength; });
  ASSERT_EQ(lenient.next(view), RecordStatus::Ok);
  EXPECT_EQ(view.body.size(), 1500u);
}

TEST(RecordFraming, LongListContinuesWithoutSplittingEntries) {
  std::vector<std::vector<std::uint8_t>> written;
  ContinuedRecord list(C_DEBUG_RECORD, [&](const std::vector<std::uint8_t>& r) { written.push_back(r); });
  const std::uint8_t header[] = {10, 0, 0};  // subtype, then the count of this record's entries
  list.setHeader(header, 1);
  std::vector<std::uint8_t> entry(100, 0xAB);
  for (int i = 0; i < 25; ++i) list.add(entry);
  list.flush();
  list.flush();  // nothing pending: no empty record
  // 1024 bytes hold 3 + 3 + 10 entries + 1: ten entries a record.
  ASSERT_EQ(written.size(), 3u);
  const std::uint16_t counts[] = {10, 10, 5};
  for (std::size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(i);
    RecordReader reader(written[i]);
    RecordView rec;
    ASSERT_EQ(reader.next(rec), RecordStatus::Ok);
    EXPECT_LE(written[i].size(), kRecordBufferSize);
    EXPECT_EQ(rec.body[0], 10);
    EXPECT_EQ(rec.body[1] | (rec.body[2] << 8), counts[i]);
    EXPECT_EQ(rec.body.size(), 3u + 100u * counts[i]);
  }
}

TEST(RecordFraming, ListWithoutEntriesWritesNothing) {
  int written = 0;
  ContinuedRecord list(PUBLIC_DEFINITION_RECORD, [&](const auto&) { ++written; });
  list.setHeader({});
  list.flush();
  EXPECT_EQ(written, 0);
}

}  // namespace
}  // namespace objtools
