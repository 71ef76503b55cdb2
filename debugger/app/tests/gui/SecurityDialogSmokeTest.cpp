// "Security ID checking" on the screen: twelve narrow fields in a row between the two
// choices, each taking hexadecimal digits (the caret's moves between them are the
// dialog's own, tested without a window).
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "WhenShown.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"
#include "resources/VexoResourceSet.h"
#include "status/SecurityDialog.h"

TEST(SecurityDialogSmoke, TwelveNarrowFieldsTakeHexadecimalDigits) {
  CToolkitSession toolkit;
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  AfxSetResourceSet(&resources);
  NativeControlState first, second;
  std::string picture;
  WhenShown shown{"Security ID checking", [&](CDialog& d) {
                    auto& dialog = static_cast<CSecurityDialog&>(d);
                    TypeIntoNative(dialog.m_edId[0], "12AB");
                    TypeIntoNative(dialog.m_edId[1], "12G");
                    RunUntilIdle();
                    first = ReadNativeControlState(dialog.m_edId[0]);
                    second = ReadNativeControlState(dialog.m_edId[1]);
                    picture = SaveScreenshot(d, "SecurityId");
                    ClickNativeButton(*d.GetDlgItem(IDCANCEL));
                  }};
  shown.arm();
  CSecurityDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_TRUE(shown.acted);
  EXPECT_EQ(first.text, "12AB");
  EXPECT_EQ(second.text, "") << "G is no hexadecimal digit";
  EXPECT_TRUE(first.focused) << "the first field has the focus as the dialog opens";
  EXPECT_LT(first.rect.right - first.rect.left, 100) << "a narrow field";
  EXPECT_FALSE(picture.empty());
  AfxSetResourceSet(nullptr);
}
