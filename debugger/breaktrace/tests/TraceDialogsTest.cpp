// The checks of the trace window's Jump and Search dialogs on plain values, and the
// histories that OK extends and Cancel leaves alone.
#include <gtest/gtest.h>

#include "TraceFixture.h"
#include "breaktrace/TraceDialogs.h"
#include "target/AnlyExpVexo.h"

namespace {

// Feeds text to the Jump and Search dialogs through their accept methods, without showing them,
// and checks the converted values, the message boxes and the app's input histories. A last test
// runs both through DoModal with a queued Cancel. The fixture provides the expression analyser
// over the app's debug info in g_pAnlyExp and takes it away again afterwards, so each case starts
// with a new one.
struct Dialogs : TraceFixture {
  Dialogs() { g_pAnlyExp = new CAnlyExpVexo(&app().m_DbgInfo); }
  ~Dialogs() {
    delete g_pAnlyExp;
    g_pAnlyExp = nullptr;
  }
  std::vector<std::string> boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : f.ui.Boxes()) texts.push_back(box.text);
    return texts;
  }
};

// Lines count from 0, so with 100 records 0x1000 is cut to 99. With no records any line becomes 0
// and is still accepted, which also puts the text into history 2.
TEST(TraceJumpDialog, LineChecks) {
  struct Case {
    const char* name;
    DWORD records;
    const char* text;
    BOOL accepted;
    DWORD line;
    const char* box;
  } cases[] = {
      {"a line on the trace", 100, "0x10", TRUE, 0x10, nullptr},
      {"a line above the last record selects the last", 100, "0x1000", TRUE, 99, nullptr},
      {"no records: record 0", 0, "5", TRUE, 0, nullptr},
      {"empty", 100, "", FALSE, 0, "This item not optional"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs d;
    CTraceJumpDialog dialog(c.records);
    EXPECT_EQ(dialog.AcceptText(c.text, 0), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(dialog.m_dwLine, c.line);
    }
    EXPECT_EQ(d.boxes(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    EXPECT_EQ(d.app().m_History[2].GetCount(), c.accepted ? 1 : 0);
  }
}

// An empty mask takes a default that depends on the column: 0xFFFF for PSW, 0xFFFFF for PC, 3 for
// ELEVEL. For RAM Data the core family decides both the largest value and the column code: 0xFF
// and 0x3802 for family 4, 0xFFFF and 0x381B for family 5.
TEST(TraceSearchDialog, ValueMaskAndCountChecks) {
  using F = CTraceSearchDialog::Field;
  struct Case {
    const char* name;
    BYTE family;
    const char* column;
    const char* value;
    const char* mask;
    const char* count;
    BOOL accepted;
    F failed;
    WORD code;
    DWORD resultValue, resultMask, resultCount;
    const char* box;
  } cases[] = {
      {"an empty count asks for the first match", 4, "PSW", "0x80", "", "", TRUE, F::None, 0x3810, 0x80, 0xFFFF, 1,
       nullptr},
      {"count 0 passes the dialog", 4, "PSW", "0x80", "", "0", TRUE, F::None, 0x3810, 0x80, 0xFFFF, 0, nullptr},
      {"a count above the records", 4, "PSW", "0x80", "", "101", FALSE, F::Count, 0, 0, 0, 0,
       "Specified value out of valid range"},
      {"PC odd: the even address below, mask 0xFFFFF", 4, "PC", "0x1235", "", "", TRUE, F::None, 0x3800, 0x1234,
       0xFFFFF, 1, nullptr},
      {"PC beyond the code memory", 4, "PC", "0x100000", "", "", FALSE, F::Value, 0, 0, 0, 0,
       "Specified address out of valid range"},
      {"C with 2", 4, "C", "2", "", "", FALSE, F::Value, 0, 0, 0, 0, "Specified value out of valid range"},
      {"a given mask is used as entered, also for one bit", 4, "C", "1", "0x3", "", TRUE, F::None, 0x3811, 1, 3, 1,
       nullptr},
      {"RAM data 0xFF on a J5 target", 4, "RAM Data", "0xFF", "", "", TRUE, F::None, 0x3802, 0xFF, 0xFF, 1, nullptr},
      {"RAM data 0x100 on a J5 target", 4, "RAM Data", "0x100", "", "", FALSE, F::Value, 0, 0, 0, 0,
       "Specified value out of valid range"},
      {"RAM data 0xFFFF on a W27 target", 5, "RAM Data", "0xFFFF", "", "", TRUE, F::None, 0x381B, 0xFFFF, 0xFFFF, 1,
       nullptr},
      {"a mask above 0xFFFFFF", 4, "PSW", "1", "0x1000000", "", FALSE, F::Mask, 0, 0, 0, 0,
       "Specified value out of valid range"},
      {"an empty value", 4, "PSW", "", "", "", FALSE, F::Value, 0, 0, 0, 0, "This item not optional"},
      {"ELEVEL", 4, "ELEVEL", "3", "", "", TRUE, F::None, 0x3817, 3, 3, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs d;
    d.app().m_nCoreFamily = c.family;
    CTraceSearchDialog dialog;
    // This is the upper bound for the count, so 101 is refused.
    dialog.m_nMaxCount = 100;
    dialog.m_strColumn = c.column;
    dialog.m_strValue = c.value;
    dialog.m_strMask = c.mask;
    dialog.m_strCount = c.count;
    F failed = F::None;
    EXPECT_EQ(dialog.Accept(0, &failed), c.accepted);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(d.boxes(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    if (!c.accepted) {
      // A refusal leaves all three histories empty, even for fields that were fine: with count 101
      // the value 0x80 is valid but not recorded. The histories may be extended only after every
      // check has passed.
      for (int list : {5, 6, 7}) EXPECT_EQ(d.app().m_History[list].GetCount(), 0) << list;
      continue;
    }
    EXPECT_EQ(dialog.m_wColumn, c.code);
    EXPECT_EQ(dialog.m_dwValue, c.resultValue);
    EXPECT_EQ(dialog.m_dwMask, c.resultMask);
    EXPECT_EQ(dialog.m_dwCount, c.resultCount);
    // Count and mask are optional and recorded only when something was typed; a typed 0 counts as
    // text, an empty field does not.
    EXPECT_EQ(d.app().m_History[5].GetCount(), *c.count ? 1 : 0);
    EXPECT_EQ(d.app().m_History[6].GetCount(), 1);
    EXPECT_EQ(d.app().m_History[7].GetCount(), *c.mask ? 1 : 0);
  }
}

TEST(TraceSearchDialog, CancelKeepsTheHistories) {
  Dialogs d;
  // The answer is queued before DoModal, which takes it as its result.
  d.f.ui.QueueDialogAnswer(IDCANCEL);
  CTraceSearchDialog search;
  search.m_nMaxCount = 10;
  EXPECT_EQ(search.DoModal(), IDCANCEL);
  d.f.ui.QueueDialogAnswer(IDCANCEL);
  CTraceJumpDialog jump(10);
  EXPECT_EQ(jump.DoModal(), IDCANCEL);
  for (int list : {2, 5, 6, 7}) EXPECT_EQ(d.app().m_History[list].GetCount(), 0) << list;
}

}  // namespace
