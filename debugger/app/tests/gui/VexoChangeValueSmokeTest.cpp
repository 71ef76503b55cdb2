// Change value and the source tool tip under the test display, on the simulator with
// call.c stopped inside step: a double click on count in the source window offers its tip
// ("count(address) = value") where the mouse rests; Change value (offered by the window's
// pop-up menu) opens "Change data memory", whose OK shows the new value in the tip, the data
// window and the watch window; in the disassembly window a register name and an SFR bit
// open "Change register" and "Change SFR" and write; a double click on the watch window's
// row of count changes it once more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>

#include "SimulatorOnScreen.h"
#include "WhenShown.h"
#include "memory/MemoryChangeDialogs.h"
#include "memory/MemoryViews.h"
#include "memory/RegisterChangeDialog.h"
#include "memory/SfrDialogs.h"
#include "platform/Text.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ViewTesting.h"
#include "source/DasmView.h"
#include "target/DataMemoryAccess.h"
#include "target/RegisterIdTable.h"
#include "target/SfrMemoryAccess.h"
#include "watch/WatchMainView.h"
#include "watch/WatchTreeListView.h"
#include "watch/WatchWindowAccess.h"

namespace {

constexpr UINT kChangeValueSource = 33009, kChangeValueDasm = 33010;

// Types the text into the dialog's field and presses OK.
WhenShown typeAndOk(const char* title, int field, std::string text) {
  return WhenShown{title, [field, text](CDialog& d) {
                     TypeIntoNative(*d.GetDlgItem(field), text);
                     ClickNativeButton(*d.GetDlgItem(IDOK));
                   }};
}

BYTE dataByte(CNqBaseApp& app, DWORD address) { return app.m_pDataMem->ReadByteAt(CDataAddress(address)).m_nValue; }

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The data window's cell of the address, as it shows it (" AA").
std::string dataCell(CDataView& view, DWORD address) {
  CMemoryRowModel& model = view.Model();
  const DWORD perRow = static_cast<DWORD>(model.layout.bytesPerRow);
  return model.Row(static_cast<int>(address / perRow)).cells[address % perRow].hex;
}

}  // namespace

