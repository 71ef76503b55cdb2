// The call stack on the simulator with examples/c/recurse.c, stopped on factorial's call
// of itself at each depth, in the small model (M610) and the large one (M620): the chain
// the stack document walks, its Normal rows against data memory, and a damaged stack.
#include "CallSession.h"
#include "quarn/QuarnJ5.h"
#include "platform/ui/Dc.h"
#include "stack/StackDoc.h"
#include "stack/StackView.h"
#include "target/DataMemoryAccess.h"

#include <cstring>
#include <sstream>

namespace {

using Names = std::vector<std::string>;

// " ????????()", written so that no trigraph forms.
std::string unknownRow() { return std::string(" ") + kUnknownFunction + "()"; }

Names functionRows(CStackDoc& doc) {
  const DWORD rows = doc.Refresh(CStackDoc::kFunction);
  Names texts;
  for (DWORD row = 0; row < rows; ++row) {
    CString text;
    EXPECT_TRUE(doc.GetCellText(row, CStackDoc::kFunction, 0, text, FALSE));
    texts.push_back(text.str());
  }
  return texts;
}

// The call of a function of file scope: the disassembler names no local symbol, so the
// call shows the function's address.
DWORD callOf(CallSession& s, DWORD from, DWORD target) {
  CDasmVexo dasm(&s.app->m_DbgInfo);
  char hex[8];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(target & 0xFFFF));
  const std::regex call("^BL\\s+(far\\s+)?([0-9A-F]+H:)?0*" + std::string(hex) + "H", std::regex::icase);
  for (DWORD at = from, n = 0; n < 200; at = dasm.GetNextAdrs(at), ++n) {
    CString text;
    if (dasm.Disassemble(at)) dasm.GetDasmStr(text);
    if (std::regex_search(text.str(), call)) return at;
  }
  ADD_FAILURE() << "no call of " << hex;
  return 0;
}

void walksThreeCallsDeep(const char* program, const char* chip) {
  CallSession s(program, chip);
  CStackDoc doc;
  EXPECT_EQ(functionRows(doc), Names{unknownRow()}) << "the start-up code belongs to no function";

  const DWORD factorial = s.mapped("_factorial");
  const DWORD recursion = callOf(s, factorial, factorial);
  ASSERT_NE(recursion, 0u);
  Names expected = {" main()"};
  for (int depth = 1; depth <= 3; ++depth) {
    SCOPED_TRACE(testing::Message() << "depth " << depth);
    s.runTo(recursion);
    expected.insert(expected.begin(), " factorial()");
    EXPECT_EQ(functionRows(doc), expected);
    // Details shows the same rows.
    EXPECT_EQ(doc.Refresh(CStackDoc::kDetails), expected.size());
  }

  // Normal: a row per byte from 0 to the stack top, each the byte in data memory.
  const DWORD rows = doc.Refresh(CStackDoc::kNormal);
  EXPECT_EQ(rows, DWORD{doc.GetStackTop()} + 1);
  const WORD sp = doc.ReadSp();
  ASSERT_LT(sp, doc.GetStackTop());
  for (DWORD row = sp; row < rows; row += 3) {
    CByteCell cell;
    s.app->m_pDataMem->Seek(CDataAddress(row)).ReadByte(cell);
    CString text;
    ASSERT_TRUE(doc.GetCellText(row, CStackDoc::kNormal, 0, text, FALSE));
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", cell.m_nValue);
    EXPECT_EQ(text.str(), hex) << row;
  }
}

}  // namespace

TEST(StackSession, FactorialThreeCallsDeepInTheSmallModel) { walksThreeCallsDeep(VEXO_RECURSE_PROGRAM, "M610"); }

TEST(StackSession, FactorialThreeCallsDeepInTheLargeModel) {
  walksThreeCallsDeep(VEXO_RECURSE_LARGE_PROGRAM, "M620");
}

// Stopped at factorial's first instruction (before PUSH LR) at each depth, and on the
// first instruction of its body after the prologue: the chain is whole either way, in
// both memory models.
TEST(StackSession, AtTheEntryAndAfterThePrologueEveryCallerIsShown) {
  const struct {
    const char* program;
    const char* chip;
  } models[] = {{VEXO_RECURSE_PROGRAM, "M610"}, {VEXO_RECURSE_LARGE_PROGRAM, "M620"}};
  for (const auto& model : models) {
    SCOPED_TRACE(model.chip);
    CallSession s(model.program, model.chip);
    const DWORD factorial = s.mapped("_factorial");
    const funcBlkInfo* record = s.app->m_DbgInfo.getFuncInfo(factorial);
    ASSERT_NE(record, nullptr);
    blockInfo body;
    ASSERT_TRUE(record->blocks.Lookup(2, body));
    ASSERT_GT(body.startAdr, factorial) << "a prologue lies before the body";
    CStackDoc doc;
    Names expected = {" main()"};
    for (int depth = 1; depth <= 3; ++depth) {
      SCOPED_TRACE(testing::Message() << "depth " << depth);
      expected.insert(expected.begin(), " factorial()");
      s.runTo(factorial);
      EXPECT_EQ(functionRows(doc), expected) << "at the entry";
      s.runTo(body.startAdr);
      EXPECT_EQ(functionRows(doc), expected) << "after the prologue";
    }
  }
}

