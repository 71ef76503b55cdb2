// The application's value texts, input histories, the chip name of a device definition
// and the "Target Settings" dialog's result.
#include <gtest/gtest.h>

#include <fstream>

#include "AppFixture.h"
#include "files/TargetSettingsDialog.h"

namespace {

TEST(ValueTexts, BinaryDecimalAndHexadecimal) {
  AppFixture f;
  CNqBaseApp& a = *f.app;
  struct Case {
    CString text;
    const char* expected;
  } cases[] = {
      {a.FormatBinaryBits(0x80000001, 32), "1000-0000-0000-0000-0000-0000-0000-0001B"},
      {a.FormatBinaryBits(0x80000001, 33), "B"},
      {a.FormatBinaryBits(5, 0), "B"},
      {a.FormatBinaryWordBits(0x0ABC, 12), "1010-1011-1100B"},
      {a.FormatBinaryWordBits(0x2D, 6), "10-1101B"},
      {a.FormatBinaryWordBits(0x2D, 17), "B"},
      {CString(a.FormatBinaryQwordBits(0x8000000000000001ull, 64).str().substr(75)), "0001B"},
      {a.FormatBinaryByte(CCodeByteCell(0x5A, 0x20)), "0101-1010B"},
      {a.FormatDecimalQword(0), "0"},
      {a.FormatDecimalQword(10), "10"},
      {a.FormatDecimalQword(~0ull), "18446744073709551615"},
      {a.FormatHexQword(1), "0000000000000001H"},
      {a.FormatHexQword(0xFEDCBA9876543210ull), "FEDCBA9876543210H"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text.str(), c.expected);
}

}  // namespace

namespace {

TEST(InputHistories, EqualEntryMovesToTheHeadOtherCaseIsNew) {
  AppFixture f;
  CNqBaseApp& a = *f.app;
  struct Case {
    void (CNqBaseApp::*add)(const CString&);
    int list;  // 1-based
  } cases[] = {
      {&CNqBaseApp::AddAddressHistory, 1},    {&CNqBaseApp::AddValueHistory, 2},
      {&CNqBaseApp::AddTextHistory, 3},       {&CNqBaseApp::AddWatchHistory, 4},
      {&CNqBaseApp::AddSfrHistory, 5},        {&CNqBaseApp::AddConditionHistory1, 6},
      {&CNqBaseApp::AddConditionHistory2, 7}, {&CNqBaseApp::AddConditionHistory3, 8},
      {&CNqBaseApp::AddConditionHistory4, 10}, {&CNqBaseApp::AddScriptHistory, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    for (const char* text : {"1234H", "main", "1234H", "MAIN"}) (a.*c.add)(text);
    std::string order;
    for (POSITION pos = a.m_History[c.list - 1].GetHeadPosition(); pos;)
      order += a.m_History[c.list - 1].GetNext(pos).str() + " ";
    EXPECT_EQ(order, "MAIN 1234H main ");
  }
  EXPECT_TRUE(a.m_History[8].IsEmpty());
}

TEST(DclTargetName, FirstTargetLineInUpperCase) {
  struct Case {
    const char* text;
    BOOL result;
    const char* name;
  } cases[] = {
      {"; chip\n#target \"m610\" ; lower case\n#TARGET \"M620\"\n", TRUE, "M610"},
      {"#TARGET\t\"Kvm610\"\r\n", TRUE, "KVM610"},
      {"#TARGET \"M610\n", FALSE, "BEFORE"},
      {"#CORE \"J5\"\n", FALSE, "BEFORE"},
      {"", FALSE, "BEFORE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AppFixture f;
    std::ofstream(f.path("chip.dcl"), std::ios::binary) << c.text;
    f.app->m_strTargetMcuName = "BEFORE";
    EXPECT_EQ(f.app->ReadDclTargetName(f.path("chip.dcl").c_str()), c.result);
    EXPECT_EQ(f.app->m_strTargetMcuName.str(), c.name);
  }
  AppFixture f;
  EXPECT_FALSE(f.app->ReadDclTargetName(f.path("none.dcl").c_str()));
}

struct DialogScript {
  int result;
  const char* chip;
  BOOL shortName;
  BOOL update;
};

struct ScriptedSettingsDialog : CTargetSettingsDialogFace {
  explicit ScriptedSettingsDialog(DialogScript s) : script(s) {}
  DialogScript script;
  int DoModal() override { return script.result; }
  CString GetChosenChip() const override { return script.chip; }
  BOOL FoundUnderShortName() const override { return script.shortName; }
  BOOL UpdateUsed() const override { return script.update; }
};

TEST(TargetSettingsDialog, TheChoiceReachesTheApplication) {
  struct Case {
    const char* name;
    DialogScript dialog;
    int debugMode;
    BOOL result;
    const char* chip;
    int breakLimit;
    BOOL update;
  } cases[] = {
      {"OK", {IDOK, "M610", 0, 0}, 0, TRUE, "M610", 4, 0},
      {"OK in debug mode 1 clears the breakpoint limit", {IDOK, "M610", 0, 0}, 1, TRUE, "M610", 0, 0},
      {"Update", {IDOK, "M620", 0, 1}, 0, TRUE, "M620", 4, 1},
      {"found under the short name", {IDOK, "KvM610", 1, 0}, 0, TRUE, "KM610", 4, 0},
      {"a short name only for Kv chips", {IDOK, "KxM610", 1, 0}, 0, TRUE, "KxM610", 4, 0},
      {"Cancel changes nothing", {IDCANCEL, "M620", 0, 1}, 1, FALSE, "BEFORE", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    SetTargetSettingsDialogFactory([&c] { return std::make_unique<ScriptedSettingsDialog>(c.dialog); });
    f.app->m_strTargetMcuName = "BEFORE";
    f.app->m_nDebugMode = c.debugMode;
    f.app->m_nHwBreakLimit = 4;
    EXPECT_EQ(f.app->RunTargetSettingsDialog(), c.result);
    EXPECT_EQ(f.app->m_strTargetMcuName.str(), c.chip);
    EXPECT_EQ(f.app->m_nHwBreakLimit, c.breakLimit);
    EXPECT_EQ(f.app->m_bUpdateMode, c.update);
  }
  SetTargetSettingsDialogFactory(nullptr);
  AppFixture f;
  EXPECT_FALSE(f.app->RunTargetSettingsDialog());
}

}  // namespace
