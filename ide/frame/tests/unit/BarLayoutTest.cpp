// The two bars' places: docked at their sides at the first start, and what the user made of
// them kept across a restart through the settings.
#include "OstraFixture.h"
#include "frame/OstraIds.h"

namespace {

struct BarLayoutTest : OstraFixture {
  BarLayoutTest() { setToolFolders(); }
  std::string setting(const char* name) {
    return registry().readValue("Software\\Vorne\\Ostra\\Settings", name).value_or("(none)");
  }
  // Ends the program as the user does: Exit, Yes.
  void exitProgram() {
    ui->QueueAnswer(IDYES);
    frame().SendMessage(WM_CLOSE);
    stop();
  }
};

TEST_F(BarLayoutTest, TheFirstStartDocksBothBarsWithTheFocusInTheTree) {
  ASSERT_TRUE(start());
  CTreeBar& tree = frame().TreeBar();
  COutputBar& output = frame().OutputBar();
  EXPECT_TRUE(tree.IsVisible());
  EXPECT_FALSE(tree.IsFloating());
  EXPECT_EQ(tree.GetDockSide(), CBRS_ALIGN_LEFT);
  EXPECT_TRUE(output.IsVisible());
  EXPECT_FALSE(output.IsFloating());
  EXPECT_EQ(output.GetDockSide(), CBRS_ALIGN_BOTTOM);
  EXPECT_EQ(frame().GetFocusKind(), FocusKind::Tree);
  EXPECT_EQ(tree.m_szVert, (CSize{180, 250}));
  EXPECT_EQ(output.m_szHorz, (CSize{100, 300}));
}

TEST_F(BarLayoutTest, HiddenFloatingAndSizedBarsComeBackAfterARestart) {
  ASSERT_TRUE(start());
  CTreeBar& tree = frame().TreeBar();
  COutputBar& output = frame().OutputBar();
  // The user sizes the tree, floats the output window and then hides the tree.
  tree.OnUserResized(CSize{180, 400});
  output.OnUserFloated(CSize{500, 220});
  tree.OnUserClosed();
  exitProgram();
  EXPECT_EQ(setting("Tree VertDock cx"), "180");
  EXPECT_EQ(setting("Tree VertDock cy"), "400");
  EXPECT_EQ(setting("Output Float cx"), "500");
  EXPECT_EQ(setting("Output DockStyle"), std::to_string(CBRS_ALIGN_ANY));
  EXPECT_EQ(setting("Tree AllowDockingSate"), std::to_string(CBRS_ALIGN_ANY));

  ASSERT_TRUE(start());
  EXPECT_FALSE(frame().TreeBar().IsVisible());
  EXPECT_EQ(frame().TreeBar().m_szVert, (CSize{180, 400}));
  EXPECT_TRUE(frame().OutputBar().IsVisible());
  EXPECT_TRUE(frame().OutputBar().IsFloating());
  EXPECT_EQ(frame().OutputBar().m_szFloat, (CSize{500, 220}));
}

TEST_F(BarLayoutTest, ASizePairWithAZeroKeepsTheBarsOwnSize) {
  ASSERT_TRUE(start());
  exitProgram();
  registry().writeValue("Software\\Vorne\\Ostra\\Settings", "Tree VertDock cx", "0");
  registry().writeValue("Software\\Vorne\\Ostra\\Settings", "Tree VertDock cy", "333");
  registry().writeValue("Software\\Vorne\\Ostra\\Settings", "Output HorzDock cx", "640");
  registry().writeValue("Software\\Vorne\\Ostra\\Settings", "Output HorzDock cy", "120");
  ASSERT_TRUE(start());
  EXPECT_EQ(frame().TreeBar().m_szVert, (CSize{180, 250}));
  EXPECT_EQ(frame().OutputBar().m_szHorz, (CSize{640, 120}));
}

TEST_F(BarLayoutTest, TheTreesDockToggleFloatsItAndDocksItLeftAgain) {
  ASSERT_TRUE(start());
  CTreeBar& tree = frame().TreeBar();
  tree.RunPopupCommand(ostra::ids::kDock);
  EXPECT_TRUE(tree.IsFloating());
  EXPECT_EQ(tree.GetDockStyle(), 0u);
  EXPECT_EQ(tree.m_dwAllowDockingState, CBRS_ALIGN_ANY);
  tree.RunPopupCommand(ostra::ids::kDock);
  EXPECT_FALSE(tree.IsFloating());
  EXPECT_EQ(tree.GetDockSide(), CBRS_ALIGN_LEFT);
  EXPECT_EQ(tree.GetDockStyle(), CBRS_ALIGN_ANY);
}

}  // namespace
