// "Security ID checking" and the security check of the on-chip debug emulator: the fields'
// texts and keys, and on the scripted emulator with a protected chip what each answer
// sends, how often the dialog comes, and the erase.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FakeIceFlash.h"
#include "TargetBench.h"
#include "platform/ui/Keys.h"
#include "resources/VexoResourceSet.h"
#include "resources/VexoStrings.h"
#include "status/SecurityDialog.h"

namespace {

// One pass of the dialog as the user answers it: the texts typed into the fields from
// the left, or the erase chosen; the button pressed.
struct Pass {
  std::vector<std::string> typed;
  bool erase = false;
  int button = IDOK;
};

class CTypingSecurityDialog : public CSecurityDialog {
 public:
  explicit CTypingSecurityDialog(const Pass& pass) : m_pass(pass) {}
  BOOL OnInitDialog() override {
    CSecurityDialog::OnInitDialog();
    for (std::size_t i = 0; i < m_pass.typed.size(); ++i) m_edId[i].OnUserText(m_pass.typed[i].c_str());
    if (m_pass.erase) static_cast<CButton*>(GetDlgItem(IDC_ERASE))->OnUserClicked();
    m_bEraseEnabled = GetDlgItem(IDC_ERASE)->IsWindowEnabled();
    return FALSE;
  }
  BOOL m_bEraseEnabled = TRUE;

 private:
  Pass m_pass;
};

struct SecurityBench {
  TargetBench b{5};
  CVexoResourceSet resources{StringLanguage::English};
  FakeFlashModel& flash;
  std::vector<Pass> passes;
  int shown = 0;
  std::vector<BOOL> eraseEnabled;

  SecurityBench() : flash(b.ice.model<FakeFlashModel>()) {
    AfxSetResourceSet(&resources);
    b.useEmulator(5);
    SetSecurityIdDialogRunner([this] {
      const Pass pass = shown < static_cast<int>(passes.size()) ? passes[shown] : Pass{{}, false, IDCANCEL};
      ++shown;
      if (pass.button != IDOK) b.f.ui.QueueDialogAnswer(pass.button);
      CTypingSecurityDialog dialog(pass);
      SecurityIdAnswer answer;
      answer.result = static_cast<int>(dialog.DoModal());
      answer.choice = dialog.m_nChoice;
      answer.texts = dialog.m_strId;
      eraseEnabled.push_back(dialog.m_bEraseEnabled);
      return answer;
    });
  }
  ~SecurityBench() {
    SetSecurityIdDialogRunner(nullptr);
    AfxSetResourceSet(nullptr);
  }
  int idsSent() const { return b.ice.count(kFakeSecIdSet); }
};

}  // namespace

