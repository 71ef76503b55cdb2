// The "Watch item" dialog without a display: the choices it offers while the expression
// is typed, and the checks of OK, over scripted evaluator results.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "AppFixture.h"
#include "MapFixtures.h"
#include "ScriptedWatchSources.h"
#include "platform/ui/Resources.h"
#include "resources/VexoResourceSet.h"
#include "shell/DclLimits.h"
#include "watch/WatchAddCDialog.h"

namespace {

using Ids = std::vector<UINT>;
// Control ids in the groups that the dialog enables together. In the cases below 1081 is ticked
// for a code symbol and 1087 for a data symbol, and a word SFR ticks 1106 where a byte SFR ticks
// 1101.
const Ids kAttr = {1501, 1081, 1087}, kSize = {1500, 1101, 1106, 1110}, kCount = {1511, 1410, 1502},
          kRadix = {1499, 1417, 1275, 1278}, kReverse = {1424}, kBitBox = {1321}, kOk = {1};

// The union of the groups without the ids of `except`, in id order.
Ids On(std::initializer_list<Ids> groups, Ids except = {}) {
  // The set sorts the ids and drops repeats, so the result compares directly with the sorted list
  // from Enabled().
  std::set<UINT> ids;
  for (const Ids& g : groups) ids.insert(g.begin(), g.end());
  for (UINT id : except) ids.erase(id);
  return Ids(ids.begin(), ids.end());
}

// Each case builds a new one, so a case may change the sources or the limits without touching the
// next. The saved limits are copied as a member, before the constructor body overwrites the
// global, and the destructor puts them back.
struct DialogFixture {
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  ScriptedWatchSources sources;
  ScopedMaps maps{{{0, 0x7FFF, MAP_USER_CODE}}, {{0xE000, 0xFFFF, MAP_USER_DATA}}, {{0x10000, 0x1FFFF, MAP_USER_DATA}}};
  DclLimitValues savedLimits = DclLimits;

