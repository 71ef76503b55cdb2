// Change program counter from the code windows and the dialog's checks of OK.
#include <gtest/gtest.h>

#include "CodeWindowFixture.h"
#include "frame/PcChangeDialog.h"

namespace {

DWORD imagePc() { return g_RegisterImage.PC.GetLinear(); }

bool dialogShown(const CodeWindowFixture& w) {
  for (const std::string& e : w.f.ui.Events())
    if (e.rfind("dialog 189", 0) == 0) return true;
  return false;
}

}  // namespace

TEST(PcChangeDialog, OkTakesOnlyEvenExecutableAddressesWithinTheCodeEnd) {
  struct Case {
    const char* text;
    UINT message;  // 0: accepted; 1: the evaluator's own message
    DWORD pc;
  };
  const Case cases[] = {
      {"", IDS_ITEM_NOT_OPTIONAL, 0},
      {"nosuchsymbol+", 1, 0},
      {"0A00H", IDS_REGION_REFUSED, 0},      // mask option: no code runs there
      {"10200H", IDS_REGION_REFUSED, 0},     // data only
      {"10500H", IDS_ADDRESS_OUT_OF_RANGE, 0},  // code above the code end
      {"0203H", 0, 0x202},                  // made even
      {"_main", 0, 0x200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CodeWindowFixture w;
    CPcChangeDialog dialog;
    dialog.m_pc = CPcAddress(0x100, 0);
    const BOOL accepted = dialog.AcceptText(c.text, 0);
    EXPECT_EQ(accepted, c.message == 0);
    EXPECT_EQ(dialog.m_pc.GetLinear(), c.message == 0 ? c.pc : 0x100u);
    if (c.message == 0) {
      EXPECT_TRUE(w.boxes().empty());
      EXPECT_EQ(w.app().m_History[0].GetHead(), c.text);
    } else {
      ASSERT_EQ(w.boxes().size(), 1u);
      if (c.message != 1) {
        EXPECT_EQ(w.boxes()[0], w.text(c.message));
      }
      EXPECT_TRUE(w.app().m_History[0].IsEmpty());
    }
  }
}

// The source window proposes the cursor line's first address, the program counter on a
// line without code, and shows nothing on the open-ended last line; Cancel writes
// nothing. After OK the window follows the new program counter.
TEST(ChangeProgramCounter, FromTheSourceWindow) {
  struct Case {
    const char* name;
    int line;
    int answer;
    bool shown;
    DWORD pc;
  };
  const Case cases[] = {
      {"a line of two ranges", 6, IDOK, true, 0x300},
      {"a line without code", 5, IDOK, true, 0x208},
      {"the open-ended last line", 12, IDOK, false, 0x208},
      {"Cancel", 3, IDCANCEL, true, 0x208},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodeWindowFixture w;
    w.SetPc(0x208);
    w.cursorTo(c.line);
    if (c.answer != IDOK) w.f.ui.QueueDialogAnswer(c.answer);  // OK is pressed unless told
    w.view->OnChangePc();
    EXPECT_EQ(dialogShown(w), c.shown);
    EXPECT_EQ(imagePc(), c.pc);
    EXPECT_FALSE(w.view->m_bActivateOnUpdate) << "set by OK and taken by the window's update";
  }
  CodeWindowFixture w;
  w.cursorTo(6);
  w.view->OnChangePc();
  bool pcRow = false;
  for (const SourceRow& row : w.view->Rows()) pcRow = pcRow || (row.pcLine && row.line == 5);
  EXPECT_TRUE(pcRow);
}
