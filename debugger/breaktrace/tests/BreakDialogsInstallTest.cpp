// The Run menu's Break conditions opens the dialog of the target's kind.
#include <gtest/gtest.h>

#include "ExecBench.h"
#include "breaktrace/BreakDialogs.h"
#include "resources/VexoResourceSet.h"

// Runs OpenBreakConditionDialog once per target kind with a queued Cancel and compares the last UI
// event with the expected dialog: kind 2 gets 195 or 250 depending on m_bHasRamDataMatch, while
// kinds 5, 7 and 8 get 25834.
TEST(BreakDialogs, BreakConditionsOpensTheDialogOfTheKind) {
  struct Case {
    int kind;
    BOOL ramDataMatch;
    const char* opened;
  } cases[] = {{2, 0, "dialog 195 Break conditions"}, {2, 1, "dialog 250 Break conditions"},
               {4, 1, "dialog 250 Break conditions"}, {5, 0, "dialog 25834 Break conditions"},
               {7, 1, "dialog 25834 Break conditions"}, {8, 0, "dialog 25834 Break conditions"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ExecBench b(c.kind);
    CVexoResourceSet resources{StringLanguage::English};
    AfxSetResourceSet(&resources);
    b.app().m_nIceType = c.kind;
    b.app().m_bHasRamDataMatch = c.ramDataMatch;
    b.f.ui.QueueDialogAnswer(IDCANCEL);
    OpenBreakConditionDialog();
    ASSERT_FALSE(b.f.ui.Events().empty());
    EXPECT_EQ(b.f.ui.Events().back(), c.opened);
    // The resource set is local to this pass, so the global pointer is cleared before it goes.
    AfxSetResourceSet(nullptr);
  }
}
