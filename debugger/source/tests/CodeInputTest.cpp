// The code windows' keys, mouse, selection, Copy and context menus: one table of cases over
// small source texts and the disassembly image, each in a fresh bench.
#include <gtest/gtest.h>

#include <functional>

#include "CodeInputBench.h"
#include "platform/ui/Keys.h"

namespace {

// Sends keys, clicks and drags straight to the windows' handlers and reads back the cursor, the
// highlight, the clipboard and the menu states. Mouse points are computed from the window's own
// text start, character width and line height, so the cases speak in rows and columns. A drag or
// double click makes the highlight, several keys remove it, and Copy and its enable rule depend on
// it. Where a jump or scroll has to show in the rows first, the case paints the window before it
// goes on.
struct InputCase {
  const char* name;
  std::function<void(CodeInputBench&)> run;
};

// The Shift-JIS and the UTF-8 form of one double-width character, and what it copies as.
struct Wide {
  // The flag has to go into m_bJapanese before the bytes are loaded, since it tells the window how
  // to read them. The character is two bytes in one encoding and three in the other, but two cells
  // wide in both.
  bool japanese;
  std::string bytes;
};
const Wide kWides[] = {{true, "\x8A\xBF"}, {false, "\xE6\xBC\xA2"}};
const std::string kWideShown = "\xE6\xBC\xA2";

// The Shift state outlives the call, so it is released again or the next key would count as
// shifted.
void pressKey(CView& v, WORD key, bool shift = false) {
  if (shift) AfxKeyWentDown(VK_SHIFT);
  v.OnKeyDown(key, 1, 0);
  if (shift) AfxKeyWentUp(VK_SHIFT);
}

// The cell of the text in the disassembly window's cursor line (label and instruction).
int columnOf(CDasmView& d, const char* text) {
  // The cursor line must be among the lines drawn last; at() throws if it is not.
  const DasmLine& line = d.Lines().at(static_cast<size_t>(d.CursorLine()));
  // The column is counted from the start of the label, which is where the window's text cells
  // begin.
  return static_cast<int>((line.label + line.text).str().find(text));
}

const InputCase kInputCases[] = {
    {"clicks below the last line leave the cursor; Down on the last line does nothing",
     [](CodeInputBench& b) {
       CSourceView* v = b.source("one\ntwo\nthree\n");
       v->ScrollToLine(2, FALSE, TRUE);
       // Row 5 lies below a text of three lines, so none of the three mouse messages may move the
       // cursor or begin a drag.
       v->OnLButtonDown(MK_LBUTTON, b.cell(*v, 5, 0));
       v->OnRButtonDown(MK_RBUTTON, b.cell(*v, 5, 0));
       v->OnLButtonDblClk(MK_LBUTTON, b.cell(*v, 5, 0));
       EXPECT_EQ(v->GetCursorLine(), 1);
       EXPECT_FALSE(v->IsDragging());
       v->OnLButtonDown(MK_LBUTTON, b.cell(*v, 2, 0));
       EXPECT_EQ(v->GetCursorLine(), 2);
       pressKey(*v, VK_DOWN);
       EXPECT_EQ(v->GetCursorLine(), 2);
       pressKey(*v, VK_UP);
       EXPECT_EQ(v->GetCursorLine(), 1);
     }},
    {"a press 1 to 7 pixels left of the text and a drag select from the first visible character",
     [](CodeInputBench& b) {
       CSourceView* v = b.source("abcdef\n");
       // The margin is 7 pixels wide: at 8 the press no longer belongs to the text and the drag
       // selects nothing.
       for (int dx = 1; dx <= 8; ++dx) {
         SCOPED_TRACE(dx);
         CPoint from = b.cell(*v, 0, 0);
         from.x -= dx;
         b.drag(*v, from, b.cell(*v, 0, 3));
         EXPECT_EQ(v->m_bHighlight != 0, dx <= 7);
         if (dx <= 7) EXPECT_EQ(v->m_strHighlight, "abc");
         pressKey(*v, VK_HOME);  // removes the highlight
       }
       // The first visible character: with two columns scrolled out, "cde".
       v->SetFirstColumn(2);
       // Cells are counted in the visible window, so with two columns scrolled out cell 0 is the c
       // and three cells give cde.
       CPoint from = b.cell(*v, 0, 0);
       from.x -= 3;
       b.drag(*v, from, b.cell(*v, 0, 3));
       EXPECT_EQ(v->m_strHighlight, "cde");
       v->OnEditCopy();
       EXPECT_EQ(b.copied(), "cde");
     }},
    {"drags over a double-width character, both directions, both encodings",
     [](CodeInputBench& b) {
       for (const Wide& w : kWides) {
         SCOPED_TRACE(w.japanese ? "Shift-JIS" : "UTF-8");
         b.app().m_bJapanese = w.japanese;
         // Cells: a b [wide wide] c d.
         CSourceView* v = b.source("ab" + w.bytes + "cd\n");
         const auto select = [&](int from, int to, int fromOffset = 0) {
           CPoint p = b.cell(*v, 0, from);
           p.x += fromOffset;
           b.drag(*v, p, b.cell(*v, 0, to));
           const std::string got = v->m_bHighlight ? v->m_strHighlight.str() : "<none>";
           pressKey(*v, VK_HOME);
           return got;
         };
         EXPECT_EQ(select(2, 6), "cd") << "from its left edge: from the character after it";
         EXPECT_EQ(select(0, 3), "ab") << "a rightward drag never ends inside it";
         // Column 4 is the right edge of the wide character, the first point at which a rightward
         // drag takes it in.
         EXPECT_EQ(select(0, 4), "ab" + w.bytes);
         EXPECT_EQ(select(3, 0), "ab") << "from its second half leftwards: before it";
         EXPECT_EQ(select(6, 3), "cd") << "a leftward drag never starts inside it";
         EXPECT_EQ(select(6, 2), w.bytes + "cd");
         // A press 3 pixels into the b moves on to edge 2 and then takes the wide character whole.
         // A press exactly on that edge, as in the first check, starts after it.
         EXPECT_EQ(select(1, 5, 3), "" + w.bytes + "c") << "from inside a cell: the next edge";
         b.drag(*v, b.cell(*v, 0, 0), b.cell(*v, 0, 6));
         v->OnEditCopy();
         // The highlight holds the window's own bytes, so the Shift-JIS text is converted on its
         // way to the clipboard.
         EXPECT_EQ(b.copied(), "ab" + kWideShown + "cd") << "the clipboard takes the text as shown, in UTF-8";
       }
     }},
    {"double clicks pick a_b$c?d whole and nothing on a blank, a parenthesis or a wide character",
     [](CodeInputBench& b) {
       for (const Wide& w : kWides) {
         b.app().m_bJapanese = w.japanese;
         // Cells: 0-6 a_b$c?d, 7 blank, 8 "(", 9 x, 10 ")", 11 blank, 12-13 wide.
         CSourceView* v = b.source("a_b$c?d (x) " + w.bytes + "\n");
         const auto pick = [&](int column) {
           pressKey(*v, VK_HOME);
           v->OnLButtonDblClk(MK_LBUTTON, b.cell(*v, 0, column, 1));
           return v->m_bHighlight ? v->m_strHighlight.str() : std::string("<none>");
         };
         EXPECT_EQ(pick(3), "a_b$c?d");
         EXPECT_EQ(v->m_xHighlight, v->TextStart()) << "at the word's first character";
         EXPECT_EQ(pick(7), "<none>");
         EXPECT_EQ(pick(8), "<none>");
         EXPECT_EQ(pick(9), "x");
         EXPECT_EQ(pick(12), "<none>");
         EXPECT_EQ(pick(13), "<none>");
       }
       CDasmView* d = b.dasm();
       d->JumpToAddress(CCodeAddress(0x0004), TRUE);
       b.paint(*d);
       // The line "L ER0,near 1234H" after its label.
       const int near = columnOf(*d, "near");
       // A click in the middle of the word picks it from its first letter.
       d->OnLButtonDblClk(MK_LBUTTON, b.cell(*d, d->CursorLine(), near + 2));
       EXPECT_EQ(d->HighlightText(), "near");
       // The word has four letters, so near + 4 is the blank behind it.
       d->OnLButtonDblClk(MK_LBUTTON, b.cell(*d, d->CursorLine(), near + 4));
       EXPECT_FALSE(d->HasHighlight()) << "a blank: the old highlight is gone, none new";
     }},
    {"a highlight cut by horizontal scrolling is cut for good; Copy copies the cut text",
     [](CodeInputBench& b) {
       CSourceView* v = b.source("abcdefgh\n");
       b.drag(*v, b.cell(*v, 0, 1), b.cell(*v, 0, 6));
       ASSERT_EQ(v->m_strHighlight, "bcdef");
       v->SetFirstColumn(3);
       b.paint(*v);
       // Columns 1 and 2 are scrolled out, so b and c are lost from bcdef when the window is
       // painted.
       EXPECT_EQ(v->m_strHighlight, "def");
       // The position is measured in columns of the text, not of the visible part, and so includes
       // the three scrolled out.
       EXPECT_EQ(v->m_xHighlight, v->TextStart() + 3 * v->CharWidth());
       v->SetFirstColumn(0);
       b.paint(*v);
       EXPECT_EQ(v->m_strHighlight, "def");
       v->OnEditCopy();
       EXPECT_EQ(b.copied(), "def");
       // A clipboard that cannot be opened: nothing copied, nothing left open.
       b.clipboard.RefuseOpen(true);
       pressKey(*v, VK_END);
       // Selects the whole word, so that Copy has a text other than def to offer. The clipboard
       // still holding def afterwards shows that the refused open wrote nothing.
       v->OnLButtonDblClk(MK_LBUTTON, b.cell(*v, 0, 0, 1));
       v->OnEditCopy();
       EXPECT_FALSE(b.clipboard.IsOpen());
       b.clipboard.RefuseOpen(false);
       EXPECT_EQ(b.copied(), "def");
       EXPECT_TRUE(EnabledOn(*v, ID_EDIT_COPY));
       pressKey(*v, VK_LEFT);
       EXPECT_FALSE(EnabledOn(*v, ID_EDIT_COPY)) << "Left removes the highlight";
     }},
    {"the disassembly window ignores keys while the target runs; the source window moves",
     [](CodeInputBench& b) {
       CSourceView* v = b.source("one\ntwo\nthree\n");
       v->ScrollToLine(1, FALSE, TRUE);
       CDasmView* d = b.dasm();
       d->JumpToAddress(CCodeAddress(0x0100), TRUE);
       b.paint(*d);
       // Both windows see the same flag, but only the disassembly window gives up its keys for it.
       b.app().m_bRunning = TRUE;
       const int dasmCursor = d->CursorLine();
       for (WORD key : {VK_DOWN, VK_NEXT, VK_RIGHT}) d->OnKeyDown(key, 1, 0);
       EXPECT_EQ(d->CursorLine(), dasmCursor);
       EXPECT_EQ(d->HorzChars(), 0);
       const int line = v->GetCursorLine();
       pressKey(*v, VK_DOWN);
       EXPECT_EQ(v->GetCursorLine(), line + 1);
       // With the flag lowered the same keys work again, so it was the flag that held them back.
       b.app().m_bRunning = FALSE;
       d->OnKeyDown(VK_DOWN, 1, 0);
       EXPECT_EQ(d->CursorLine(), dasmCursor + 1);
       d->OnKeyDown(VK_RIGHT, 1, 0);
       EXPECT_EQ(d->HorzChars(), 1);
     }},
    {"a drag in the disassembly window selects from its label and instruction",
     [](CodeInputBench& b) {
       CDasmView* d = b.dasm();
       d->JumpToAddress(CCodeAddress(0x0004), TRUE);
       b.paint(*d);
       const int row = d->CursorLine();
       const int instruction = columnOf(*d, "L ER0");
       // "L ER0," is six characters, and the end column is not included.
       b.drag(*d, b.cell(*d, row, instruction), b.cell(*d, row, instruction + 6));
       EXPECT_EQ(d->HighlightText(), "L ER0,");
       b.drag(*d, b.cell(*d, row, instruction + 6), b.cell(*d, row, instruction));
       EXPECT_EQ(d->HighlightText(), "L ER0,") << "leftwards the same characters";
       d->OnEditCopy();
       EXPECT_EQ(b.copied(), "L ER0,");
       // A move without a button ends the drag; the selection stays.
       d->OnLButtonDown(MK_LBUTTON, b.cell(*d, row, 0));
       d->OnMouseMove(0, b.cell(*d, row, 5));
       EXPECT_FALSE(d->IsDragging());
       EXPECT_FALSE(d->HasHighlight()) << "the press in the text removed it";
     }},
    {"a double click on the object code: 7050 outside code, the warning first, then the dialog",
     [](CodeInputBench& b) {
       CDasmView* d = b.dasm();
       // Double-clicks one pixel into the object code column, on the row where the jump left the
       // cursor.
       const auto onCode = [&](DWORD address) {
         d->JumpToAddress(CCodeAddress(address), TRUE);
         b.paint(*d);
         d->OnLButtonDblClk(MK_LBUTTON, CPoint(d->CodeColumnStart() + 1, d->CursorLine() * d->LineHeight() + 1));
       };
       // The region is checked first: one box, and neither the warning nor the dialog follows.
       onCode(0x0800);
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{"Cannot specify this region"});
       // The program name is a global, so it is emptied again below or it would reach later cases.
       g_strProgramName = "prog";
       b.app().m_bCodeChangeWarning = TRUE;
       // Cancel at the warning ends the command, and the dialog count below confirms that nothing
       // opened this time.
       b.ui.QueueAnswer(IDCANCEL);
       onCode(0x0004);
       ASSERT_EQ(b.boxTexts().size(), 2u);
       EXPECT_EQ(b.boxTexts().back(), "Source line data may not match code.\r\nContinue anyway?");
       // Two answers are queued, one for the warning and one that closes the change dialog without
       // a change.
       b.ui.QueueAnswer(IDOK);
       b.ui.QueueDialogAnswer(IDCANCEL);
       onCode(0x0004);
       g_strProgramName = "";
       const std::vector<std::string>& events = b.ui.Events();
       // rfind with position 0 tests whether the event begins with the text.
       EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("dialog 147", 0) == 0; }), 1)
           << "the change dialog opened once";
       b.app().m_bRunning = TRUE;
       onCode(0x0004);
       // The three boxes are the refused region and the two warnings; the click while running
       // added none.
       EXPECT_EQ(b.boxTexts().size(), 3u) << "nothing while the target runs";
     }},
    {"the greying of a debug mode other than 0 without hardware breakpoints",
     [](CodeInputBench& b) {
       CSourceView* v = b.source("one\ntwo\nthree\n");
       // A line with code, so a greyed command is not explained by an empty line.
       v->ScrollToLine(3, FALSE, TRUE);  // code at 0x0200
       CDasmView* d = b.dasm();
       b.app().m_nDebugMode = 1;
       b.app().m_nHwBreakLimit = 0;
       CMenu src, dasm;
       ASSERT_TRUE(v->BuildContextMenu(&src));
       ASSERT_TRUE(d->BuildContextMenu(&dasm));
       for (UINT id : {32836u, 33011u, 32837u, 32988u}) EXPECT_TRUE(b.greyed(src, id)) << id;
       for (UINT id : {32831u, 33008u, 32834u, 32832u, 32835u, 32839u, 32838u}) EXPECT_FALSE(b.greyed(src, id)) << id;
       for (UINT id : {32848u, 33012u, 32849u, 32986u}) EXPECT_TRUE(b.greyed(dasm, id)) << id;
       for (UINT id : {32842u, 32843u, 32844u, 32845u, 32852u}) EXPECT_FALSE(b.greyed(dasm, id)) << id;
       b.app().m_nHwBreakLimit = 1;
       // The states belong to the menu as it was built, so the new limit shows only in a newly
       // built one.
       CMenu again;
       ASSERT_TRUE(v->BuildContextMenu(&again));
       EXPECT_FALSE(b.greyed(again, 32836));
       EXPECT_TRUE(b.greyed(again, 33011)) << "no breakpoint on the line";
     }},
    {"the disassembly wheel at the top does nothing and moves one instruction a notch",
     [](CodeInputBench& b) {
       CDasmView* d = b.dasm();
       d->JumpToAddress(CCodeAddress(0), TRUE);
       b.paint(*d);
       d->OnMouseWheel(0, 120, CPoint());
       b.paint(*d);
       EXPECT_EQ(d->Lines().front().address.GetLinear(), 0u);
       // Two notches before a single painting still count as two: from 0 over two instructions of
       // 2 bytes to 0x0004.
       d->OnMouseWheel(0, -120, CPoint());
       d->OnMouseWheel(0, -120, CPoint());
       b.paint(*d);
       EXPECT_EQ(d->Lines().front().address.GetLinear(), 0x0004u);
       // The instruction at 0x0004 is 4 bytes long, so one notch moves to 0x0008 and not into its
       // second word.
       d->OnMouseWheel(0, -120, CPoint());
       b.paint(*d);
       EXPECT_EQ(d->Lines().front().address.GetLinear(), 0x0008u) << "over the two-word instruction";
       EXPECT_FALSE(b.app().m_bBusy);
     }},
};

}  // namespace

TEST(CodeWindowInput, KeysMouseSelectionAndMenus) {
  for (const InputCase& c : kInputCases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new clipboard with its bench, and the old bench puts the Japanese flag back
    // when it goes, so the encoding cases do not affect the next one.
    CodeInputBench b;
    c.run(b);
  }
}
