// The "Interrupt Setting" dialog's checks and the interrupt window's project record.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AppFixture.h"
#include "interrupt/InterruptRecord.h"
#include "target/AnlyExpVexo.h"
#include "interrupt/InterruptSettingDialog.h"
#include "resources/VexoResourceSet.h"
#include "shell/ProjectRecord.h"

namespace {

// The evaluator takes the address of the application's debug information, so the fixture has to be
// built before it. Both globals then point at members of this object.
struct DialogBench {
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  CAnlyExpVexo evaluator{&f.app->m_DbgInfo};
  DialogBench() {
    AfxSetResourceSet(&resources);
    g_pAnlyExp = &evaluator;
  }
  // The body runs before the members are destroyed, so neither global is left pointing at a dead
  // resource set or evaluator.
  ~DialogBench() {
    g_pAnlyExp = nullptr;
    AfxSetResourceSet(nullptr);
  }
};

// Two sources, the first one's dialog open with the fields set as the user sets them.
struct Fields {
  int display = 1, automatic = 1, once = 0, trigger = 0, repeat = 0;
  const char* address = "";
  const char* cycles = "";
  const char* from = "";
  const char* to = "";
};

// UpdateData(FALSE) comes last: it copies the members into the controls, so the dialog then looks
// as if the user had entered these values.
void fill(CInterruptSettingDialog& d, const Fields& f) {
  d.m_bDisplay = f.display;
  d.m_bAuto = f.automatic;
  d.m_bOnce = f.once;
  d.m_nTrigger = f.trigger;
  d.m_bRepeat = f.repeat;
  d.m_strAddress = f.address;
  d.m_strCycles = f.cycles;
  d.m_strFrom = f.from;
  d.m_strTo = f.to;
  d.UpdateData(FALSE);
}

// unused1 acts as the display flag, so both sources start as shown. A failed ASSERT_TRUE leaves
// just this helper, and the calling test goes on.
void open(CInterruptSettingDialog& d) {
  INTERRUPTSETTING settings[2] = {};
  settings[0].unused1 = settings[1].unused1 = 1;
  d.m_Names = {"INT0", "INT1"};
  d.SetSources(2, settings);
  ASSERT_TRUE(d.Create(CInterruptSettingDialog::IDD));
}

}  // namespace

