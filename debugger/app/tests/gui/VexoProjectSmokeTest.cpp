// Smoke test of the File menu's project commands on the screen: Save project as, the main
// window moved, Open project of the saved file; the main window is back at its place.
#include <gtest/gtest.h>

#include "SimulatorOnScreen.h"
#include "shell/VexoProfile.h"

TEST(VexoProjectSmoke, SaveProjectAsThenOpenProjectBringTheMainWindowBack) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  const std::string project = (s.folder.folder / "smoke.pnq").string();
  s.folder.names.push_back("smoke.pnq");
  // Opening the project reads the program again: its source lies beside it.
  std::filesystem::copy_file(std::string(J5_SOURCE_DIR) + "/examples/c/call.c", s.folder.folder / "call.c");
  s.folder.names.push_back("call.c");
  WINDOWPLACEMENT place;
  ASSERT_TRUE(s.frame().GetWindowPlacement(&place));
  place.showCmd = SW_SHOWNORMAL;
  place.rcNormalPosition = RECT{60, 40, 760, 540};
  // The window system applies a move late on a busy machine: read the place once it holds.
  auto placement = [&] {
    WINDOWPLACEMENT p;
    EXPECT_TRUE(s.frame().GetWindowPlacement(&p));
    return p.rcNormalPosition;
  };
  auto sameRect = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  s.frame().SetWindowPlacement(&place);
  ASSERT_TRUE(RunUntil([&] { return sameRect(placement(), place.rcNormalPosition); }));
  WINDOWPLACEMENT saved;
  ASSERT_TRUE(s.frame().GetWindowPlacement(&saved));
  // Only the project commands' boxes count (the load's own notices came before).
  const size_t boxesBefore = s.f.ui.Boxes().size();

  s.f.ui.QueueFileAnswer(project);
  ChooseNativeMenuItem(s.frame(), 32771);  // File > Save project as
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(ReadSetting(*s.app, TextSetting::ProjectFile), project);

  place.rcNormalPosition = RECT{10, 10, 410, 310};
  s.frame().SetWindowPlacement(&place);
  ASSERT_TRUE(RunUntil([&] { return sameRect(placement(), place.rcNormalPosition); }));
  s.f.ui.QueueAnswer(IDNO);  // "Save current settings to project file?"
  s.f.ui.QueueFileAnswer(project);
  ChooseNativeMenuItem(s.frame(), 32770);  // File > Open project
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  RunUntil([&] { return sameRect(placement(), saved.rcNormalPosition); });
  WINDOWPLACEMENT now;
  ASSERT_TRUE(s.frame().GetWindowPlacement(&now));
  EXPECT_EQ(now.rcNormalPosition.left, saved.rcNormalPosition.left);
  EXPECT_EQ(now.rcNormalPosition.top, saved.rcNormalPosition.top);
  EXPECT_EQ(now.rcNormalPosition.right, saved.rcNormalPosition.right);
  EXPECT_EQ(now.rcNormalPosition.bottom, saved.rcNormalPosition.bottom);
  std::vector<std::string> boxes;
  for (size_t i = boxesBefore; i < s.f.ui.Boxes().size(); ++i) boxes.push_back(s.f.ui.Boxes()[i].text);
  EXPECT_EQ(boxes, std::vector<std::string>{"Save current settings to project file?"});
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoProjectSmoke").empty());
}
