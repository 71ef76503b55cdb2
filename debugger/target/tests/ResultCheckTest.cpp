// The one result check: link results, emulator status words, and a disconnected target
// brought back by kind (the power-on cancel, the on-chip handshake, kind 5's resets).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "TargetBench.h"
#include "TargetLists.h"
#include "resources/VexoStrings.h"

namespace {

constexpr UINT kErrorBox = 0x1010;
constexpr UINT kQuestion = 0x21;

struct Message {
  UINT id;  // a string-table text, or 0 with `text`
  UINT type;
  const char* text = nullptr;
};

struct Case {
  const char* name;
  int kind;
  int linkResult;
  WORD statusWord;
  std::function<void(TargetBench&)> script;  // faults, answers, start-up state
  WORD status;
  std::vector<Message> messages;
  std::vector<std::string> trail;
  BOOL disconnected;  // m_bTargetDisconnected afterwards (1 before); a reset's own check clears it
};

void noScript(TargetBench&) {}
// Start-up done, with the target information of the chip that comes back.
void startedUp(TargetBench& b) {
  b.app().m_bStartupDone = 1;
  b.app().m_strTargetMcuName = "CHIP";
  std::ofstream(b.f.dir / "CHIP.TRG") << "[PVICEFUNC]\nTRACE=ENABLE\n[VAMRO]\nICEID=VAMID\n";
}
void handshakeReply(TargetBench& b, uint8_t reply) { b.ice.model<FakeConnectionModel>().handshakeBytes = {reply}; }

}  // namespace

