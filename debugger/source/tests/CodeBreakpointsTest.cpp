// The code windows' breakpoint edits: F9 on a source line and on a disassembly address
// under both rules (the hardware limit of kinds 2 and 4, the one hardware breakpoint of
// kinds 5, 7 and 8), Validate/Invalidate, the disassembly window's break region, and the run
// state.
#include <gtest/gtest.h>

#include <functional>

#include "CodeWindowFixture.h"
#include "source/CodeBreakpoints.h"
#include "source/DasmView.h"

namespace {

// Checks breakpoint edits by running each table row against every mix of target kind, hardware
// limit and software-breakpoint setting. A row seeds the list, acts through the window fixture and
// works out from the setting what the list and the message boxes must then hold. The tests after
// the table leave the rule aside and look at the address region, the run state, the row marks and
// the top of the flash. They all act on a CodeWindowFixture of their own, so records and box texts
// do not carry over between combinations.
struct Setting {
  int kind;
  int limit;
  bool noSoftware;
  // The table's own statement of which kinds keep one hardware breakpoint. dasmF9 asks
  // UsesMixedBreakRule instead, so the expectations do not lean on the code under test.
  bool mixed() const { return kind == 5 || kind == 7 || kind == 8; }
};

// Both vectors are compared in order: records as the list holds them, messages as the boxes
// appeared. The ids become texts only in the driver.
struct Outcome {
  std::vector<BreakRecord> list;
  std::vector<UINT> messages;
};

// The records in before go straight into the list, not through F9, so a row can start from a state
// such as a disabled hardware breakpoint. expect takes the setting because one action can end
// differently under the two rules.
struct ToggleCase {
  const char* name;
  std::vector<BreakRecord> before;
  std::function<void(CodeWindowFixture&)> act;
  std::function<Outcome(const Setting&)> expect;
};

void sourceF9(CodeWindowFixture& w, int line) {
  w.cursorTo(line);
  w.view->OnToggleBreakpoint();
}

// What the disassembly window's F9 does with its cursor on the address.
void dasmF9(CodeWindowFixture& w, DWORD address) {
  // The two rules have separate entry points, so the caller has to choose by the target kind set
  // in the app. Set m_nIceType before calling this.
  if (UsesMixedBreakRule(w.app())) ToggleAddressBreakpointMixed(w.app(), address);
  else ToggleAddressBreakpoint(w.app(), address);
}

const ToggleCase kToggleCases[] = {
    {"F9 on a line of one range sets a breakpoint at its start", {}, [](auto& w) { sourceF9(w, 3); },
     [](const Setting& s) { return Outcome{{{0x200, true, s.mixed()}}, {}}; }},
    {"F9 twice clears it again", {}, [](auto& w) { sourceF9(w, 3), sourceF9(w, 3); },
     [](const Setting&) { return Outcome{}; }},
    {"F9 on a line with the disassembly window's breakpoint inside it",
     {},
     [](auto& w) { dasmF9(w, 0x204), sourceF9(w, 3); },
     [](const Setting& s) {
       // The one-hardware rule removes only a record at the line's first address.
       return s.mixed() ? Outcome{{{0x204, true, true}}, {}} : Outcome{};
     }},
    {"F9 on a line with the disassembly window's breakpoint at its start", {},
     [](auto& w) { dasmF9(w, 0x200), sourceF9(w, 3); }, [](const Setting&) { return Outcome{}; }},
    {"F9 on a line of two ranges",
     {},
     [](auto& w) { sourceF9(w, 6); },
     [](const Setting& s) {
       // Under the one-hardware rule only the first range gets a record, and it is the hardware
       // one.
       if (s.mixed()) return Outcome{{{0x300, true, true}}, {}};
       // The record at 0x300 uses up the limit of 1, so the one for 0x310 is refused with a
       // message while the first stays.
       if (s.limit == 1) return Outcome{{{0x300, true, false}}, {IDS_MACRO_HW_BREAK_LIMIT}};
       // A limit of 0 does not bound the number, so both ranges get their record.
       return Outcome{{{0x300, true, false}, {0x310, true, false}}, {}};
     }},
    {"F9 on the open-ended last line takes its start alone", {}, [](auto& w) { sourceF9(w, 12); },
     [](const Setting& s) { return Outcome{{{0x600, true, s.mixed()}}, {}}; }},
    {"F9 on a line without code does nothing", {}, [](auto& w) { sourceF9(w, 1); },
     [](const Setting&) { return Outcome{}; }},
    {"a second breakpoint from the source window (a disabled hardware one counts)",
     {{0x400, false, true}},
     [](auto& w) { sourceF9(w, 3); },
     [](const Setting& s) {
       const BreakRecord old{0x400, false, true};
       // The disabled record at 0x400 still holds the hardware place, so the new one would have to
       // be a software breakpoint, which this setting forbids.
       if (s.mixed() && s.noSoftware) return Outcome{{old}, {IDS_MACRO_HW_BREAK_LIMIT}};
       if (!s.mixed() && s.limit == 1) return Outcome{{old}, {IDS_MACRO_HW_BREAK_LIMIT}};
       // The new record is not a hardware one under either rule. With limit 0 the plain rule ends
       // here whatever noSoftware says.
       return Outcome{{old, {0x200, true, false}}, {}};
     }},
    {"a second breakpoint from the disassembly window",
     {{0x400, false, true}},
     [](auto& w) { dasmF9(w, 0x208); },
     [](const Setting& s) {
       const BreakRecord old{0x400, false, true};
       // Under the one-hardware rule this window does show the message, unlike at the plain rule's
       // limit below.
       if (s.mixed() && s.noSoftware) return Outcome{{old}, {IDS_MACRO_HW_BREAK_LIMIT}};
       // At the hardware limit the disassembly window says nothing.
       if (!s.mixed() && s.limit == 1) return Outcome{{old}, {}};
       return Outcome{{old, {0x208, true, false}}, {}};
     }},
    {"Validate/Invalidate disables a line with one enabled and one disabled breakpoint",
     {{0x200, true, false}, {0x204, false, false}},
     [](auto& w) { w.cursorTo(3), w.view->OnValidateBreakpoint(); },
     [](const Setting&) { return Outcome{{{0x200, false, false}, {0x204, false, false}}, {}}; }},
    {"a second Validate/Invalidate enables the whole line",
     {{0x200, true, false}, {0x204, false, false}},
     [](auto& w) { w.cursorTo(3), w.view->OnValidateBreakpoint(), w.view->OnValidateBreakpoint(); },
     [](const Setting&) { return Outcome{{{0x200, true, false}, {0x204, true, false}}, {}}; }},
    {"Validate/Invalidate in the disassembly window flips the address's record only",
     {{0x208, true, false}, {0x300, true, false}},
     [](auto& w) { ValidateAddressBreakpoint(w.app(), 0x208), ValidateAddressBreakpoint(w.app(), 0x20A); },
     [](const Setting&) { return Outcome{{{0x208, false, false}, {0x300, true, false}}, {}}; }},
};

}  // namespace

