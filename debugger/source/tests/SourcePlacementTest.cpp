// Record 12 and the placements of source windows: the bytes as written, read back in
// every format version, and applied to a window, also when its file is gone.
#include <gtest/gtest.h>

#include <sstream>

#include "SourceWindowFixture.h"
#include "source/SourceRecord.h"

namespace {

CNqBaseApp::sourceWinPlacement sample(const char* unit, const char* file) {
  CNqBaseApp::sourceWinPlacement p;
  p.wp.length = 44;
  p.wp.showCmd = 1;
  p.wp.ptMaxPosition = {-1, -1};
  p.wp.ptMinPosition = {-1, -1};
  p.wp.rcNormalPosition = {10, 20, 610, 530};
  p.strUnit = unit;
  p.strFile = file;
  p.nTopLine = 5;
  p.nCursorRow = 3;
  p.nScrollPos = 85;
  p.nPlacementIndex = -1;
  p.nTabWidth = 8;
  p.bShowLineNumber = 1;
  p.bShowAttribute = 1;
  p.bShowAddress = 0;
  p.nTraceMode = 2;
  p.bNoTraceOnForceBreak = 1;
  return p;
}

std::vector<BYTE> bytesOf(const CNqBaseApp::sourceWinPlacement& p) {
  std::ostringstream out;
  // A failed write is only noted here; the bytes written so far still go back to the caller.
  EXPECT_TRUE(WriteSourceRecord(out, p));
  const std::string s = out.str();
  return {s.begin(), s.end()};
}

// Drops the type byte and the two-byte length, low byte first, since ReadSourceRecord takes the
// payload alone. The record must hold at least three bytes.
std::vector<BYTE> payloadOf(const std::vector<BYTE>& record) { return {record.begin() + 3, record.end()}; }

}  // namespace

TEST(SourceRecord, GoldenBytes) {
  // The length 0x58 is 88: 44 bytes of window placement, 4 + 4 and 4 + 6 for the names with their
  // lengths, five 4-byte numbers, three column flags, the trace mode, the forced-break flag and
  // the check byte.
  const std::vector<BYTE> named = {
      0x0C, 0x58, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0x00, 0x00, 0x00, 0x62,
      0x02, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x12, 0x02, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x6D, 0x61, 0x69,
      0x6E, 0x06, 0x00, 0x00, 0x00, 0x6D, 0x61, 0x69, 0x6E, 0x2E, 0x63, 0x05, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00,
      0x00, 0x55, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x02, 0x01,
      0x02};
  // An empty name still writes its four-byte length, so only the ten letters are missing and 88
  // becomes 78.
  const std::vector<BYTE> empty = {
      0x0C, 0x4E, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0x00, 0x00, 0x00, 0x62,
      0x02, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x12, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x55, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x08,
      0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x02, 0x01, 0xE7};
  EXPECT_EQ(bytesOf(sample("main", "main.c")), named);
  EXPECT_EQ(bytesOf(sample("", "")), empty);
  EXPECT_EQ(payloadOf(empty).size(), 78u);
  for (const auto* record : {&named, &empty}) {
    // The sum wraps at 256, and the check byte brings it to zero. The names and their lengths add
    // 0x3E5, so the check byte drops from 0xE7 without them to 0x02 with them.
    BYTE sum = 0;
    for (BYTE b : payloadOf(*record)) sum = static_cast<BYTE>(sum + b);
    EXPECT_EQ(sum, 0);
  }
}