TEST(ResultCheck, LinkResultsStatusWordsAndDisconnections) {
  const std::vector<std::string> none;
  const std::vector<std::string> vamro = {"pwon_cancel_vamro 0012"};
  // The handshake, then the target's chip identification and information sent again.
  // The target information check makes a new trace memory object, which reads the trace
  // pointer and sends the trace mode of the stopped target.
  const std::vector<std::string> reinitialised = {"pwon_cancel_vamro 0012", "tp_rd", "trmode_set",
                                                  "vamro_targetid_get 3F09", "vamro_targetinfo_set", "sdsrinf_set"};
  const Case cases[] = {
      // Link results: a message for four, none for the USB failure and the short write.
      {"error reply", 7, -10, 0, noScript, TARGET_COMM_FAILED, {{IDS_COMM_OVERRUN_ERROR, kErrorBox}}, none, 1},
      {"bad reply", 7, -20, 0, noScript, TARGET_COMM_FAILED, {{IDS_COMM_CHECKSUM_ERROR, kErrorBox}}, none, 1},
      {"time-out", 7, -30, 0, noScript, TARGET_COMM_FAILED, {{IDS_COMM_TIMEOUT_ERROR, kErrorBox}}, none, 1},
      {"no port", 7, -40, 0, noScript, TARGET_COMM_FAILED, {{IDS_COMM_PORT_ERROR, kErrorBox}}, none, 1},
      {"USB failure already shown", 7, 0, 0, noScript, TARGET_COMM_FAILED, {}, none, 1},
      {"short serial write", 7, -31, 0, noScript, TARGET_COMM_FAILED, {}, none, 1},
      // Emulator status words.
      {"a known status word", 7, 1, 0x6201, noScript, TARGET_ERROR, {{IDS_ICE_ERROR_6201, kErrorBox}}, none, 1},
      {"no text for the word", 7, 1, 0x6012, noScript, TARGET_ERROR, {{IDS_ICE_ERROR_6FFA, kErrorBox}}, none, 1},
      {"outside the emulator's words", 7, 1, 0x0002, noScript, TARGET_ERROR, {{IDS_ICE_ERROR_6FFA, kErrorBox}}, none, 1},
      {"chip information unreadable", 7, 1, 0x630C, noScript, TARGET_END, {}, none, 1},
      {"success clears the disconnection", 7, 1, 0, noScript, TARGET_OK, {}, none, 0},
      // A disconnected target on an in-circuit emulator: the power-on cancel.
      {"in-circuit: power-on cancel", 2, 1, 1, noScript, TARGET_OK, {}, {"pwon_cancel"}, 1},
      {"in-circuit: the cancel's link fails", 2, 1, 1,
       [](TargetBench& b) { b.ice.fail(kFakePwonCancel, FakeFault::of(FakeFault::NoReply)); }, TARGET_COMM_FAILED,
       {{0, MB_ICONEXCLAMATION, "USB : Failure to bulk in"}}, {"pwon_cancel"}, 1},
      // The on-chip kinds: the handshake again; once start-up is done, the target
      // information is sent again.
      {"kind 7: target back", 7, 1, 1, noScript, TARGET_OK, {}, vamro, 1},
      // The re-initialisation's own commands succeed, which clears the disconnection.
      {"kind 7: back after start-up", 7, 1, 1, startedUp, TARGET_OK, {}, reinitialised, 0},
      {"kind 7: re-initialisation fails", 7, 1, 1,
       [](TargetBench& b) {
         startedUp(b);
         b.app().m_nDebugMode = 1;  // and the emulator's debug ID is not the file's
       },
       TARGET_ERROR, {{IDS_INVALID_ID_REGISTER, kErrorBox}}, vamro, 1},
      {"kind 7: VTref abnormal", 7, 1, 1,
       [](TargetBench& b) { b.ice.fail(kFakePwonCancelVamro, FakeFault::statusWord(0x6309)); }, TARGET_ERROR, {}, vamro, 1},
      {"kind 7: chip not started", 7, 1, 1, [](TargetBench& b) { handshakeReply(b, 2); }, TARGET_COMM_FAILED, {}, vamro, 1},
      {"kind 8: handshake link fails", 8, 1, 1,
       [](TargetBench& b) { b.ice.fail(kFakePwonCancelVamro, FakeFault::of(FakeFault::Short)); }, TARGET_ERROR, {},
       vamro, 1},
      // Kind 5 asks whether to reset the target system, until the chip starts.
      {"kind 5: reset declined", 5, 1, 1,
       [](TargetBench& b) {
         handshakeReply(b, 2);
         b.f.ui.QueueAnswer(IDCANCEL);
       },
       TARGET_COMM_FAILED, {{IDS_ONCHIP_START_FAILED, kQuestion}}, vamro, 1},
      {"kind 5: second reset starts the chip", 5, 1, 1,
       [](TargetBench& b) {
         handshakeReply(b, 2);
         b.ice.model<FakeConnectionModel>().resetBytes = {2, 3};
         b.f.ui.QueueAnswer(IDOK);
         b.f.ui.QueueAnswer(IDOK);
       },
       TARGET_OK, {{IDS_ONCHIP_START_FAILED, kQuestion}, {IDS_ONCHIP_START_FAILED, kQuestion}},
       {"pwon_cancel_vamro 0012", "reset_system", "reset_system"}, 0},
      {"kind 5: a failed reset, then one that starts the chip", 5, 1, 1,
       [](TargetBench& b) {
         handshakeReply(b, 2);
         b.ice.fail(kFakeResetSystem, FakeFault::statusWord(0x6302));
         b.f.ui.QueueAnswer(IDOK);
         b.f.ui.QueueAnswer(IDOK);
       },
       TARGET_OK,
       {{IDS_ONCHIP_START_FAILED, kQuestion}, {IDS_ICE_ERROR_6302, kErrorBox}, {IDS_ONCHIP_START_FAILED, kQuestion}},
       {"pwon_cancel_vamro 0012", "reset_system", "reset_system"}, 0},
      // The simulator's flag is not the result check's.
      {"simulator", 4, 1, 1, noScript, TARGET_OK, {}, none, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetBench b;
    ScopedTargetLists lists;
    b.useEmulator(c.kind);
    b.app().m_bTargetDisconnected = 1;
    c.script(b);
    CTargetCommand command;
    command.CheckResult(c.linkResult, c.statusWord);
    EXPECT_EQ(command.m_wStatus, c.status);
    ASSERT_EQ(b.f.ui.Boxes().size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
      const Message& m = c.messages[i];
      EXPECT_EQ(b.f.ui.Boxes()[i].text, m.text ? m.text : b.text(m.id));
      EXPECT_EQ(b.f.ui.Boxes()[i].type, m.type);
    }
    EXPECT_EQ(b.ice.trail(), c.trail);
    EXPECT_EQ(b.app().m_bTargetDisconnected, c.disconnected);
  }
}

// The texts are the system's own, typos included.
TEST(ResultCheck, TextsOfTheLinkAndOfTheEmulator) {
  TargetBench b;
  const std::pair<UINT, const char*> texts[] = {
      {IDS_COMM_OVERRUN_ERROR, "Communications error: overrun or parity error."},
      {IDS_COMM_PORT_ERROR, "Error initializing communications port."},
      {IDS_ICE_ERROR_6301, "ICE error: 6301H\r\nCannnot execute direct instruction."},
      {IDS_ICE_ERROR_6309,
       "ICE error: 6309H\r\nVTref voltage of target is abnormal.\nPlease restart Vexo and the target system,\nafter "
       "checking the power supply of the target."},
      {IDS_ICE_ERROR_6FFC, "ICE error: 6FFCH\r\nError sending informations about hardware."},
  };
  for (const auto& [id, text] : texts) EXPECT_EQ(b.text(id), text) << id;
  // Every status word the emulator may give has its text, under its own number.
  VexoStringTable table = VexoStringTableOf(StringLanguage::English);
  int words = 0;
  for (std::size_t i = 0; i < table.count; ++i) words += table.entries[i].id >= 0x6000 && table.entries[i].id <= 0x6FFF;
  EXPECT_EQ(words, 41);
}

// A simulator function's result: the lock's time-out, a missing plug-in, another failure.
TEST(ResultCheck, SimulatorResults) {
  struct Case {
    int32_t result;
    WORD status;
    UINT message;
  } cases[] = {
      {0, TARGET_OK, 0},
      {15, TARGET_COMM_FAILED, IDS_COMM_TIMEOUT_ERROR},
      {-2, TARGET_ERROR, IDS_INVALID_SIMULATOR_DLL},
      {-1, TARGET_ERROR, IDS_ICE_ERROR_6FFA},
      {2, TARGET_ERROR, IDS_ICE_ERROR_6FFA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    TargetBench b(4);
    CTargetCommand command;
    EXPECT_EQ(command.CheckSimResult(c.result), c.status == TARGET_OK);
    EXPECT_EQ(command.m_wStatus, c.status);
    EXPECT_EQ(b.boxTexts(), c.message ? std::vector<std::string>{b.text(c.message)} : std::vector<std::string>{});
  }
  // An entry point that was never bound is a missing plug-in, not a crash.
  TargetBench b(4);
  CRegisterCommand command;
  RegPSW psw;
  g_bRegisterImageStale = 1;
  command.GetPSW(psw);
  EXPECT_EQ(command.m_wStatus, TARGET_ERROR);
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_INVALID_SIMULATOR_DLL)});
}