TEST(SecurityDialog, TheFieldsTextsAfterOk) {
  struct Case {
    std::vector<std::string> typed;
    std::vector<std::string> texts;  // the first fields'; the rest stay blank
  } cases[] = {
      {{"12AB", "00ff", "1"}, {"12AB", "00ff", "1000"}},
      {{"", "12"}, {"    ", "1200"}},
      {{"1234", "5678", "9ABC", "DEF0", "1", "2", "3", "4", "5", "6", "7", "8"},
       {"1234", "5678", "9ABC", "DEF0", "1000", "2000", "3000", "4000", "5000", "6000", "7000", "8000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.size());
    TargetBench b(5);
    CVexoResourceSet resources{StringLanguage::English};
    AfxSetResourceSet(&resources);
    CTypingSecurityDialog d({c.typed});
    ASSERT_EQ(d.DoModal(), IDOK);
    for (int i = 0; i < kSecurityIdFields; ++i)
      EXPECT_EQ(d.m_strId[i].str(), i < static_cast<int>(c.texts.size()) ? c.texts[i] : "    ") << i;
    AfxSetResourceSet(nullptr);
  }
}

TEST(SecurityDialog, FieldsTakeHexDigitsOnlyAndTheEraseLeavesThemUnread) {
  TargetBench b(5);
  CVexoResourceSet resources{StringLanguage::English};
  AfxSetResourceSet(&resources);
  CTypingSecurityDialog d({{"12g", "12345", "ab"}, true});
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_nChoice, 1);
  for (const CString& text : d.m_strId) EXPECT_TRUE(text.IsEmpty());
  EXPECT_FALSE(d.m_edId[0].IsWindowEnabled()) << "the erase disables the fields";
  EXPECT_EQ(d.m_edId[0].GetWindowText().str(), "") << "not a hexadecimal digit";
  EXPECT_EQ(d.m_edId[1].GetWindowText().str(), "") << "five characters";
  EXPECT_EQ(d.m_edId[2].GetWindowText().str(), "ab");
  AfxSetResourceSet(nullptr);
}

TEST(SecurityDialog, TheCaretMovesBetweenTheFields) {
  TargetBench b(5);
  CVexoResourceSet resources{StringLanguage::English};
  AfxSetResourceSet(&resources);
  CSecurityDialog d;
  ASSERT_TRUE(d.Create(CSecurityDialog::IDD));
  EXPECT_EQ(d.GetFocus(), &d.m_edId[0]);
  struct Case {
    const char* name;
    int field;
    const char* text;
    int caret;
    UINT key;
    bool taken;
    int focus;  // the field, or -1 for the OK button, -2 for the first radio button
    int focusCaret;
  } cases[] = {
      {"right at the end", 2, "12", 2, VK_RIGHT, true, 3, 0},
      {"right inside", 2, "1234", 3, VK_RIGHT, false, 2, 3},
      {"right in the last", 11, "", 0, VK_RIGHT, false, 11, 0},
      {"left at the start", 3, "1", 0, VK_LEFT, true, 2, 4},
      {"backspace at the start", 5, "", 0, VK_BACK, true, 4, 4},
      {"left in the first", 0, "", 0, VK_LEFT, false, 0, 0},
      {"tab", 4, "", 0, VK_TAB, true, 5, 0},
      {"tab in the last", 11, "", 0, VK_TAB, true, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.m_edId[c.field].SetWindowText(c.text);
    d.m_edId[c.field].OnUserCaret(c.caret, c.caret);
    d.MoveToField(c.field, c.caret);
    EXPECT_EQ(d.m_edId[c.field].OnUserKeyDown(c.key), c.taken);
    EXPECT_EQ(d.m_edId[c.field].m_nLastKey, static_cast<int>(c.key));
    const CWnd* want = c.focus >= 0 ? static_cast<const CWnd*>(&d.m_edId[c.focus]) : d.GetDlgItem(IDOK);
    EXPECT_EQ(d.GetFocus(), want);
    if (c.focus >= 0 && c.taken) {
      int start = 0, end = 0;
      d.m_edId[c.focus].GetSel(start, end);
      EXPECT_EQ(end, std::min<int>(c.focusCaret, d.m_edId[c.focus].GetWindowText().str().size()));
    }
  }
  // A full field moves on, unless the last key deleted; the last field stays.
  for (int field : {6, 11}) {
    d.MoveToField(field, 0);
    d.m_edId[field].m_nLastKey = '1';
    d.m_edId[field].OnUserCaret(4, 4);
    d.m_edId[field].OnUserText("1234");
    EXPECT_EQ(d.GetFocus(), &d.m_edId[field == 11 ? 11 : 7]);
  }
  d.MoveToField(8, 0);
  d.m_edId[8].m_nLastKey = VK_DELETE;
  d.m_edId[8].OnUserCaret(4, 4);
  d.m_edId[8].OnUserText("12AB");
  EXPECT_EQ(d.GetFocus(), &d.m_edId[8]);
  // Enter in any field is OK.
  EXPECT_TRUE(d.m_edId[8].OnUserKeyDown(VK_RETURN));
  EXPECT_EQ(d.m_strId[8].str(), "12AB");
  AfxSetResourceSet(nullptr);
}

TEST(SecurityCheck, ThreeWordsTypedSendCountThreeAndOpenTheChip) {
  SecurityBench s;
  s.flash.chipId = {0x0102, 0x0304, 0xABCD};
  s.passes = {{{"0102", "0304", "abcd"}}};
  EXPECT_TRUE(s.b.app().CheckSecurityId());
  EXPECT_EQ(s.shown, 1);
  EXPECT_EQ(s.flash.sentId, (std::vector<uint16_t>{0x0102, 0x0304, 0xABCD}));
  EXPECT_EQ(s.b.app().m_nSecIdCount, 3);
  EXPECT_TRUE(s.b.boxTexts().empty());
}

TEST(SecurityCheck, WhatEachPassSendsAndHowOftenTheDialogComes) {
  struct Case {
    const char* name;
    std::vector<uint16_t> chipId;
    std::vector<Pass> passes;
    BOOL result;
    int shown;
    int sent;  // security ID commands
    std::vector<uint16_t> lastSent;
    int incorrect;  // "Incorrect value in Security ID." boxes
  } cases[] = {
      {"a blank first field sends nothing and comes again", {0x1234}, {{{"", "1234"}}, {{"1234"}}}, TRUE, 2, 1, {0x1234}, 0},
      {"one digit is the highest digit", {0x1000}, {{{"1"}}}, TRUE, 1, 1, {0x1000}, 0},
      {"the third field blank sends two words", {0x1111, 0x2222}, {{{"1111", "2222", "", "3333"}}}, TRUE, 1, 1,
       {0x1111, 0x2222}, 0},
      {"a wrong ID comes again until the right one", {0x5678},
       {{{"1111"}}, {{"2222"}}, {{"5678"}}}, TRUE, 3, 3, {0x5678}, 2},
      {"a wrong ID comes again until Cancel", {0x5678}, {{{"1111"}}, {{}, false, IDCANCEL}}, FALSE, 2, 1, {0x1111}, 1},
      {"Cancel at once", {0x5678}, {{{}, false, IDCANCEL}}, FALSE, 1, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecurityBench s;
    s.flash.chipId = c.chipId;
    s.passes = c.passes;
    EXPECT_EQ(s.b.app().CheckSecurityId(), c.result);
    EXPECT_EQ(s.shown, c.shown);
    EXPECT_EQ(s.idsSent(), c.sent);
    EXPECT_EQ(s.flash.sentId, c.lastSent);
    const std::vector<std::string> boxes = s.b.boxTexts();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), s.b.text(IDS_SECURITY_ID_INCORRECT)), c.incorrect);
    EXPECT_EQ(s.flash.chipErases, 0);
  }
}