TEST(ChangeValueSmoke, TipDataRegisterAndBitChangesFromTheCodeAndWatchWindows) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  CNqBaseApp& app = *s.app;
  auto* source = dynamic_cast<CSourceView*>(s.OpenCallSource());
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(s.RunToFunction("step"));
  const DWORD count = s.AddressOf("count");
  ASSERT_NE(count, 0u);
  ASSERT_EQ(dataByte(app, count), 40) << "step has not counted yet";

  // The data window at count, and count in the watch window.
  ChooseNativeMenuItem(s.frame(), 32789);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* data = dynamic_cast<CDataView*>(SimulatorOnScreen::FirstViewOf(g_pDataTemplate));
  ASSERT_NE(data, nullptr);
  data->JumpToAddress(count);
  ChooseNativeMenuItem(s.frame(), 32796);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  WhenShown addWatch{"Watch item", [](CDialog& d) { ClickNativeButton(*d.GetDlgItem(IDOK)); }};
  addWatch.arm();
  CMainFrame::s_addWatchItem("count", EXP_MODE_C);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(addWatch.acted);
  CWatchMainView* watch = FindWatchMainView();
  ASSERT_NE(watch, nullptr);
  CWatchTreeListView* tab = watch->ActiveTreeView();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(tab->Tree().Rows().Roots().size(), 1u);
  const auto watchValue = [&] { return lower(tab->Tree().Rows().Roots()[0]->texts[WATCH_COL_VALUE].str()); };
  EXPECT_EQ(watchValue(), "0x28");

  // A double click on count in main's last line, and the mouse resting on it.
  auto* sourceChild = dynamic_cast<CMDIChildWnd*>(source->GetParentFrame());
  ASSERT_NE(sourceChild, nullptr);
  sourceChild->MDIActivate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  int column = 0;
  const int line = SimulatorOnScreen::LineOf(*source, "step(&count", &column);
  ASSERT_GE(line, 0);
  source->ScrollToLine(line + 1, FALSE, TRUE);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const int w = source->CharWidth(), h = source->GetLineHeight();
  const CPoint onCount(source->TextStart() + (column + 6 - source->GetFirstColumn()) * w + w / 2,
                       (line - source->GetTopLine()) * h + h / 2);
  source->OnLButtonDblClk(0, onCount);
  ASSERT_TRUE(source->m_bHighlight);
  ASSERT_EQ(source->m_strHighlight, "count");
  const std::string tipBefore = platform::format("count(%XH) = 28H", count);
  HoverInView(*source, onCount);
  EXPECT_TRUE(RunUntil([&] { return NativeToolTip(*source) == tipBefore; }, 10000)) << NativeToolTip(*source);

  // Change value from the pop-up menu: "Change data memory" at count; OK writes AAH.
  WhenShown change = typeAndOk("Change data memory", CDataChangeDialog::IDC_VALUE, "0AAH");
  std::string offeredStart;
  change.act = [inner = change.act, &offeredStart](CDialog& d) {
    offeredStart = ReadNativeControlState(*d.GetDlgItem(CDataChangeDialog::IDC_START)).text;
    inner(d);
  };
  CMenu popup;
  ASSERT_TRUE(source->BuildContextMenu(&popup));
  EXPECT_FALSE(popup.GetMenuState(kChangeValueSource, MF_BYCOMMAND) & MF_GRAYED) << "offered over the highlight";
  change.arm();
  ASSERT_TRUE(s.frame().RunCommand(kChangeValueSource));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(change.acted);
  EXPECT_EQ(offeredStart, app.FormatDataAddress(CDataAddress(count)).str());
  EXPECT_EQ(dataByte(app, count), 0xAA);
  EXPECT_EQ(dataCell(*data, count), " AA");
  EXPECT_EQ(watchValue(), "0xaa");
  // Off the word and back on it: the tip reads the new value.
  HoverInView(*source, CPoint(onCount.x + 20 * w, onCount.y));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  HoverInView(*source, onCount);
  const std::string tipAfter = platform::format("count(%XH) = AAH", count);
  EXPECT_TRUE(RunUntil([&] { return NativeToolTip(*source) == tipAfter; }, 10000)) << NativeToolTip(*source);

  // The disassembly window: a register of the program counter's instructions, then P0's
  // bit P0_0 (as a find hit leaves them highlighted).
  ChooseNativeMenuItem(s.frame(), 32787);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* dasm = dynamic_cast<CDasmView*>(SimulatorOnScreen::FirstViewOf(g_pDasmTemplate));
  ASSERT_NE(dasm, nullptr);
  std::string reg;
  int regLine = 0, regColumn = 0;
  const std::regex registerName("\\b(E?R[0-9]+)\\b");
  for (size_t i = 0; i < dasm->Lines().size() && reg.empty(); ++i) {
    std::smatch m;
    const std::string text = dasm->Lines()[i].text.str();
    if (std::regex_search(text, m, registerName))
      reg = m[1], regLine = static_cast<int>(i), regColumn = static_cast<int>(m.position(1));
  }
  ASSERT_FALSE(reg.empty());
  const int registerId = RegisterIdOfName(reg.c_str());
  ASSERT_GE(registerId, 0) << reg;
  dasm->SetHighlight(reg.c_str(), regLine, regColumn);
  WhenShown changeRegister = typeAndOk("Change register", CRegisterChangeDialog::IDC_VALUE, "5");
  changeRegister.arm();
  ASSERT_TRUE(s.frame().RunCommand(kChangeValueDasm));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(changeRegister.acted);
  ULONGLONG registerValue = 0;
  ASSERT_TRUE(app.m_pRegisterCmd->GetById(registerId, &registerValue).IsOk());
  EXPECT_EQ(registerValue, 5u) << reg;

  CByteCell p0;
  app.m_pSfrMem->Seek(CDataAddress(0xF020)).ReadByte(p0);
  ASSERT_EQ(p0.m_nValue & 1, 0);
  dasm->SetHighlight("P0_0", 0, 0);
  WhenShown changeBit = typeAndOk("Change SFR", CSfrChangeDialog::IDC_VALUE, "1");
  changeBit.arm();
  ASSERT_TRUE(s.frame().RunCommand(kChangeValueDasm));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(changeBit.acted);
  CByteCell p0After;
  app.m_pSfrMem->Seek(CDataAddress(0xF020)).ReadByte(p0After);
  EXPECT_EQ(p0After.m_nValue, p0.m_nValue | 1);

  // The watch window's row of count: a double click opens "Change data memory" too.
  WhenShown changeFromWatch = typeAndOk("Change data memory", CDataChangeDialog::IDC_VALUE, "11H");
  changeFromWatch.arm();
  tab->Tree().SelectItem(tab->Tree().Rows().Roots()[0].get());
  tab->OnLButtonDblClk(0, CPoint(0, 0));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(changeFromWatch.acted);
  EXPECT_EQ(dataByte(app, count), 0x11);
  EXPECT_EQ(watchValue(), "0x11");
  EXPECT_EQ(dataCell(*data, count), " 11");
  // Every window beside the others for the picture, the tip of count shown again.
  ChooseNativeMenuItem(s.frame(), 57651);
  sourceChild->MDIActivate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  source->ScrollToLine(line + 1, FALSE, TRUE);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const CPoint shown(source->TextStart() + (column + 6 - source->GetFirstColumn()) * w + w / 2,
                     (line - source->GetTopLine()) * h + h / 2);
  source->OnLButtonDblClk(0, shown);
  HoverInView(*source, shown);
  const std::string tipLast = platform::format("count(%XH) = 11H", count);
  EXPECT_TRUE(RunUntil([&] { return NativeToolTip(*source) == tipLast; }, 10000)) << NativeToolTip(*source);
  SaveScreenshot(s.frame(), "ChangeValueSmoke");
}
