// The watch item file's bytes: what is written, what is read back, the old version's
// result blocks, and damaged files that end the reading where they stop making sense.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "watch/WatchItemFile.h"

namespace {

// Builds an item that was never evaluated, as its result is null. The parameters follow the order
// of the file's record, with the radix first; the constructor takes the radix after the display
// bytes, so the call reorders them.
CWatchItemNode Item(const char* expression, DWORD radix, DWORD attribute, DWORD size, DWORD bytes, DWORD reverse,
                    DWORD mode) {
  return CWatchItemNode(expression, nullptr, attribute, size, bytes, radix, reverse, mode);
}

// The pointers refer into items, so items has to live until the bytes are formatted. A temporary
// list passed by a caller does, since it lasts to the end of the full expression.
std::string File(const std::vector<CWatchItemNode>& items, const char* chip = "M610") {
  std::vector<const CWatchItemNode*> pointers;
  for (const CWatchItemNode& item : items) pointers.push_back(&item);
  return FormatWatchItemFile(chip, pointers);
}

// Lowest byte first: le32(0x0102) gives 02 01 00 00. The braces pick the constructor that takes a
// list of characters, so zero bytes stay in the string.
std::string le32(DWORD v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
// The length leaves out the closing zero: text("int") is 03 00 00 00, the three letters and 00, 8
// bytes in all.
std::string text(const std::string& s) { return le32(static_cast<DWORD>(s.size())) + s + '\0'; }

// One item's record of version 0x0100, with its result block.
std::string OldRecord(const std::string& expression) {
  std::string r;
  for (DWORD v : {0u, 1u, 0u, 2u, 1u, 4u}) r += le32(v);
  r += text(expression);
  // For "count" the record has 24 + 10 = 34 bytes up to here. Three numbers, "int" and 24 filler
  // bytes bring it to 78, where le32(2) counts the texts x and y. A damaged case below cuts at 78
  // to put another count there, so a change to this layout moves that offset.
  r += le32(6) + le32(22) + le32(1) + text("int") + std::string(24, '\x01') + le32(2) + text("x") + text("y") +
       text("RED") + le32(3);
  return r;
}

std::vector<std::string> Expressions(const WatchItemFileContent& c) {
  std::vector<std::string> names;
  for (const CWatchItemNode& item : c.items) names.push_back(item.m_strExpression.str());
  return names;
}

}  // namespace

TEST(WatchItemFile, WritesTheLayoutAndReadsItBack) {
  const std::vector<CWatchItemNode> items = {Item("result", 1, 1, 0, 1, 0, 4), Item("0F000H", 0, 1, 1, 4, 1, 3),
                                             Item("flag", 3, 1, 3, 8, 0, 3)};
  const std::string bytes = File(items);
  EXPECT_EQ(bytes.substr(0, 32), std::string(32, ' '));
  EXPECT_EQ(bytes.substr(32, 36), std::string("Vexo Watch item file Check Header.\x1A", 35) + '\0');
  // Version 0x0101 with its low byte first, the length of the chip name, the name without a
  // closing zero, and the item count in one byte.
  EXPECT_EQ(bytes.substr(68, 8), std::string("\x01\x01\x04M610\x03", 8));
  // radix, attribute, size, display bytes, reverse, mode: reverse before mode.
  EXPECT_EQ(bytes.substr(76, 24), le32(1) + le32(1) + le32(0) + le32(1) + le32(0) + le32(4));
  EXPECT_EQ(bytes.substr(100, 11), text("result"));

  WatchItemFileContent read;
  ASSERT_EQ(ParseWatchItemFile(bytes, read), WatchFileStatus::Read);
  EXPECT_FALSE(read.cut);
  EXPECT_EQ(read.chip, "M610");
  // The loop indexes read.items, so a wrong count has to end the test here.
  ASSERT_EQ(read.items.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const CWatchItemNode &a = items[i], &b = read.items[i];
    EXPECT_EQ(b.m_strExpression, a.m_strExpression);
    EXPECT_EQ((std::vector<DWORD>{b.m_nRadix, b.m_nAddressAttr, b.m_nDataSize, b.m_nDisplayBytes, b.m_bReverse,
                                  b.m_nExpMode}),
              (std::vector<DWORD>{a.m_nRadix, a.m_nAddressAttr, a.m_nDataSize, a.m_nDisplayBytes, a.m_bReverse,
                                  a.m_nExpMode}));
    EXPECT_EQ(b.m_bValid, 0u) << "values are evaluated afresh";
  }
}

TEST(WatchItemFile, ReadsHeadersVersionsAndDamagedFiles) {
  // Each record takes 24 + 6 = 30 bytes, so the items start at 76 and 106 and the file has 136
  // bytes. Dropping 3 bytes cuts into the text length of "b", and good.substr(76, 30) is exactly
  // the record of "a".
  const std::string good = File({Item("a", 0, 1, 0, 1, 0, 4), Item("b", 0, 1, 0, 1, 0, 4)});
  const std::string head = good.substr(0, 68);
  std::string otherBlanks = good;
  otherBlanks.replace(0, 32, std::string(32, 'x'));
  std::string badText = good;
  badText[40] = 'w';
  // The explicit length is needed because the bytes begin with a zero, where a plain C string
  // would end.
  const std::string oldStart = head + std::string("\x00\x01\x04M610\x01", 8);
  const std::string old = oldStart + OldRecord("count");
  struct Case {
    const char* name;
    std::string bytes;
    WatchFileStatus status;
    std::vector<std::string> expressions;
    // A cut file still counts as Read and keeps the items that were complete before the damage; a
    // refused file gives no items and is not marked as cut.
    bool cut;
  } cases[] = {
      {"bytes 0 to 31 need not be blanks", otherBlanks, WatchFileStatus::Read, {"a", "b"}, false},
      {"a wrong check text", badText, WatchFileStatus::NotWatchFile, {}, false},
      {"a file shorter than its header", good.substr(0, 50), WatchFileStatus::NotWatchFile, {}, false},
      {"version 0x0100 with its old block", old, WatchFileStatus::Read, {"count"}, false},
      {"version 0x0102", head + std::string("\x02\x01\x04M610\x00", 8), WatchFileStatus::WrongVersion, {}, false},
      {"a file cut inside the second item", good.substr(0, good.size() - 3), WatchFileStatus::Read, {"a"}, true},
      {"a count above the items present", head + std::string("\x01\x01\x00\x05", 4) + good.substr(76, 30),
       WatchFileStatus::Read, {"a"}, true},
      {"an expression length beyond the file's end",
       head + std::string("\x01\x01\x00\x01", 4) + std::string(24, '\0') + le32(0xFFFFFFF0) + "ab",
       WatchFileStatus::Read, {}, true},
      {"a chip name beyond the file's end", head + std::string("\x01\x01\x40M6", 5), WatchFileStatus::Read, {}, true},
      {"an old block's text count beyond the file's end",
       oldStart + OldRecord("count").substr(0, 78) + le32(0x7FFFFFFF), WatchFileStatus::Read, {}, true},
      {"an empty tab", File({}), WatchFileStatus::Read, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchItemFileContent read;
    EXPECT_EQ(ParseWatchItemFile(c.bytes, read), c.status);
    EXPECT_EQ(Expressions(read), c.expressions);
    EXPECT_EQ(read.cut, c.cut);
  }
}

TEST(WatchItemFile, NamesGetTheExtensionTheyLack) {
  EXPECT_EQ(WatchItemFileName("/tmp/list"), "/tmp/list.wi");
  EXPECT_EQ(WatchItemFileName("/tmp/list."), "/tmp/list.wi");
  EXPECT_EQ(WatchItemFileName("/tmp/list.txt"), "/tmp/list.txt");
  // The dot in the directory name is no extension of the file.
  EXPECT_EQ(WatchItemFileName("/tmp/v1.0/list"), "/tmp/v1.0/list.wi");
}