// Five kinds, two limits and two software settings give 20 runs for each row.
TEST(CodeBreakpoints, TogglesOverTargetKindsLimitsAndSoftwareBreakpoints) {
  for (const ToggleCase& c : kToggleCases)
    for (int kind : {2, 4, 5, 7, 8})
      for (int limit : {0, 1})
        for (bool noSoftware : {false, true}) {
          const Setting s{kind, limit, noSoftware};
          SCOPED_TRACE(testing::Message() << c.name << ", kind " << kind << ", limit " << limit << ", no software "
                                          << noSoftware);
          CodeWindowFixture w;
          w.app().m_nIceType = kind;
          w.app().m_nHwBreakLimit = limit;
          w.app().m_bNoSoftwareBreak = noSoftware;
          // The settings are in place before the records and the action, since the action reads
          // its rule from the app.
          for (const BreakRecord& r : c.before) w.put(r);
          c.act(w);
          const Outcome expected = c.expect(s);
          EXPECT_EQ(w.records(), expected.list);
          // The boxes are compared as whole lists of texts, so a missing, extra or reordered
          // message fails as well.
          std::vector<std::string> texts;
          for (UINT id : expected.messages) texts.push_back(w.text(id));
          EXPECT_EQ(w.boxes(), texts);
        }
}

