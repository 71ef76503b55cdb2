// Tool > Script command under the test display on the simulator with call.c loaded: the
// window opens with the menu item checked, commands typed into its field run with their
// output in the log window, and choosing the item again closes the window.
#include <gtest/gtest.h>

#include <string>

#include "SimulatorOnScreen.h"
#include "macrorun/MacroScriptDialog.h"
#include "platform/ui/ControlTesting.h"

namespace {

constexpr UINT kScriptCommand = 33006;

// The Script command item as the opened Tool menu shows it.
NativeMenuItem scriptItem(const CFrameWnd& frame) {
  std::vector<NativeMenu> menus = ReadNativeMenuBar(frame);
  for (std::size_t m = 0; m < menus.size(); ++m) {
    if (menus[m].title != "&Tool") continue;
    OpenNativeMenu(frame, static_cast<int>(m));
    const std::vector<NativeMenu> opened = ReadNativeMenuBar(frame);
    for (const NativeMenuItem& item : opened[m].items)
      if (item.id == static_cast<int>(kScriptCommand)) return item;
  }
  ADD_FAILURE() << "no Script command item";
  return {};
}

}  // namespace

TEST(ScriptCommandSmoke, TypedCommandsRunIntoTheLogAndTheItemTogglesTheWindow) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ChooseNativeMenuItem(s.frame(), kScriptCommand);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CMacroScriptDialog* dialog = s.frame().m_pScriptDialog;
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(RunUntil([&] { return IsNativeDialogShown(*dialog); }, 30000));
  EXPECT_EQ(ReadNativeDialogTitle(*dialog), "Script command");
  EXPECT_TRUE(scriptItem(s.frame()).checked);

  CWnd& field = *dialog->GetDlgItem(CMacroScriptDialog::IDC_COMMAND);
  TypeIntoNative(field, "D R0");
  ClickNativeButton(*dialog->GetDlgItem(IDOK));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_NE(g_pLogFrame, nullptr);
  const std::string log = ReadNativeChildText(*g_pLogFrame);
  EXPECT_NE(log.find("> D R0\nR0 : "), std::string::npos) << log;
  NativeControlState state = ReadNativeControlState(field);
  EXPECT_EQ(state.text, "");
  ASSERT_FALSE(state.rows.empty());
  EXPECT_EQ(state.rows.front(), "D R0");

  TypeIntoNative(field, "DDM result");
  ClickNativeButton(*dialog->GetDlgItem(IDOK));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const std::string after = ReadNativeChildText(*g_pLogFrame);
  EXPECT_NE(after.find("> DDM result\n"), std::string::npos) << after;
  EXPECT_EQ(after.find("Invalid", log.size()), std::string::npos) << after;
  state = ReadNativeControlState(field);
  ASSERT_GE(state.rows.size(), 2u);
  EXPECT_EQ(state.rows[0], "DDM result");
  EXPECT_EQ(state.rows[1], "D R0");
  EXPECT_FALSE(SaveScreenshot(s.frame(), "ScriptCommandSmoke").empty());

  ChooseNativeMenuItem(s.frame(), kScriptCommand);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(s.frame().m_pScriptDialog, nullptr);
  EXPECT_FALSE(scriptItem(s.frame()).checked);
}
