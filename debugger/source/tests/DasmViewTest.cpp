// The disassembly window without a display, on the small code image: what its lines show
// after creation, scrolling, jumps and updates, the read-failure mode, the mark column,
// the commands, and the placements it keeps and writes.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <sstream>

#include "DasmBench.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/TextView.h"
#include "resources/VexoStrings.h"
#include "source/DasmPlacement.h"
#include "source/DasmView.h"
#include "target/AnlyExpVexo.h"
#include "target/RegisterCommand.h"

using namespace dasm;

namespace {

// Opens real disassembly windows over the fake target and drives them by calling their message
// handlers directly. A case moves the window or changes the app's state, paints into a recording
// device context, and then reads the lines, cursor and scroll position that this paint left
// behind. DasmWindow installs the globals the views depend on and takes them down again, so one
// instance may live at a time. The table cases each get a window set of their own, while the tests
// at the end handle failed reads and the change dialog, which need faults or an evaluator prepared
// first.
struct DasmWindow : DasmBench {
  CMDIFrameWnd main;
  CMultiDocTemplate docTemplate{104, RUNTIME_CLASS(CDasmDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CDasmView)};
  CRegisterCommand registers;
  CProcessClipboard clipboard;

  // The frame, the register command, the template and the clipboard are in place before a case
  // opens a view. The PC is set last but still before the first open, because the window chooses
  // its first top line from it.
  explicit DasmWindow(DWORD pc = 0x0004) {
    main.LoadFrame(104);
    app().m_pMainWnd = &main;
    app().m_nFrameResourceId = 104;
    app().m_pRegisterCmd = &registers;
    g_pDasmTemplate = &docTemplate;
    AfxSetClipboardBackend(&clipboard);
    setPc(pc);
  }
  // The documents close first, while the main frame, the app's pointers and the clipboard still
  // exist for the closing views. The counters go back to 0 after that, so that the next instance
  // numbers its windows from the start.
  ~DasmWindow() {
    docTemplate.CloseAllDocuments(TRUE);
    g_pDasmTemplate = nullptr;
    g_nDasmWindows = g_nDasmSerial = 0;
    app().m_pRegisterCmd = nullptr;
    app().m_pMainWnd = nullptr;
    AfxSetClipboardBackend(nullptr);
  }
  // Splits a linear address into a 16-bit offset and a segment byte: 0x012345 becomes offset
  // 0x2345 in segment 0x01. A view that is already open notices the new PC only at its next
  // OnUpdate or jump command.
  void setPc(DWORD linear) {
    g_bPcStale = 0;
    g_RegisterImage.PC = CPcAddress(linear & 0xFFFF, static_cast<BYTE>(linear >> 16));
  }
  // A window of the rows through View > Disassembly, painted once.
  CDasmView* open(int rows) {
    app().OnViewDisassembly();
    CDasmView* view = views().back();
    resize(view, rows);
    return view;
  }
  // The canvas is a whole number of line heights, so the window shows exactly that many rows. The
  // paint belongs to the step, because Lines() holds what the last paint built.
  void resize(CDasmView* view, int rows) {
    view->CanvasResized(400, rows * view->LineHeight());
    paint(view);
  }
  // Walks the documents and then the views of each. Callers take back() as the window opened last,
  // so the list must stay in the template's order.
  std::vector<CDasmView*> views() {
    std::vector<CDasmView*> all;
    for (POSITION pos = docTemplate.GetFirstDocPosition(); pos;) {
      CDocument* doc = docTemplate.GetNextDoc(pos);
      for (POSITION v = doc->GetFirstViewPosition(); v;) all.push_back(static_cast<CDasmView*>(doc->GetNextView(v)));
    }
    return all;
  }
  // Draws at once into a fresh record, so a returned record holds this paint alone. Cases call it
  // after a move even when they drop the result, since top() and cursorAddress() read the lines
  // that the paint fills.
  static CDrawRecord paint(CDasmView* view) {
    CRecordingDC dc;
    view->OnDraw(&dc);
    return dc.Record();
  }
  // Needs a painted window, since front() on an empty list is undefined.
  static DWORD top(CDasmView* view) { return view->Lines().front().address.GetLinear(); }
  static DWORD cursorAddress(CDasmView* view) { return view->LineAddress(view->CursorLine()).GetLinear(); }
  // The lines after the view's last paint end exactly at the code end.
  static void expectLastPageFull(CDasmView* view) {
    // With the last line at 0x0FFE and a length of 2 the sum is 0x1000, one past the code end. The
    // second check rules out a page that ends correctly but leaves blank rows.
    const DasmLine& last = view->Lines().back();
    EXPECT_EQ(last.address.GetLinear() + static_cast<DWORD>(last.length), kCodeEnd + 1);
    EXPECT_EQ(static_cast<int>(view->Lines().size()), view->VisibleLines());
  }
};

struct ViewCase {
  const char* name;
  std::function<void(DasmWindow&)> run;
};

// The cases run in table order but share no window. Code that a case needs at opening, such as a
// different code end or executed-memory flag, has to come before its w.open().
const ViewCase kViewCases[] = {
    {"opens at the program counter with labels, object code and the PC line",
     [](DasmWindow& w) {
       CDasmView* v = w.open(10);
       const std::vector<DasmLine>& lines = v->Lines();
       // ASSERT rather than EXPECT, because the checks below index the lines directly.
       ASSERT_GE(lines.size(), 5u);
       EXPECT_EQ(lines[0].address.GetLinear(), 0x0004u) << "a PC in the first half window is on the top line";
       EXPECT_TRUE(lines[0].pc);
       EXPECT_EQ(lines[0].label, "_main: ");
       EXPECT_EQ(lines[0].code, "9012 1234 ");
       EXPECT_EQ(lines[1].address.GetLinear(), 0x0008u) << "a two-word instruction is one line";
       EXPECT_EQ(lines[2].label, "call::loop: ");
       EXPECT_EQ(v->CursorLine(), 0);
       EXPECT_EQ(v->Heading()->GetPaneText(0), " Address BP IE Code      Instruction");
       const CDrawRecord drawn = w.paint(v);
       const std::string row = drawn.TextAtRow(0);
       for (const char* piece : {"00:0004", "9012 1234", "_main:", "L ER0,near 1234H"})
         EXPECT_NE(row.find(piece), std::string::npos) << piece << " in " << row;
     }},
    {"a window taller than the code has no scroll range and starts at 0",
     [](DasmWindow& w) {
       // Set before the window opens, so that its first layout already sees the short code. The
       // 0x20 bytes hold 16 words, and the two-word instructions at 0x0004 and 0x000C leave 14
       // lines for 40 rows. Everything fits, so the top is 0 although the PC is at 0x0004.
       g_dwCodeEnd = 0x1F;
       CDasmView* v = w.open(40);
       EXPECT_EQ(v->PageHeight(), 0);
       EXPECT_EQ(v->ScrollPos(), 0);
       EXPECT_EQ(w.top(v), 0u);
       EXPECT_EQ(v->Lines().back().address.GetLinear(), 0x1Eu);
       v->OnVScroll(SB_LINEDOWN, 0, nullptr);
       w.paint(v);
       EXPECT_EQ(w.top(v), 0u);
     }},
    {"scrolling keeps the top on an instruction start and the last page full",
     [](DasmWindow& w) {
       CDasmView* v = w.open(10);
       v->JumpToAddress(CCodeAddress(0), FALSE);
       v->OnVScroll(SB_LINEDOWN, 0, nullptr);
       w.paint(v);
       EXPECT_EQ(w.top(v), 0x0002u);
       v->OnVScroll(SB_LINEDOWN, 0, nullptr);
       w.paint(v);
       EXPECT_EQ(w.top(v), 0x0004u);
       v->OnVScroll(SB_LINEDOWN, 0, nullptr);
       w.paint(v);
       EXPECT_EQ(w.top(v), 0x0008u) << "one line down passes both words";
       v->OnVScroll(SB_LINEUP, 0, nullptr);
       w.paint(v);
       EXPECT_EQ(w.top(v), 0x0004u);
       // A wheel message moves one instruction, whatever its delta.
       v->OnMouseWheel(0, -360, CPoint());
       w.paint(v);
       EXPECT_EQ(w.top(v), 0x0008u);
       v->OnMouseWheel(0, 120, CPoint());
       w.paint(v);
       EXPECT_EQ(w.top(v), 0x0004u);
       v->OnVScroll(SB_PAGEDOWN, 0, nullptr);
       w.paint(v);
       EXPECT_EQ(w.top(v), v->LineAddress(0).GetLinear());
       // The scroll position is in pixels with one line height for each code word, not for each
       // shown line. A top at 0x0008 is word 4 and so stands at 4 line heights, even though only
       // three instructions come before it.
       EXPECT_EQ(v->ScrollPos(), v->TopWord() * v->LineHeight());
       // The thumb on the second word of the two-word instruction shows that instruction.
       v->CanvasScrolled(SB_VERT, SB_THUMBTRACK, 0x0003 * v->LineHeight());
       w.paint(v);
       // Three line heights are word 3, address 0x0006, which is the operand of the instruction at
       // 0x0004. The top steps back to 0x0004 so that the operand isn't decoded as an instruction.
       EXPECT_EQ(w.top(v), 0x0004u);
       // The thumb at the end, then a page and a line further: the last page stays full.
       v->CanvasScrolled(SB_VERT, SB_THUMBPOSITION, v->TotalHeight());
       w.paint(v);
       w.expectLastPageFull(v);
       for (UINT code : {SB_PAGEDOWN, SB_LINEDOWN}) {
         v->OnVScroll(code, 0, nullptr);
         w.paint(v);
         w.expectLastPageFull(v);
       }
     }},
    {"the mark column without executed marks is 3 characters wide",
     [](DasmWindow& w) {
       // Overrides the TRUE that the test sets for the whole table, and does so before opening
       // because the column layout and heading depend on it.
       w.app().m_bHasExecutedMemory = FALSE;
       CDasmView* v = w.open(10);
       EXPECT_EQ(v->Heading()->GetPaneText(0), " Address BP Code      Instruction");
       EXPECT_EQ(v->Lines()[0].executedIcon, 0u);
       EXPECT_EQ(v->Lines()[0].breakIcon, kDasmIconBlank);
       // The object code starts after the margin, the address and 3 mark characters.
       auto codeX = [&] {
         for (const DrawnItem& item : w.paint(v).items)
           if (item.text == "9012 1234 ") return static_cast<int>(item.at.x);
         // No column starts at -1, so object code that wasn't drawn fails the comparison instead
         // of passing by chance.
         return -1;
       };
       EXPECT_EQ(codeX(), (1 + 8 + 3) * v->CharWidth());
       w.app().m_bHasExecutedMemory = TRUE;
       // A changed flag reaches the columns through LayoutColumns and the heading through
       // SetHeading. Both are called here, and the object code moves from character 12 to 15.
       v->LayoutColumns();
       v->SetHeading();
       EXPECT_EQ(codeX(), (1 + 8 + 6) * v->CharWidth());
       v->m_bShowAddress = FALSE;
       v->LayoutColumns();
       EXPECT_EQ(codeX(), (1 + 6) * v->CharWidth());
       // Only LayoutColumns ran after the address was hidden, so the pane still has the text of
       // the earlier SetHeading.
       EXPECT_EQ(v->Heading()->GetPaneText(0), " Address BP IE Code      Instruction");
       EXPECT_EQ(v->Lines()[0].executedIcon, kDasmIconBlank) << "no marks to read";
     }},
    {"a breakpoint shows its icon on executable lines",
     [](DasmWindow& w) {
       CPermBrkPointCollection list;
       CPermBrkPointCollection* saved = g_pPermBrkPoints;
       // The global points to a list on this lambda's stack until it is restored at the end. Use
       // EXPECT in between: a failing ASSERT would return early and leave the pointer to a
       // destroyed list.
       g_pPermBrkPoints = &list;
       const BYTE none[4] = {};
       list.SetAt(CPermBrkPointNode(CCodeAddress(0x0004), none, 2, 1, 0));
       list.SetAt(CPermBrkPointNode(CCodeAddress(0x0008), none, 2, 0, 0));
       CDasmView* v = w.open(10);
       EXPECT_EQ(v->Lines()[0].breakIcon, kDasmIconBreak);
       EXPECT_EQ(v->Lines()[1].breakIcon, kDasmIconBreakDisabled);
       EXPECT_EQ(v->Lines()[2].breakIcon, kDasmIconBlank);
       g_pPermBrkPoints = saved;
     }},
    {"an update with the PC on a visible line only repaints",
     [](DasmWindow& w) {
       CDasmView* v = w.open(10);
       // Taken after opening, whose own repaints don't matter here. The update and the explicit
       // paint together must add exactly one.
       const int repaints = v->RepaintCount();
       w.setPc(0x000A);
       v->OnUpdate(nullptr, 0, nullptr);
       w.paint(v);
       EXPECT_EQ(w.top(v), 0x0004u);
       EXPECT_EQ(v->RepaintCount(), repaints + 1);
       EXPECT_TRUE(v->Lines()[2].pc);
       // A PC far away brings its line into view with the cursor on it.
       w.setPc(0x0600);
       v->OnUpdate(nullptr, 0, nullptr);
       w.paint(v);
       EXPECT_EQ(w.cursorAddress(v), 0x0600u);
       EXPECT_TRUE(v->Lines()[static_cast<size_t>(v->CursorLine())].pc);
     }},
    {"jumps: an odd address, near the start, near the code end, beyond it",
     [](DasmWindow& w) {
       CDasmView* v = w.open(10);
       v->JumpToAddress(CCodeAddress(0x0601), TRUE);
       w.paint(v);
       EXPECT_EQ(w.cursorAddress(v), 0x0600u);
       // The odd address loses its lowest bit. The words around 0x0600 are all one-word NOPs, so
       // five lines above the cursor in a 10-row window put the top at 0x05F6.
       EXPECT_EQ(v->CursorLine(), 5) << "half a window below the top";
       v->JumpToAddress(CCodeAddress(0x000A), TRUE);
       w.paint(v);
       // Only the four lines at 0, 2, 4 and 8 come before 0x000A, fewer than the five that half
       // the window would need above the cursor.
       EXPECT_EQ(w.top(v), 0x000Au) << "an address in the first half window goes to the top";
       EXPECT_EQ(w.cursorAddress(v), 0x000Au);
       v->JumpToAddress(CCodeAddress(0x0FFE), TRUE);
       w.paint(v);
       w.expectLastPageFull(v);
       // Ten two-byte lines ending at 0x0FFF begin at 0x0FEC, so 0x0FFE is on the last row instead
       // of the middle one.
       EXPECT_EQ(v->CursorLine(), 9);
       EXPECT_EQ(w.cursorAddress(v), 0x0FFEu);
       const int topWord = v->TopWord();
       // 0x1000 is the first address past the code end. The jump is refused before the top
       // changes, and its message is the only box of the case so far, which also shows that the
       // three earlier jumps raised none.
       v->JumpToAddress(CCodeAddress(0x1000), TRUE);
       EXPECT_EQ(v->TopWord(), topWord);
       EXPECT_EQ(w.boxTexts(), std::vector<std::string>{w.text(IDS_ADDRESS_OUT_OF_RANGE)});
     }},
    {"Jump to PC line refuses a PC beyond the code end",
     [](DasmWindow& w) {
       CDasmView* v = w.open(10);
       w.setPc(0x2000);
       v->OnJumpToPcLine();
       EXPECT_EQ(w.boxTexts(), std::vector<std::string>{w.text(IDS_PC_OUTSIDE_DISPLAY)});
       EXPECT_EQ(w.top(v), 0x0004u);
       w.setPc(0x0700);
       v->OnJumpToPcLine();
       w.paint(v);
       EXPECT_EQ(w.cursorAddress(v), 0x0700u);
     }},
    {"a replica shows the same lines and does not follow the PC",
     [](DasmWindow& w) {
       CDasmView* v = w.open(10);
       v->JumpToAddress(CCodeAddress(0x0400), TRUE);
       w.paint(v);
       v->OnReplicateWindow();
       ASSERT_EQ(w.views().size(), 2u);
       CDasmView* replica = w.views().back();
       EXPECT_EQ(g_nDasmWindows, 2);
       EXPECT_EQ(replica->GetDocument()->GetTitle(), "Disassembly2");
       // The new window needs its size and a paint before its lines can be compared with the
       // original's.
       w.resize(replica, 10);
       // Mode 2 is what keeps the replica in place when the PC moves to 0x0004 below; the
       // original, in its opening mode, would bring that line into view.
       EXPECT_EQ(replica->PcTraceMode(), 2);
       EXPECT_EQ(w.top(replica), w.top(v));
       w.setPc(0x0004);
       replica->OnUpdate(nullptr, 0, nullptr);
       w.paint(replica);
       EXPECT_EQ(w.top(replica), w.top(v));
     }},
    {"Copy is disabled without a highlight and copies exactly the highlighted text",
     [](DasmWindow& w) {
       CDasmView* v = w.open(10);
       CCmdUI ui;
       ui.m_nID = ID_EDIT_COPY;
       ui.DoUpdate(v, TRUE);
       EXPECT_FALSE(ui.m_bEnabled);
       v->SetHighlight("near 1234H", 2, 6);
       ui.DoUpdate(v, TRUE);
       EXPECT_TRUE(ui.m_bEnabled);
       v->OnEditCopy();
       CString copied;
       // Reads back through the clipboard installed by DasmWindow, so the case doesn't touch the
       // desktop's clipboard.
       ASSERT_TRUE(ReadClipboardText(&copied));
       EXPECT_EQ(copied, "near 1234H");
       v->OnVScroll(SB_LINEDOWN, 0, nullptr);
       EXPECT_FALSE(v->HasHighlight()) << "scrolling removes the highlight";
     }},
    {"closing two windows one after the other keeps the second one's placement",
     [](DasmWindow& w) {
       CDasmView* first = w.open(10);
       first->OnReplicateWindow();
       CDasmView* second = w.views().back();
       second->JumpToAddress(CCodeAddress(0x0500), TRUE);
       // Taken now, because the view is gone once its frame is destroyed. The jump gives the
       // second window a top of its own, so that the placement kept at the end can be told from
       // the first window's.
       const LONG secondTop = second->TopWord();
       first->GetParentFrame()->DestroyWindow();
       second->GetParentFrame()->DestroyWindow();
       // Work that the closing frames posted has to run before the placements and counters are
       // looked at.
       AfxPumpPostedMessages();
       ASSERT_EQ(w.app().m_WinPlacements.dasm.GetCount(), 1);
       EXPECT_EQ(w.app().m_WinPlacements.dasm.GetHead().nTopWord, secondTop);
       EXPECT_EQ(w.app().m_WinPlacements.dasm.GetHead().nPcTraceMode, 2);
       EXPECT_TRUE(w.app().m_bSavedDasmPlacement);
       EXPECT_EQ(g_nDasmWindows, 0);
       EXPECT_EQ(g_nDasmSerial, 0);
     }},
    {"record 13 has 67 payload bytes summing to 0 and restores the window",
     [](DasmWindow& w) {
       CDasmView* v = w.open(10);
       v->JumpToAddress(CCodeAddress(0x0300), TRUE);
       w.paint(v);
       v->m_bShowCode = FALSE;
       v->m_bVectorAsData = TRUE;
       // Differs from the 2 a replica starts with, so the 0 found in the restored window further
       // down must come from the record.
       v->m_nPcTraceMode = 0;
       v->m_bNoTraceOnForceBreak = TRUE;
       std::ostringstream out;
       ASSERT_TRUE(v->WriteProjectRecord(out));
       const std::string bytes = out.str();
       // One byte of record number and two bytes of length, low byte first, precede the 67 payload
       // bytes: 70 in all. The casts to BYTE below keep a signed char from extending its sign into
       // the length.
       ASSERT_EQ(bytes.size(), 3 + kDasmRecordPayload);
       EXPECT_EQ(static_cast<BYTE>(bytes[0]), 13);
       EXPECT_EQ(static_cast<BYTE>(bytes[1]) | static_cast<BYTE>(bytes[2]) << 8, 67);
       const std::vector<BYTE> payload(bytes.begin() + 3, bytes.end());
       // The payload carries its own balance: all its bytes, added modulo 256, give 0. That is how
       // ReadDasmRecord can refuse the damaged copy below, where flipping the lowest bit of one
       // byte moves the sum by 1.
       EXPECT_EQ(std::accumulate(payload.begin(), payload.end(), 0u) % 256, 0u);
       CNqBaseApp::dasmWinPlacement read;
       ASSERT_TRUE(ReadDasmRecord(payload, 0x106, read));
       const CNqBaseApp::dasmWinPlacement written = v->Placement();
       EXPECT_EQ(read.nTopWord, written.nTopWord);
       EXPECT_EQ(read.nCursorLine, written.nCursorLine);
       EXPECT_EQ(read.nScrollPos, written.nScrollPos);
       EXPECT_EQ(read.wp.rcNormalPosition.right, written.wp.rcNormalPosition.right);
       v->OnReplicateWindow();
       CDasmView* restored = w.views().back();
       restored->RestorePlacement(read);
       w.resize(restored, 10);
       EXPECT_EQ(w.top(restored), w.top(v));
       EXPECT_FALSE(restored->m_bShowCode);
       EXPECT_TRUE(restored->m_bVectorAsData);
       EXPECT_EQ(restored->PcTraceMode(), 0);
       EXPECT_TRUE(restored->m_bNoTraceOnForceBreak);
       EXPECT_EQ(restored->Heading()->GetPaneText(0), " Address BP IEInstruction");
       // Older project files carry no trace bytes; a damaged payload is refused.
       ASSERT_TRUE(ReadDasmRecord(payload, 0x101, read));
       EXPECT_EQ(read.nPcTraceMode, 0);
       // This is the telling check, since the payload was written with this flag TRUE while the
       // trace mode was 0 anyway. It also shows that a reused struct doesn't keep the value of the
       // earlier read.
       EXPECT_EQ(read.bNoTraceOnForceBreak, 0);
       std::vector<BYTE> damaged = payload;
       damaged[44] ^= 1;
       EXPECT_FALSE(ReadDasmRecord(damaged, 0x106, read));
       // A top beyond the code end starts the window at the top.
       read.nTopWord = 0x10000;
       // The last code word is 0x7FF, so a top of word 0x10000 can't be shown. The cursor line
       // goes back to 0 together with the top.
       restored->RestorePlacement(read);
       EXPECT_EQ(restored->TopWord(), 0);
       EXPECT_EQ(restored->CursorLine(), 0);
     }},
    {"a font change measures again and starts at the top; a program load retitles",
     [](DasmWindow& w) {
       CDasmView* v = w.open(10);
       v->JumpToAddress(CCodeAddress(0x0400), TRUE);
       w.paint(v);
       LOGFONT font = w.app().GetFontDasm();
       // A negative lfHeight gives the character height and a positive one the cell height, so the
       // size grows by 8 only when the number moves away from 0.
       font.lfHeight = font.lfHeight < 0 ? font.lfHeight - 8 : font.lfHeight + 8;
       w.app().SetFontDasm(font);
       // Read after the app's font has changed but before ApplyFont, so the difference of 8 below
       // shows that the view measures only when told to.
       const int before = v->LineHeight();
       v->ApplyFont();
       w.paint(v);
       EXPECT_EQ(v->LineHeight(), before + 8);
       // The scroll range covers 0x1000 / 2 = 2048 words, and it must be worked out again from the
       // new line height.
       EXPECT_EQ(v->TotalHeight(), static_cast<int>((kCodeEnd + 1) / 2) * v->LineHeight());
       EXPECT_EQ(v->ScrollPos(), 0);
       EXPECT_EQ(w.top(v), 0u);
       g_strProgramName = "call";
       v->OnUpdate(nullptr, 0, nullptr);
       EXPECT_EQ(v->GetDocument()->GetTitle(), "Disassembly : call");
       EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Disassembly : call");
       // The name is a global that outlives this window, so it is cleared for the cases that
       // follow.
       g_strProgramName = "";
     }},
    {"the frame loses its sizing border while the target runs",
     [](DasmWindow& w) {
       CDasmView* v = w.open(10);
       w.app().SetViewFramesRunning(TRUE);
       EXPECT_EQ(v->GetParentFrame()->GetStyle() & 0x50000u, 0u);
       w.app().SetViewFramesRunning(FALSE);
       EXPECT_EQ(v->GetParentFrame()->GetStyle() & 0x50000u, 0x50000u);
     }},
};

}  // namespace

