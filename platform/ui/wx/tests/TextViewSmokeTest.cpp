// A text view standing up in a child frame: lines appended one by one reach the native
// control in one piece at the next turn of the event loop, a whole new text drops what
// waited, and the control ends up with the view's text either way.
#include <gtest/gtest.h>

#include <string>

#include "SmokeDesktop.h"
#include "platform/ui/TextView.h"

namespace {

class CLinesTextView : public CTextView {
  DECLARE_DYNCREATE(CLinesTextView)
};
IMPLEMENT_DYNCREATE(CLinesTextView, CTextView)

class CLinesTextDoc : public CDocument {
  DECLARE_DYNCREATE(CLinesTextDoc)
};
IMPLEMENT_DYNCREATE(CLinesTextDoc, CDocument)

}  // namespace

TEST(TextViewSmoke, AppendedLinesReachTheControlAtTheNextTurnInOnePiece) {
  SmokeDesktop desktop;
  ASSERT_TRUE(desktop.ready);
  CMultiDocTemplate docTemplate{kTestFrameId, RUNTIME_CLASS(CLinesTextDoc), RUNTIME_CLASS(CMDIChildWnd),
                                RUNTIME_CLASS(CLinesTextView)};
  CMDIChildWnd* child = desktop.open(docTemplate);
  ASSERT_NE(child, nullptr);
  CMDIFrameWnd& main = desktop.main;
  auto* view = static_cast<CLinesTextView*>(child->GetActiveView());
  ASSERT_TRUE(RunUntilIdle(&main));

  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    const std::string line = "\nline " + std::to_string(i);
    view->InsertAtCaret(line.c_str());
    expected += line;
  }
  EXPECT_EQ(ReadNativeChildText(*child), "") << "nothing reached the control within the turn";
  ASSERT_TRUE(RunUntilIdle(&main));
  EXPECT_EQ(ReadNativeChildText(*child), expected);

  // A whole new text while appends wait: the control shows the view's text, once.
  view->InsertAtCaret("\nwaiting");
  view->ClearText();
  view->InsertAtCaret("fresh");
  ASSERT_TRUE(RunUntilIdle(&main));
  EXPECT_EQ(ReadNativeChildText(*child), "fresh");
  EXPECT_EQ(view->GetText(), "fresh");
  docTemplate.CloseAllDocuments(TRUE);
}
