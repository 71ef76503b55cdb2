// The watch items in the project file without a watch window (record 26): their bytes from
// fixed tab records, the read back, the old evaluation block, and what the parse and the
// writer refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectFileFixture.h"
#include "project/ProjectWatchRecords.h"

namespace {

CWatchItemNode Item(const std::string& text, DWORD radix = 1, DWORD mode = EXP_MODE_C) {
  return CWatchItemNode(text.c_str(), nullptr, 1, 1, 2, radix, 1, mode);
}

void Append(std::vector<BYTE>& out, std::initializer_list<DWORD> words) {
  for (DWORD w : words)
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<BYTE>(w >> shift));
}

// One item as the record holds it: the six settings (reverse before mode) and the text.
void AppendItem(std::vector<BYTE>& out, const std::string& text, DWORD radix = 1) {
  Append(out, {radix, 1, 1, 2, 1, EXP_MODE_C});
  out.push_back(static_cast<BYTE>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}


std::vector<std::string> Texts(int tab) {
  std::vector<std::string> texts;
  const CList<CWatchItemNode>& items = g_WatchTabRecords[tab].m_Items;
  for (POSITION pos = items.GetHeadPosition(); pos;) texts.push_back(items.GetNext(pos).m_strExpression.str());
  return texts;
}

// Tab 0 with an item, tab 4 saved and empty, the others never saved.
void FixedTabs() {
  g_nActiveWatchTab = 0;
  WatchTabRecord& first = g_WatchTabRecords[0];
  first.m_bSaved = 1;
  const LONG widths[5] = {120, 80, 60, 60, 200};
  for (int i = 0; i < 5; ++i) first.m_anColumnWidth[i] = widths[i];
  first.m_Items.AddTail(Item("counter"));
  WatchTabRecord& realtime = g_WatchTabRecords[4];
  realtime.m_bSaved = 1;
  realtime.m_anColumnWidth[0] = 90, realtime.m_anColumnWidth[1] = 70, realtime.m_anColumnWidth[2] = 50;
}

}  // namespace

TEST(ProjectWatchRecords, TabRecordsGiveTheirBytesAndReadBackToTheSameBytes) {
  std::vector<BYTE> expected;
  Append(expected, {0});
  expected.push_back(1);
  Append(expected, {120, 80, 60, 60, 200});
  AppendItem(expected, "counter");
  expected.insert(expected.end(), {0xFF, 0xFF, 0xFF, 0});
  Append(expected, {90, 70, 50});  // the real-time tab has three columns
  std::vector<BYTE> written;
  {
    ProjectFixture f;
    FixedTabs();
    ASSERT_EQ(f.app->WriteProjectFile(f.path("out.pnq").c_str()), 1);
    written = f.bytes("out.pnq");
    EXPECT_EQ(BodyOf(written, project::kWatchListsRecord), expected);
  }
  ProjectFixture f;
  ASSERT_EQ(f.readProject(written), 1);
  EXPECT_EQ(Texts(0), std::vector<std::string>{"counter"});
  EXPECT_EQ(g_WatchTabRecords[0].m_Items.GetHead().m_nRadix, 1u);
  EXPECT_EQ(g_WatchTabRecords[0].m_Items.GetHead().m_bValid, 0u) << "no program: the item stays, not valid";
  EXPECT_TRUE(g_WatchTabRecords[4].m_bSaved);
  EXPECT_FALSE(g_WatchTabRecords[1].m_bSaved);
  ASSERT_EQ(f.app->WriteProjectFile(f.path("again.pnq").c_str()), 1);
  EXPECT_EQ(BodyOf(f.bytes("again.pnq"), project::kWatchListsRecord), expected);
}