// Each case gets a fresh DasmWindow, and the flag is set before the case opens a view. A failing
// ASSERT leaves only the case's lambda, so the loop goes on with the next one.
TEST(DasmView, WindowModelOverTheEdgeCases) {
  for (const ViewCase& c : kViewCases) {
    SCOPED_TRACE(c.name);
    DasmWindow w;
    w.app().m_bHasExecutedMemory = TRUE;
    c.run(w);
  }
}

// After a failed read every line shows "????" without the line builders reading, in that
// paint and the next, until a document update clears the mode.
TEST(DasmView, ReadFailureModeHoldsUntilTheNextUpdate) {
  int readsOfAFailingPaint = 0;
  {
    DasmWindow w;
    CDasmView* v = w.open(10);
    w.ice.fail(kFakeMemRd, FakeFault::statusWord(0x6201), 1000);
    v->UpdateView();  // drops the caches: the next paint reads
    // Drops the reads made while opening, so that the count covers this paint alone.
    w.ice.clearCounts();
    w.paint(v);
    readsOfAFailingPaint = w.ice.count(kFakeMemRd);
  }
  // Built after the inner block has closed the first window, because both use the same globals.
  DasmWindow w;
  CDasmView* v = w.open(10);
  w.ice.fail(kFakeMemRd, FakeFault::statusWord(0x6201), readsOfAFailingPaint);
  v->UpdateView();
  w.paint(v);
  EXPECT_TRUE(v->ReadFailed());
  for (const DasmLine& line : v->Lines()) EXPECT_EQ(line.text.str().substr(0, 4), "????");
  // The target answers again; the mode holds.
  w.paint(v);
  EXPECT_TRUE(v->ReadFailed());
  for (const DasmLine& line : v->Lines()) EXPECT_EQ(line.text.str().substr(0, 4), "????");
  // The document update clears the mode, and the following paint reads the now willing target.
  v->OnUpdate(nullptr, 0, nullptr);
  w.paint(v);
  EXPECT_FALSE(v->ReadFailed());
  EXPECT_EQ(v->Lines()[0].text.str().substr(0, 16), "L ER0,near 1234H");
}

