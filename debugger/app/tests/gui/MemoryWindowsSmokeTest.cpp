// The memory windows under the test display on the simulator with call.c loaded: View >
// Data shows data memory in coloured hexadecimal and ASCII, the cells of result read
// what the data memory holds there, View > Code shows
// the program's bytes, a Jump from the pop-up menu highlights the cell and a replica is
// titled Data2, 10 pixels lower right.
#include <gtest/gtest.h>

#include <cstdio>

#include "SimulatorOnScreen.h"
#include "memory/MemoryDialogs.h"
#include "memory/MemoryViews.h"
#include "platform/Text.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ViewTesting.h"
#include "target/AnlyExpVexo.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/RegisterCommand.h"

namespace {

template <class View>
View* lastViewOf(CMultiDocTemplate* t) {
  View* last = nullptr;
  for (POSITION pos = t->GetFirstDocPosition(); pos;) {
    CDocument* doc = t->GetNextDoc(pos);
    for (POSITION v = doc->GetFirstViewPosition(); v;)
      if (auto* view = dynamic_cast<View*>(doc->GetNextView(v)); view && view->GetParentFrame()->IsWindow())
        last = view;
  }
  return last;
}

std::string hexRow(CMemoryView& view, DWORD first) {
  std::string text;
  for (const MemoryCellText& cell : view.Model().Row(static_cast<int>(first / 8)).cells) text += cell.hex;
  return text;
}

LONG leftOf(CView& view) {
  WINDOWPLACEMENT wp;
  view.GetParentFrame()->GetWindowPlacement(&wp);
  return wp.rcNormalPosition.left;
}

}  // namespace

TEST(MemoryWindowsSmoke, DataAndCodeOnTheSimulatorWithCallLoaded) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  CNqBaseApp& app = *s.app;
  const DWORD result = s.AddressOf("_result");
  ASSERT_NE(result, 0u);

  ChooseNativeMenuItem(s.frame(), 32789);  // View > Data
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CDataView* data = lastViewOf<CDataView>(g_pDataTemplate);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetParentFrame()->GetWindowText().str(), "Data");
  ASSERT_NE(data->m_pHeaderBar, nullptr);
  EXPECT_EQ(data->m_pHeaderBar->GetPaneText(0).str().substr(0, 11), "Adrs  +0 +1");

  // The bytes of result as the data memory reads them.
  auto byteText = [&](DWORD at) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", app.m_pDataMem->ReadByteAt(CDataAddress(at)).m_nValue);
    return std::string(text);
  };
  const std::string low = byteText(result), high = byteText(result + 1);

  // The Jump of the pop-up menu to result: the row in view, its cell highlighted.
  GetMemoryDialogs().jump = [&](MemoryKind kind, BYTE, DWORD* linear) {
    EXPECT_EQ(kind, MemoryKind::Data);
    return *linear = result, true;
  };
  AnswerPopupMenus([](const std::vector<NativeMenuItem>& items) {
    EXPECT_EQ(items.size(), 10u);
    return 32862u;  // &Jump...
  });
  ClickInView(*data, CPoint(40, 10), true);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(data->m_bCaretShown);
  EXPECT_EQ(data->m_CaretAddr, result);

  CDrawRecord record;
  data->SetPaintRecord(&record);
  RepaintNativeView(*data);
  const int y = static_cast<int>(result / 8) * data->m_nLineHeight - data->m_nVPos;
  char address[8];
  std::snprintf(address, sizeof address, "%04X ", static_cast<unsigned>(result / 8 * 8));
  const std::string row = record.TextAtRow(y);
  EXPECT_EQ(row.substr(0, 5), address) << row;
  const std::size_t cell = 5 + (result % 8) * 3;
  EXPECT_EQ(row.substr(cell, 6), " " + low + " " + high) << row;
  bool highlighted = false;
  for (const DrawnItem& item : record.items)
    if (item.at.y == y && item.text == low && item.color == app.GetColorDataEmphasis()) highlighted = true;
  EXPECT_TRUE(highlighted);
  data->SetPaintRecord(nullptr);

  // View > Code: the program's bytes from address 0.
  ChooseNativeMenuItem(s.frame(), 32788);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CCodeView* code = lastViewOf<CCodeView>(g_pCodeTemplate);
  ASSERT_NE(code, nullptr);
  std::string expected;
  for (DWORD a = 0; a < 8; ++a) {
    CCodeByteCell byte;
    app.m_pCodeMem->Seek(CCodeAddress(a)).ReadByte(byte);
    char text[8];
    std::snprintf(text, sizeof text, " %02X", byte.m_nValue);
    expected += text;
  }
  EXPECT_EQ(hexRow(*code, 0), expected);
  EXPECT_NE(expected, " FF FF FF FF FF FF FF FF") << "the reset vector is loaded";

  // A replica of the data window.
  data->OnReplicate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CDataView* replica = lastViewOf<CDataView>(g_pDataTemplate);
  ASSERT_NE(replica, data);
  EXPECT_EQ(replica->GetParentFrame()->GetWindowText().str(), "Data2");
  EXPECT_EQ(leftOf(*replica), leftOf(*data) + 10);
  EXPECT_EQ(replica->m_nVPos, data->m_nVPos);

  EXPECT_FALSE(SaveScreenshot(s.frame(), "MemoryWindowsSmoke").empty());
  GetMemoryDialogs() = MemoryDialogs{};
}

