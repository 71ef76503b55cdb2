// The interrupt window's view without a window: the buttons it shows and their colours,
// the source a point names, and what the settings dialog's OK, Apply and Cancel hand to
// the application and the simulator.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "AppFixture.h"
#include "interrupt/InterruptView.h"

namespace {

std::vector<std::vector<INTERRUPTSETTING>> g_sent;

// The simulator's slot takes a plain function pointer, so the calls are collected in a global. The
// settings come without a count; 3 matches m_nInterruptFactors in ViewBench. They are copied, so
// later changes do not alter what was sent.
int32_t recordSetting(const INTERRUPTSETTING* settings) {
  g_sent.emplace_back(settings, settings + 3);
  return 0;
}

// The view whose dialog answers as the test says, each showing in turn.
class CScriptedView : public CInterruptDialogView {
 public:
  std::vector<std::function<int(CInterruptSettingDialog&)>> answers;
  std::vector<int> sources;  // the current source of each showing
  // The source is noted before the answer runs, so a change the answer makes to m_nSource shows in
  // the next entry. Showings beyond the scripted answers cancel, which ends the view's loop of
  // repeated dialogs.
  int RunSettingDialog(CInterruptSettingDialog& d) override {
    sources.push_back(d.m_nSource);
    const std::size_t turn = sources.size() - 1;
    return turn < answers.size() ? answers[turn](d) : IDCANCEL;
  }
};

// Of the three sources, 0 is shown with auto off, 1 is shown with auto on, and 2 has no button.
struct ViewBench {
  AppFixture f;
  ViewBench() {
    CNqBaseApp& a = *f.app;
    a.m_nInterruptFactors = 3;
    for (int i = 0; i < 3; ++i) std::strcpy(a.m_InterruptTable[i].name, i == 1 ? "TWO" : "ONE");
    a.m_InterruptSettings[1].enabled = 1;
    a.m_InterruptSettings[2].unused1 = 0;
    a.m_pfnSim.SetInterruptSetting = &recordSetting;
    g_sent.clear();
  }
  // The hook is taken out while the fixture's application still exists.
  ~ViewBench() { f.app->m_pfnSim.SetInterruptSetting = nullptr; }
};

}  // namespace

TEST(InterruptView, ShownButtonsInTheirColoursAndTheSourceAtAPoint) {
  ViewBench b;
  b.f.app->SetColorInterruptAutoBack(0x00FF80);
  b.f.app->SetColorInterruptNormalBack(0xC0C0C0);
  CInterruptDialogView view;
  view.RebuildButtonList();
  view.LayoutButtons(CSize{100, 48});
  ASSERT_EQ(view.Buttons().size(), 2u) << "the third source shows no button";
  EXPECT_EQ(view.Buttons()[0].faceColor, 0xC0C0C0u);
  EXPECT_EQ(view.Buttons()[1].faceColor, 0x00FF80u) << "auto on";
  EXPECT_EQ(view.Buttons()[1].text.str(), "TWO");
  EXPECT_EQ(view.Grid().rows, 2);
  EXPECT_EQ(view.SourceAt(POINT{5, 30}), 1);
  // Two buttons in two rows make one column, and x = 150 lies to the right of it.
  EXPECT_EQ(view.SourceAt(POINT{150, 5}), 0) << "no button there: the first source";
}

// IDOK with m_bApply set stores and sends the settings, then shows the dialog again on the source
// it left; Cancel ends the loop without a send. Hence two showings and one call.
TEST(InterruptView, ApplyAndOkReachTheSimulatorAndCancelKeepsWhatApplyStored) {
  ViewBench b;
  CScriptedView view;
  view.m_LastMenuPoint = POINT{5, 30};
  view.RebuildButtonList();
  view.LayoutButtons(CSize{100, 48});
  view.answers = {
      [](CInterruptSettingDialog& d) {
        d.m_Settings[1].smallestInterval = 700;
        d.m_bApply = TRUE;
        d.m_nSource = 2;
        return IDOK;
      },
      [](CInterruptSettingDialog& d) {
        d.m_Settings[0].enabled = 1;
        return IDCANCEL;
      },
  };
  view.OnInterruptSetting();
  EXPECT_EQ(view.sources, (std::vector<int>{1, 2})) << "the source under the point, then the one Apply left";
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0][1].smallestInterval, 700u);
  EXPECT_EQ(b.f.app->m_InterruptSettings[1].smallestInterval, 700u);
  EXPECT_EQ(b.f.app->m_InterruptSettings[0].enabled, 0u) << "the cancelled change is not taken";
  view.answers = {[](CInterruptSettingDialog& d) {
    d.m_Settings[0].unused1 = 0;
    return IDOK;
  }};
  // The turn is counted from the size of sources. Left at two entries, the next showing would be
  // turn 2, find no answer and cancel.
  view.sources.clear();
  view.OnInterruptSetting();
  ASSERT_EQ(g_sent.size(), 2u);
  EXPECT_EQ(g_sent[1][0].unused1, 0u);
  EXPECT_EQ(view.Buttons().size(), 1u) << "the button goes with its display flag";
}
