// A target that the scripted on-chip debug emulator reports powered anew, and the chip
// identification it gives: the fields decoded from both identification layouts, what is
// sent to the emulator again, the security ID of kind 5 and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <tuple>

#include "FakeIceConnection.h"
#include "FakeIceFlash.h"
#include "FakeIceSettings.h"
#include "TargetBench.h"
#include "TargetLists.h"
#include "files/DclInfo.h"

namespace {

struct ChipFields {
  BYTE high, newFormat;
  WORD keepOffset, keepSize;
  BYTE flashBlocks, blockSizeCount;
  DWORD blockSize;
  BYTE ramByte, maskRom, attribute;
  std::array<BYTE, 4> digits;
};

ChipFields FieldsOf(const CNqBaseApp& a) {
  return {a.m_nChipHigh,    a.m_bChipNewFormat, a.m_wKeepOffset,   a.m_wKeepSize,
          a.m_nFlashBlocks, a.m_nBlockSizeCount, a.m_nBlockSizeCount ? a.m_pdwBlockSizes[0] : 0,
          a.m_nChipRamByte, a.m_bMaskRomFlag,   a.m_nChipAttr,     {a.m_anChipDigits[0], a.m_anChipDigits[1],
                                                                     a.m_anChipDigits[2], a.m_anChipDigits[3]}};
}

bool operator==(const ChipFields& x, const ChipFields& y) {
  return std::tie(x.high, x.newFormat, x.keepOffset, x.keepSize, x.flashBlocks, x.blockSizeCount, x.blockSize,
                  x.ramByte, x.maskRom, x.attribute, x.digits) ==
         std::tie(y.high, y.newFormat, y.keepOffset, y.keepSize, y.flashBlocks, y.blockSizeCount, y.blockSize,
                  y.ramByte, y.maskRom, y.attribute, y.digits);
}

TEST(ChipInformation, BothLayouts) {
  struct Case {
    const char* name;
    std::array<uint32_t, 4> id;  // the 64-bit form's two words, or the 128-bit form's four
    bool only128;
    ChipFields fields;
  } cases[] = {
      // 0xC1 RAM byte, mask ROM, size code 5; 2 sizes, 4 blocks; high byte 0x12 (bit 30
      // clear), attribute 3, digits 4 5 6 7.
      {"the old layout", {0xC185245A, 0x12034567, 0, 0}, false,
       {0x12, 0, 512, 512, 4, 2, 5 * 2048, 0xC1, 1, 3, {4, 5, 6, 7}}},
      // High words: keep offset code 3 (none), keep size code 5 (64), low byte 0x30.
      {"new layout: no keep offset, size code 5", {0, 0x7430, 0xC105245A, 0x52034567}, true,
       {0x52, 1, 0, 64, 0x34, 2, 2048u << 5, 0xC1, 0, 3, {4, 5, 6, 7}}},
      // Keep offset code 1 (1024), keep size code 4 (32), low byte 0x10, size code 9.
      {"new layout: size code 9 halves", {0, 0x3010, 0x0189245A, 0x40000001}, true,
       {0x40, 1, 1024, 32, 0x14, 2, 2048u >> 7, 0x01, 1, 0, {0, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetBench b;
    b.useEmulator(7);
    std::copy(c.id.begin(), c.id.end(), b.ice.model<FakeConnectionModel>().targetId);
    if (c.only128) b.ice.fail(kFakeTargetIdGet, FakeFault::statusWord(0x630C));
    ASSERT_TRUE(b.app().DecodeChipInformation());
    EXPECT_TRUE(FieldsOf(b.app()) == c.fields);
    EXPECT_TRUE(b.f.ui.Boxes().empty());
  }
}

TEST(ChipInformation, UnreadableIdentifications) {
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "the 128-bit form fails too" : "the 64-bit form fails otherwise");
    TargetBench b;
    b.useEmulator(7);
    b.app().m_nChipHigh = 0x77;
    if (second) {
      b.ice.fail(kFakeTargetIdGet, FakeFault::statusWord(0x630C));
      b.ice.fail(kFakeTargetId128Get, FakeFault::statusWord(0x6201));
    } else {
      b.ice.fail(kFakeTargetIdGet, FakeFault::statusWord(0x6201));
    }
    EXPECT_FALSE(b.app().DecodeChipInformation());
    EXPECT_EQ(b.app().m_nChipHigh, 0x77) << "the fields stay";
  }
}

constexpr const char* kTrg = "[PVICEFUNC]\nTRACE=ENABLE\n[VAMROFUNC]\nTRACE=ENABLE\n[VAMRO]\nICEID=VAMID\nBRKPOINTVAL=3\n";

struct ReinitialiseBench : TargetBench {
  ScopedTargetLists lists;
  CDclInfo dcl;
  explicit ReinitialiseBench(int kind, bool withTrg = true) : TargetBench(kind) {
    useEmulator(kind);
    if (withTrg) std::ofstream(f.dir / "CHIP.TRG") << kTrg;
    app().m_strTargetMcuName = "CHIP";
    app().m_bStartupDone = 1;
    app().m_strFirmwareVersion = "2.00";
    app().m_strDebugId = "VAMID";
    g_pDclInfo = &dcl;
    DclLimits.romWindowStart = 0x8000;
    g_dwKeepAddress = 0x1FDF0;
  }
  ~ReinitialiseBench() {
    g_pDclInfo = nullptr;
    DclLimits = {};
    g_dwKeepAddress = 0;
  }
  void defineDsr(DWORD address) {
    SfrNameEntry dsr;
    std::strcpy(dsr.name, "DSR");
    dsr.address = address;
    dcl.sfrNames->Append(dsr);
  }
  FakeSettingsModel& settings() { return ice.model<FakeSettingsModel>(); }
  FakeFlashModel& flash() { return ice.model<FakeFlashModel>(); }
};

TEST(TargetReinitialise, WhatIsSentAgain) {
  ReinitialiseBench b(7);
  b.defineDsr(0xF000);
  b.ice.model<FakeConnectionModel>().targetId[0] = 0xC1000000;
  EXPECT_TRUE(b.app().ReinitialiseTarget());
  EXPECT_EQ(b.app().m_nChipRamByte, 0xC1);
  EXPECT_EQ(b.settings().targetInfo, (std::array<uint32_t, 4>{0x8000, 0xC1FF, 0x1FDF0, 4}));
  EXPECT_EQ(b.settings().dsrFlag, 1);
  EXPECT_EQ(b.settings().dsrAddress, 0xF000u);
  EXPECT_TRUE(b.f.ui.Boxes().empty());
}

TEST(TargetReinitialise, OutcomesByKindAndSecurityId) {
  struct Case {
    const char* name;
    int kind;
    bool trg;
    std::vector<WORD> storedId;
    bool locked;
    BOOL result;
    bool sent;  // the target information went out
    std::vector<std::string> messages;
  } cases[] = {
      {"no target information file: nothing is sent", 7, false, {}, false, FALSE, false,
       {"Target information file(.TRG) not found."}},
      {"kind 8 sends the same", 8, true, {}, true, TRUE, true, {}},
      {"kind 5, an unprotected chip", 5, true, {}, false, TRUE, true, {}},
      {"kind 5, the stored ID unlocks", 5, true, {0x1234, 0x5678}, true, TRUE, true, {}},
      {"kind 5, a wrong stored ID", 5, true, {0x1234}, true, FALSE, true, {"Incorrect value in Security ID."}},
      // Nobody can be asked for an ID here (no dialog): the check says why it fails.
      {"kind 5, protected without an ID", 5, true, {}, true, FALSE, true, {"Incorrect value in Security ID."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReinitialiseBench b(c.kind, c.trg);
    b.flash().locked = c.locked;
    b.app().m_nSecIdCount = static_cast<BYTE>(c.storedId.size());
    std::copy(c.storedId.begin(), c.storedId.end(), b.app().m_awSecId);
    EXPECT_EQ(b.app().ReinitialiseTarget(), c.result);
    EXPECT_EQ(b.settings().targetInfo[3], c.sent ? 4u : 0u);
    std::vector<std::string> firstLines;
    for (const std::string& text : b.boxTexts()) firstLines.push_back(text.substr(0, text.find('\r')));
    EXPECT_EQ(firstLines, c.messages);
    if (c.kind == 5 && c.storedId.empty()) {
      EXPECT_EQ(b.ice.count(kFakeSecIdSet), 0) << "no ID is sent";
    }
    // No DSR in the device definition: the register is reported absent.
    EXPECT_EQ(b.settings().dsrFlag, 0);
  }
}

}  // namespace