TEST(SecurityCheck, TheProjectsIdIsSentFirst) {
  struct Case {
    const char* name;
    std::vector<uint16_t> project;
    int shown;
    int incorrect;
  } cases[] = {
      {"right: no dialog", {0x1111, 0x5678}, 0, 0},
      {"wrong: said before the dialog", {0x1111}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecurityBench s;
    s.flash.chipId = {0x1111, 0x5678};
    s.b.app().m_nSecIdCount = static_cast<BYTE>(c.project.size());
    std::copy(c.project.begin(), c.project.end(), s.b.app().m_awSecId);
    s.passes = {{{"1111", "5678"}}};
    EXPECT_TRUE(s.b.app().CheckSecurityId());
    EXPECT_EQ(s.shown, c.shown);
    EXPECT_EQ(s.idsSent(), 1 + c.shown);
    EXPECT_EQ(s.b.boxTexts().size(), static_cast<std::size_t>(c.incorrect));
    if (c.incorrect) {
      EXPECT_EQ(s.b.boxTexts()[0], s.b.text(IDS_SECURITY_ID_INCORRECT));
      EXPECT_EQ(s.b.f.ui.Boxes()[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
  }
}

TEST(SecurityCheck, TheEraseOpensTheChipAndAFailedEraseAsksAgain) {
  SecurityBench s;
  s.b.ice.fail(kFakeChipErs, FakeFault::statusWord(0x6201));
  // The first erase fails; the second one opens the chip.
  s.passes = {{{}, true}, {{}, true}};
  EXPECT_TRUE(s.b.app().CheckSecurityId());
  EXPECT_EQ(s.shown, 2);
  EXPECT_FALSE(s.flash.locked);
  EXPECT_EQ(s.idsSent(), 0);
  const std::vector<std::string> boxes = s.b.boxTexts();
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), s.b.text(IDS_FLASH_ERASE_FAILED)), boxes.end());
  EXPECT_EQ(s.b.f.ui.WaitCursorDepth(), 0);
}

TEST(SecurityCheck, TheEraseIsUnavailableWhereChipEraseIsNotAllowed) {
  for (BYTE maskRom : {0, 1}) {
    SCOPED_TRACE(maskRom);
    SecurityBench s;
    s.b.app().m_bMaskRomFlag = maskRom;
    s.passes = {{{}, false, IDCANCEL}};
    EXPECT_FALSE(s.b.app().CheckSecurityId());
    EXPECT_EQ(s.eraseEnabled, std::vector<BOOL>{!maskRom});
  }
}

TEST(SecurityCheck, WithoutTheDialogAProtectedChipEndsTheCheckWithItsMessage) {
  TargetBench b(5);
  b.useEmulator(5);
  EXPECT_FALSE(b.app().CheckSecurityId());
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_SECURITY_ID_INCORRECT)});
  EXPECT_EQ(b.ice.model<FakeFlashModel>().chipErases, 0);
}
