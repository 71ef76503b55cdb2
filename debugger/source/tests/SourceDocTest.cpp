// The source document: lines out of files with every kind of line end, in any order of
// asking, and the files found where the debug information's names point.
#include <gtest/gtest.h>

#include <filesystem>

#include "SourceFixture.h"
#include "source/SourceDoc.h"
#include "source/SourceText.h"

namespace {

// Writes small source files to disk, points debug information at them and checks what CSourceDoc
// finds and returns. Lines are located on demand, so the cases ask for them out of order and the
// answer may not depend on what was asked before. Further tests cover files that change or are
// missing, the search through the source folders and the choice of a default document. The last
// test leaves files aside and checks how a line's bytes are split into characters and columns for
// display.
struct LineCase {
  const char* name;
  std::string content;
  int debugTotal;  // -1: the debug information records no count
  int tabWidth;
  int expectedTotal;
  std::vector<std::pair<int, std::string>> asks;  // in asking order
};

}  // namespace

TEST(SourceDoc, LinesComeOutWhateverTheEndsAndTheOrderOfAsking) {
  // A line gives back at most 2047 characters, and the line after it must still be found at its
  // true start.
  const std::string longLine(3000, 'x');
  // Above the size from which a file is mapped rather than read.
  constexpr int kManyLines = 200000;
  // 200000 lines of 6 bytes make 1,200,000 bytes, and the LF variant below makes 220000 times 5,
  // or 1,100,000. With shorter lines the counts must grow to keep both files above the mapping
  // size.
  std::string manyLines;
  for (int i = 0; i < kManyLines; ++i) manyLines += "line\r\n";
  constexpr int kManyLfLines = 220000;
  std::string manyLfLines;
  for (int i = 0; i < kManyLfLines; ++i) manyLfLines += "line\n";
  // 65535 letters put the CR on the last byte of a 65536-byte piece and the LF on the first byte
  // of the next, and the pair must still count as one line end. A Ctrl-Z ends the text, so nothing
  // after it is counted or shown. Tabs fill up to the next multiple of the width: at width 4, "ab"
  // gets two blanks and "abcd" gets four.
  const std::vector<LineCase> cases = {
      {"no line end after the last line", "a\nlast", -1, 8, 2, {{1, "last"}, {0, "a"}}},
      {"an empty file", "", 1, 8, 1, {{0, ""}, {1, ""}}},
      {"an empty file counted by itself", "", -1, 8, 0, {{0, ""}}},
      {"a 3000-character line", longLine + "\nnext\n", -1, 8, 2, {{0, std::string(2047, 'x')}, {1, "next"}}},
      {"... the next line asked first", longLine + "\nnext\n", -1, 8, 2, {{1, "next"}, {0, std::string(2047, 'x')}}},
      {"lone CR ends, asked backwards", "a\rbb\rccc\r", -1, 8, 3, {{2, "ccc"}, {1, "bb"}, {0, "a"}}},
      {"lone CR ends, asked from the middle", "a\rbb\rccc\rd", -1, 8, 4, {{1, "bb"}, {3, "d"}, {2, "ccc"}, {0, "a"}}},
      {"CR LF ends and a Ctrl-Z", "one\r\ntwo\r\n\x1Aghost\r\n", -1, 8, 2, {{1, "two"}, {0, "one"}, {2, ""}}},
      {"the last line first, again, then the one before", "l1\nl2\nl3\nl4\n", 4, 8, 4,
       {{3, "l4"}, {3, "l4"}, {2, "l3"}, {0, "l1"}, {1, "l2"}}},
      {"a count above the file's lines", "a\nb\n", 5, 8, 5, {{4, ""}, {1, "b"}, {2, ""}, {0, "a"}, {3, ""}}},
      {"a line outside the count", "a\nb\n", 1, 8, 1, {{1, ""}, {-1, ""}, {0, "a"}}},
      {"a TAB at width 4", "ab\tc\n\tx\nabcd\ty\n", -1, 4, 3, {{0, "ab  c"}, {1, "    x"}, {2, "abcd    y"}}},
      {"a TAB at width 8", "ab\tc\n\tx\n", -1, 8, 2, {{0, "ab      c"}, {1, "        x"}}},
      // The line ends are rewritten a 64 KB piece at a time.
      {"a CR LF split between two pieces", std::string(65535, 'a') + "\r\nb\r\n", -1, 8, 2,
       {{1, "b"}, {0, std::string(2047, 'a')}}},
      {"a lone CR ending a piece", std::string(65535, 'a') + "\rb\r", -1, 8, 2, {{1, "b"}}},
      {"a Ctrl-Z in a later piece", std::string(70000, '\n') + "z\x1A\n\n", -1, 8, 70001, {{70000, "z"}}},
      {"a mapped file with CR LF ends", manyLines + "\x1Amore\r\n", -1, 8, kManyLines,
       {{kManyLines - 1, "line"}, {kManyLines, ""}, {1, "line"}}},
      {"a mapped file without CR ended by a Ctrl-Z", manyLfLines + "\x1Aghost\n", -1, 8, kManyLfLines,
       {{kManyLfLines - 1, "line"}, {kManyLfLines, ""}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    SourceFixture s;
    const std::string path = s.write("t.c", c.content);
    // Without this load the document counts the lines itself. With it the recorded count wins,
    // even when it is above or below what the file holds.
    if (c.debugTotal >= 0) s.load({{"u", {{path, static_cast<DWORD>(c.debugTotal)}}, {}}});
    CSourceDoc doc("u", path.c_str());
    EXPECT_EQ(doc.GetFilePath(), path.c_str());
    EXPECT_EQ(doc.GetFileName(), "t.c");
    EXPECT_EQ(doc.GetTotalLines(), c.expectedTotal);
    // All asks of a case go to the same document, so each one meets the positions that the earlier
    // ones located.
    for (const auto& [line, text] : c.asks) {
      SCOPED_TRACE(line);
      CString got;
      // Succeeds for a line outside the count too; such a line is just empty.
      EXPECT_TRUE(doc.GetLine(line, c.tabWidth, got));
      EXPECT_EQ(got.str(), text);
    }
  }
}

TEST(SourceDoc, LocatedLinesStayAsTheyWereFound) {
  SourceFixture s;
  const std::string path = s.write("t.c", "aa\nbbb\n\ncccc\n");
  CSourceDoc doc("u", path.c_str());
  CString text;
  doc.GetLine(2, 8, text);
  // The walk to line 2 located lines 0 and 1 on its way; line 3 is still unknown.
  EXPECT_EQ(doc.LineEntry(0).offset, 0);
  EXPECT_EQ(doc.LineEntry(0).length, 3);
  EXPECT_EQ(doc.LineEntry(1).offset, 3);
  EXPECT_EQ(doc.LineEntry(2).length, 1);
  EXPECT_EQ(doc.LineEntry(3).length, 0);
  doc.GetLine(3, 8, text);
  EXPECT_EQ(text, "cccc");
  EXPECT_EQ(doc.LineEntry(3).offset, 8);
}

// Another program cuts the file short on disk while the window shows it: the lines it
// lost come back empty rather than ending the debugger.
TEST(SourceDoc, AFileCutShortOnDiskWhileOpenGivesEmptyLines) {
  SourceFixture s;
  std::string text;
  // 100000 lines of 21 bytes make 2,100,000 bytes, more than the mapped files of the line table.
  // On POSIX systems, touching a mapped page beyond the file's new end raises SIGBUS, which would
  // end the process.
  for (int i = 0; i < 100000; ++i) text += "  value = value + 1;\n";
  const std::string path = s.write("t.c", text);
  CSourceDoc doc("u", path.c_str());
  ASSERT_EQ(doc.GetTotalLines(), 100000);
  CString line;
  doc.GetLine(5, 8, line);
  EXPECT_EQ(line, "  value = value + 1;");
  std::filesystem::resize_file(path, 0);
  doc.GetLine(99999, 8, line);
  EXPECT_EQ(line, "");
  doc.GetLine(50000, 8, line);
  EXPECT_EQ(line, "");
}

TEST(SourceDoc, FilesAreFoundWhereTheDebugNamesPoint) {
  struct FindCase {
    const char* name;
    std::string onDisk;      // relative to the program folder
    std::string debugName;
    std::vector<std::string> sourceFolders;
  };
  const std::vector<FindCase> cases = {
      {"a name relative to the program folder", "sub/a.c", "sub/a.c", {}},
      {"a source folder ending in a separator", "src/a.c", "a.c", {"src/"}},
      {"... in a backslash", "src/a.c", "a.c", {"src\\"}},
      {"a drive letter and backslashes, found in a source folder", "lib/util.c", "C:\\old\\place\\util.c",
       {"nowhere", "lib"}},
      {"... and in the program folder", "util.c", "D:\\gone\\util.c", {"nowhere"}},
      {"backslashes without a drive: the path, then the base name", "lib/x.c", "elsewhere\\x.c", {"lib"}},
      {"a name whose case differs from the file", "Src/Main.c", "main.C", {"Src"}},
      {"a source folder given by its full path", "abs/q.c", "q.c", {"<dir>/abs"}},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    SourceFixture s;
    const std::string path = s.write(c.onDisk, "line\n");
    for (std::string folder : c.sourceFolders) {
      // Replaces the 5-character mark with the fixture's folder, which is known only at run time:
      // "<dir>/abs" becomes that folder followed by "/abs". The loop variable is a copy, so the
      // table stays unchanged.
      if (folder.rfind("<dir>", 0) == 0) folder = s.f.dir.string() + folder.substr(5);
      s.app().m_SourceDirs.AddTail(folder.c_str());
    }
    s.load({{"u", {{c.debugName, 1}}, {}}});
    CSourceDoc doc;
    EXPECT_EQ(doc.GetUnitName(), "u");
    // The file name stays as the debug information spells it, while the path is that of the file
    // on disk. For "main.C" the path therefore ends in "Src/Main.c".
    EXPECT_EQ(doc.GetFileName(), c.debugName.c_str());
    EXPECT_EQ(doc.GetFilePath(), path.c_str());
    EXPECT_EQ(doc.GetTotalLines(), 1);
    CString text;
    doc.GetLine(0, 8, text);
    EXPECT_EQ(text, "line");
  }
}

TEST(SourceDoc, TheDefaultDocumentPicksItsFileAndAMissingFileIsEmpty) {
  SourceFixture s;
  s.write("main.c", "int main(void)\n{\n}\n");
  s.write("first.c", "x\n");
  // No program counter and no "_main" with a line: the first file of the first unit.
  s.load({{"m1", {{"first.c", 1}}, {}}, {"m2", {{"main.c", 3}}, {{1, 2, 0x200}}, 0x200, 0x2FF}});
  {
    CSourceDoc doc;
    EXPECT_EQ(doc.GetFileName(), "first.c");
    EXPECT_EQ(doc.GetTitle(), "first.c");
  }
  // Once "_main" is known at 0x200, which lies in the range of m2 and has a line there, a new
  // document opens on main.c instead of the first file.
  symInfo main;
  main.name = "_main";
  main.value = 0x200;
  s.app().m_DbgInfo.setPubSym(main);
  CSourceDoc doc;
  EXPECT_EQ(doc.GetUnitName(), "m2");
  EXPECT_EQ(doc.GetFileName(), "main.c");
  EXPECT_EQ(doc.GetTotalLines(), 3);

  // A file found nowhere: no lines; the message only when asked for and a name is given.
  EXPECT_FALSE(doc.LoadSourceFile("m1", "other.c", FALSE));
  EXPECT_TRUE(s.f.ui.Boxes().empty());
  // A failed load doesn't keep the previous file: lines and path are emptied, and the title
  // already shows the name that was asked for.
  EXPECT_EQ(doc.GetTotalLines(), 0);
  EXPECT_EQ(doc.GetFilePath(), "");
  EXPECT_EQ(doc.GetTitle(), "other.c");
  EXPECT_FALSE(doc.LoadSourceFile("m1", "other.c", TRUE));
  ASSERT_EQ(s.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(s.f.ui.Boxes()[0].text, "Source code file not found\r\nother.c");
  EXPECT_FALSE(doc.LoadSourceFile("m1", "", TRUE));
  // Still one box, because an empty name raises no message even when one is wanted.
  EXPECT_EQ(s.f.ui.Boxes().size(), 1u);
  EXPECT_TRUE(doc.LoadSourceFile("m2", "main.c", TRUE));
  CString text;
  doc.GetLine(0, 8, text);
  EXPECT_EQ(text, "int main(void)");
}

TEST(SourceText, CharactersNeverSplitAndUndecodableBytesStandAlone) {
  struct TextCase {
    const char* name;
    std::string line;
    SourceEncoding encoding;
    std::vector<int> widths;
    std::string shown;
  };
  // Widths are in columns, one entry per character. A byte that can't be decoded is a character of
  // its own, one column wide and shown as "?", so the cut sequence gives two. The literal after
  // \xFF is split because the "b" would otherwise be read as part of the hex escape. Shown text is
  // UTF-8 for both encodings.
  const std::vector<TextCase> cases = {
      {"ASCII", "ab", SourceEncoding::Utf8, {1, 1}, "ab"},
      {"UTF-8 accented and wide", "\xC3\xA9\xE6\xBC\xA2", SourceEncoding::Utf8, {1, 2}, "\xC3\xA9\xE6\xBC\xA2"},
      {"a stray byte in UTF-8", "a\xFF" "b", SourceEncoding::Utf8, {1, 1, 1}, "a?b"},
      {"a cut sequence at the end", "a\xE6\xBC", SourceEncoding::Utf8, {1, 1, 1}, "a??"},
      {"Shift-JIS double byte", "a\x8A\xBF", SourceEncoding::ShiftJis, {1, 2}, "a\xE6\xBC\xA2"},
      {"Shift-JIS lead byte alone at the end", "a\x8A", SourceEncoding::ShiftJis, {1, 1}, "a?"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto chars = SplitSourceChars(c.line, c.encoding);
    std::vector<int> widths;
    for (const SourceChar& ch : chars) widths.push_back(ch.width);
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(SourceDisplayText(c.line, chars, 0, c.encoding), c.shown);
  }
  // A tab stop counts columns: a wide character takes two.
  EXPECT_EQ(ExpandSourceTabs("\xE6\xBC\xA2\tx", 4, SourceEncoding::Utf8), "\xE6\xBC\xA2  x");
}