// StoreSource returns 1 when the source is stored and 0 when a check refuses it. The switches
// decide which text is checked: once with trigger 0 reads the address, with trigger 1 the cycles,
// and with auto off the same "-5" passes. From 100 to 100 is refused, yet 100 to an empty field is
// accepted: it counts as 0, which is exempt from the comparison.
TEST(InterruptSetting, TheChecksOfTheCurrentSource) {
  struct Case {
    const char* name;
    Fields fields;
    const char* message;  // null: stored
    UINT focus;
  } cases[] = {
      {"auto without once or repeat", {}, "Check the Auto interrupt setting.", CInterruptSettingDialog::IDC_ONCE},
      {"an interval to equal to from", {1, 1, 0, 0, 1, "", "", "100", "100"},
       "Invalid address range specified\r\nMaximum cycle is smaller or equal than minimum cycle.",
       CInterruptSettingDialog::IDC_TO},
      {"an empty to is 0", {1, 1, 0, 0, 1, "", "", "100", ""}, nullptr, 0},
      {"an address of 100000H", {1, 1, 1, 0, 0, "100000H"}, "Specified address out of valid range",
       CInterruptSettingDialog::IDC_ADDRESS},
      {"a cycles text with a minus", {1, 1, 1, 1, 0, "", "-5"}, "Specified value out of valid range",
       CInterruptSettingDialog::IDC_CYCLES},
      {"no cycles", {1, 1, 1, 1, 0, "", ""}, "This item not optional", CInterruptSettingDialog::IDC_CYCLES},
      {"auto off takes no text", {1, 0, 1, 1, 0, "", "-5"}, nullptr, 0},
      {"once after 200 cycles", {1, 1, 1, 1, 0, "", "200"}, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogBench b;
    CInterruptSettingDialog d;
    open(d);
    fill(d, c.fields);
    EXPECT_EQ(d.StoreSource(0), c.message ? 0 : 1);
    if (c.message) {
      ASSERT_FALSE(b.f.ui.Boxes().empty());
      EXPECT_EQ(b.f.ui.Boxes().back().text, c.message);
      EXPECT_EQ(d.RefusedControl(), c.focus);
    } else {
      EXPECT_TRUE(b.f.ui.Boxes().empty());
    }
  }
}

TEST(InterruptSetting, ASourceChangeWithAnInvalidFieldKeepsTheOldSource) {
  DialogBench b;
  CInterruptSettingDialog d;
  open(d);
  fill(d, {1, 1, 0, 0, 0});
  // Auto is on with neither once nor repeat, so storing source 0 fails and the combo box is put
  // back to 0 along with m_nSource.
  d.m_cbSource.OnUserSelect(1);
  EXPECT_EQ(d.m_nSource, 0);
  EXPECT_EQ(d.m_cbSource.GetCurSel(), 0);
  fill(d, {1, 1, 1, 1, 0, "", "300"});
  d.m_cbSource.OnUserSelect(1);
  EXPECT_EQ(d.m_nSource, 1);
  EXPECT_EQ(d.m_Settings[0].oneShotCycles, 300u);
  // Apply ends the dialog with what it stored.
  fill(d, {1, 1, 0, 0, 1, "", "", "10", "20"});
  d.OnControlClicked(CInterruptSettingDialog::IDC_APPLY);
  EXPECT_TRUE(d.m_bApply);
  EXPECT_EQ(d.m_Settings[1].smallestInterval, 10u);
  EXPECT_EQ(d.m_Settings[1].largestInterval, 20u);
}

// The payload is the 44-byte placement, a count byte and 33 bytes per source, 111 in all. An entry
// holds five one-byte flags, a 4-byte address and three 8-byte numbers, low byte first. The order
// is not the structure's: the 1 after oneShotCycles in the initialiser is written fifth, ahead of
// the address, and the two zeros there take no bytes.
TEST(InterruptRecord, EntriesOfThirtyThreeBytesInTheRecordsOrder) {
  WINDOWPLACEMENT placement{};
  placement.length = 44;
  placement.rcNormalPosition = RECT{1, 2, 3, 4};
  INTERRUPTSETTING settings[2] = {};
  settings[0] = {1, 1, 1, 1, 0x12345, 0, 0x1122334455667788ULL, 1, 0, 5, 9};
  settings[1].unused1 = 1;
  const std::vector<BYTE> payload = InterruptRecordPayload(placement, settings, 2);
  ASSERT_EQ(payload.size(), 44u + 1 + 2 * 33);
  EXPECT_EQ(payload[44], 2);
  const std::vector<BYTE> first(payload.begin() + 45, payload.begin() + 78);
  EXPECT_EQ(first, (std::vector<BYTE>{1, 1, 1, 1, 1, 0x45, 0x23, 0x01, 0,    0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,
                                      5, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}));
  WINDOWPLACEMENT back{};
  INTERRUPTSETTING read[64] = {};
  int count = 0;
  ASSERT_TRUE(ReadInterruptRecordPayload(payload, &back, read, &count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(back.rcNormalPosition.right, 3);
  EXPECT_EQ(read[0].oneShotCycles, 0x1122334455667788ULL);
  EXPECT_EQ(read[0].oneShotAddress, 0x12345u);
  EXPECT_EQ(read[0].largestInterval, 9u);
  // The count still says 2, but the second entry now has 32 of its 33 bytes, so the read fails.
  std::vector<BYTE> shortened(payload.begin(), payload.end() - 1);
  EXPECT_FALSE(ReadInterruptRecordPayload(shortened, &back, read, &count)) << "an entry cut short";
}
