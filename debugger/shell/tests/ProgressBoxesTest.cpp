/*
 * Drives the loading and saving boxes through short operations and compares what the user
 * interface service recorded. An operation calls ContinueWork once per step; the call pumps
 * messages, shows progress and returns false once a Stop has been confirmed. Stops and answers are
 * scripted in advance, so each run is repeatable. The boxes must be created before work starts,
 * since creation also clears an earlier Stop.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "shell/ProgressBoxes.h"

namespace {

// Runs a long operation of `steps` steps at `percent(step)` through the box; the step at
// which it ended as cancelled, or -1 when it went through.
template <typename Percent>
int runOperation(CProgressBox& box, int steps, Percent percent) {
  for (int step = 0; step < steps; ++step)
    if (!box.ContinueWork(percent(step))) return step;
  return -1;
}

}  // namespace

TEST(ProgressBoxes, StopAsksCancelAndOkEndsTheOperationAsFailed) {
  struct Case {
    const char* name;
    // Pumps count from 1 but endedAt counts steps from 0, with one pump per step: a Stop at pump 3
    // confirmed with OK ends at step 2.
    std::vector<int> stopAtPumps;
    // One answer for each Stop, used in order; the number of boxes shown must equal this count.
    std::vector<int> answers;
    BOOL macroRunning;
    int endedAt;
    std::vector<std::string> log;
  } cases[] = {
      {"no Stop", {}, {}, 0, -1, {}},
      {"Stop, then OK", {3}, {IDOK}, 0, 2, {}},
      {"Stop, then Cancel goes on", {3}, {IDCANCEL}, 0, -1, {}},
      {"a second Stop asks again", {2, 5}, {IDCANCEL, IDOK}, 0, 4, {}},
      {"OK while a macro runs logs 7059", {1}, {IDOK}, 1, 0, {"\r\n", "Processing canceled"}},
      {"Cancel while a macro runs logs nothing", {1}, {IDCANCEL}, 1, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    // Keeps each AppendLog call as its own entry, because the macro case expects the line break
    // and the text as two calls.
    struct Log : CLogSink {
      std::vector<std::string> lines;
      void AppendLog(const CString& text) override { lines.push_back(text.str()); }
    } log;
    f.app->SetLogSink(&log);
    f.app->m_bMacroRunning = c.macroRunning;
    for (int answer : c.answers) f.ui.QueueAnswer(answer);
    CLoadingDialog box("Reading file...");
    ASSERT_TRUE(box.Create());
    for (int pump : c.stopAtPumps) f.ui.PressStopAtPump(pump);
    EXPECT_EQ(runOperation(box, 8, [](int step) { return step * 10; }), c.endedAt);
    // The request is cleared whichever answer was given, so one Stop leads to one question.
    EXPECT_EQ(box.m_bStop, 0);
    ASSERT_EQ(f.ui.Boxes().size(), c.answers.size());
    for (const CScriptedUiService::Box& asked : f.ui.Boxes()) {
      EXPECT_EQ(asked.text, "Cancel?");
      EXPECT_EQ(asked.type, MB_OKCANCEL | MB_ICONQUESTION);
    }
    EXPECT_EQ(log.lines, c.log);
    box.DestroyWindow();
  }
}

TEST(ProgressBoxes, ThePercentageChangesOnlyWhenItsWholeNumberGrows) {
  AppFixture f;
  CSavingDialog box("Saving program file...");
  ASSERT_TRUE(box.Create());
  box.SetPercentText("0%");
  // Only a value above the highest so far is shown: the first 5 gives "05%" and "bar 5", while the
  // second 5 and the 4 after it add no event.
  const int percents[] = {0, 0, 5, 5, 4, 12, 100, 100};
  for (int p : percents) ASSERT_TRUE(box.ContinueWork(p));
  box.SetText("Sending data...");
  box.DestroyWindow();
  EXPECT_EQ(f.ui.Events(),
            (std::vector<std::string>{"open 194 Saving: Saving program file...", "percent 0%", "percent 05%", "bar 5",
                                      "percent 12%", "bar 12", "percent 100%", "bar 100", "text Sending data...",
                                      "close 194"}));
  // Eight calls give eight pumps, including those that changed nothing on screen, so a Stop can be
  // noticed at every step.
  EXPECT_EQ(f.ui.Pumps(), 8);
  EXPECT_FALSE(box.IsOpen());
}

TEST(ProgressBoxes, TheLoadingBoxOpensFromItsResourceWithItsText) {
  AppFixture f;
  CLoadingDialog box("Loading program file...");
  EXPECT_EQ(box.m_nPos, 0);
  box.m_bStop = 1;
  ASSERT_TRUE(box.Create(CLoadingDialog::IDD));
  EXPECT_EQ(box.m_bStop, 0);  // a new box starts without a Stop
  box.DestroyWindow();
  EXPECT_EQ(f.ui.Events(), (std::vector<std::string>{"open 182 Loading...: Loading program file...", "close 182"}));
}