TEST(SourceRecord, ReadBackInEveryVersionAndRefusedWhenDamaged) {
  const CNqBaseApp::sourceWinPlacement p = sample("main", "main.c");
  CNqBaseApp::sourceWinPlacement got;
  ASSERT_TRUE(ReadSourceRecord(payloadOf(bytesOf(p)), 0x106, &got));
  EXPECT_EQ(got.strUnit, "main");
  EXPECT_EQ(got.strFile, "main.c");
  EXPECT_EQ(got.wp.rcNormalPosition.right, 610);
  EXPECT_EQ(got.wp.ptMaxPosition.x, -1);
  EXPECT_EQ(got.nScrollPos, 85);
  EXPECT_EQ(got.nPlacementIndex, -1);
  EXPECT_EQ(got.nTraceMode, 2);
  EXPECT_EQ(got.bNoTraceOnForceBreak, 1);

  // Older files lack the trace byte (below 0x102) and the forced-break byte (below 0x106).
  std::vector<BYTE> old = payloadOf(bytesOf(p));
  // Takes out the trace and forced-break bytes, which stand just before the check byte, and keeps
  // the check byte itself.
  old.erase(old.end() - 3, old.end() - 1);
  BYTE sum = 0;
  for (size_t k = 0; k + 1 < old.size(); ++k) sum = static_cast<BYTE>(sum + old[k]);
  // The removed bytes were 2 and 1, so the check byte grows from 2 to 5 and the sum is zero again.
  old.back() = static_cast<BYTE>(-sum);
  CNqBaseApp::sourceWinPlacement oldGot;
  ASSERT_TRUE(ReadSourceRecord(old, 0x101, &oldGot));
  EXPECT_EQ(oldGot.bShowAttribute, 1);
  EXPECT_EQ(oldGot.nTraceMode, 0);
  // The sum still comes out right here, so the check byte alone would not refuse these bytes.
  EXPECT_FALSE(ReadSourceRecord(old, 0x106, &oldGot)) << "two bytes short for the new version";

  struct Damage {
    const char* name;
    std::function<void(std::vector<BYTE>&)> spoil;
  };
  // Byte 44 is the low byte of the unit name's length. Raising it from 4 to 0xF0 adds 0xEC, which
  // the check byte gives back, so this case has to fail on the length and not on the sum.
  const std::vector<Damage> damages = {
      {"a wrong check byte", [](std::vector<BYTE>& b) { b.back() ^= 1; }},
      {"cut short", [](std::vector<BYTE>& b) { b.resize(40); }},
      {"a name length beyond the record", [](std::vector<BYTE>& b) { b[44] = 0xF0; b.back() = static_cast<BYTE>(b.back() - 0xEC); }},
      {"empty", [](std::vector<BYTE>& b) { b.clear(); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::vector<BYTE> bytes = payloadOf(bytesOf(p));
    d.spoil(bytes);
    // Filled beforehand to show that a refused read leaves the caller's unit name alone.
    CNqBaseApp::sourceWinPlacement kept = sample("kept", "kept.c");
    EXPECT_FALSE(ReadSourceRecord(bytes, 0x106, &kept));
    EXPECT_EQ(kept.strUnit, "kept");
  }
}

TEST(SourceRecord, AppliedToAWindowAndWrittenFromOne) {
  SourceWindowFixture s;
  s.numbered("a.c", 100);
  s.numbered("b.c", 40);
  s.load({{"u", {{"a.c", 100}, {"b.c", 40}}, {}}});
  CSourceView* view = s.open();
  ASSERT_TRUE(view);
  CNqBaseApp::sourceWinPlacement p;
  ASSERT_TRUE(ReadSourceRecord(payloadOf(bytesOf(sample("u", "b.c"))), 0x106, &p));
  view->RestorePlacement(p);
  EXPECT_EQ(view->GetDocument()->GetFileName(), "b.c");
  EXPECT_EQ(view->GetTopLine(), 5);
  EXPECT_EQ(view->GetCursorRow(), 3);
  EXPECT_EQ(view->GetTraceMode(), 2);
  EXPECT_EQ(view->GetHeadingText(), "  Line BP");
  // Without the address column the text starts after 1 + 6 + 3 character widths; with it there
  // would be nine more.
  EXPECT_EQ(view->TextStart() % (1 + 6 + 3), 0);

  // The window writes what it shows.
  std::ostringstream out;
  EXPECT_TRUE(view->WriteProjectRecord(out));
  const std::string written = out.str();
  CNqBaseApp::sourceWinPlacement back;
  ASSERT_TRUE(ReadSourceRecord(payloadOf({written.begin(), written.end()}), 0x106, &back));
  EXPECT_EQ(back.strUnit, "u");
  EXPECT_EQ(back.strFile, "b.c");
  EXPECT_EQ(back.nTopLine, 5);
  EXPECT_EQ(back.bShowAddress, 0);
  EXPECT_EQ(back.bNoTraceOnForceBreak, 1);

  // A record whose file is gone: the message with the name; columns, tab width and trace
  // settings are the record's all the same, and the window shows no lines.
  CNqBaseApp::sourceWinPlacement gone = sample("u", "gone.c");
  // These values differ from those the window took from the record before, so leftovers cannot
  // pass the checks below.
  gone.nTabWidth = 4;
  gone.nTraceMode = 0;
  gone.bShowLineNumber = 0;
  view->RestorePlacement(gone);
  // Exactly one box also means that restoring b.c raised none.
  ASSERT_EQ(s.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(s.f.ui.Boxes()[0].text, "Source code file not found\r\ngone.c");
  EXPECT_EQ(view->GetTabWidth(), 4);
  EXPECT_EQ(view->GetTraceMode(), 0);
  EXPECT_EQ(view->GetHeadingText(), " BP");
  EXPECT_EQ(view->GetDocument()->GetTotalLines(), 0);
  EXPECT_TRUE(view->Rows().empty());
  EXPECT_EQ(view->GetTopLine(), 0);
}