  DialogFixture() {
    AfxSetResourceSet(&resources);
    DclLimits.codeEnd = 0x7FFF;
    DclLimits.dataEnd = 0xFFFF;
    DclLimits.generalStart = 0x10000;
    DclLimits.generalEnd = 0x1FFFF;
    // The entries differ in the one point a case needs: "regvar" is "result" with storage 3 and
    // another address, and "far" is a number that becomes invalid once a case lowers the end of
    // the data area below 0xF800.
    sources.results = {
        {"0F000H", Result(1, 20, 1, "", 0xF000)},
        {"main", Result(2, 1, 0, "CODE", 0, 0x0200)},
        {"buf", Result(2, 2, 1, "DATA", 0, 0xE000)},
        {"flag", Result(2, 3, 1, "BIT", 0, 0x1234)},
        {"result", Result(6, 22, 1, "int", 32, 0xE000)},
        {"regvar", Result(6, 22, 3, "int", 32, 0x14)},
        {"copy", Result(8, 26, 1, "pair", 0, 0xE010)},
        {"empty", Result(11, 22, 1, "int []", 0, 0xE020)},
        {"R0", Result(4, 14, 3, "", 0)},
        {"TM0", Result(3, 2, 1, "DATA", 0, 0xF040)},
        {"WOR", Result(3, 2, 1, "DATA", 0, 0xF030)},
        {"far", Result(1, 20, 1, "", 0xF800)},
    };
    // The cases use these access words as follows: 0x40 can be read just as a word, 0x44 as a word
    // and as bytes, 0x04 as a byte, and 0x88 is write-only.
    sources.sfrAccess = {{0xF040, 0x40}, {0xF030, 0x88}};
    sources.wordSfrs = {"TM0"};
    sources.numbers = {{"2*8", 16}};
  }
  ~DialogFixture() {
    DclLimits = savedLimits;
    AfxSetResourceSet(nullptr);
    g_nActiveWatchTab = -1;
  }
  CNqBaseApp& app() { return *f.app; }
  // Gives "" when no box was shown, which is how the OK cases express that an item passes without
  // a message.
  std::string lastBox() const { return f.ui.Boxes().empty() ? "" : f.ui.Boxes().back().text; }
};

Ids Enabled(CWatchAddCDialog& d) {
  Ids ids;
  for (UINT id : kWatchAddControlIds)
    if (d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled()) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool Ticked(CWatchAddCDialog& d, int id) { return dynamic_cast<CButton*>(d.GetDlgItem(id))->GetCheck() == BST_CHECKED; }

}  // namespace

// The hook runs between construction and Create, so the dialog opens with the changed mode, target
// kind or sources. Typing is then simulated by OnUserText, and the enabled controls are compared
// as a whole, so one control too many fails as surely as one too few.
TEST(WatchAddCDialog, OffersTheChoicesTheExpressionAllows) {
  struct Case {
    const char* name;
    const char* expression;
    std::function<void(DialogFixture&, CWatchAddCDialog&)> before;  // before the dialog opens
    Ids enabled;
    int tickedId = 0;  // a radio button the rules tick
  } cases[] = {
      {"an expression that does not evaluate", "nosuch", nullptr, {}},
      {"a number on a C tab", "0F000H", nullptr, On({kAttr, kCount, kReverse, kBitBox, kSize, kRadix, kOk})},
      {"a number on the real-time tab of the simulator", "0F000H",
       [](DialogFixture& x, CWatchAddCDialog& d) { d.m_bRealTime = 1, x.app().m_nIceType = 4; },
       On({kAttr, kSize, kRadix, kOk}, {1081}), 1087},
      {"a number on the real-time tab of kind 2", "0F000H",
       [](DialogFixture& x, CWatchAddCDialog& d) { d.m_bRealTime = 1, x.app().m_nIceType = 2; },
       On({kAttr, kSize, kRadix, kOk}, {1081, 1110}), 1087},
      {"a number on the real-time tab of kind 3", "0F000H",
       [](DialogFixture& x, CWatchAddCDialog& d) { d.m_bRealTime = 1, x.app().m_nIceType = 3; },
       On({kAttr, kSize, kRadix, kOk}, {1081, 1110}), 1087},
      {"a data symbol with the bit box", "buf", [](DialogFixture&, CWatchAddCDialog& d) { d.m_bBit = 1; },
       On({kAttr, kCount, kReverse, kBitBox, kOk}, {1081}), 1087},
      {"a data symbol", "buf", nullptr, On({kAttr, kCount, kReverse, kBitBox, kSize, kRadix, kOk}, {1081}), 1087},
      {"a BIT-space symbol", "flag", nullptr, On({kAttr, kCount, kReverse, kOk}, {1081}), 1087},
      {"a code symbol in debug mode 1", "main", [](DialogFixture&, CWatchAddCDialog& d) { d.m_nDebugMode = 1; },
       On({kAttr, kCount, kReverse, kBitBox, kSize, kRadix}, {1087}), 1081},
      {"a data symbol in debug mode 1", "buf", [](DialogFixture&, CWatchAddCDialog& d) { d.m_nDebugMode = 1; },
       On({kAttr, kCount, kReverse, kBitBox, kSize, kRadix, kOk}, {1081}), 1087},
      {"a code symbol on the real-time tab", "main", [](DialogFixture&, CWatchAddCDialog& d) { d.m_bRealTime = 1; },
       {}},
      {"a C variable", "result", nullptr, On({kRadix, kOk})},
      {"a C structure on the real-time tab", "copy", [](DialogFixture&, CWatchAddCDialog& d) { d.m_bRealTime = 1; }, {}},
      {"a register", "R0", nullptr, On({kRadix, kOk})},
      {"a word SFR read only as a word", "TM0", nullptr, On({kRadix, kOk}), 1106},
      {"a word SFR read as bytes too", "TM0",
       [](DialogFixture& x, CWatchAddCDialog&) { x.sources.sfrAccess[0xF040] = 0x44; },
       On({kRadix, kOk, {1500, 1101, 1106}}), 1106},
      {"a byte SFR with a named area", "TM0",
       [](DialogFixture& x, CWatchAddCDialog&) {
         // Turns TM0 from a word SFR into a byte SFR. Its named area from 0xF040 to 0xF041 covers
         // more than one byte, and in this case the count group is offered too.
         x.sources.wordSfrs.clear();
         x.sources.sfrAccess[0xF040] = 0x04;
         x.sources.areas.push_back({"TM0", 0xF040, 0xF041});
       },
       On({kRadix, kOk, kCount}), 1101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogFixture x;
    CWatchAddCDialog dialog(EXP_MODE_C, 0, nullptr, &x.sources);
    if (c.before) c.before(x, dialog);
    ASSERT_TRUE(dialog.Create(CWatchAddCDialog::IDD));
    EXPECT_EQ(Enabled(dialog), Ids{}) << "nothing before an expression";
    dialog.m_comboExpression.OnUserText(c.expression);
    EXPECT_EQ(Enabled(dialog), c.enabled);
    // A case that leaves the id at 0 makes no claim about the radio buttons.
    if (c.tickedId) {
      EXPECT_TRUE(Ticked(dialog, c.tickedId));
    }
    dialog.DestroyWindow();
  }
}

// CheckItem returns the id of the control that should get the focus, or 0 when the item is
// accepted. The dialog is not created here: the cases fill its fields and call the check directly.
TEST(WatchAddCDialog, OkChecksTheItemAndSaysWhatItRefuses) {
  struct Case {
    const char* name;
    const char* expression;
    const char* displayBytes;
    std::function<void(DialogFixture&, CWatchAddCDialog&)> before;
    const char* message;  // the last box, "" when none
    UINT focus;           // 0 when accepted
    DWORD displayBytesAfter = 1;
  } cases[] = {
      {"white space only", "  \t", "", nullptr, "This item not optional", CWatchAddCDialog::IDC_EXPRESSION},
      {"display bytes empty", "buf", "", nullptr, "", 0, 1},
      {"display bytes 0", "buf", "0", nullptr, "Repetition count out of valid range", CWatchAddCDialog::IDC_COUNT},
      {"display bytes 129", "buf", "129", nullptr, "Repetition count out of valid range", CWatchAddCDialog::IDC_COUNT},
      {"display bytes 2*8", "buf", "2*8", nullptr, "", 0, 16},
      {"an expression that does not evaluate", "nosuch", "", nullptr, "Cannot add to Watch window",
       CWatchAddCDialog::IDC_EXPRESSION},
      {"a code symbol on the real-time tab", "main", "", [](DialogFixture&, CWatchAddCDialog& d) { d.m_bRealTime = 1; },
       "Attempt to add unreadable item during emulation.", CWatchAddCDialog::IDC_EXPRESSION},
      {"a register on the real-time tab", "R0", "", [](DialogFixture&, CWatchAddCDialog& d) { d.m_bRealTime = 1; },
       "Attempt to add unreadable item during emulation.", CWatchAddCDialog::IDC_EXPRESSION},
      {"a number above the data area with Data ticked", "far", "",
       [](DialogFixture&, CWatchAddCDialog&) { DclLimits.dataEnd = 0xEFFF; }, "Specified address out of valid range",
       CWatchAddCDialog::IDC_EXPRESSION},
      {"a number without a radix", "0F000H", "", [](DialogFixture&, CWatchAddCDialog& d) { d.m_nRadix = -1; },
       "This item not optional", CWatchAddCDialog::IDC_HEX},
      {"a write-only SFR", "WOR", "", nullptr, "Write-only SFR", CWatchAddCDialog::IDC_EXPRESSION},
      {"an array of no elements", "empty", "", nullptr, "Illegal array element number.",
       CWatchAddCDialog::IDC_EXPRESSION},
      {"a structure on the real-time tab", "copy", "", [](DialogFixture&, CWatchAddCDialog& d) { d.m_bRealTime = 1; },
       "Cannot regist C variable", CWatchAddCDialog::IDC_EXPRESSION},
      {"a register variable, answered No", "regvar", "", [](DialogFixture& x, CWatchAddCDialog&) { x.f.ui.QueueAnswer(IDNO); },
       "This variable is assigned to a register. Vexo may display incorrect value.", CWatchAddCDialog::IDC_EXPRESSION},
      {"a register variable, answered Yes", "regvar", "",
       [](DialogFixture& x, CWatchAddCDialog&) { x.f.ui.QueueAnswer(IDYES); },
       "This variable is assigned to a register. Vexo may display incorrect value.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogFixture x;
    CWatchAddCDialog dialog(EXP_MODE_C, 0, nullptr, &x.sources);
    if (c.before) c.before(x, dialog);
    // The text goes straight into the fields, in place of what the controls would deliver. An
    // empty count is accepted and becomes 1, "2*8" is evaluated to 16, and 0 and 129 are refused.
    dialog.m_strExpression = c.expression;
    dialog.m_strDisplayBytes = c.displayBytes;
    EXPECT_EQ(dialog.CheckItem(), c.focus);
    // Compared for accepted items as well: a register variable answered Yes passes with focus 0
    // although its warning was shown.
    EXPECT_EQ(x.lastBox(), c.message);
    if (c.focus == 0) {
      EXPECT_EQ(dialog.m_nDisplayBytes, c.displayBytesAfter);
    }
  }
}

TEST(WatchAddCDialog, ABitSymbolOnTheRealTimeTabBecomesItsByteAddress) {
  DialogFixture x;
  CWatchAddCDialog dialog(EXP_MODE_C, 0, nullptr, &x.sources);
  // The symbol's bit address 0x1234 belongs to byte 0x1234 / 8 = 0x246. The fixture's data map
  // starts at 0xE000, so this range is added to make that byte part of the data memory.
  x.maps.data.AddTail(CDataMemMapNode(CDataAddress(0x200), CDataAddress(0x2FF), MAP_USER_DATA));
  dialog.m_bRealTime = 1;
  dialog.m_strExpression = "flag";
  ASSERT_EQ(dialog.CheckItem(), 0u) << x.lastBox();
  EXPECT_EQ(dialog.m_pResult->address, 0x246u);
}

TEST(WatchAddCDialog, OkKeepsTheHistoriesNewestFirstWithoutRepeats) {
  DialogFixture x;
  // The repeated "buf" tells three behaviours apart: keeping repeats would give three entries,
  // ignoring the second one would leave "result" on top, and moving it to the front gives "buf",
  // "result".
  for (const char* expression : {"buf", "result", "buf"}) {
    CWatchAddCDialog dialog(EXP_MODE_C, 0, nullptr, &x.sources);
    ASSERT_TRUE(dialog.Create(CWatchAddCDialog::IDD));
    dialog.m_comboExpression.OnUserText(expression);
    dialog.OnOK();
    dialog.DestroyWindow();
  }
  // A new dialog has to show the entries, which proves that they are kept outside the dialogs that
  // were closed.
  CWatchAddCDialog dialog(EXP_MODE_C, 0, nullptr, &x.sources);
  ASSERT_TRUE(dialog.Create(CWatchAddCDialog::IDD));
  ASSERT_EQ(dialog.m_comboExpression.GetCount(), 2);
  CString first, second;
  dialog.m_comboExpression.GetLBText(0, first);
  dialog.m_comboExpression.GetLBText(1, second);
  EXPECT_EQ(first, "buf");
  EXPECT_EQ(second, "result");
  EXPECT_EQ(x.app().m_History[1].GetHead(), "1") << "an empty count goes into the value history as 1";
  EXPECT_EQ(dialog.m_comboExpression.GetLimitText(), 300);
  dialog.DestroyWindow();
}
