// Clear instruction executed bits from the source window behind the scripted emulator:
// the question first, then the target's marks and the debugger's copy cleared; without
// executed marks the command is disabled and does nothing.
#include <gtest/gtest.h>

#include <memory>

#include "CodeTargetBench.h"
#include "FakeIceMemory.h"
#include "target/ExecutedMemoryAccess.h"

namespace {

constexpr uint16_t kMarks = 0x3023;

bool enabled(CCmdTarget& target, UINT id) {
  CCmdUI ui;
  ui.m_nID = id;
  ui.DoUpdate(&target, TRUE);
  return ui.m_bEnabled != 0;
}

struct MarkedBench : StepBench {
  std::unique_ptr<CExecutedImageEntry[]> image{new CExecutedImageEntry[kExecutedImageEntries]()};
  std::optional<CExecutedMemoryAccess> marks;
  MarkedBench() : StepBench(2) {
    g_pExecutedImage = image.get();
    marks.emplace(kCodeEndOfImage);
    app().m_pEmuSystemCmd = &*marks;
    app().m_bHasExecutedMemory = TRUE;
    ice.model<FakeMemoryModel>().set(kMarks, 0x200, 1);
  }
  ~MarkedBench() {
    app().m_pEmuSystemCmd = nullptr;
    marks.reset();
    g_pExecutedImage = nullptr;
  }
  static constexpr DWORD kCodeEndOfImage = dasm::kCodeEnd;
  BYTE markAt(DWORD address) {
    CCodeByteCell cell(7, 0);
    marks->ReadMarkAt(CCodeAddress(address), cell);
    return cell.m_nValue;
  }
};

}  // namespace

TEST(ClearExecutedBits, AsksThenClearsTheMarks) {
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    MarkedBench b;
    ASSERT_EQ(b.markAt(0x200), 1);
    EXPECT_TRUE(enabled(*b.view, 32988));
    b.ui.QueueAnswer(answer);
    b.view->OnClearExecutedBits();
    ASSERT_EQ(b.boxTexts(), std::vector<std::string>{"OK to clear all IE bits?"});
    EXPECT_EQ(b.markAt(0x200), answer == IDYES ? 0 : 1);
  }
  StepBench b(2);
  EXPECT_FALSE(enabled(*b.view, 32988));
  b.view->OnClearExecutedBits();
  EXPECT_TRUE(b.boxTexts().empty());
}
