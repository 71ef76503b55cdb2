// The status window's lines without a window: each line's text over recorded target
// answers, per kind of window and target, and the forms the lines sit on.
#include <gtest/gtest.h>

#include <optional>

#include "StatusWindowFixture.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuPopup.h"

namespace {

using L = StatusLine;
using K = StatusKind;

// A missing text means the window leaves the line as it stands, while an empty text blanks it.
// Giving the missing one its own word keeps the two apart in the tables below.
std::string textOf(const std::optional<CString>& text) { return text ? text->str() : "<kept>"; }

}  // namespace

TEST(StatusLines, TimeTexts) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "0 sec"},
      {0.0000005, "500.000000 nsec"},
      {0.000001, "1.000000 usec"},
      {0.0015, "1.500000 msec"},
      {1, "1.000000 sec"},
      {59.5, "59.500000 sec"},
      {60, "01:0.000000"},
      {90.5, "01:30.500000"},
      {3599, "59:59.000000"},
      {3600, "1:00:0.000000"},
      {3725.25, "1:02:5.250000"},
      {360000, "100:00:0.000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusTimeText(c.seconds).str(), c.text) << c.seconds;
}

// Each case changes only what it is about; the rest keeps the defaults of a fresh context and
// target. "<kept>" expects no text at all, "" expects the line to be emptied.
TEST(StatusLines, TextsOfEachLineOverRecordedAnswers) {
  struct Case {
    const char* what;
    K kind;
    L line;
    std::function<void(StatusContext&, RecordedTarget&)> given;
    const char* text;
  } cases[] = {
      {"PC with its symbol", K::Sim, L::Pc,
       [](StatusContext&, RecordedTarget& t) {
         // The offset comes first and the segment second, but the text shows them the other way
         // round. The symbol is found under the linear address, here equal to the offset because
         // the segment is 0.
         t.pc = CPcAddress(0x0234, 0);
         t.symbols[0x0234] = "_weigh";
       },
       "_weigh (00:0234H)"},
      {"PC without a symbol", K::Plain, L::Pc, [](StatusContext&, RecordedTarget& t) { t.pc = CPcAddress(0x2345, 1); },
       "01:2345H"},
      {"PC while running", K::Plain, L::Pc, [](StatusContext& c, RecordedTarget&) { c.moving = true; }, "<kept>"},
      {"timer of 0", K::Plain, L::Timer, [](StatusContext&, RecordedTarget&) {}, "0 sec"},
      {"timer of 15", K::Ashling, L::Timer, [](StatusContext&, RecordedTarget& t) { t.executionTime = 15; },
       "1.500000 msec"},
      {"timer of 10000", K::PvW27Ice, L::Timer, [](StatusContext&, RecordedTarget& t) { t.executionTime = 10000; },
       "1.000000 sec"},
      {"timer of 600000", K::Plain, L::Timer, [](StatusContext&, RecordedTarget& t) { t.executionTime = 600000; },
       "01:0.000000"},
      {"timer of 36000000", K::Plain, L::Timer, [](StatusContext&, RecordedTarget& t) { t.executionTime = 36000000; },
       "1:00:0.000000"},
      {"timer while running", K::Plain, L::Timer,
       [](StatusContext& c, RecordedTarget& t) {
         // Unlike the PC, the timer line is still built during a run. The target counts in tenths
         // of a millisecond, so 20000 gives 2 seconds.
         c.moving = true;
         t.executionTime = 20000;
       },
       "2.000000 sec"},
      {"timer in debug mode 1", K::Plain, L::Timer,
       [](StatusContext& c, RecordedTarget& t) {
         // The timer is blanked in this mode even though the target has a time to report.
         c.debugMode = 1;
         t.executionTime = 20000;
       },
       ""},
      {"time at the frequency", K::Sim, L::Time,
       [](StatusContext& c, RecordedTarget& t) {
         // Cycles divided by frequency: 49152 / 32768 = 1.5. The next case has cycles but a
         // frequency of 0 and must read "0 sec".
         c.simFrequency = 32768;
         t.cycles.m_dwCount = 49152;
       },
       "1.500000 sec"},
      {"time at frequency 0", K::Sim, L::Time, [](StatusContext&, RecordedTarget& t) { t.cycles.m_dwCount = 500; },
       "0 sec"},
      {"frequency 0", K::Sim, L::Frequency, [](StatusContext&, RecordedTarget&) {}, "0 Hz"},
      {"frequency above 2^31", K::Sim, L::Frequency, [](StatusContext& c, RecordedTarget&) { c.simFrequency = 0x80000001; },
       "2147483649 Hz"},
      {"cycle counter", K::Ashling, L::CycleCounter,
       [](StatusContext&, RecordedTarget& t) { t.cycles.m_dwCount = 4294967295u; }, "4294967295"},
      {"cycle counter overflow 2", K::Sim, L::CycleCounter,
       [](StatusContext&, RecordedTarget& t) { t.cycles = {5, 2}; }, "5 (Overflow)"},
      {"cycle counter while stepping", K::Sim, L::CycleCounter, [](StatusContext& c, RecordedTarget&) { c.moving = true; },
       "<kept>"},
      {"no trace memory", K::Plain, L::TraceCounter, [](StatusContext&, RecordedTarget& t) { t.tracePointer = 9; }, "---"},
      {"trace pointer", K::Plain, L::TraceCounter,
       [](StatusContext& c, RecordedTarget& t) {
         // Without this flag the line is "---" whatever the pointer holds, as the case before
         // shows with 9.
         c.hasTrace = true;
         t.tracePointer = 262143;
       },
       "262143"},
      {"trace overflow 1", K::Plain, L::TraceCounter,
       [](StatusContext& c, RecordedTarget& t) {
         c.hasTrace = true;
         t.tracePointer = 25;
         // The mark follows the number without a space, unlike the cycle counter's "5 (Overflow)".
         t.traceOverflow = 1;
       },
       "25(Overflow)"},
      {"trace overflow 2", K::Plain, L::TraceCounter,
       [](StatusContext& c, RecordedTarget& t) {
         c.hasTrace = true;
         t.tracePointer = 25;
         // A nonzero value other than 1 adds no mark here, whereas the cycle counter shows its
         // mark for 2 as well.
         t.traceOverflow = 2;
       },
       "25"},
      {"trace in debug mode 1", K::Plain, L::TraceCounter,
       [](StatusContext& c, RecordedTarget&) {
         c.hasTrace = true;
         // The same mode that empties the timer line leaves this one untouched.
         c.debugMode = 1;
       },
       "<kept>"},
      {"no break yet", K::Sim, L::BreakStatus, [](StatusContext&, RecordedTarget&) {}, "Not yet executed"},
      {"two causes", K::Sim, L::BreakStatus,
       [](StatusContext&, RecordedTarget& t) {
         t.causes = {10, 2};
         // The linear address splits into a segment above the low 16 bits and an offset within
         // them: 0x10A20 becomes 01:0A20H.
         t.breakAddress = CCodeAddress(0x10A20);
       },
       "01:0A20H : More than 2 causes"},
      {"cause 11", K::Sim, L::BreakStatus, [](StatusContext&, RecordedTarget& t) { t.causes = {11}; },
       "00:0000H : ?????"},
      {"cause 14 on the simulator", K::Sim, L::BreakStatus, [](StatusContext&, RecordedTarget& t) { t.causes = {14}; },
       "00:0000H : ?????"},
      {"cause 14 on an emulator", K::Ashling, L::BreakStatus,
       [](StatusContext& c, RecordedTarget& t) {
         // Type 3 belongs to the targets whose break line starts with the address, so the prefix
         // appears here with the default address of zero.
         c.iceType = 3;
         t.causes = {14};
       },
       "00:0000H : External signal"},
      {"break status while running", K::Sim, L::BreakStatus, [](StatusContext& c, RecordedTarget&) { c.moving = true; },
       "<kept>"},
      {"no coverage code", K::PvW27Ice, L::Coverage,
       [](StatusContext& c, RecordedTarget&) {
         // With no counts given the share must come out as 0.00%, and both ends of the range are
         // printed just as they are stored.
         c.coverageStart = 0x100;
         c.coverageEnd = 0x201;
       },
       "0.00% (100H - 201H)"},
      {"one of three", K::PvW27Ice, L::Coverage,
       [](StatusContext& c, RecordedTarget&) {
         // This window shows the counts kept in the context and does not ask the target for them.
         c.calculated = {1, 3};
         c.coverageEnd = 0xF001;
       },
       "33.33% (0H - F001H)"},
      {"the simulator counts", K::Sim, L::Coverage,
       [](StatusContext& c, RecordedTarget& t) {
         c.calculated = {1, 3};  // not the simulator's
         // The simulator's line takes the target's own count instead. 2 of 3 gives 66.66, so the
         // percentage is cut off after two decimals and not rounded up to 66.67.
         t.coverage = {2, 3};
       },
       "66.66% (0H - 0H)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both are made anew for each case, so a flag or symbol set by one cannot reach the next.
    StatusContext context;
    RecordedTarget target;
    c.given(context, target);
    EXPECT_EQ(textOf(StatusLineText(c.kind, c.line, context, target)), c.text);
  }
}

// Break at 01:2345H for one cause 2: the segment and offset stand before the cause on the
// kinds that report the stop's address.
TEST(StatusLines, TheBreakAddressPrefixByWindowAndTarget) {
  // The window kind alone does not decide the prefix: targets 2 and 5 share the plain window, 3
  // and 7 the Ashling one, yet only the first of each pair shows the address.
  struct Case {
    K kind;
    int iceType;
    bool prefix;
  } cases[] = {{K::Plain, 2, true},     {K::Plain, 5, false},  {K::Ashling, 3, true},
               {K::Ashling, 7, false},  {K::PvW27Ice, 8, false}, {K::Sim, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iceType);
    StatusContext context;
    context.iceType = c.iceType;
    RecordedTarget target;
    target.causes = {2};
    target.breakAddress = CCodeAddress(0x12345);
    EXPECT_EQ(textOf(StatusLineText(c.kind, L::BreakStatus, context, target)),
              c.prefix ? "01:2345H : Address break" : "Address break");
  }
}

TEST(StatusLines, CauseNamesOfTheWindows) {
  struct Case {
    DWORD cause;
    const char* text;
    const char* simulator;
  } cases[] = {{0, "Not yet executed", "Not yet executed"},
               {5, "RAM address data match", "RAM address data match"},
               {9, "External signal", "External signal"},
               {11, "?????", "?????"},
               {13, "RAM N/A area access", "RAM N/A area access"},
               {15, "RAM address match", "?????"},
               {17, "RAM address data match", "?????"},
               {18, "?????", "?????"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(StatusCauseText(c.cause, K::Plain), c.text) << c.cause;
    EXPECT_STREQ(StatusCauseText(c.cause, K::Sim), c.simulator) << c.cause;
  }
}

// Each kind's form in the resources holds a value box for each of its lines, in order,
// and its context menu is there; the target kinds pick their windows.
TEST(StatusLines, FormsMenusAndTheWindowOfEachTargetKind) {
  CVexoResourceSet resources{StringLanguage::English};
  AfxSetResourceSet(&resources);
  for (K kind : {K::Plain, K::Ashling, K::PvW27Ice, K::Sim}) {
    const StatusForm& form = StatusFormOf(kind);
    SCOPED_TRACE(form.formId);
    const DialogDef* def = resources.FindDialog(form.formId);
    // The definition is dereferenced below, so a missing form has to end the test here.
    ASSERT_NE(def, nullptr);
    std::vector<UINT> boxes, lines;
    // Captions and buttons are skipped; only list boxes hold values. Since the two vectors are
    // compared whole, a line added to a form needs its list box at the same position in the
    // resources.
    for (int i = 0; i < def->count; ++i)
      if (def->controls[i].kind == ControlKind::ListBox) boxes.push_back(def->controls[i].id);
    for (L line : form.lines) {
      lines.push_back(StatusListBoxId(line));
      // The way back from box to line must agree, because a double click arrives with the box's id
      // only.
      EXPECT_EQ(StatusLineOfListBox(kind, StatusListBoxId(line)), line);
    }
    EXPECT_EQ(boxes, lines);
    CMenu menu;
    EXPECT_TRUE(LoadPopupMenu(form.menuId, 0, &menu));
    // The ampersand marks the mnemonic and is part of the stored text.
    EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION).str(), "Change &program counter...");
  }
  AfxSetResourceSet(nullptr);
  // An id that exists on another kind's form is still no line of the plain window.
  EXPECT_EQ(StatusLineOfListBox(K::Plain, StatusListBoxId(L::Coverage)), std::nullopt);
  // Six target types share four windows, so two of the windows serve two types each.
  const std::pair<int, K> kinds[] = {{2, K::Plain}, {3, K::Ashling}, {4, K::Sim}, {5, K::Plain}, {7, K::Ashling},
                                     {8, K::PvW27Ice}};
  for (auto [iceType, kind] : kinds) EXPECT_EQ(StatusKindOfTarget(iceType), kind) << iceType;
}
