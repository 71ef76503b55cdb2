// The disassembly window's dialogs on plain values: the jump dialog's checks and the
// history it feeds, and the property dialog's enable rules.
#include <gtest/gtest.h>

#include "DasmBench.h"
#include "resources/VexoStrings.h"
#include "source/DasmDialogs.h"
#include "target/AnlyExpVexo.h"

using namespace dasm;

namespace {

struct DialogBench : DasmBench {
  CAnlyExpVexo evaluator{&app().m_DbgInfo};
  DialogBench() {
    g_pAnlyExp = &evaluator;
    DclLimits.codeEnd = 0xFFFF;
  }
  ~DialogBench() { g_pAnlyExp = nullptr; }
  std::vector<std::string> history() {
    std::vector<std::string> texts;
    for (POSITION pos = app().m_History[0].GetHeadPosition(); pos;) texts.push_back(app().m_History[0].GetNext(pos).str());
    return texts;
  }
};

}  // namespace

TEST(DasmJumpDialog, ChecksTheTextAndFeedsTheAddressHistory) {
  struct Case {
    const char* text;
    BOOL accepted;
    UINT message;  // 0: none
    DWORD segment, offset;
  };
  const Case cases[] = {
      {"", FALSE, IDS_ITEM_NOT_OPTIONAL, 0, 0},
      {"12345H", FALSE, IDS_ADDRESS_OUT_OF_RANGE, 0, 0},
      {"0123H", TRUE, 0, 0, 0x0123},
      {"_main", TRUE, 0, 0, 0x0004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DialogBench b;
    b.app().AddAddressHistory("_main");
    b.app().AddAddressHistory("0123H");
    CDasmJumpDialog dialog;
    EXPECT_EQ(dialog.AcceptText(c.text, 0), c.accepted);
    if (c.message)
      EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(c.message)});
    else
      EXPECT_TRUE(b.boxTexts().empty());
    if (c.accepted) {
      EXPECT_EQ(dialog.m_Address.m_nSegment, c.segment);
      EXPECT_EQ(dialog.m_Address.m_dwOffset, c.offset);
      // An entry equal to the new text moves to the head.
      const std::vector<std::string> expected = c.text == std::string("_main")
                                                    ? std::vector<std::string>{"_main", "0123H"}
                                                    : std::vector<std::string>{"0123H", "_main"};
      EXPECT_EQ(b.history(), expected);
    } else {
      EXPECT_EQ(b.history(), (std::vector<std::string>{"0123H", "_main"})) << "nothing added";
    }
  }
}

TEST(DasmJumpDialog, AnExpressionTheEvaluatorRefusesShowsItsOwnMessage) {
  DialogBench b;
  CDasmJumpDialog dialog;
  EXPECT_FALSE(dialog.AcceptText("no_such_symbol", 0));
  ASSERT_EQ(b.boxTexts().size(), 1u);
  EXPECT_EQ(b.boxTexts()[0], b.text(static_cast<UINT>(b.evaluator.GetErrNo())));
}

TEST(DasmPropertyDialog, AttributeAndNoTraceFollowTheModes) {
  struct Case {
    int debugMode;
    int traceMode;
    bool attribute, noTrace;
  };
  for (const Case& c : {Case{0, 1, true, true}, Case{1, 0, false, true}, Case{0, 2, true, false}}) {
    SCOPED_TRACE(testing::Message() << "debug mode " << c.debugMode << ", trace mode " << c.traceMode);
    DialogBench b;
    b.app().m_nDebugMode = c.debugMode;
    CDasmPropertyDialog dialog;
    dialog.m_nPcTraceMode = c.traceMode;
    dialog.m_bShowAttribute = 1;
    ASSERT_TRUE(dialog.Create(CDasmPropertyDialog::IDD));
    ASSERT_NE(dialog.GetDlgItem(CDasmPropertyDialog::IDC_ATTRIBUTE), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(CDasmPropertyDialog::IDC_ATTRIBUTE)->IsWindowEnabled(), c.attribute);
    EXPECT_EQ(dialog.GetDlgItem(CDasmPropertyDialog::IDC_NO_TRACE_ON_BREAK)->IsWindowEnabled(), c.noTrace);
    // Choosing "No trace" greys "No trace on Force Break"; "Always" enables it again.
    for (const auto& [button, enabled] : {std::pair{CDasmPropertyDialog::IDC_TRACE_NONE, false},
                                          std::pair{CDasmPropertyDialog::IDC_TRACE_ALWAYS, true}}) {
      auto* radio = static_cast<CButton*>(dialog.GetDlgItem(button));
      radio->SetCheck(BST_CHECKED);
      dialog.OnRadioChecked(radio);
      dialog.OnControlClicked(button);
      EXPECT_EQ(dialog.GetDlgItem(CDasmPropertyDialog::IDC_NO_TRACE_ON_BREAK)->IsWindowEnabled(), enabled);
    }
    EXPECT_EQ(dialog.m_nPcTraceMode, 1);
    EXPECT_EQ(dialog.m_bShowAttribute, 1) << "a grey Attribute keeps its value";
    dialog.DestroyWindow();
  }
}
