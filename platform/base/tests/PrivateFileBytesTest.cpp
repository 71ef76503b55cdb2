/*
 * Checks a file's bytes held as private writable memory, whether they were read or mapped. The
 * helpers gather the bytes in two ways, straight from the memory and through ScanPieces, and the
 * first test compares both with the file. Further tests cover a refused open and a mapped file
 * that is cut short.
 */
#include "platform/PrivateFileBytes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace platform {
namespace {

std::size_t pageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

std::string held(const PrivateFileBytes& bytes) { return std::string(bytes.data(), bytes.size()); }

// The pieces of a walk, joined; each piece must start where the one before ended.
std::string scanned(const PrivateFileBytes& bytes) {
  std::string joined;
  bytes.ScanPieces([&joined](const char* piece, std::size_t offset, std::size_t count) {
    EXPECT_EQ(offset, joined.size());
    joined.append(piece, count);
    return true;
  });
  return joined;
}

TEST(PrivateFileBytes, GivesTheBytesAndAWritableSpareByteReadOrMapped) {
  TempFolder dir;
  std::string pages;
  // The pattern repeats every 23 bytes, which does not divide a power-of-two page size, so
  // neighbouring pages differ and a misplaced one shows.
  for (std::size_t i = 0; i < pageSize() * 40; ++i) pages += static_cast<char>('a' + i % 23);
  struct Case {
    const char* name;
    std::string content;
    std::size_t mapFrom;
    bool mapped;
  };
  const Case cases[] = {
      {"a small file is read", "abc\r\n", PrivateFileBytes::kMapFrom, false},
      {"an empty file", "", 1, false},
      {"a large file is mapped", pages + "tail", 1, true},
      {"... and one that ends on a page boundary", pages, 1, true},
      {"at the size where mapping starts", "0123456789", 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("f", c.content);
    PrivateFileBytes bytes;
    ASSERT_EQ(bytes.open(path, c.mapFrom), ReadStatus::Ok);
    // An empty file counts as open too: isOpen, not the size, tells it from a refused one.
    EXPECT_TRUE(bytes.isOpen());
    EXPECT_EQ(bytes.isMapped(), c.mapped);
    EXPECT_EQ(held(bytes), c.content);
    EXPECT_EQ(scanned(bytes), c.content);
    // When the content ends on a page boundary, this byte lies beyond the last page of the file,
    // so a mapping of the file alone could not supply it.
    EXPECT_EQ(bytes.data()[bytes.size()], '\0');
    bytes.data()[bytes.size()] = '\n';
    if (bytes.size()) bytes.data()[0] = 'W';
    // Writes stay the process's own.
    EXPECT_EQ(dir.read("f"), c.content);
  }
}

TEST(PrivateFileBytes, RefusesWhatIsNoFileAndHoldsNothingThen) {
  TempFolder dir;
  const std::string big = dir.write("big", std::string(100, 'b'));
  struct Case {
    std::string name;
    std::size_t mapFrom;
    std::size_t limit;
    ReadStatus status;
  };
  const Case cases[] = {
      {dir.file("missing"), 1, kInputFileLimit, ReadStatus::CannotOpen},
      {dir.path.string(), 1, kInputFileLimit, ReadStatus::NotAFile},
      {big, 1, 99, ReadStatus::TooLarge},
      {big, PrivateFileBytes::kMapFrom, 99, ReadStatus::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.mapFrom));
    PrivateFileBytes bytes;
    // Opening a good file first makes the refused open prove that it drops the bytes held before.
    ASSERT_EQ(bytes.open(big, 1), ReadStatus::Ok);
    EXPECT_EQ(bytes.open(c.name, c.mapFrom, c.limit), c.status);
    EXPECT_FALSE(bytes.isOpen());
    EXPECT_EQ(bytes.size(), 0u);
  }
}

// The file cut short by another program while it is mapped: the pages it lost read as
// zeros (what the process wrote there too), the bytes before the new end stay, and
// nothing ends the process.
TEST(PrivateFileBytes, AMappedFileThatShrinksReadsAsZerosPastItsNewEnd) {
  TempFolder dir;
  const std::size_t page = pageSize();
  // Three full pages and ten bytes, later cut to half a page: page 0 keeps its start, and pages 1
  // to 3 lose their backing.
  const std::string path = dir.write("f", std::string(page * 3 + 10, 'x'));
  PrivateFileBytes bytes;
  ASSERT_EQ(bytes.open(path, 1), ReadStatus::Ok);
  ASSERT_TRUE(bytes.isMapped());
  bytes.data()[1] = 'w';
  bytes.data()[page * 2] = 'w';
  std::filesystem::resize_file(path, page / 2);
  // Byte 1 was set to w, yet the walk is expected to give only x: for this mapped file it yields
  // the file's bytes and not the process's own writes.
  EXPECT_EQ(scanned(bytes), std::string(page / 2, 'x')) << "the walk ends at the new end";
  EXPECT_EQ(bytes.data()[0], 'x');
  EXPECT_EQ(bytes.data()[1], 'w');
  EXPECT_EQ(bytes.data()[page], '\0');
  EXPECT_EQ(bytes.data()[page * 2], '\0');
  EXPECT_EQ(bytes.data()[page * 3 + 9], '\0');
  EXPECT_EQ(bytes.data()[bytes.size()], '\0');
  // The page put in place of a lost one must be writable and keep what is written.
  bytes.data()[page] = 'z';
  EXPECT_EQ(bytes.data()[page], 'z');
}

}  // namespace
}  // namespace platform
