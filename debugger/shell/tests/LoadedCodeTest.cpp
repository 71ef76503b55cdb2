/*
 * Checks how the application records the code words a download wrote and how it reduces a map
 * attribute to one accepted bit. For the code words, a table gives the ranges to mark; each case
 * marks them, sees that nothing counts yet, commits, and then compares the byte count and the
 * outermost marked addresses. Each case has its own AppFixture, so no marks carry over to the
 * next.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"

namespace {

struct Range {
  DWORD start, length;
};

}  // namespace

TEST(LoadedCode, CountsAndFindsTheMarkedWords) {
  struct Case {
    const char* name;
    std::vector<Range> marked;  // ranges a download wrote
    DWORD first, last;          // the range counted
    // Marks cover whole two-byte words: {0, 1} counts as 2 bytes, and counting 0x1001 alone still
    // gives 2.
    DWORD bytes;
    bool any;
    // Taken over all marks, not just the counted range: counting 0x110 to 0x11F still expects
    // 0x100 and 0x1FF.
    DWORD lowest, highest;
  } cases[] = {
      {"nothing marked", {}, 0, 0xFFFFF, 0, false, 0, 0},
      {"last below first", {{0, 0x100}}, 0x20, 0x1F, 0, true, 0, 0xFF},
      {"one even address of a marked word", {{0x1000, 2}}, 0x1000, 0x1000, 2, true, 0x1000, 0x1001},
      {"the odd byte of a marked word", {{0x1000, 2}}, 0x1001, 0x1001, 2, true, 0x1000, 0x1001},
      {"only word 0x0000", {{0, 1}}, 0, 0xFFFFF, 2, true, 0, 1},
      {"a range across blocks", {{0x0E, 0x14}}, 0, 0xFF, 0x14, true, 0x0E, 0x21},
      {"part of a marked range", {{0x100, 0x100}}, 0x110, 0x11F, 0x10, true, 0x100, 0x1FF},
      {"across a segment", {{0xFFF0, 0x20}}, 0xFFF8, 0x10007, 0x10, true, 0xFFF0, 0x1000F},
      {"the top of the table", {{0xFFFF0, 0x10}}, 0xFFFF0, 0xFFFFF, 0x10, true, 0xFFFF0, 0xFFFFF},
      {"two ranges, gap not counted", {{0x10, 4}, {0x30, 4}}, 0, 0x3F, 8, true, 0x10, 0x33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    CNqBaseApp& app = *f.app;
    for (const Range& r : c.marked) EXPECT_EQ(app.MarkLoadedCode(r.start, r.length), r.start + r.length);
    EXPECT_EQ(app.CountLoadedCodeBytes(c.first, c.last), 0u);  // nothing counts before the commit
    app.CommitLoadedCode();
    EXPECT_EQ(app.CountLoadedCodeBytes(c.first, c.last), c.bytes);
    // No case expects 0xDEAD, so a find that returns true without storing an address fails below.
    DWORD lowest = 0xDEAD, highest = 0xDEAD;
    EXPECT_EQ(app.FindFirstLoadedCode(&lowest), c.any);
    EXPECT_EQ(app.FindLastLoadedCode(&highest), c.any);
    if (c.any) {
      EXPECT_EQ(lowest, c.lowest);
      EXPECT_EQ(highest, c.highest);
    }
  }
}

TEST(LoadedCode, MarkingNothingChangesNothing) {
  AppFixture f;
  EXPECT_EQ(f.app->MarkLoadedCode(0x1234, 0), 0x1234u);
  f.app->CommitLoadedCode();
  DWORD address = 0;
  EXPECT_FALSE(f.app->FindFirstLoadedCode(&address));
}

TEST(MapAttribute, OnlySingleAttributeBitsFrom2To0x2000Stay) {
  struct Case {
    WORD attribute, expected;
  } cases[] = {{1, 1}, {2, 2}, {3, 1}, {4, 4}, {0x20, 0x20}, {0x1000, 0x1000}, {0x2000, 0x2000},
               {0x4000, 1}, {0x8000, 1}, {0, 1}, {0x30, 1}};
  // Combined bits such as 0x30 fall back to 1, as 0 does.
  for (const Case& c : cases) EXPECT_EQ(CNqBaseApp::NormalizeMapAttribute(c.attribute), c.expected) << c.attribute;
}
