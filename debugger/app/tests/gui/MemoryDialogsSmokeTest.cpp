// The memory windows' dialogs under the test display on the simulator with call.c loaded,
// each opened as the user opens it and filled in through its widgets: a double click on
// the data cell of count changes four bytes, a data Copy over an overlapping range, a
// double click in the disassembly window writes an instruction, and the code window's
// Fill writes its value over the code memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SimulatorOnScreen.h"
#include "WhenShown.h"
#include "memory/MemoryChangeDialogs.h"
#include "memory/MemoryCommandDialogs.h"
#include "memory/MemoryViews.h"
#include "platform/Text.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ViewTesting.h"
#include "source/DasmView.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"

namespace {

template <class View>
View* firstView(CMultiDocTemplate* docTemplate) {
  return dynamic_cast<View*>(SimulatorOnScreen::FirstViewOf(docTemplate));
}

std::string fieldText(CDialog& dialog, int id) { return ReadNativeControlState(*dialog.GetDlgItem(id)).text; }

void type(CDialog& dialog, int id, const std::string& text) { TypeIntoNative(*dialog.GetDlgItem(id), text); }

void pressOk(CDialog& dialog) { ClickNativeButton(*dialog.GetDlgItem(IDOK)); }

std::vector<BYTE> dataBytes(CNqBaseApp& app, DWORD first, DWORD count) {
  std::vector<BYTE> bytes;
  for (DWORD a = first; a < first + count; ++a) bytes.push_back(app.m_pDataMem->ReadByteAt(CDataAddress(a)).m_nValue);
  return bytes;
}

std::vector<BYTE> codeBytes(CNqBaseApp& app, DWORD first, DWORD count) {
  std::vector<BYTE> bytes(count);
  app.m_pfnSim.ReadCodeMemory(first, count, bytes.data());
  return bytes;
}

// The point in the middle of the hexadecimal digits of the byte's cell, the row in view.
CPoint cellPoint(CMemoryView& view, DWORD linear) {
  const MemoryLayout& layout = view.Model().layout;
  const int w = view.m_nCharWidth, h = view.m_nLineHeight;
  const int column = static_cast<int>(linear % static_cast<DWORD>(layout.bytesPerRow));
  const int row = static_cast<int>(linear / static_cast<DWORD>(layout.bytesPerRow)) - view.m_nVPos / h;
  return CPoint(6 * w + column * (layout.cellDigits + 1) * w + w - view.m_nHPos, row * h + h / 2);
}

}  // namespace

