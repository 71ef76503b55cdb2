/*
 * Checks that reading a file by name gives its exact bytes, or a failure status and empty output,
 * for regular files, folders, devices and pipes. The first test runs each name through the text
 * and the byte-vector reader alike; the second reads only the start of a file.
 */
#include "platform/InputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace platform {
namespace {

// Statuses are compared by name so that a failure prints a word and not a bare number.
const char* statusName(ReadStatus s) {
  switch (s) {
    case ReadStatus::Ok: return "Ok";
    case ReadStatus::CannotOpen: return "CannotOpen";
    case ReadStatus::NotAFile: return "NotAFile";
    case ReadStatus::TooLarge: return "TooLarge";
    case ReadStatus::ReadFailed: return "ReadFailed";
  }
  return "?";
}

TEST(InputFile, ReadsOnlyRegularFilesWithinTheBound) {
  TempFolder dir;
  // The length is given because the text holds a zero byte, at which the plain constructor would
  // stop after "a".
  std::string text("a\0b\r\n\xFF", 6);
  std::string file = dir.write("in.hex", text);
  dir.write("empty.asm", "");
  std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string sparse = dir.file("big.obj");
  // Extends the empty file to 4096 bytes without writing them, one byte above the limit of 4095
  // used below.
  std::filesystem::resize_file(dir.write("big.obj", ""), 4096);
  // More than one piece of the reader's buffer.
  std::string longText;
  for (int i = 0; longText.size() < 200000; ++i) longText += std::to_string(i) + ",";
  std::string large = dir.write("large.abs", longText);
  struct Case {
    std::string name;
    std::size_t limit;
    ReadStatus status;
    std::string bytes;
  } cases[] = {
      {file, kInputFileLimit, ReadStatus::Ok, text},
      {dir.path.string() + "\\in.hex", kInputFileLimit, ReadStatus::Ok, text},
      {dir.file("empty.asm"), kInputFileLimit, ReadStatus::Ok, ""},
      {file, 6, ReadStatus::Ok, text},
      {file, 5, ReadStatus::TooLarge, ""},
      {large, kInputFileLimit, ReadStatus::Ok, longText},
      {sparse, 4095, ReadStatus::TooLarge, ""},
      {dir.file("missing"), kInputFileLimit, ReadStatus::CannotOpen, ""},
      {"", kInputFileLimit, ReadStatus::CannotOpen, ""},
      {dir.path.string(), kInputFileLimit, ReadStatus::NotAFile, ""},
      {".", kInputFileLimit, ReadStatus::NotAFile, ""},
      {"/dev/zero", kInputFileLimit, ReadStatus::NotAFile, ""},
      {fifo, kInputFileLimit, ReadStatus::NotAFile, ""},  // no writer: must not wait for one
  };
  // The limit is inclusive: the six bytes of in.hex pass with 6 and are refused with 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " limit " + std::to_string(c.limit));
    // Both outputs start with old content, so a refused read must empty them and a good one must
    // replace it and not append.
    std::string asText = "stale";
    std::vector<std::uint8_t> asBytes{1, 2};
    ReadStatus s1 = readInputFile(c.name, asText, c.limit);
    ReadStatus s2 = readInputFile(c.name, asBytes, c.limit);
    EXPECT_STREQ(statusName(s1), statusName(c.status));
    EXPECT_STREQ(statusName(s2), statusName(c.status));
    EXPECT_EQ(asText, c.bytes);
    EXPECT_EQ(std::string(asBytes.begin(), asBytes.end()), c.bytes);
  }
  // A file whose size says 0 is still read to its end.
  std::string command;
  ASSERT_STREQ(statusName(readInputFile("/proc/self/cmdline", command)), "Ok");
  EXPECT_NE(command.find("platform_base_tests"), std::string::npos);
}

// A reader of a first line takes the head of a file of any size, and is refused what is
// no regular file as every reader is.
TEST(InputFile, TheHeadOfAFile) {
  TempFolder dir;
  std::string file = dir.write("m610.tcd", "first line\nsecond");
  std::string sparse = dir.file("big.ram");
  // The size is 3 GiB, computed as size_t because 3 << 30 does not fit a 32-bit int. Four zero
  // bytes from this file show that its size alone does not refuse a head read.
  std::filesystem::resize_file(dir.write("big.ram", ""), std::size_t{3} << 30);
  struct Case {
    std::string name;
    std::size_t count;
    ReadStatus status;
    std::string bytes;
  } cases[] = {
      {file, 5, ReadStatus::Ok, "first"},
      {file, 100, ReadStatus::Ok, "first line\nsecond"},
      {sparse, 4, ReadStatus::Ok, std::string(4, '\0')},
      {dir.path.string(), 100, ReadStatus::NotAFile, ""},
      {"/dev/zero", 100, ReadStatus::NotAFile, ""},
      {dir.file("missing"), 100, ReadStatus::CannotOpen, ""},
  };
  // The count is an upper bound: asking for 100 gives the 17 bytes there are.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "stale";
    EXPECT_STREQ(statusName(readInputFileHead(c.name, bytes, c.count)), statusName(c.status));
    EXPECT_EQ(bytes, c.bytes);
  }
}

}  // namespace
}  // namespace platform
