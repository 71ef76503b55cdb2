/*
 * Checks the byte framing of project records and the bounds-checked reading and writing of their
 * payloads, with no application involved. Framed builds records through AppendRecord, and
 * SplitRecords takes the joined bytes apart again or reports where they are damaged. RecordBody
 * reads fields from a payload in order, each read continuing after the last, while PayloadWriter
 * builds a payload and remembers what did not fit.
 */
#include <gtest/gtest.h>

#include "project/ProjectFormat.h"

using project::FormatError;
using project::Record;
using project::RecordBody;

namespace {

std::vector<BYTE> Framed(BYTE type, std::vector<BYTE> payload) {
  std::vector<BYTE> file;
  project::AppendRecord(file, type, payload);
  return file;
}

}  // namespace

TEST(ProjectFormat, ARecordIsTypeLengthPayloadAndAChecksumOverThePayloadAlone) {
  // The length, low byte first, counts the checksum too, so three payload bytes give 4. The
  // checksum brings the sum to zero modulo 256: 0x10 + 0x20 + 0x30 = 0x60, and 0x100 - 0x60 =
  // 0xA0.
  EXPECT_EQ(Framed(7, {0x10, 0x20, 0x30}), (std::vector<BYTE>{7, 4, 0, 0x10, 0x20, 0x30, 0xA0}));
  EXPECT_EQ(Framed(2, {}), (std::vector<BYTE>{2, 1, 0, 0}));
}

TEST(ProjectFormat, SplittingGivesEveryRecordWithItsOffsetAndBody) {
  // This record takes 1 + 2 + 2 + 1 = 6 bytes, hence the second one's offset of 6.
  std::vector<BYTE> file = Framed(1, {4, 3});
  const std::vector<BYTE> second = Framed(200, {9});
  file.insert(file.end(), second.begin(), second.end());
  std::vector<Record> records;
  ASSERT_FALSE(project::SplitRecords(file, records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].type, 200);
  EXPECT_EQ(records[1].offset, 6u);
  EXPECT_EQ(records[1].body, std::vector<BYTE>{9});
}

TEST(ProjectFormat, DamagedFramingIsRefusedWithTheRecordAndItsOffset) {
  const std::vector<BYTE> good = Framed(3, {1, 2});
  struct Case {
    const char* name;
    // Put after the six bytes of the good record, so each error must point at 6. In the last case
    // the payload byte 1 would need the checksum 0xFF.
    std::vector<BYTE> tail;
    std::size_t offset;
    const char* what;
  } cases[] = {
      {"a length cut short", {5, 1}, 6, "the record's length is cut short"},
      {"a length past the end", {5, 3, 0, 1, 2}, 6, "the record runs past the end of the file"},
      {"no checksum", {5, 0, 0}, 6, "the record has no checksum"},
      {"a wrong checksum", {5, 2, 0, 1, 0}, 6, "the record's checksum is wrong"},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> file = good;
    file.insert(file.end(), c.tail.begin(), c.tail.end());
    std::vector<Record> records;
    const std::optional<FormatError> error = project::SplitRecords(file, records);
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->offset, c.offset) << c.name;
    EXPECT_EQ(error->type, 5) << c.name;
    EXPECT_EQ(error->what, c.what) << c.name;
  }
}

TEST(ProjectFormat, AFieldTheRecordEndsBeforeKeepsItsValueAndOneCutShortDamagesTheRecord) {
  const std::vector<BYTE> bytes{0x34, 0x12, 3, 'a', 'b', 'c', 0x78};
  RecordBody body(bytes, 100);
  WORD word = 0;
  std::string text;
  BYTE byte = 0;
  EXPECT_TRUE(body.Word(word));
  EXPECT_EQ(word, 0x1234);
  EXPECT_TRUE(body.Text(text));
  EXPECT_EQ(text, "abc");
  DWORD dword = 0xCAFE;
  EXPECT_FALSE(body.Dword(dword));  // one byte left: cut short
  EXPECT_EQ(dword, 0xCAFEu);
  EXPECT_TRUE(body.Damaged());
  // The body starts at 100 and the word and the text took 2 + 4 bytes, so the failing field begins
  // at 106.
  EXPECT_EQ(body.DamageOffset(), 106u);

  const std::vector<BYTE> one{1};
  RecordBody ended(one);
  EXPECT_TRUE(ended.Byte(byte));
  byte = 9;
  // With no byte left at all the field counts as absent, not as damaged.
  EXPECT_FALSE(ended.Byte(byte));
  EXPECT_EQ(byte, 9);
  EXPECT_FALSE(ended.Damaged());
}

TEST(ProjectFormat, TextsLongerThanTheirRecordOrTheirLimitAreDamage) {
  const std::vector<BYTE> tooLong{5, 'a', 'b'};
  RecordBody a(tooLong, 10);
  std::string text = "held";
  EXPECT_FALSE(a.Text(text));
  EXPECT_EQ(text, "held");
  // Damage is placed at the text's length byte, not at its characters.
  EXPECT_EQ(a.DamageOffset(), 10u);

  const std::vector<BYTE> overLimit{3, 'a', 'b', 'c'};
  RecordBody b(overLimit);
  EXPECT_FALSE(b.Text(text, 2));
  EXPECT_TRUE(b.Damaged());
}

TEST(ProjectFormat, AFlagIsSetByAnyByteButZero) {
  const std::vector<BYTE> bytes{0, 1, 2};
  RecordBody body(bytes);
  // Starting at 7 shows that a zero byte is stored as well.
  BOOL flags[3] = {7, 7, 7};
  for (BOOL& f : flags) body.Flag(f);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[2], 1);
}

TEST(ProjectFormat, APayloadThatWouldNotFitFailsWithTheNameOfWhatDidNotFit) {
  project::PayloadWriter list;
  list.Count(256, "the breakpoints");
  EXPECT_EQ(list.Failure(), "the breakpoints");

  project::PayloadWriter text;
  text.Text(std::string(256, 'x'), "a folder");
  EXPECT_EQ(text.Failure(), "a folder");

  project::PayloadWriter full;
  // 65534 payload bytes and the checksum make 65535, the most a 16-bit length holds. The refused
  // text must leave neither its length byte nor its character behind.
  for (int i = 0; i < 65534; ++i) full.Byte(0);
  EXPECT_FALSE(full.Failed());
  full.Text("x", "a source folder");
  EXPECT_EQ(full.Failure(), "a source folder");
  EXPECT_EQ(full.Bytes().size(), 65534u);
}
