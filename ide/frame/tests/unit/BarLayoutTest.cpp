// The two bars' places: docked at their sides at the first start, and what the user made of
// them kept across a restart through the settings, also when a signal ended the program.
#include <csignal>

#include "OstraFixture.h"
#include "editors/OstraDocuments.h"
#include "editors/OstraEditView.h"
#include "frame/OstraIds.h"
#include "platform/Interrupt.h"
#include "platform/ui/ModalState.h"

namespace {

// Runs the program, changes the bars through the calls a user's action would make, ends it, and
// then looks at the stored values or at a second run on the same store. Timer handlers are called
// by hand, so each test decides when the frame looks for an end request or for build output. The
// frame's bars belong to one run and have to be fetched again after a restart.
struct BarLayoutTest : OstraFixture {
  BarLayoutTest() { setToolFolders(); }
  std::string setting(const char* name) {
    return registry().readValue("Software\\Vorne\\Ostra\\Settings", name).value_or("(none)");
  }
  // Ends the program as the user does: Exit, Yes.
  void exitProgram() {
    // The answer is queued first, since WM_CLOSE asks its question before SendMessage returns.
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

  // From here the bars come from the new frame; tree and output above refer to the run that has
  // ended.
  ASSERT_TRUE(start());
  EXPECT_FALSE(frame().TreeBar().IsVisible());
  EXPECT_EQ(frame().TreeBar().m_szVert, (CSize{180, 400}));
  EXPECT_TRUE(frame().OutputBar().IsVisible());
  EXPECT_TRUE(frame().OutputBar().IsFloating());
  EXPECT_EQ(frame().OutputBar().m_szFloat, (CSize{500, 220}));
}

// A logout's SIGTERM ends the program at the frame's next look, without a question, and
// keeps what Exit keeps: the bars, the window's place (not made here) and both recent
// lists, at once while a dialog holds the end; an unsaved document is closed unasked.
TEST_F(BarLayoutTest, ASigtermEndsTheProgramKeepingItsSettings) {
  ASSERT_TRUE(start());
  frame().TreeBar().OnUserResized(CSize{180, 410});
  app->m_pRecentFileList->Add(touch("notes.txt").c_str());
  app->m_pRecentProjectList->Add(dir.file("app.pid").c_str());
  ASSERT_TRUE(frame().OpenFile(dir.file("notes.txt").c_str(), FALSE));
  // Leaves the document modified, so a normal close would ask about saving it.
  OpenDocuments(ostra::editors::DocKind::Text).front()->View()->ReplaceRange(0, 0, "unsaved ");
  CMainFrame& main = frame();
  // The timer alone must not end anything: the frame acts only once a signal has been noted.
  main.OnTimer(ostra::ids::kEndRequestTimer);
  EXPECT_TRUE(main.IsWindow()) << "no request: the look changes nothing";

  platform::installInterruptFlag();
  // raise() returns after the handler has run, so the request is already noted when the default
  // actions are put back. Without the handler installed first, SIGTERM would end the test process
  // itself.
  std::raise(SIGTERM);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  bool dialogOpen = true;
  // Plays an open dialog: while the query answers true, the frame saves its settings but keeps its
  // windows.
  AfxSetModalLoopQuery([&dialogOpen] { return dialogOpen; });
  main.OnTimer(ostra::ids::kEndRequestTimer);
  EXPECT_TRUE(main.IsWindow()) << "the dialog's loop keeps the windows";
  // The settings are already in the store although the window still stands, so they are kept even
  // if the dialog never closes.
  EXPECT_EQ(setting("Tree VertDock cy"), "410");
  auto recent = [this](const char* list) {
    return registry().readValue(std::string("Software\\Vorne\\Ostra\\") + list, "File1").value_or("");
  };
  EXPECT_EQ(recent("Recent File List"), dir.file("notes.txt"));
  EXPECT_EQ(recent("Recent Project List"), dir.file("app.pid"));
  dialogOpen = false;
  main.OnTimer(ostra::ids::kEndRequestTimer);
  // The query refers to the local dialogOpen and must be removed before that goes out of scope.
  AfxSetModalLoopQuery(nullptr);
  EXPECT_FALSE(main.IsWindow());
  EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(BarLayoutTest, ASigtermDuringABuildCancelsItAndEndsOnceItEnded) {
  ASSERT_TRUE(start());
  HeldBuild held;
  frame().m_makePlan = [&](int, const std::string&) { return held.plan(); };
  openProject("app.pid", {"main.c"});
  ASSERT_TRUE(frame().CompileFile("main.c"));
  platform::installInterruptFlag();
  std::raise(SIGTERM);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  CMainFrame& main = frame();
  // During a build the first look only requests the cancel; the window stays because the held plan
  // is still running.
  main.OnTimer(ostra::ids::kEndRequestTimer);
  EXPECT_TRUE(main.IsWindow());
  EXPECT_TRUE(main.OutputBar().CancelRequested());
  held.end();
  // The worker can finish only after held.end(); joining it earlier would wait for ever.
  main.OutputBar().Engine()->JoinWorker();
  // The finished worker is not enough: the poll has to take over the end of the build before
  // IsBuilding() turns false, and only then does the next look close the frame.
  main.OnTimer(ostra::ids::kBuildPollTimer);
  ASSERT_FALSE(main.IsBuilding());
  main.OnTimer(ostra::ids::kEndRequestTimer);
  EXPECT_FALSE(main.IsWindow());
  EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(BarLayoutTest, ASizePairWithAZeroKeepsTheBarsOwnSize) {
  ASSERT_TRUE(start());
  // The first run ends before the values are planted, because its exit writes the bars' sizes
  // itself.
  exitProgram();
  registry().writeValue("Software\\Vorne\\Ostra\\Settings", "Tree VertDock cx", "0");
  registry().writeValue("Software\\Vorne\\Ostra\\Settings", "Tree VertDock cy", "333");
  registry().writeValue("Software\\Vorne\\Ostra\\Settings", "Output HorzDock cx", "640");
  registry().writeValue("Software\\Vorne\\Ostra\\Settings", "Output HorzDock cy", "120");
  ASSERT_TRUE(start());
  // A zero in one half rejects the whole pair: 0 and 333 leave 180 by 250, not 180 by 333. The
  // output bar's 640 and 120 are both non-zero and are taken.
  EXPECT_EQ(frame().TreeBar().m_szVert, (CSize{180, 250}));
  EXPECT_EQ(frame().OutputBar().m_szHorz, (CSize{640, 120}));
}

TEST_F(BarLayoutTest, TheTreesDockToggleFloatsItAndDocksItLeftAgain) {
  ASSERT_TRUE(start());
  CTreeBar& tree = frame().TreeBar();
  tree.RunPopupCommand(ostra::ids::kDock);
  EXPECT_TRUE(tree.IsFloating());
  // While the tree floats, its dock style is 0 and the sides it may dock at are kept in
  // m_dwAllowDockingState; docking again brings them back into the style.
  EXPECT_EQ(tree.GetDockStyle(), 0u);
  EXPECT_EQ(tree.m_dwAllowDockingState, CBRS_ALIGN_ANY);
  tree.RunPopupCommand(ostra::ids::kDock);
  EXPECT_FALSE(tree.IsFloating());
  EXPECT_EQ(tree.GetDockSide(), CBRS_ALIGN_LEFT);
  EXPECT_EQ(tree.GetDockStyle(), CBRS_ALIGN_ANY);
}

}  // namespace
