#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AppFixture.h"
#include "shell/HeadingBars.h"

namespace {

struct BarCase {
  const char* name;
  std::function<std::unique_ptr<CHeadingStatusBar>()> make;
  void (CNqBaseApp::*setFont)(LOGFONT);
};

template <class Bar>
std::unique_ptr<CHeadingStatusBar> make() {
  return std::make_unique<Bar>();
}

LOGFONT fontOf(LONG height) {
  LOGFONT lf;
  lf.lfHeight = height;
  return lf;
}

}  // namespace

TEST(HeadingBars, EachTakesItsWindowsFontAtTheUpdateAndKeepsItWhenTheNewCannotBeMade) {
  const BarCase cases[] = {
      {"source", make<CSourceStatusBar>, &CNqBaseApp::SetFontSource},
      {"disassembly", make<CDasmStatusBar>, &CNqBaseApp::SetFontDasm},
      {"code", make<CCodeStatusBar>, &CNqBaseApp::SetFontCode},
      {"data", make<CDataStatusBar>, &CNqBaseApp::SetDataViewFont},
      {"physical segments", make<CGeneStatusBar>, &CNqBaseApp::SetFontData},
      {"trace", make<CTraceStatusBar>, &CNqBaseApp::SetFontTrace},
      {"SFR", make<CSfrStatusBar>, &CNqBaseApp::SetFontSfr},
  };
  AppFixture f;
  for (const BarCase& c : cases) {
    CMDIChildWnd frame;
    std::unique_ptr<CHeadingStatusBar> bar = c.make();
    ASSERT_TRUE(bar->Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | 0x01000000, 0xE900));
    EXPECT_EQ(bar->GetBarStyle(), (WS_CHILD | WS_VISIBLE | CBRS_TOP) & 0x40FFFFu) << c.name;
    // Every other slot changes too: only the bar's own may reach it.
    for (auto set : {&CNqBaseApp::SetFontSource, &CNqBaseApp::SetFontDasm, &CNqBaseApp::SetFontCode,
                     &CNqBaseApp::SetDataViewFont, &CNqBaseApp::SetFontData, &CNqBaseApp::SetFontTrace,
                     &CNqBaseApp::SetFontSfr})
      (f.app.get()->*set)(fontOf(-30));
    (f.app.get()->*c.setFont)(fontOf(-21));
    bar->OnUpdateCmdUI(&frame, TRUE);
    ASSERT_NE(bar->GetFont(), nullptr) << c.name;
    EXPECT_EQ(bar->GetFont()->lfHeight, -21) << c.name;
    (f.app.get()->*c.setFont)(fontOf(99999));
    bar->OnUpdateCmdUI(&frame, TRUE);
    EXPECT_EQ(bar->GetFont()->lfHeight, -21) << c.name << ": the previous font stays";
    frame.RemoveControlBar(bar.get());
  }
}

TEST(HeadingBars, TheStackWindowsBarKeepsItsOwnersFont) {
  AppFixture f;
  CMDIChildWnd frame;
  CMyStatusBar bar;
  ASSERT_TRUE(bar.Create(&frame));
  bar.SetFont(fontOf(-13));
  f.app->SetFontSource(fontOf(-40));
  bar.OnUpdateCmdUI(&frame, TRUE);
  EXPECT_EQ(bar.GetFont()->lfHeight, -13);
  frame.RemoveControlBar(&bar);
}
