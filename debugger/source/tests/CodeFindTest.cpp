// Find in the code windows: one table of cases over small source texts and the
// disassembly image (matching rules, F3 and Shift+F3 going on from a hit, wrapping at
// either end, the histories of the Find dialogs, "Finding matches" with Stop), each in a
// fresh bench.
#include <gtest/gtest.h>

#include <functional>

#include "CodeInputBench.h"
#include "platform/ui/Keys.h"
#include "source/CodeFindDialogs.h"

namespace {

// Drives the searches of both code windows and their dialogs through the handlers that the
// commands call. StartFind confirms a request and searches at once; OnFindNext and OnFindPrevious
// then go on with the request kept in FindState(), which belongs to the window class and not to
// one window. The bench empties that state before and after each case. The last test leaves the
// windows out and calls the matcher on single pieces of text.
struct FindCase {
  const char* name;
  std::function<void(CodeInputBench&)> run;
};

// Direction 1 searches forward and 0 backward.
FindRequest request(const char* text, bool wholeWord, bool matchCase, int direction = 1) {
  return FindRequest{text, wholeWord ? 1 : 0, matchCase ? 1 : 0, direction};
}

// Where the source window's last search left it: "line:column highlight", or "none".
std::string at(CSourceView& v) {
  // GetCursorLine counts from 0 and ScrollToLine from 1, so a search after ScrollToLine(1) starts
  // on the line reported as "0:".
  if (!v.m_bHighlight) return "none";
  return std::to_string(v.GetCursorLine()) + ":" + std::to_string(v.m_nFindColumn) + " " + v.m_strHighlight.str();
}

// The cursor line's address as the window's next drawing shows it.
DWORD cursorAddress(CDasmView& d) {
  // The drawing comes first, so that the cursor line and its address are read as they stand after
  // it.
  CodeInputBench::paint(d);
  return d.LineAddress(d.CursorLine()).GetLinear();
}

// The history the dialog class keeps after the texts were confirmed with Find Next, one
// dialog each, as the combo box of the next dialog lists it.
template <typename Dialog>
std::vector<CString> confirmAll(const std::vector<std::string>& texts) {
  // Each text gets a new dialog object, so an entry can reach the next one only through the stored
  // history.
  for (const std::string& text : texts) {
    Dialog dialog(nullptr);
    EXPECT_TRUE(dialog.Create(Dialog::IDD));
    dialog.m_comboText.OnUserText(CString(text));
    dialog.OnFindNext();
    dialog.DestroyWindow();
  }
  // This dialog only lists: it is destroyed without a confirm, so reading the history does not
  // change it.
  Dialog next(nullptr);
  EXPECT_TRUE(next.Create(Dialog::IDD));
  std::vector<CString> listed = next.m_comboText.Items();
  // The edit field opens with the newest entry, or empty when there is no history.
  EXPECT_EQ(next.m_comboText.GetWindowText(), listed.empty() ? CString() : listed.front());
  next.DestroyWindow();
  return listed;
}

const FindCase kFindCases[] = {
    {"whole word without case: Abc is in x=ABC; and not in ABCD or _abc",
     [](CodeInputBench& b) {
       CSourceView* v = b.source("ABCD\n_abc\nx=ABC;\n");
       v->ScrollToLine(1, FALSE, TRUE);
       v->StartFind(request("Abc", true, false));
       EXPECT_EQ(at(*v), "2:2 ABC") << "the line's own letters are highlighted";
       EXPECT_EQ(v->m_xHighlight, v->TextStart() + 2 * v->CharWidth());
       EXPECT_TRUE(b.boxTexts().empty());
     }},
    {"ab ab ab: F3 at columns 0, 3 and 6, then on to the following lines and round",
     [](CodeInputBench& b) {
       CSourceView* v = b.source("ab ab ab\nzz\nxab ab\n");
       v->ScrollToLine(1, FALSE, TRUE);
       v->StartFind(request("ab", false, true));
       EXPECT_EQ(at(*v), "0:0 ab");
       // The line zz is passed, xab gives a hit at column 1 because whole words are not asked for,
       // and after 2:4 the search wraps to 0:0.
       for (const char* next : {"0:3 ab", "0:6 ab", "2:1 ab", "2:4 ab", "0:0 ab"}) {
         v->OnFindNext();
         EXPECT_EQ(at(*v), next);
       }
       // A new request also goes on from the remembered hit: 0:0 is not taken again, so the answer
       // is 0:3.
       v->StartFind(request("ab", true, true));
       EXPECT_EQ(at(*v), "0:3 ab") << "whole words only: xab is passed";
     }},
    {"Find previous from the first line starts at the last; backward takes the last occurrence",
     [](CodeInputBench& b) {
       CSourceView* v = b.source("ab\nxx\nab ab\n");
       v->ScrollToLine(1, FALSE, TRUE);
       v->StartFind(request("ab", false, true, 0));
       EXPECT_EQ(at(*v), "2:3 ab");
       v->OnFindPrevious();
       EXPECT_EQ(at(*v), "2:0 ab");
       v->OnFindPrevious();
       EXPECT_EQ(at(*v), "0:0 ab");
       v->OnFindNext();
       EXPECT_EQ(at(*v), "2:0 ab") << "F3 borrows the direction for one search";
       EXPECT_EQ(CSourceView::FindState().nDirection, 0);
     }},
    {"mov without case matches MOV and shows MOV; a missing word says String not found",
     [](CodeInputBench& b) {
       CSourceView* v = b.source("x\n  MOV r0\n");
       v->ScrollToLine(1, FALSE, TRUE);
       v->StartFind(request("mov", false, false));
       EXPECT_EQ(at(*v), "1:2 MOV");
       // A failed search drops the remembered column to -1 but does not move the cursor off the
       // earlier hit.
       v->StartFind(request("absent", false, false));
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{"String not found"});
       EXPECT_EQ(v->m_nFindColumn, -1);
       EXPECT_EQ(v->GetCursorLine(), 1) << "the cursor stays";
     }},
    {"a hit only at or before the remembered one is not found again from the line's start",
     [](CodeInputBench& b) {
       CSourceView* v = b.source("ab cd\nyy\n");
       v->ScrollToLine(1, FALSE, TRUE);
       v->StartFind(request("ab", false, true));
       ASSERT_EQ(at(*v), "0:0 ab");
       v->OnFindNext();
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{"String not found"});
       EXPECT_EQ(v->GetCursorLine(), 0);
     }},
    {"F3 and Shift+F3 without a confirmed Find do nothing; as key messages they search",
     [](CodeInputBench& b) {
       CSourceView* v = b.source("ab\nab\nab\n");
       v->ScrollToLine(2, FALSE, TRUE);
       v->OnFindNext();
       v->OnFindPrevious();
       // An empty text counts as no request: no search, no highlight and no message.
       v->StartFind(request("", false, true));
       EXPECT_EQ(at(*v), "none");
       EXPECT_TRUE(b.boxTexts().empty());
       // Set directly and without a search, so the keys below are the first to use the request.
       CSourceView::FindState() = request("ab", false, true);
       // No accelerator table took the keys: the window's key map searches.
       AfxKeyWentDown(VK_SHIFT);
       v->OnKeyDown(VK_F3, 1, 0);
       AfxKeyWentUp(VK_SHIFT);
       EXPECT_EQ(at(*v), "0:0 ab") << "Shift+F3 went back from the line after";
       v->OnKeyDown(VK_F3, 1, 0);
       EXPECT_EQ(at(*v), "1:0 ab");
     }},
    {"the histories: empty, the newest first, 100 kept, a repeat moved to the top",
     [](CodeInputBench& b) {
       EXPECT_TRUE(confirmAll<CSrcFindDialog>({}).empty());
       // 100 earlier searches, t99 the newest; one more drops the oldest.
       std::vector<CString> earlier;
       // The stored order is newest first, so t99 is written at the top and t0 at the bottom.
       for (int i = 99; i >= 0; --i) earlier.push_back(CString("t" + std::to_string(i)));
       WriteSearchHistory(kSourceSearchSection, earlier);
       std::vector<CString> listed = confirmAll<CSrcFindDialog>({"t100"});
       ASSERT_EQ(listed.size(), 100u);
       EXPECT_EQ(listed.front(), "t100");
       EXPECT_EQ(listed.back(), "t1") << "the oldest is dropped";
       // t50 is already listed and only moves to the top. T50 differs in case, so it is a new
       // entry and pushes out t1, which leaves t2 as number 99.
       listed = confirmAll<CSrcFindDialog>({"t50", "T50", ""});  // an empty text stores nothing
       ASSERT_EQ(listed.size(), 100u);
       EXPECT_EQ(listed[0], "T50") << "case matters";
       EXPECT_EQ(listed[1], "t50");
       EXPECT_EQ(listed[2], "t100");
       EXPECT_EQ(b.app().GetProfileString(kSourceSearchSection, "SearchText0"), "T50");
       EXPECT_EQ(b.app().GetProfileString(kSourceSearchSection, "SearchText99"), "t2");
       EXPECT_TRUE(confirmAll<CDasmFindDialog>({}).empty()) << "the disassembly dialog has its own section";
       EXPECT_EQ(confirmAll<CDasmFindDialog>({"near"}), std::vector<CString>{"near"});
       EXPECT_EQ(b.app().GetProfileString(kDasmSearchSection, "SearchText0"), "near");
     }},
    {"the dialog remembers its checks and direction; Edit > Find is refused while blocked",
     [](CodeInputBench& b) {
       {
         CSrcFindDialog dialog(nullptr);
         ASSERT_TRUE(dialog.Create(CSrcFindDialog::IDD));
         dialog.m_comboText.OnUserText("x");
         static_cast<CButton*>(dialog.GetDlgItem(CCodeFindDialog::IDC_MATCH_CASE))->SetCheck(1);
         // Confirming with Find Previous is what turns the direction in the request to 0.
         dialog.OnFindPrevious();
         const FindRequest r = dialog.Request();
         EXPECT_EQ(r.text, "x");
         EXPECT_EQ(r.bMatchCase, 1);
         EXPECT_EQ(r.bWholeWord, 0);
         EXPECT_EQ(r.nDirection, 0);
         dialog.DestroyWindow();
       }
       // A second object shows the check, so the setting is kept outside the dialog that made it.
       CSrcFindDialog next(nullptr);
       ASSERT_TRUE(next.Create(CSrcFindDialog::IDD));
       EXPECT_EQ(static_cast<CButton*>(next.GetDlgItem(CCodeFindDialog::IDC_MATCH_CASE))->GetCheck(), 1);
       EXPECT_EQ(next.m_comboText.GetLimitText(), 300);
       next.DestroyWindow();
       CSourceView* v = b.source("x\n");
       CDasmView* d = b.dasm();
       EXPECT_TRUE(EnabledOn(*v, kEditFindCommand));
       // Each flag is raised alone and lowered again, so every one of them is shown to grey Edit >
       // Find by itself.
       for (BOOL CNqBaseApp::*flag : {&CNqBaseApp::m_bRunning, &CNqBaseApp::m_bStepping, &CNqBaseApp::m_bBusy,
                                      &CNqBaseApp::m_bMacroRunning, &CNqBaseApp::m_bFinding}) {
         b.app().*flag = TRUE;
         EXPECT_FALSE(EnabledOn(*v, kEditFindCommand));
         EXPECT_FALSE(EnabledOn(*d, kEditFindCommand));
         EXPECT_TRUE(EnabledOn(*d, kFindNextCommand)) << "F3 stays";
         b.app().*flag = FALSE;
       }
     }},
    {"the disassembly search: the next hits, round the end, MOV for mov",
     [](CodeInputBench& b) {
       CDasmView* d = b.dasm();
       d->JumpToAddress(CCodeAddress(0), TRUE);
       b.paint(*d);
       d->StartFind(request("near", false, true));
       EXPECT_EQ(cursorAddress(*d), 0x0004u);
       EXPECT_EQ(d->HighlightText(), "near");
       std::vector<DWORD> hits;
       for (int i = 0; i < 3; ++i) {
         d->OnFindNext();
         hits.push_back(cursorAddress(*d));
       }
       // Two hits further on, then the wrap back to the first one at 0x0004.
       EXPECT_EQ(hits, (std::vector<DWORD>{0x000C, 0x0102, 0x0004}));
       // Goes on from 0x0004, and the highlight shows the window's own capitals, not the typed
       // letters.
       d->StartFind(request("mov", true, false));
       EXPECT_EQ(cursorAddress(*d), 0x000Au);
       EXPECT_EQ(d->HighlightText(), "MOV");
       // The progress dialog and the flag are gone once StartFind returns, also after a hit.
       EXPECT_EQ(b.app().m_pFindingDialog, nullptr);
       EXPECT_FALSE(b.app().m_bFinding);
       d->StartFind(request("absent", false, true));
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{"String not found"});
       EXPECT_EQ(cursorAddress(*d), 0x000Au);
     }},
    {"Find previous at the lowest code address starts at the last instruction",
     [](CodeInputBench& b) {
       CDasmView* d = b.dasm();
       d->JumpToAddress(CCodeAddress(0), TRUE);
       b.paint(*d);
       // Backward from address 0 wraps to the top, so the first match is the last word of the
       // code, 0x0FFE.
       d->StartFind(request("DW", false, true, 0));
       EXPECT_EQ(cursorAddress(*d), 0x0FFEu);
       d->OnFindNext();
       EXPECT_EQ(cursorAddress(*d), 0x0000u) << "forward from the end wraps to the lowest address, a data word";
     }},
    {"Stop and the close box end the search silently with the cursor kept; a second one is refused",
     [](CodeInputBench& b) {
       CDasmView* d = b.dasm();
       d->JumpToAddress(CCodeAddress(0x0100), TRUE);
       b.paint(*d);
       for (UINT button : {UINT{CFindingDialog::IDC_STOP}, UINT{IDCANCEL}}) {
         SCOPED_TRACE(button);
         // The pump count runs on over both rounds of the loop, so the steps below are counted
         // from here.
         const int start = b.ui.Pumps();
         CFindingDialog* open = nullptr;
         // StartFind returns only when the search is over, so the test acts from inside its
         // message pumping.
         b.ui.onPump = [&](int pumps) {
           if (pumps == start + 2) {
             open = b.app().m_pFindingDialog;
             ASSERT_NE(open, nullptr);
             EXPECT_TRUE(b.app().m_bFinding);
             // A search started during a search must leave both the open dialog and the stored
             // request alone.
             d->StartFind(request("other", false, true));
             EXPECT_EQ(b.app().m_pFindingDialog, open) << "no second search";
             EXPECT_EQ(CDasmView::FindState().text, "absent");
           }
           // Two pumps after the dialog was checked, one of the two buttons ends the search.
           if (pumps == start + 4) open->OnControlClicked(button);
         };
         d->StartFind(request("absent", false, true));
         // The callback refers to locals of this round by reference, so it must be removed before
         // they go out of scope.
         b.ui.onPump = nullptr;
         EXPECT_EQ(b.ui.Pumps(), start + 4) << "the search ended at the pump that stopped it";
         // A stopped search differs from a failed one: "String not found" does not appear.
         EXPECT_TRUE(b.boxTexts().empty());
         EXPECT_EQ(cursorAddress(*d), 0x0100u);
         EXPECT_FALSE(b.app().m_bFinding);
         EXPECT_EQ(b.app().m_pFindingDialog, nullptr);
       }
     }},
};

}  // namespace