// The reader takes the length byte as signed: 127 characters is the longest text, and a
// longer one stops the save with its message, the old file kept.
TEST(ProjectWatchRecords, ExpressionsUpTo127CharactersAreKeptALongerOneStopsTheSave) {
  ProjectFixture f;
  g_WatchTabRecords[1].m_bSaved = 1;
  g_WatchTabRecords[1].m_Items.AddTail(Item(std::string(127, 'a')));
  g_WatchTabRecords[1].m_Items.AddTail(Item(""));
  ASSERT_EQ(f.app->WriteProjectFile(f.path("out.pnq").c_str()), 1);
  const std::vector<BYTE> kept = f.bytes("out.pnq");
  g_WatchTabRecords[1].m_Items.RemoveAll();
  ASSERT_EQ(f.readProject(kept), 1);
  EXPECT_EQ(Texts(1), (std::vector<std::string>{std::string(127, 'a'), ""}));

  g_WatchTabRecords[1].m_Items.AddTail(Item(std::string(128, 'b')));
  EXPECT_EQ(f.app->WriteProjectFile(f.path("out.pnq").c_str()), -1);
  EXPECT_EQ(f.boxTexts(), std::vector<std::string>{
      "The project was not saved: a watch expression of 128 characters or more does not fit in the file."});
  EXPECT_EQ(f.bytes("out.pnq"), kept) << "the old file stays";
}

// A width outside 0 to 4096, a character that is not printable, an active tab no window
// has: "Illegal project file.", and nothing of the file is applied.
TEST(ProjectWatchRecords, IllegalValuesRefuseTheFile) {
  auto record = [](LONG active, LONG width, const std::string& text) {
    std::vector<BYTE> body;
    Append(body, {static_cast<DWORD>(active)});
    body.push_back(1);
    Append(body, {100, static_cast<DWORD>(width), 50, 50, 70});
    AppendItem(body, text);
    body.insert(body.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    return body;
  };
  struct Case {
    const char* name;
    std::vector<BYTE> body;
  } cases[] = {
      {"width 5000", record(0, 5000, "x")},
      {"width -1", record(0, -1, "x")},
      {"a control character", record(0, 80, "a\tb")},
      {"active tab 7", record(7, 80, "x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectFixture f;
    g_WatchTabRecords[2].m_bSaved = 1;
    g_WatchTabRecords[2].m_Items.AddTail(Item("kept"));
    f.app->m_strMacroDir = "before";
    project::PayloadWriter folders;
    folders.Byte(0);
    for (const char* dir : {"P", "", "", "", "", "M"}) folders.Text(dir, "dir");
    folders.Byte(0);
    const std::vector<BYTE> file = FileBuilder().header(0x0250).record(11, folders.Bytes()).record(26, c.body).file;
    EXPECT_EQ(f.readProject(file), 0);
    EXPECT_EQ(f.boxTexts(), std::vector<std::string>{"Illegal project file."});
    EXPECT_EQ(Texts(2), std::vector<std::string>{"kept"});
    EXPECT_EQ(f.app->m_strMacroDir, "before") << "the records before it are not applied either";
  }
}

// Files before 0x0103 carry an old evaluation block after each item, skipped; from 0x0103
// on the next item follows the text.
TEST(ProjectWatchRecords, TheOldEvaluationBlockIsSkippedByTheVersion) {
  for (WORD version : {0x0102, 0x0103}) {
    SCOPED_TRACE(version);
    std::vector<BYTE> body;
    Append(body, {0});
    for (int tab = 0; tab < 2; ++tab) {
      body.push_back(1);
      Append(body, {100, 100, 50, 50, 70});
      AppendItem(body, tab == 0 ? "first" : "second", 2);
      if (version >= 0x0103) continue;
      Append(body, {1, 2, 3});
      body.insert(body.end(), {2, 'a', 'b'});
      Append(body, {0, 0, 0, 0, 0, 0});
      body.insert(body.end(), {2, 1, 'x', 2, 'y', 'z', 0});
      Append(body, {9});
    }
    body.insert(body.end(), {0xFF, 0xFF, 0xFF});
    ProjectFixture f;
    ASSERT_EQ(f.readProject(FileBuilder().header(version).record(26, body).file), 1)
        << testing::PrintToString(f.boxTexts());
    EXPECT_EQ(Texts(0), std::vector<std::string>{"first"});
    EXPECT_EQ(Texts(1), std::vector<std::string>{"second"});
    EXPECT_EQ(g_WatchTabRecords[1].m_Items.GetHead().m_nRadix, 2u);
  }
}