// The titles name what was loaded last: a program loaded while the code window is open
// (File > Load program file) names it there; RAM data saved and loaded again from the File
// menu names its file in the data window.
TEST(MemoryWindowsSmoke, TitlesNameTheLoadedProgramAndRamDataFile) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ChooseNativeMenuItem(s.frame(), 32788);  // View > Code
  ChooseNativeMenuItem(s.frame(), 32789);  // View > Data
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CCodeView* code = lastViewOf<CCodeView>(g_pCodeTemplate);
  CDataView* data = lastViewOf<CDataView>(g_pDataTemplate);
  ASSERT_NE(code, nullptr);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(code->GetParentFrame()->GetWindowText().str(), "Code : call");
  EXPECT_EQ(data->GetParentFrame()->GetWindowText().str(), "Data");

  std::filesystem::copy_file(VEXO_COUNT_PROGRAM, s.folder.folder / "count.abs");
  s.f.ui.QueueFileAnswer((s.folder.folder / "count.abs").string());
  ChooseNativeMenuItem(s.frame(), 32773);  // File > Load program file
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(s.frame().m_nLoadResult, 1);
  EXPECT_EQ(code->GetParentFrame()->GetWindowText().str(), "Code : count");
  EXPECT_EQ(data->GetParentFrame()->GetWindowText().str(), "Data");

  DATARANGE ram;
  s.frame().GetDataRamBounds(ram);
  const std::string first = platform::format("0%XH", static_cast<unsigned>(ram.start.GetLinear()));
  const std::string last = platform::format("0%XH", static_cast<unsigned>(ram.start.GetLinear() + 15));
  const std::string file = (s.folder.folder / "Values.ram").string();
  s.f.ui.QueueFileAnswer(file, first, last);
  ChooseNativeMenuItem(s.frame(), 32777);  // File > Save RAM data to file
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(data->GetParentFrame()->GetWindowText().str(), "Data") << "a save names nothing";
  s.f.ui.QueueFileAnswer(file, first, last);
  ChooseNativeMenuItem(s.frame(), 32776);  // File > Load RAM data file
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(data->GetParentFrame()->GetWindowText().str(), "Data : values.ram");
  EXPECT_EQ(code->GetParentFrame()->GetWindowText().str(), "Code : count");
  EXPECT_FALSE(SaveScreenshot(s.frame(), "MemoryWindowTitles").empty());
}
