// The source window's tool tip text over scripted debug information, evaluator results
// and target memory: the scope rules of the cursor line and the program counter, the
// value read by memory kind, and the formats.
//
// main.c: f on lines 4 to 9 (code 0300H-033FH, lines 4, 5 and 9), g on lines 13 to 19
// (0340H-037FH, lines 13 and 19); line 6 inside f and line 25 after g have no code. f has
// the local i, g the locals k and t and the argument n; s and t are static globals of
// the file.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "ScriptedWatchSources.h"
#include "SourceWindowFixture.h"
#include "source/SourceTip.h"

namespace {

struct TipScript : CSourceTipSources {
  bool busy = false;
  DWORD pc = 0x310;
  int debugMode = 0;
  std::optional<std::uint64_t> address;
  std::map<int, watchResult> watches;  // by mode
  std::vector<DWORD> watchScopes;
  std::map<DWORD, BYTE> sfr = {{0xF020, 0x5A}};
  std::map<DWORD, WORD> code = {{0x300, 0xE10F}};
  int calls = 0;

  std::map<int, std::vector<SourceRange>> lines = {{4, {{0x300, 0x30F}}},
                                                   {5, {{0x310, 0x31F}}},
                                                   {9, {{0x320, 0x33F}}},
                                                   {13, {{0x340, 0x35F}}},
                                                   {19, {{0x360, 0x37F}}}};
  std::map<std::string, CodeSpan> functions = {{"f", {0x300, 0x33F}}, {"g", {0x340, 0x37F}}};
  std::set<std::string> locals = {"f:i", "g:k", "g:t"}, arguments = {"g:n"}, statics = {"s", "t"};