TEST(CodeWindowFind, MatchingWrappingHistoriesAndStop) {
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, which also clears the find requests left by the one before.
    CodeInputBench b;
    c.run(b);
  }
}

// The result is the match's offset in the piece, or -1.
TEST(CodeWindowFind, PiecesOfALine) {
  struct Row {
    const char* piece;
    const char* text;
    bool wholeWord, matchCase, backward;
    int expected;
  };
  // In abab neither occurrence stands alone, so a whole-word search fails. The byte 8A does not
  // join the word after it, hence offset 1; its literal is split because the hex escape would
  // otherwise take in the letters ab. Backward, "ab ab" gives 3 and not 0.
  const Row rows[] = {
      {"x=ABC;", "Abc", true, false, false, 2},  {"ABCD", "Abc", true, false, false, -1},
      {"_abc", "Abc", true, false, false, -1},   {"ab ab", "ab", false, true, true, 3},
      {"abab", "ab", true, true, false, -1},     {"\x8A" "ab", "ab", true, true, false, 1},
      {"ab", "abc", false, true, false, -1},     {"a.ab", "AB", false, false, true, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.piece) + " / " + r.text);
    // The direction goes in twice, in the request and as an argument, and both are derived from
    // the same field so that they agree.
    EXPECT_EQ(FindInPiece(r.piece, FindRequest{r.text, r.wholeWord, r.matchCase, r.backward ? 0 : 1}, r.backward),
              r.expected);
  }
}
