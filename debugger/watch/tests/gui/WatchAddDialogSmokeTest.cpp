// The "Watch item" dialog over the simulator's frame with call.c loaded: what typing
// offers, and OK with an empty expression.
#include <gtest/gtest.h>

#include "SimulatorOnScreen.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ToolkitTesting.h"
#include "watch/WatchAddCDialog.h"

namespace {

// Runs the dialog from inside its own modal loop: the test queues a script with CallSoon, then
// DoModal blocks while the script types, clicks and stores snapshots in the test's locals.
// OfferedBy takes each snapshot from the native enabled state of four controls. The script ends by
// pressing Cancel, and the expectations run only after DoModal has returned.
struct Offered {
  bool radix = false, size = false, attribute = false, ok = false;
};

Offered OfferedBy(CWatchAddCDialog& d) {
  auto on = [&](int id) { return ReadNativeControlState(*d.GetDlgItem(id)).enabled; };
  return {on(CWatchAddCDialog::IDC_HEX), on(CWatchAddCDialog::IDC_BYTE), on(CWatchAddCDialog::IDC_DATA), on(IDOK)};
}

}  // namespace

TEST(WatchAddDialogSmoke, OffersWhatTheTypedExpressionAllowsAndRefusesAnEmptyOne) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  CWatchAddCDialog dialog(EXP_MODE_C, 0, &s.frame());
  Offered atStart, forVariable, forFunction, forNumber;
  std::string title, shot;
  bool focusKept = false;
  // Queued before DoModal, which does not return until the dialog closes; the captured locals
  // outlive the script for the same reason.
  CallSoon([&] {
    if (!RunUntil([&] { return IsNativeDialogShown(dialog); })) return;
    title = ReadNativeDialogTitle(dialog);
    atStart = OfferedBy(dialog);
    TypeIntoNative(dialog.m_comboExpression, "result");
    RunUntil([&] { return OfferedBy(dialog).ok; }, 10000);
    forVariable = OfferedBy(dialog);
    TypeIntoNative(dialog.m_comboExpression, "weigh");
    // OK is already enabled from "result", so waiting for it would end at once with the old state;
    // idling lets the new text take effect first.
    RunUntilIdle(nullptr, 10000);
    forFunction = OfferedBy(dialog);
    // 0E000H is assembler notation, not a C number, so the mode changes before the text is typed.
    ClickNativeCheck(*dialog.GetDlgItem(CWatchAddCDialog::IDC_TYPE_ASM));
    TypeIntoNative(dialog.m_comboExpression, "0E000H");
    RunUntilIdle(nullptr, 10000);
    forNumber = OfferedBy(dialog);
    ClickNativeCheck(*dialog.GetDlgItem(CWatchAddCDialog::IDC_TYPE_C));
    TypeIntoNative(dialog.m_comboExpression, "");
    RunUntilIdle(nullptr, 10000);
    dialog.OnOK();  // as Enter does: the button itself is greyed without an expression
    RunUntilIdle(nullptr, 10000);
    // Read before the next typing, which could itself move the focus.
    focusKept = ReadNativeControlState(dialog.m_comboExpression).focused;
    TypeIntoNative(dialog.m_comboExpression, "result");
    RunUntil([&] { return OfferedBy(dialog).ok; }, 10000);
    shot = SaveScreenshot(dialog, "WatchAddDialog");
    ClickNativeButton(*dialog.GetDlgItem(IDCANCEL));
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The title stays empty if the script gave up waiting, so a match also shows that it got past
  // that wait.
  EXPECT_EQ(title, "Watch item");
  EXPECT_FALSE(atStart.radix || atStart.size || atStart.attribute || atStart.ok) << "nothing before an expression";
  EXPECT_TRUE(forVariable.radix && forVariable.ok && !forVariable.size && !forVariable.attribute)
      << "a C variable offers only the radix";
  EXPECT_TRUE(forFunction.radix && forFunction.ok && !forFunction.size && !forFunction.attribute);
  EXPECT_TRUE(forNumber.radix && forNumber.size && forNumber.attribute && forNumber.ok)
      << "a number offers the attribute, size and radix";
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(s.f.ui.Boxes().empty());
  EXPECT_EQ(s.f.ui.Boxes().back().text, "This item not optional");
  EXPECT_TRUE(focusKept);
  EXPECT_FALSE(shot.empty());
}