// even and odd call each other: the chain alternates. A return address overwritten with
// one that lies in no function ends the walk there.
TEST(StackSession, MutualRecursionAndADamagedReturnAddress) {
  CallSession s(VEXO_RECURSE_PROGRAM);
  const DWORD odd = s.mapped("_odd");
  const DWORD call = callOf(s, odd, s.mapped("_even"));
  ASSERT_NE(call, 0u);
  s.runTo(call);
  s.runTo(call);
  CStackDoc doc;
  EXPECT_EQ(functionRows(doc), (Names{" odd()", " even()", " odd()", " even()", " main()"}));

  CSessionStackSource source(*s.app);
  const std::optional<StackFunctionFacts> facts = source.FunctionAt(s.pc());
  ASSERT_TRUE(facts && facts->frameKind);
  ASSERT_EQ(*facts->frameKind & 1, 1) << "odd keeps its return address in its frame";
  const DWORD slot = doc.ReadSp() + facts->frameSize - 2;
  for (DWORD i = 0; i < 2; ++i) s.app->m_pDataMem->Seek(CDataAddress(slot + i)).WriteByte(CByteCell(0xFF, 0));
  ASSERT_TRUE(s.app->m_pDataMem->IsOk());
  EXPECT_EQ(functionRows(doc), (Names{" odd()", unknownRow()}));
}

namespace {

CStackView* openStackWindow(CallSession& s) {
  EXPECT_TRUE(s.frame().RunCommand(32795));
  POSITION pos = g_pStackTemplate->GetFirstDocPosition();
  CDocument* doc = pos ? g_pStackTemplate->GetNextDoc(pos) : nullptr;
  POSITION view = doc ? doc->GetFirstViewPosition() : nullptr;
  return view ? dynamic_cast<CStackView*>(doc->GetNextView(view)) : nullptr;
}

CDrawRecord paint(CStackView& view) {
  CRecordingDC dc;
  view.OnDraw(&dc);
  return dc.Record();
}

}  // namespace

// The window on the session: the Normal rows centred on SP with its row highlighted, the
// radix, and the modes' headings and rows.
TEST(StackSession, TheWindowsModesRadixAndRecord) {
  CallSession s(VEXO_RECURSE_PROGRAM);
  const DWORD factorial = s.mapped("_factorial");
  const DWORD recursion = callOf(s, factorial, factorial);
  ASSERT_NE(recursion, 0u);
  s.runTo(recursion);
  s.runTo(recursion);
  CStackView* view = openStackWindow(s);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(g_nStackWindows, 1);
  view->CanvasResized(250, 10 * CStackView::kLineHeight);
  view->CenterOnSP();
  CStackDoc& doc = *view->GetDocument();
  const WORD sp = doc.ReadSp();
  EXPECT_EQ(view->RowCount(), DWORD{doc.GetStackTop()} + 1);
  EXPECT_EQ(view->FirstVisibleRow(), sp - 1 - 10 / 2);
  s.app->m_pDataMem->Seek(CDataAddress(sp)).WriteByte(CByteCell(0x5A, 0));
  const LONG spRow = (sp - view->FirstVisibleRow()) * CStackView::kLineHeight;
  const struct {
    int radix;
    const char* text;
  } radixes[] = {{0, "5A"}, {1, "90"}, {2, "0101-1010B"}};
  for (const auto& r : radixes) {
    view->SetRadix(r.radix);
    const CDrawRecord drawn = paint(*view);
    char address[16];
    std::snprintf(address, sizeof address, " %04X    ", sp);
    EXPECT_EQ(drawn.TextAtRow(spRow).substr(0, 9 + std::strlen(r.text)), std::string(address) + r.text);
    bool highlighted = false;
    for (const DrawnItem& item : drawn.items)
      if (item.at.y == spRow && item.kind == DrawnItem::Kind::Text) highlighted |= item.back == RGB(255, 255, 128);
    EXPECT_TRUE(highlighted) << "the SP row";
  }

  view->SetDisplayMode(CStackDoc::kDetails);
  EXPECT_EQ(view->Heading().GetPaneText(2), "Local Valiables");
  EXPECT_EQ(view->RowCount(), 3u);
  EXPECT_EQ(paint(*view).TextAtRow(CStackView::kLineHeight).substr(0, 12), " factorial()");
  view->SetDisplayMode(CStackDoc::kFunction);
  EXPECT_EQ(view->Heading().Panes().size(), 1u);
  EXPECT_EQ(paint(*view).TextAtRow(2 * CStackView::kLineHeight).substr(0, 7), " main()");

}