  std::optional<std::string> functionAt(DWORD a) const {
    for (const auto& [name, span] : functions)
      if (span.Holds(a)) return name;
    return std::nullopt;
  }
  bool ProgramCounter(DWORD* out) override { return ++calls, *out = pc, true; }
  bool Address(const CString&, DWORD, std::uint64_t* out) override {
    ++calls;
    if (address) *out = *address;
    return address.has_value();
  }
  bool Watch(const CString&, DWORD scope, EXP_MODE mode, watchResult* out) override {
    ++calls;
    const auto it = watches.find(mode);
    if (it == watches.end()) return false;
    watchScopes.push_back(scope);
    *out = it->second;
    return true;
  }
  int DebugMode() override { return debugMode; }
  bool InSfrArea(DWORD a) override { return a >= 0xF000 && a <= 0xF0FF; }
  bool SfrAccess(DWORD a, WORD* out) override { return a == 0xF020 && (*out = 0x0C, true); }
  bool IsWordSfr(const CString&) override { return false; }
  bool BitSymbol(const CString& name, DWORD* bit) override { return name == "P0_3" && (*bit = 0xF020 * 8 + 3, true); }
  bool TargetBusy() override { return busy; }
  DWORD CodeEnd() override { return 0x7FFF; }
  std::vector<SourceRange> LineRanges(const CString&, const CString&, int line) override {
    ++calls;
    const auto it = lines.find(line);
    return it == lines.end() ? std::vector<SourceRange>{} : it->second;
  }
  bool LineOf(DWORD a, int* line) override {
    for (const auto& [n, ranges] : lines)
      for (const SourceRange& r : ranges)
        if (r.Holds(a)) return *line = n, true;
    return false;
  }
  std::optional<CodeSpan> FunctionAt(DWORD a) override {
    const auto name = functionAt(a);
    return name ? std::optional<CodeSpan>(functions[*name]) : std::nullopt;
  }
  std::optional<CodeSpan> FunctionNamed(const CString& name) override {
    const auto it = functions.find(name.str());
    return it == functions.end() ? std::nullopt : std::optional<CodeSpan>(it->second);
  }
  bool FunctionNameAt(DWORD a, CString* name) override {
    const auto found = functionAt(a);
    if (found) *name = found->c_str();
    return found.has_value();
  }
  bool IsLocalAt(const CString& name, DWORD a) override {
    const auto f = functionAt(a);
    return f && locals.count(*f + ":" + name.str());
  }
  bool IsStaticGlobalAt(const CString& name, DWORD a) override { return functionAt(a) && statics.count(name.str()); }
  bool IsStaticGlobalOf(const CString& unit, const CString& name) override {
    return unit == "main" && statics.count(name.str());
  }
  bool HasLocal(const CString& f, const CString& name) override { return locals.count(f.str() + ":" + name.str()); }
  bool HasArgument(const CString& f, const CString& name) override { return arguments.count(f.str() + ":" + name.str()); }
  bool FindSfr(const CString& name, bool* word) override { return name == "P0" && (*word = false, true); }
  bool ReadCodeWord(DWORD a, WORD* out) override {
    ++calls;
    const auto it = code.find(a);
    if (it != code.end()) *out = it->second;
    return it != code.end();
  }
  bool ReadSfrByte(DWORD a, BYTE* out) override {
    ++calls;
    const auto it = sfr.find(a);
    if (it != sfr.end()) *out = it->second;
    return it != sfr.end();
  }
  bool ReadSfrWord(DWORD, WORD*) override { return ++calls, false; }
};

watchResult value(int resultClass, int type, int memoryKind, std::uint64_t address, std::uint64_t v,
                  const char* typeText = "int") {
  return Result(resultClass, type, memoryKind, typeText, v, address);
}

std::uint64_t floatBits(float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

std::uint64_t doubleBits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

}  // namespace

TEST(SourceTip, ScopeReadAndFormatFollowTheCursorLineAndTheProgramCounter) {
  struct Case {
    const char* name;
    int line;
    DWORD pc;
    const char* word;
    std::optional<std::uint64_t> address;
    std::map<int, watchResult> watches;
    std::string tip;
    std::optional<DWORD> scope = std::nullopt;  // the scope of the watch evaluation
  };
  const watchResult intI = value(6, 22, 2, 0xEF0, 12);
  const Case cases[] = {
      {"an int variable", 5, 0x310, "count", 0x8010, {{4, value(6, 22, 1, 0x8010, 12)}}, "count(8010H) = CH", 0x310},
      {"a local of the function the cursor line is in", 5, 0x318, "i", 0xEF0, {{4, intI}}, "i(EF0H) = CH", 0x310},
      {"a local of a function the PC is not in", 5, 0x350, "i", 0xEF0, {{4, intI}}, ""},
      {"a declaration line inside the function, PC there", 6, 0x318, "i", std::nullopt, {{4, intI}}, "i(EF0H) = CH",
       0x318},
      {"a declaration line inside the function, PC elsewhere", 6, 0x350, "i", std::nullopt, {{4, intI}}, ""},
      {"an argument on a declaration line inside g", 15, 0x348, "n", std::nullopt, {{4, intI}}, "n(EF0H) = CH", 0x348},
      {"a declaration line outside the function: evaluated at the PC", 25, 0x350, "i", std::nullopt, {{4, intI}},
       "i(EF0H) = CH", 0x350},
      {"a static global, PC in the file's code", 5, 0x350, "s", 0x8020, {{4, value(6, 22, 1, 0x8020, 3)}},
       "s(8020H) = 3H", 0x310},
      {"a static global, PC outside the file's code", 5, 0x1000, "s", 0x8020, {{4, value(6, 22, 1, 0x8020, 3)}}, ""},
      {"a static global on a declaration line: at the PC", 2, 0x350, "s", std::nullopt,
       {{4, value(6, 22, 1, 0x8020, 3)}}, "s(8020H) = 3H", 0x350},
      {"a static global that g shadows, outside g: from the file's start", 2, 0x350, "t", std::nullopt,
       {{4, value(6, 22, 1, 0x8022, 4)}}, "t(8022H) = 4H", 0x300},
      {"a register variable", 5, 0x310, "r", 0x14, {{4, value(6, 22, 3, 0x14, 1)}}, ""},
      {"a constant", 5, 0x310, "12", 12, {{4, value(5, 22, 1, 0, 12)}}, ""},
      {"a function name", 5, 0x310, "f", 0x300, {{4, value(12, 22, 0, 0x300, 0)}}, ""},
      {"a label", 5, 0x310, "loop", 0x300, {{4, value(13, 28, 0, 0x300, 0)}}, ""},
      {"a structure", 5, 0x310, "st", 0x8030, {{4, value(8, 26, 1, 0x8030, 0, "struct pt")}}, "st(8030H) = {...}"},
      {"a pointer", 5, 0x310, "p", 0x8040, {{4, value(7, 0, 1, 0x8040, 0x8030, "int*")}}, "p(8040H) = {...}"},
      {"a float", 5, 0x310, "fl", 0x8050, {{4, value(6, 24, 1, 0x8050, floatBits(1.5f), "float")}},
       "fl(8050H) = 1.500000e+00"},
      {"a double", 5, 0x310, "db", 0x8060, {{4, value(6, 25, 1, 0x8060, doubleBits(-2.25e10), "double")}},
       "db(8060H) = -2.250000e+10"},
      {"a bit field", 5, 0x310, "bf", 0xF020 * 8 + 3,
       {{4, value(6, 34, 1, 0xF020 * 8 + 3, 5, "unsigned int : 3")}}, "bf(00:F020H.3) = 5H"},
      {"a char", 5, 0x310, "c", 0x8070, {{4, value(6, 21, 1, 0x8070, 0x41, "char")}}, "c(8070H) = 41H 'A'"},
      {"an unprintable char", 5, 0x310, "c", 0x8070, {{4, value(6, 33, 1, 0x8070, 0x07, "unsigned char")}},
       "c(8070H) = 7H"},
      {"an SFR by name, read at its size", 5, 0x310, "P0", 0xF020, {{3, value(3, 2, 1, 0, 0)}}, "P0(F020H) = 5AH"},
      {"an SFR address that names no SFR: nothing read", 5, 0x310, "0F020H", 0xF020, {{3, value(3, 2, 1, 0, 0)}}, ""},
      {"a reserved bit", 5, 0x310, "P0_3", 0xF020 * 8 + 3, {{4, value(6, 22, 1, 0xF020 * 8 + 3, 0)}},
       "P0_3(78103H) = 1H"},
      {"code memory through a CODE symbol", 5, 0x310, "start", 0x300, {{3, value(3, 1, 1, 0, 0)}},
       "start(300H) = E10FH"},
      {"a symbol of the assembler: no value", 5, 0x310, "sym", 0x8100, {{3, value(2, 2, 1, 0, 0)}}, ""},
      {"nothing evaluates", 5, 0x310, "zz", std::nullopt, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TipScript s;
    s.pc = c.pc;
    s.address = c.address;
    s.watches = c.watches;
    const SourceTipPlace place{"main", "main.c", 30, c.line};
    EXPECT_EQ(BuildSourceTipText(s, place, c.word).str(), c.tip);
    if (c.scope) {
      ASSERT_FALSE(s.watchScopes.empty());
      EXPECT_EQ(s.watchScopes.front(), *c.scope);
    }
  }
}

TEST(SourceTip, NothingIsReadWhileTheTargetRunsOrCodeMemoryIsOutOfReach) {
  TipScript running;
  running.busy = true;
  running.address = 0x8010;
  running.watches = {{4, value(6, 22, 1, 0x8010, 12)}};
  EXPECT_EQ(BuildSourceTipText(running, {"main", "main.c", 30, 5}, "count").str(), "");
  EXPECT_EQ(running.calls, 0) << "no read, no evaluation";

  // Code memory outside debug mode 0 is not read: no tip rather than a value never read.
  TipScript reduced;
  reduced.debugMode = 1;
  reduced.address = 0x300;
  reduced.watches = {{3, value(3, 1, 1, 0, 0)}};
  EXPECT_EQ(BuildSourceTipText(reduced, {"main", "main.c", 30, 5}, "start").str(), "");
}

// The window's side: a double click on a word offers its tip at once; moving over the
// word does not read again, leaving and coming back does, and so does a moment after the
// window was drawn again; while the target runs no tip shows and nothing is read.
TEST(SourceTip, TheWindowReadsWhenTheWordIsEnteredOrRedrawnAndNeverWhileTheTargetRuns) {
  SourceWindowFixture w;
  w.numbered("main.c", 30);
  w.load({{"main", {{"main.c", 30}}, {{1, 5, 0x310}, {1, 6, 0x320}}, 0x300, 0x3FF}});
  CSourceView* view = w.open(20);
  ASSERT_NE(view, nullptr);
  TipScript script;
  script.address = 0x8010;
  script.watches = {{4, value(6, 22, 1, 0x8010, 12)}};
  CSourceView::s_pTipSources = &script;
  view->ScrollToLine(5, FALSE, TRUE);
  const int h = view->GetLineHeight(), cw = view->CharWidth();
  const CPoint onWord(view->TextStart() + cw, (4 - view->GetTopLine()) * h + h / 2);
  const CPoint offWord(view->TextStart() + 10 * cw, onWord.y);
  const auto setValue = [&](std::uint64_t v) { script.watches[4].value = v; };

  view->OnLButtonDblClk(0, onWord);
  ASSERT_TRUE(view->m_bHighlight);
  EXPECT_EQ(view->m_strHighlight, "line");
  EXPECT_TRUE(view->ToolTip().IsShown());
  EXPECT_EQ(view->ToolTip().ShownText(), "line(8010H) = CH");
  const int calls = script.calls;
  setValue(13);
  view->OnMouseMove(0, CPoint(onWord.x + 1, onWord.y));
  EXPECT_EQ(script.calls, calls) << "a move over the word reads nothing";
  EXPECT_EQ(view->ToolTip().ShownText(), "line(8010H) = CH");
  view->OnMouseMove(0, offWord);
  EXPECT_FALSE(view->ToolTip().IsShown());
  EXPECT_TRUE(view->TipShown().IsEmpty());
  view->OnMouseMove(0, onWord);
  EXPECT_EQ(view->ToolTip().ShownText(), "line(8010H) = DH") << "coming back reads the value again";
  setValue(14);
  SourceWindowFixture::paint(*view);
  view->OnMouseMove(0, CPoint(onWord.x + 1, onWord.y));
  EXPECT_EQ(view->ToolTip().ShownText(), "line(8010H) = EH") << "after a redraw";

  // Running: no tip, no read, also for a highlight drawn meanwhile.
  w.app().m_bRunning = TRUE;
  script.busy = true;
  const int before = script.calls;
  view->OnMouseMove(0, onWord);
  EXPECT_FALSE(view->ToolTip().IsShown());
  view->OnLButtonDblClk(0, onWord);
  EXPECT_TRUE(view->TipText().IsEmpty());
  EXPECT_EQ(script.calls, before);
  w.app().m_bRunning = FALSE;
  script.busy = false;
  view->OnMouseMove(0, onWord);
  EXPECT_EQ(view->ToolTip().ShownText(), "line(8010H) = EH") << "stopped again, the tip comes back";
  CSourceView::s_pTipSources = nullptr;
}