// Below 0x10000 code (with or without table) only; from there on code-and-data too.
TEST(CodeBreakpoints, TheDisassemblyWindowTakesItsBreakRegionOnly) {
  struct Case {
    DWORD address;
    bool taken;
  };
  const Case cases[] = {{0x0200, true},   {0x0800, false},  {0x0900, false},  {0x0A00, false},
                        {0x10000, true},  {0x10100, true},  {0x10200, false}, {0x10300, false},
                        {0x10400, false}, {0x10500, true},  {0x20000, false}};
  for (int kind : {2, 7}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << c.address << " kind " << std::dec << kind);
      CodeWindowFixture w;
      w.app().m_nIceType = kind;
      // No hardware limit, so the region alone decides whether the address is taken.
      w.app().m_nHwBreakLimit = 0;
      dasmF9(w, c.address);
      ValidateAddressBreakpoint(w.app(), c.address);
      if (c.taken) {
        // F9 set the record and Validate/Invalidate then disabled it, hence false. Only kind 7
        // makes it a hardware one.
        EXPECT_EQ(w.records(), (std::vector<BreakRecord>{{c.address, false, kind == 7}}));
        EXPECT_TRUE(w.boxes().empty());
      } else {
        EXPECT_TRUE(w.records().empty());
        // Two boxes: F9 and Validate/Invalidate each refuse the region on their own.
        EXPECT_EQ(w.boxes(), std::vector<std::string>(2, w.text(IDS_BREAK_REGION_REFUSED)));
      }
    }
  }
}

// The source window's toggles and its enable rule test the run state themselves; the
// disassembly window's rule greys its command.
TEST(CodeBreakpoints, NothingIsToggledWhileTheTargetRunsStepsOrIsBusy) {
  for (BOOL CNqBaseApp::*flag : {&CNqBaseApp::m_bRunning, &CNqBaseApp::m_bStepping, &CNqBaseApp::m_bBusy}) {
    for (int kind : {2, 5}) {
      CodeWindowFixture w;
      w.app().m_nIceType = kind;
      w.cursorTo(3);
      // Enabled first, so that the refusal below can only come from the flag.
      EXPECT_TRUE(EnabledOn(*w.view, 32809));
      w.app().*flag = TRUE;
      EXPECT_FALSE(EnabledOn(*w.view, 32809));
      // The handler is called directly, past the greyed command, so it has to test the run state
      // itself.
      w.view->OnToggleBreakpoint();
      EXPECT_TRUE(w.records().empty());
      CDasmView dasm;
      EXPECT_FALSE(EnabledOn(dasm, 32809));
      w.app().*flag = FALSE;
      EXPECT_TRUE(EnabledOn(dasm, 32809));
    }
  }
  CodeWindowFixture w;
  w.cursorTo(2);
  EXPECT_FALSE(EnabledOn(*w.view, 32809)) << "a line without code";
}

// The marks follow the list in the window's rows: enabled, disabled, none.
TEST(CodeBreakpoints, TheSourceRowsShowTheListsMarks) {
  CodeWindowFixture w;
  w.cursorTo(3);
  w.view->OnToggleBreakpoint();
  w.cursorTo(6);
  w.view->OnToggleBreakpoint();
  w.view->OnValidateBreakpoint();
  const std::vector<SourceRow> rows = w.view->Rows();
  EXPECT_EQ(rows[2].breakMark, kMarkBreakEnabled);
  EXPECT_EQ(rows[5].breakMark, kMarkBreakDisabled);
  EXPECT_EQ(rows[8].breakMark, kMarkNone);
}

// On kinds 5, 7 and 8 a software breakpoint in the top 200H bytes of the code flash is
// refused when it is set (runs never write there); a hardware one is taken.
TEST(CodeBreakpoints, NoSoftwareBreakpointInTheEmulatorsFlashTop) {
  for (int kind : {5, 7, 8}) {
    SCOPED_TRACE(kind);
    CodeWindowFixture w;
    w.app().m_nIceType = kind;
    // With the last address 0x7FF the top 200H bytes start at 0x800 - 0x200 = 0x600.
    w.app().m_dwFlashEnd = 0x7FF;
    dasmF9(w, 0x0700);
    EXPECT_EQ(w.records(), (std::vector<BreakRecord>{{0x0700, true, true}})) << "the hardware one";
    w.cursorTo(12);  // code at 0x0600, the top's first address
    // The hardware place is held by 0x0700, so this would be a software breakpoint at 0x0600 and
    // is refused.
    w.view->OnToggleBreakpoint();
    // Two bytes below the top, so the software breakpoint is accepted and the single box comes
    // from 0x0600.
    dasmF9(w, 0x05FE);
    EXPECT_EQ(w.records(), (std::vector<BreakRecord>{{0x0700, true, true}, {0x05FE, true, false}}));
    EXPECT_EQ(w.boxes(), std::vector<std::string>{w.text(IDS_BREAK_REGION_REFUSED)});
  }
}
