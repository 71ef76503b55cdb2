// The program's application object: the expression evaluator lives as long as it does and
// evaluates on the application's debug information.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/VexoApp.h"
#include "target/AnlyExpVexo.h"

TEST(VexoApp, EvaluatorLivesWithTheApplication) {
  AppFixture f;
  f.app.reset();
  ASSERT_EQ(g_pAnlyExp, nullptr);
  {
    CVexoApp app({});
    ASSERT_NE(g_pAnlyExp, nullptr);
    ASSERT_TRUE(g_pAnlyExp->ExpNumber("12H+1", 0)) << "a number needs no target";
    EXPECT_EQ(g_pAnlyExp->GetNumber(), 0x13u);
    app.ExitInstance();
    EXPECT_EQ(g_pAnlyExp, nullptr);
  }
  CVexoApp again({});
  EXPECT_NE(g_pAnlyExp, nullptr);
}