// A double click on a line's object code opens the window's own change dialog on that line: OK on what
// it offers writes nothing new, and the line's address and code are what it keeps in the
// histories. Below the last line it opens nothing.
TEST(DasmView, DoubleClickOpensTheChangeDialogOnTheLine) {
  DasmWindow w;
  // Uses the debug information owned by w, so it is declared after w and destroyed before it.
  CAnlyExpVexo evaluator(&w.app().m_DbgInfo);
  // Clears the global on every way out, including a failed ASSERT. Declared after the evaluator,
  // it is destroyed first, so the pointer never outlives its object.
  struct Installed {
    ~Installed() { g_pAnlyExp = nullptr; }
  } installed;
  g_pAnlyExp = &evaluator;
  CDasmView* v = w.open(10);
  ASSERT_GT(v->Lines().size(), 2u);
  // A copy, because later paints rebuild the list while the checks below still need this line.
  const DasmLine line = v->Lines()[1];
  CString code;
  ASSERT_TRUE(v->GetDocument()->GetObjectCodeText(line.address, code, FALSE));
  // Queued before the click, since the dialog takes its answer while the double click is being
  // handled.
  w.f.ui.QueueDialogAnswer(IDOK);
  const CPoint onLine(v->CodeColumnStart() + 1, v->LineHeight() + v->LineHeight() / 2);
  v->OnLButtonDown(0, onLine);  // a double click's first press puts the cursor on the line
  v->OnLButtonDblClk(0, onLine);
  EXPECT_EQ(w.f.ui.Events().back(), "dialog 147 Change code memory");
  EXPECT_TRUE(w.f.ui.Boxes().empty()) << w.f.ui.Boxes().front().text;
  ASSERT_FALSE(w.app().m_History[0].IsEmpty());
  EXPECT_EQ(w.app().m_History[0].GetHead(), w.app().FormatCodeAddress(line.address));
  ASSERT_FALSE(w.app().m_History[1].IsEmpty());
  EXPECT_EQ(w.app().m_History[1].GetHead(), code);
  const std::vector<BYTE> image = ImageBytes();
  // Compares the whole image, so a write to a wrong address would show up as well as one to the
  // clicked line.
  for (DWORD a = 0; a < image.size(); ++a) ASSERT_EQ(w.at(a), image[a]) << std::hex << a;

  const std::size_t events = w.f.ui.Events().size();
  // 40 line heights down is well below the 10 rows of the window. An unchanged event count means
  // that no dialog or box appeared.
  const CPoint below(v->CodeColumnStart() + 1, 40 * v->LineHeight());
  v->OnLButtonDown(0, below);
  v->OnLButtonDblClk(0, below);
  EXPECT_EQ(w.f.ui.Events().size(), events);
}
