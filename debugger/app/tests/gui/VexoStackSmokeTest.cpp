// The stack window under the test display: call.c stopped at weigh's first instruction,
// View > Call stack from the real menu, the bar's "Function" button clicked, and the
// window's rows and heading read back from what it draws.
#include "SimulatorOnScreen.h"

#include <sstream>

#include "platform/ui/Dc.h"
#include "platform/ui/ViewTesting.h"
#include "quarn/QuarnJ5.h"
#include "stack/ChildFrmStack.h"
#include "stack/StackView.h"

TEST(VexoStackSmoke, TheFunctionModeAfterABreakInACalledFunction) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  const funcBlkInfo* weigh = s.app->m_DbgInfo.getFuncInfo("weigh");
  ASSERT_NE(weigh, nullptr);
  CExecutionCommand::GetTmpBrkPointCollection()->AddTail(CTmpBrkPointNode(CCodeAddress(weigh->startAdr), 1, 1, 1));
  ASSERT_TRUE(s.frame().RunCommand(32802));
  ASSERT_TRUE(RunUntil([&] { return !s.app->m_bRunning; }));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));

  ChooseNativeMenuItem(s.frame(), 32795);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(g_nStackWindows, 1);
  auto* child = dynamic_cast<CChildFrmStack*>(s.frame().MDIGetActive());
  ASSERT_NE(child, nullptr);
  const std::vector<std::string> bar = ReadNativeChildBarTexts(*child);
  ASSERT_EQ(bar.size(), 5u);
  EXPECT_EQ(bar[0].substr(0, 6), " LR : ");
  EXPECT_NE(bar[0], " LR : N/A");
  ASSERT_TRUE(ClickNativeChildBarButton(*child, "Function"));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* view = dynamic_cast<CStackView*>(child->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->DisplayMode(), CStackDoc::kFunction);
  EXPECT_EQ(ReadNativeChildHeading(*child), std::vector<std::string>{" Function"});
  CRecordingDC dc;
  view->OnDraw(&dc);
  EXPECT_EQ(dc.Record().TextAtRow(0).substr(0, 8), " weigh()");
  EXPECT_EQ(dc.Record().TextAtRow(CStackView::kLineHeight).substr(0, 7), " main()");
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoStackFunctionMode").empty());

  // Record 23: the frame's placement, then first row, scroll position, mode and radix;
  // 61 bytes of payload, the last making their sum 0.
  view->SetRadix(2);
  std::ostringstream out;
  ASSERT_EQ(view->WriteProjectRecord(out), 1);
  const std::string record = out.str();
  ASSERT_EQ(record.size(), 3u + 61u);
  EXPECT_EQ(record.substr(0, 3), std::string("\x17\x3D\x00", 3));
  auto field = [&](int offset) {
    DWORD value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | BYTE(record[3 + offset + i]);
    return value;
  };
  EXPECT_EQ(field(28), 0u) << "left";
  EXPECT_EQ(field(32), 250u) << "right";
  EXPECT_EQ(field(40), 306u) << "bottom";
  EXPECT_EQ(field(52), 1u) << "display mode";
  EXPECT_EQ(field(56), 2u) << "radix";
  BYTE sum = 0;
  for (std::size_t i = 3; i < record.size(); ++i) sum = static_cast<BYTE>(sum + BYTE(record[i]));
  EXPECT_EQ(sum, 0);

  // Closing keeps the window's state for the next opening.
  ChooseNativeMenuItem(s.frame(), 32795);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(g_nStackWindows, 0);
  ChooseNativeMenuItem(s.frame(), 32795);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* again = dynamic_cast<CChildFrmStack*>(s.frame().MDIGetActive());
  ASSERT_NE(again, nullptr);
  auto* reopened = dynamic_cast<CStackView*>(again->GetActiveView());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->DisplayMode(), CStackDoc::kFunction);
  EXPECT_EQ(reopened->Radix(), 2);
  EXPECT_EQ(ReadNativeChildHeading(*again), std::vector<std::string>{" Function"});
}
