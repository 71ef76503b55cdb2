/*
 * Runs LineReader over small temporary files and compares the logical lines it returns with those
 * expected. Recorder collects what the reader reports through its hooks: the physical lines, the
 * splices and, as exceptions, the errors. Most tests go through logicalLines, which opens the
 * file, reads the first block and then takes lines until no input is left.
 */
#include "compiler/LineReader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

// The two errors throw different types, so a test can tell a line that is too long from a failed
// read.
struct Recorder : compiler::LineReaderHooks {
  std::vector<std::string> physical;
  int splices = 0;
  void physical_line(std::string_view t) override { physical.emplace_back(t); }
  void spliced(std::string_view) override { ++splices; }
  [[noreturn]] void line_too_long() override { throw std::length_error("line"); }
  [[noreturn]] void read_failed() override { throw std::runtime_error("read"); }
};

// The caller owns the hooks and can inspect them afterwards. A file without a first block gives no
// lines.
std::vector<std::string> logicalLines(const std::string& bytes, Recorder& hooks, std::size_t block = 2047) {
  compiler_test::TempFolder dir;
  std::string path = dir.write("f.c", bytes);
  compiler::LineReader reader({block, true, true}, hooks);
  EXPECT_EQ(reader.open(path), compiler::LineReader::OpenResult::Ok);
  std::vector<std::string> lines;
  if (!reader.read_block()) return lines;
  while (reader.input_left()) lines.emplace_back(reader.read_line());
  return lines;
}

TEST(LineReader, AssemblesLogicalLines) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    int splices;
  };
  // The backslash in ?\? keeps the compiler from replacing a trigraph in this source; the string
  // itself holds two plain question marks.
  const Case cases[] = {
      {"LF", "a\nb\n", {"a\n", "b\n"}, 0},
      {"CR LF", "a\r\nb\r\n", {"a\n", "b\n"}, 0},
      {"a lone CR stays", "a\rb\n", {"a\rb\n"}, 0},
      {"no final line feed", "a\nb", {"a\n", "b"}, 0},
      {"final Ctrl-Z dropped", "a\n\x1A", {"a\n"}, 0},
      {"inner Ctrl-Z kept", "a\x1A\nb\n", {"a\x1A\n", "b\n"}, 0},
      {"zero bytes skipped", std::string("a\0b\n", 4), {"ab\n"}, 0},
      {"trigraph directive", "?\?=define X\n", {"#define X\n"}, 0},
      {"every trigraph", "?\?( ?\?/ ?\?) ?\?' ?\?< ?\?! ?\?> ?\?-\n", {"[ \\ ] ^ { | } ~\n"}, 0},
      {"question marks at the line end", "x?\?\ny\n", {"x?\?\n", "y\n"}, 0},
      {"three question marks", "??\?=\n", {"?#\n"}, 0},
      {"splice", "a\\\nb\n", {"ab\n"}, 1},
      {"splice with CR LF", "a\\\r\nb\r\n", {"ab\n"}, 1},
      {"escaped backslash is no splice", "a\\\\\nb\n", {"a\\\\\n", "b\n"}, 0},
      {"trigraph backslash splices", "a?\?/\nb\n", {"ab\n"}, 1},
      {"two splices", "a\\\nb\\\nc\n", {"abc\n"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder hooks;
    EXPECT_EQ(logicalLines(c.bytes, hooks), c.lines);
    EXPECT_EQ(hooks.splices, c.splices);
  }
}

// The echo keeps trigraphs and splices as written, but CR LF already appears as a single line
// feed.
TEST(LineReader, PhysicalLinesAreEchoedAsRead) {
  Recorder hooks;
  logicalLines("?\?=a\\\r\nb\nlast", hooks);
  EXPECT_EQ(hooks.physical, (std::vector<std::string>{"?\?=a\\\n", "b\n", "last"}));
}

// With blocks of 7 bytes, the backslash at offset 5004 ends one block and its line feed begins the
// next, so the splice itself crosses the boundary.
TEST(LineReader, LinesSpanBlocks) {
  Recorder hooks;
  std::string text = std::string(5000, 'x') + "\n?\?=\\\ny\n";
  std::vector<std::string> lines = logicalLines(text, hooks, 7);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(5000, 'x') + "\n");
  EXPECT_EQ(lines[1], "#y\n");
}

// Counting the line feed, 65534 bytes still pass and 65535 reach line_too_long.
TEST(LineReader, LineLimitIsTheHooksError) {
  Recorder hooks;
  EXPECT_NO_THROW(logicalLines(std::string(65533, 'x') + "\n", hooks));
  EXPECT_THROW(logicalLines(std::string(65534, 'x') + "\n", hooks), std::length_error);
}

// One reader serves both attempts, so a refused open must not spoil the next.
TEST(LineReader, RefusesWhatIsNoFile) {
  compiler_test::TempFolder dir;
  Recorder hooks;
  compiler::LineReader reader({}, hooks);
  EXPECT_EQ(reader.open(dir.path()), compiler::LineReader::OpenResult::NotAFile);
  EXPECT_EQ(reader.open(dir.file("missing")), compiler::LineReader::OpenResult::CannotOpen);
}

}  // namespace
