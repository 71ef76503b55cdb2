// The pages of the target option sheet as models, and the folder start of the browsers.
#include <gtest/gtest.h>

#include "options/FieldChecks.h"
#include "options/MemoryPageModels.h"
#include "options/TargetPageModels.h"

using namespace ostra;
using namespace ostra::options;

// Drives the option page models without any window: each test loads a page from an option set,
// edits fields by id, and then clicks, leaves, adds or stores. Leave and the add results carry an
// optional refusal, so a false Leave means the page was accepted, and a refusal names the message
// and the field to focus. StoreToSet writes the edited values back into a set, which closes the
// round trip. The last test covers a free path function instead of a page.
TEST(TargetPages, SearchingTheEmulationLibrariesSetsAndLocksTheStartupRoutine) {
  using G = TargetGeneralModel;
  G page;
  projectTargetOption set;
  set.searchEmulationLibraries = 0;
  set.useStartupRoutine = 0;
  page.LoadFromSet(set);
  EXPECT_TRUE(page.Enables()[2] == std::make_pair(int(G::kStartup), true));
  page.Int(G::kSearchEmulation) = 1;
  EXPECT_TRUE(page.OnClick(G::kSearchEmulation));
  EXPECT_EQ(page.Int(G::kStartup), 1);
  EXPECT_TRUE(page.Enables()[2] == std::make_pair(int(G::kStartup), false));
  page.Int(G::kSearchEmulation) = 0;
  page.OnClick(G::kSearchEmulation);
  EXPECT_EQ(page.Int(G::kStartup), 1) << "clearing leaves it set";
  EXPECT_TRUE(page.Enables()[2] == std::make_pair(int(G::kStartup), true));
}

// With its box clear the stack text is not judged, so even "12a" leaves the page, and that first
// Leave still trims the path. Once the box is set, 1023 fails as odd, and 65536 fails although it
// is even.
TEST(TargetPages, StackSizeIsEvenFromTwoAndTheOutputPathsAreTrimmed) {
  using G = TargetGeneralModel;
  for (const auto& [text, passes] : {std::pair{"1024", true}, {"1023", false}, {"0", false}, {"65536", false}, {"12a", false}}) {
    SCOPED_TRACE(text);
    G page;
    page.LoadFromSet(projectTargetOption{});
    page.Text(G::kStack) = text;
    page.Text(G::kHexPath) = " hex ";
    EXPECT_FALSE(page.Leave());
    EXPECT_EQ(page.Text(G::kHexPath), "hex");
    page.Int(G::kStackSize) = 1;
    EXPECT_EQ(!page.Leave(), passes);
  }
}