TEST(MemoryDialogsSmoke, ChangeCopyDisassemblyChangeAndFillThroughTheirWidgets) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  CNqBaseApp& app = *s.app;
  const DWORD count = s.AddressOf("_count");
  ASSERT_NE(count, 0u);
  const std::vector<BYTE> around = dataBytes(app, count - 2, 12);

  // A double click on the cell of count: its address and value are offered, and 1,2 up
  // to three bytes further writes 1, 2, 1, 2 there and nothing beside.
  ChooseNativeMenuItem(s.frame(), 32789);  // View > Data
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* data = firstView<CDataView>(g_pDataTemplate);
  ASSERT_NE(data, nullptr);
  data->JumpToAddress(count);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  std::string offeredStart, offeredValue;
  WhenShown change{"Change data memory", [&](CDialog& d) {
                     offeredStart = fieldText(d, CDataChangeDialog::IDC_START);
                     offeredValue = fieldText(d, CDataChangeDialog::IDC_VALUE);
                     type(d, CDataChangeDialog::IDC_END, platform::format("0%XH", count + 3));
                     type(d, CDataChangeDialog::IDC_VALUE, "1,2");
                     pressOk(d);
                   }};
  change.arm();
  // The view's handler as the double click reaches it: the toolkit's own double click
  // would wait on the display while the action above looks for the dialog.
  data->OnLButtonDblClk(0, cellPoint(*data, count));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(change.acted);
  EXPECT_EQ(offeredStart, app.FormatDataAddress(CDataAddress(count)).str());
  EXPECT_EQ(offeredValue, app.PrefixHexZero(CString(platform::format("%XH", around[2]))).str());
  std::vector<BYTE> expected = around;
  for (std::size_t i = 0; i < 4; ++i) expected[2 + i] = static_cast<BYTE>(i % 2 + 1);
  EXPECT_EQ(dataBytes(app, count - 2, 12), expected);
  const std::vector<MemoryCellText> cells =
      data->Model().Row(static_cast<int>(count / static_cast<DWORD>(data->Model().layout.bytesPerRow))).cells;
  const std::size_t column = count % static_cast<DWORD>(data->Model().layout.bytesPerRow);
  ASSERT_GT(cells.size(), column);
  EXPECT_EQ(cells[column].hex, " 01") << "the window shows the new byte";

  // Copy from count over four bytes to two bytes further: the source as it was.
  WhenShown copy{"Copy data memory", [&](CDialog& d) {
                   type(d, CMemoryCopyDialog::IDC_START, platform::format("0%XH", count));
                   type(d, CMemoryCopyDialog::IDC_END, platform::format("0%XH", count + 3));
                   type(d, CMemoryCopyDialog::IDC_DESTINATION, platform::format("0%XH", count + 2));
                   pressOk(d);
                 }};
  copy.arm();
  data->OnCopy();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(copy.acted);
  for (std::size_t i = 0; i < 4; ++i) expected[4 + i] = static_cast<BYTE>(i % 2 + 1);
  EXPECT_EQ(dataBytes(app, count - 2, 12), expected);

  // A double click on the disassembly window's third line offers its address and code;
  // NOP is written there and the start moves past it, the dialog staying open.
  ChooseNativeMenuItem(s.frame(), 32787);  // View > Disassembly
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* dasm = firstView<CDasmView>(g_pDasmTemplate);
  ASSERT_NE(dasm, nullptr);
  ASSERT_GT(dasm->Lines().size(), 3u);
  const DasmLine line = dasm->Lines()[2];
  const DWORD at = line.address.GetLinear();
  const std::vector<BYTE> codeAround = codeBytes(app, at - 4, 12);
  std::string dasmStart, dasmValue, movedStart;
  bool staysOpen = false;
  WhenShown dasmChange{"Change code memory", [&](CDialog& d) {
                         dasmStart = fieldText(d, CCodeChangeDasmDialog::IDC_START);
                         dasmValue = fieldText(d, CCodeChangeDasmDialog::IDC_VALUE);
                         type(d, CCodeChangeDasmDialog::IDC_VALUE, "NOP");
                         pressOk(d);
                         staysOpen = RunUntil([&] { return fieldText(d, CCodeChangeDasmDialog::IDC_START) != dasmStart; },
                                              60000) &&
                                     IsNativeDialogShown(d);
                         movedStart = fieldText(d, CCodeChangeDasmDialog::IDC_START);
                         ClickNativeButton(*d.GetDlgItem(IDCANCEL));
                       }};
  dasmChange.arm();
  // On the object code: the address column opens the jump dialog instead. The double
  // click's first press puts the cursor on the line.
  const CPoint onCode(dasm->CodeColumnStart() + 1, 2 * dasm->LineHeight() + dasm->LineHeight() / 2);
  dasm->OnLButtonDown(0, onCode);
  dasm->OnLButtonUp(0, onCode);
  dasm->OnLButtonDblClk(0, onCode);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(dasmChange.acted);
  EXPECT_EQ(dasmStart, app.FormatCodeAddress(line.address).str());
  EXPECT_FALSE(dasmValue.empty()) << "the line's object code";
  EXPECT_TRUE(staysOpen);
  EXPECT_EQ(movedStart, app.PrefixHexZero(CString(platform::format("%XH", at + 2))).str());
  std::vector<BYTE> codeExpected = codeAround;
  codeExpected[4] = 0x8F, codeExpected[5] = 0xFE;
  EXPECT_EQ(codeBytes(app, at - 4, 12), codeExpected);
  RepaintNativeView(*dasm);
  EXPECT_EQ(dasm->Lines()[2].address.GetLinear(), at);
  EXPECT_NE(dasm->Lines()[2].text.str().find("NOP"), std::string::npos) << dasm->Lines()[2].text.str();

  // Fill of the code window: the word over every usable byte of code memory.
  ChooseNativeMenuItem(s.frame(), 32788);  // View > Code
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* code = firstView<CCodeView>(g_pCodeTemplate);
  ASSERT_NE(code, nullptr);
  WhenShown fill{"Fill code memory", [&](CDialog& d) {
                   type(d, CCodeFillDialog::IDC_VALUE, "0A55AH");
                   pressOk(d);
                 }};
  fill.arm();
  if (app.m_bCodeChangeWarning) s.f.ui.QueueAnswer(IDOK);
  code->OnFill();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(fill.acted);
  const std::vector<BYTE> filled = codeBytes(app, 0, 0x100);
  for (std::size_t a = 0; a < filled.size(); ++a)
    ASSERT_EQ(filled[a], a % 2 ? 0xA5 : 0x5A) << std::hex << a;
  EXPECT_EQ(code->Model().Row(0).cells.front().hex, " 5A");

  data->Invalidate();
  dasm->Invalidate();
  code->Invalidate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "MemoryDialogsSmoke").empty());
}