TEST(TargetPages, TheSegmentTextsNeedAClosingBracketAfterEveryOpeningOne) {
  using S = TargetSegmentModel;
  // A ")" must follow the last "(", but pairs are not counted: "((A)" passes because one ")"
  // serves both, and a stray ")" as in "A)B" is accepted.
  for (const auto& [text, passes] :
       {std::pair{"(A)(B", false}, {"A)B(", false}, {"A)B", true}, {"(A)(B)", true}, {"((A)", true}, {"", true}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(BracketsClosed(text), passes);
    S page;
    page.LoadFromSet(projectTargetOption{});
    page.Text(S::kPriority) = text;
    page.Text(S::kCombination) = "(ok)";
    EXPECT_FALSE(page.Leave()) << "boxes clear";
    page.Int(S::kPriorityOn) = 1;
    page.Int(S::kCombineOn) = 1;
    const LeaveCheck refused = page.Leave();
    EXPECT_EQ(!refused, passes);
    if (refused) EXPECT_EQ(*refused, (FieldRefusal{IDS_INVALID_BRACKET, {}, {}, S::kPriority}));
  }
  // The combination is checked before the priority.
  S page;
  page.LoadFromSet(projectTargetOption{});
  for (int id : {S::kPriorityOn, S::kCombineOn}) page.Int(id) = 1;
  // Both texts are bad here, so the focused field shows which check ran first.
  page.Text(S::kPriority) = "(";
  page.Text(S::kCombination) = "(";
  EXPECT_EQ(page.Leave()->focusId, S::kCombination);
}

TEST(TargetPages, RomRangesStayOrderedOnceEachAndAboveZero) {
  TargetMemoryModel page;
  page.LoadFromSet(projectTargetOption{});
  const RangeGroup& rom = kRangeGroups[0];
  auto add = [&](const char* start, const char* end) {
    page.Text(rom.startEdit) = start;
    page.Text(rom.endEdit) = end;
    return page.Add(0);
  };
  EXPECT_EQ(add("200H", "300H").row, 0);
  // The row is the place in the ordered list: 100H goes before 200H, so it also lands at row 0.
  EXPECT_EQ(add("100H", "150H").row, 0);
  RangeGroups::AddResult again = add("100H", "150H");
  EXPECT_EQ(again.row, -1);
  // A duplicate adds no row, yet it still counts as a modification.
  EXPECT_TRUE(again.modified);
  EXPECT_EQ(page.Ranges().Rows(0), (std::vector<std::string>{"00H:0100H - 00H:0150H", "00H:0200H - 00H:0300H"}));

  RangeGroups::AddResult zero = add("0", "100H");
  EXPECT_EQ(zero.refusal, (FieldRefusal{IDS_VALUE_ABOVE_ZERO, {}, {}, rom.startEdit}));
  // The modified flag does not mean that a range was added: a zero address is refused with it set,
  // an unreadable one with it clear.
  EXPECT_TRUE(zero.modified);
  EXPECT_EQ(add("1", "0").refusal->focusId, rom.endEdit);
  RangeGroups::AddResult bad = add("12G", "1");
  EXPECT_EQ(bad.refusal, (FieldRefusal{IDS_INVALID_VALUE, "12G", {}, rom.startEdit}));
  EXPECT_FALSE(bad.modified);
  // Segment FFFFH would give 0xFFFF0000, above the 0xFFFFFF limit of a segment address.
  EXPECT_EQ(add("1", "FFFFH:0").refusal->focusId, rom.endEdit);

  EXPECT_TRUE(page.Delete(0, 1));
  EXPECT_EQ(page.Ranges().Rows(0), (std::vector<std::string>{"00H:0100H - 00H:0150H"}));
  EXPECT_FALSE(page.Delete(0, 3));
  EXPECT_TRUE(page.Delete(0, 0));
  for (const auto& [id, on] : page.Enables())
    if (id == rom.del) EXPECT_FALSE(on);

  projectTargetOption set;
  add("0:100H", "0:200H");
  page.StoreToSet(set);
  // Asserted rather than expected, since GetHead needs a node to return.
  ASSERT_EQ(set.romRanges.GetCount(), 1);
  EXPECT_EQ(set.romRanges.GetHead(), (CAdrsRangeNode{0x100, 0x200}));
  EXPECT_TRUE(set.ramRanges.IsEmpty());
}

TEST(TargetPages, TheRomWindowIsCheckedAsOffsetsOnlyWhileItIsGiven) {
  using M = TargetMemoryModel;
  M page;
  projectTargetOption set;
  set.romWindowStart = 0xA000;
  page.LoadFromSet(set);
  EXPECT_EQ(page.Text(M::kRomWindowStart), "0A000H");
  // 10000H is one past the largest 16-bit offset; it passes while the window is off.
  page.Text(M::kRomWindowStart) = "10000H";
  EXPECT_FALSE(page.Leave());
  page.Int(M::kRomWindowOn) = 1;
  EXPECT_EQ(page.Leave(), (FieldRefusal{IDS_INVALID_VALUE, "10000H", {}, M::kRomWindowStart}));
  page.Text(M::kRomWindowStart) = "0FFFFH";
  page.Text(M::kRomWindowEnd) = "65536";
  EXPECT_EQ(page.Leave()->focusId, M::kRomWindowEnd);
  // Without an "H" this is decimal 100. It lies below the start of 0xFFFF and is still accepted,
  // so no order is required of the two offsets.
  page.Text(M::kRomWindowEnd) = "100";
  EXPECT_FALSE(page.Leave());
  page.StoreToSet(set);
  EXPECT_EQ(set.romWindowStart, 0xFFFFu);
  EXPECT_EQ(set.romWindowEnd, 100u);
  EXPECT_EQ(set.romWindowOn, 1);
}

TEST(FolderBrowser, TheStartFolderLosesTrailingSeparatorsAndAnExtension) {
  // A leading dot as in ".cfg" does not begin an extension, and the root keeps its only separator.
  // Backslashes come back as "/".
  for (const auto& [start, expected] : {std::pair{"/p/out/", "/p/out"}, {"/p/out.d", "/p/out"}, {"/p/.cfg", "/p/.cfg"},
                                        {"/", "/"}, {"", ""}, {"c:\\build\\obj\\\\", "c:/build/obj"}}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(FolderBrowseStart(start), expected);
  }
}
