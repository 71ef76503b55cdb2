// The connection set-up: a serial in-circuit emulator at its rate and port, the USB kinds
// with the on-chip handshake, the information items, the name checks and the block sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FakeEmulator.h"
#include "TargetBench.h"
#include "platform/RegistryStore.h"
#include "resources/VexoStrings.h"

namespace {

// The order counts, as tests compare the whole trail. Item 3F00 comes first because it holds the
// emulator's name, and a wrong name ends the set-up before anything else is read.
const std::vector<std::string> kInCircuitItems = {"siceinf_rd 3F00", "siceinf_rd 3F03", "siceinf_rd 3F02",
                                                  "siceinf_rd 3F01", "iceinf_rd"};

// Builds the full trail of an on-chip connection. The identification commands sit between items
// 3F02 and 3F01: one for a direct read, two when the short form fails and the long one follows,
// and none when the target file already gives the identification.
std::vector<std::string> onChipTrail(std::vector<std::string> targetId) {
  std::vector<std::string> trail = {"go_brkchk", "siceinf_rd 3F00", "siceinf_rd 3F03", "siceinf_rd 3F02"};
  trail.insert(trail.end(), targetId.begin(), targetId.end());
  trail.insert(trail.end(), {"siceinf_rd 3F01", "siceinf_rd 3F07"});
  return trail;
}

// Expects each box to close before the next one opens, so the events come strictly in pairs and
// boxes never overlap.
std::vector<std::string> statusBoxes(const std::vector<std::string>& texts) {
  std::vector<std::string> events;
  for (const std::string& text : texts) events.insert(events.end(), {"status open Initializing: " + text, "status closed"});
  return events;
}

}  // namespace

// Kind 2 over a pseudo-terminal: the rate of the baud index (0: found by the link, from
// the fastest of the list down), the COM port of the port index.
TEST(Connection, SerialRateAndPortByIndex) {
  // The expected port and rate stand beside the indices. The emulator starts out at the listening
  // rate and must end at linkedAt: baud index 12 is one past the last entry, 11, and falls back to
  // 38400, while port index 10 falls back to COM1.
  struct Case {
    const char* name;
    int baudIndex, portIndex, comPort;
    uint32_t listening, linkedAt;
  } cases[] = {
      {"automatic", 0, 0, 1, 9600, 115200},
      {"index 5", 5, 10, 1, 4800, 38400},
      {"above the table", 12, 3, 3, 19200, 38400},
      {"below the table", -1, 9, 9, 9600, 38400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetBench b(2);
    // The fake must be attached before the connection object is made, since the constructor runs
    // the whole set-up.
    b.ice.attachSerial(c.comPort, c.listening);
    b.connection = std::make_unique<CTargetConnection>(2, TRANSPORT_SERIAL, c.baudIndex, c.portIndex, 0);
    EXPECT_EQ(b.connection->m_wStatus, TARGET_OK);
    EXPECT_EQ(b.ice.serial()->rate(), c.linkedAt);
    EXPECT_EQ(g_pGamtel->GetBaudrate(), static_cast<int32_t>(c.linkedAt));
    EXPECT_EQ(b.ice.trail(), kInCircuitItems);
    EXPECT_EQ(g_dwReadBlockSize, 1920u);  // the emulator's 2048 less the framing, less 121
    EXPECT_EQ(g_dwWriteBlockSize, 1920u);
    EXPECT_EQ(g_astrIceInfo[0].str(), "Pv.J5ICE");
    EXPECT_EQ(b.connection->GetIceItem1Text().str(), "610");
    // The TCD file name carries the same 610 that the emulator reported as its item 1.
    EXPECT_EQ(g_strTcdFileName.str(), "M610.tcd");
    EXPECT_EQ(g_wIceInfoFirst, 0x0102);
    EXPECT_EQ(g_wIceInfoSecond, 0x0304);
    // A completed set-up leaves all eight cache marks set, so nothing cached before the connection
    // is taken as current.
    EXPECT_EQ(CacheMarkValues(), std::vector<BOOL>(8, 1));
    EXPECT_EQ(b.f.ui.Events(), statusBoxes({"Initializing...", "Setting baud rate...", "Linking to emulator...",
                                            "Reading data from emulator..."}));
    EXPECT_TRUE(b.boxTexts().empty());
  }
}

// The serial link tries a command three times; what the last try gives reaches the result
// check.
TEST(Connection, SerialLinkFaultsReachTheResultCheck) {
  // The times field says how many tries in a row go wrong. Three uses up the tries the link has,
  // while one leaves the second try to succeed.
  struct Case {
    const char* name;
    FakeFault::Kind fault;
    int times;
    WORD status;
    UINT message;  // 0: none
  } cases[] = {
      {"error replies", FakeFault::ErrorReply, 3, TARGET_COMM_FAILED, IDS_COMM_OVERRUN_ERROR},
      {"broken frames", FakeFault::BadFrame, 3, TARGET_COMM_FAILED, IDS_COMM_CHECKSUM_ERROR},
      {"one broken frame, then a good one", FakeFault::BadFrame, 1, TARGET_OK, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetBench b(2);
    b.ice.attachSerial(1, 9600);
    b.ice.fail(kFakeSiceinfRd, FakeFault::of(c.fault), c.times);
    b.connection = std::make_unique<CTargetConnection>(2, TRANSPORT_SERIAL, 2, 1, 0);
    EXPECT_EQ(b.connection->m_wStatus, c.status);
    EXPECT_EQ(b.boxTexts(), c.message ? std::vector<std::string>{b.text(c.message)} : std::vector<std::string>{});
    // A good connection reads four items with this command, and the one repeated try makes five.
    // In the failing rows the first item uses up its three tries and no further item is asked for.
    EXPECT_EQ(b.ice.count(kFakeSiceinfRd), c.status == TARGET_OK ? 5 : 3);
  }
}

TEST(Connection, SerialPortThatDoesNotOpen) {
  TargetBench b(2);
  // The registry entry sends COM4 to a path that does not exist, so opening the port fails. It has
  // to be written before the constructor looks the port up.
  platform::RegistryStore::currentUser().writeValue("Software\\Vorne\\Holvet\\Ports", "COM4", b.f.path("no-such-tty"));
  b.connection = std::make_unique<CTargetConnection>(2, TRANSPORT_SERIAL, 2, 4, 0);
  EXPECT_EQ(b.connection->m_wStatus, TARGET_COMM_FAILED);
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_COMM_PORT_ERROR)});
  // The box for reading data is missing from the list, which shows that the set-up stops at the
  // link.
  EXPECT_EQ(b.f.ui.Events(), statusBoxes({"Initializing...", "Setting baud rate...", "Linking to emulator..."}));
  EXPECT_EQ(CacheMarkValues(), std::vector<BOOL>(8, 0));
  EXPECT_NE(g_pGamtel, nullptr) << "a failed connection keeps its emulator object";
}

// The communications settings page: unchanged settings do nothing, USB is only stored, a
// new rate relinks the serial emulator. What the emulator hears tells a relink, not the
// address of the emulator object (a new one may take the freed one's place).
TEST(Connection, SetConnectionRelinksOnlyWhatChanged) {
  TargetBench b(2);
  b.ice.attachSerial(1, 9600);
  b.connection = std::make_unique<CTargetConnection>(2, TRANSPORT_SERIAL, 0, 1, 0);
  ASSERT_EQ(b.connection->m_wStatus, TARGET_OK);
  const FakeEmulator& serial = *b.ice.serial();
  // The rows build on one another, because the connection keeps the settings of the step before.
  // The rate is the one the emulator must have after the step, so it stays at 38400 for the USB
  // steps although index 7 stands for 57600.
  struct Step {
    const char* name;
    int32_t transport, baudIndex, portIndex;
    bool relinks;
    uint32_t rate;
  } steps[] = {
      {"unchanged", TRANSPORT_SERIAL, 0, 1, false, 115200},
      {"a new rate", TRANSPORT_SERIAL, 5, 1, true, 38400},
      {"the same again", TRANSPORT_SERIAL, 5, 1, false, 38400},
      {"USB is only stored", TRANSPORT_USB, 7, 1, false, 38400},
      {"USB unchanged", TRANSPORT_USB, 7, 1, false, 38400},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Frames and rate switches are counted before the call, as a relink shows only in what is
    // added. Both must grow on a relink, and neither may otherwise.
    const std::size_t framesBefore = serial.frames().size();
    const std::vector<uint32_t> switchesBefore = serial.switchesHeard();
    // The result is 1 in every step, so it does not tell whether a relink took place.
    EXPECT_EQ(b.connection->SetConnection(step.transport, step.baudIndex, step.portIndex), 1);
    EXPECT_EQ(serial.frames().size() > framesBefore, step.relinks);
    std::vector<uint32_t> switches = serial.switchesHeard();
    EXPECT_EQ(switches.size() > switchesBefore.size(), step.relinks);
    if (step.relinks) {
      EXPECT_EQ(switches.back(), step.rate);
    }
    EXPECT_EQ(serial.rate(), step.rate);
    EXPECT_EQ(g_pGamtel->GetBaudrate(), static_cast<int32_t>(step.rate));
  }
  EXPECT_EQ(b.ice.trail(), kInCircuitItems) << "relinking reads nothing";
}

// Each row scripts the emulator and the settings, connects, and compares status, messages,
// commands and globals. The trail is compared whole, so it also proves where a failing set-up
// stopped.
TEST(Connection, UsbKindsHandshakeNamesAndTargetIdentification) {
  using Script = std::function<void(TargetBench&)>;
  // Returns a script that makes the emulator report the given name as item 3F00. The pointer is
  // kept by the lambda, so the name must outlive it, as a string literal does.
  auto name = [](const char* n) { return [n](TargetBench& b) { b.ice.model<FakeConnectionModel>().items[0x3F00] = n; }; };
  // Kind 5 compares the name the emulator reports with the one in the settings, so both have to be
  // set for the set-up to get past item 3F00.
  auto vamro = [name](TargetBench& b) {
    name("Vamro")(b);
    b.app().m_strIceName = "Vamro";
  };
  // Status 1 in answer to go_brkchk makes the set-up go on with pwon_cancel_vamro. Rows without
  // this script never send that command.
  auto disconnected = [](TargetBench& b) { b.ice.fail(kFakeGoBrkchk, FakeFault::statusWord(1)); };
  const std::vector<std::string> id128 = {"vamro_targetid128_get 3F09"};
  const std::vector<std::string> handshake = {"go_brkchk", "pwon_cancel_vamro 0012"};
  // Messages are kept as resource ids and turned into texts once the bench exists. The
  // identification is 0 by default, which is what the rows that read none expect.
  struct Case {
    const char* name;
    int kind, debugMode;
    Script script;
    WORD status;
    std::vector<UINT> messages;
    std::vector<std::string> trail;
    ULONGLONG targetId = 0;
  } cases[] = {
      {"kind 7", 7, 0, [](TargetBench&) {}, TARGET_OK, {}, onChipTrail(id128), 0x00043456789ABCDE},
      {"kind 8", 8, 0, name("Pv.W27ICE"), TARGET_OK, {}, onChipTrail(id128), 0x00043456789ABCDE},
      {"kind 8 finds another emulator", 8, 0, [](TargetBench&) {}, TARGET_ERROR, {IDS_ILLEGAL_TARGET_ICE},
       {"go_brkchk", "siceinf_rd 3F00"}},
      {"kind 5: short identification", 5, 0, vamro, TARGET_OK, {}, onChipTrail({"vamro_targetid_get 3F09"}),
       0x1111111122222222},
      {"kind 5: long identification when the short one is unreadable", 5, 0,
       [vamro](TargetBench& b) {
         vamro(b);
         // Status 0x630C on the short identification raises no message. The set-up goes on to the
         // long form and takes its value instead.
         b.ice.fail(kFakeTargetIdGet, FakeFault::statusWord(0x630C));
       },
       TARGET_OK, {}, onChipTrail({"vamro_targetid_get 3F09", "vamro_targetid128_get 3F09"}), 0x00043456789ABCDE},
      {"kind 5 names another emulator than the settings", 5, 0,
       [name](TargetBench& b) {
         // The two names differ, so the set-up ends right after item 3F00 with an error, before
         // any identification is asked for.
         name("Vamro")(b);
         b.app().m_strIceName = "Belvoran";
       },
       TARGET_ERROR, {IDS_ILLEGAL_TARGET_ICE}, {"go_brkchk", "siceinf_rd 3F00"}},
      {"the target file gives the identification", 7, 0, [](TargetBench& b) { b.app().m_nPidInTrg = 1; }, TARGET_OK,
       {}, onChipTrail({})},
      {"kind 5 in Update mode lets a VTref fault pass", 5, 0,
       [vamro, disconnected](TargetBench& b) {
         vamro(b);
         disconnected(b);
         b.ice.fail(kFakePwonCancelVamro, FakeFault::statusWord(0x6309));
         // With Update mode on, the fault 0x6309 is neither shown nor counted as a failure, but
         // the set-up still ends after the handshake and reads no items.
         b.app().m_bUpdateMode = 1;
       },
       TARGET_OK, {}, handshake},
      {"kind 5 with a VTref fault", 5, 0,
       [vamro, disconnected](TargetBench& b) {
         vamro(b);
         disconnected(b);
         b.ice.fail(kFakePwonCancelVamro, FakeFault::statusWord(0x6309));
       },
       TARGET_ERROR, {IDS_ICE_ERROR_6309}, handshake},
      {"kind 5: the chip starts after a reset", 5, 0,
       [vamro, disconnected](TargetBench& b) {
         vamro(b);
         disconnected(b);
         // A handshake byte of 2 brings up the start-failed message. The answer must be queued
         // beforehand, because the box appears while connectUsb is still running.
         b.ice.model<FakeConnectionModel>().handshakeBytes = {2};
         b.f.ui.QueueAnswer(IDOK);
       },
       TARGET_OK, {IDS_ONCHIP_START_FAILED},
       [] {
         std::vector<std::string> t = {"go_brkchk", "pwon_cancel_vamro 0012", "reset_system"};
         // After the reset the set-up goes straight on to the items. The break check is not
         // repeated, so it is left out of the second half.
         for (const std::string& s : onChipTrail({"vamro_targetid_get 3F09"})) if (s != "go_brkchk") t.push_back(s);
         return t;
       }(),
       0x1111111122222222},
      {"kind 5: the reset declined", 5, 0,
       [vamro, disconnected](TargetBench& b) {
         vamro(b);
         disconnected(b);
         b.ice.model<FakeConnectionModel>().handshakeBytes = {2};
         // Declining the reset gives TARGET_COMM_FAILED rather than TARGET_ERROR, and no
         // reset_system is sent.
         b.f.ui.QueueAnswer(IDCANCEL);
       },
       TARGET_COMM_FAILED, {IDS_ONCHIP_START_FAILED}, handshake},
      {"kind 7 goes on after a VTref message", 7, 0,
       [disconnected](TargetBench& b) {
         disconnected(b);
         b.ice.fail(kFakePwonCancelVamro, FakeFault::statusWord(0x6309));
       },
       TARGET_OK, {IDS_ICE_ERROR_6309},
       [] {
         std::vector<std::string> t = onChipTrail({"vamro_targetid128_get 3F09"});
         // The handshake belongs directly after go_brkchk, which is the first entry, hence begin()
         // + 1. Kind 7 shows the fault but reads all its items afterwards.
         t.insert(t.begin() + 1, "pwon_cancel_vamro 0012");
         return t;
       }(),
       0x00043456789ABCDE},
      {"kind 7: an information item fails", 7, 0, [](TargetBench& b) { b.ice.fail(kFakeSiceinfRd, FakeFault::statusWord(0x6201)); },
       TARGET_ERROR, {IDS_ICE_ERROR_6201}, {"go_brkchk", "siceinf_rd 3F00"}},
      // The in-circuit kind over USB: "J5-Qov" is the wrong emulator in debug mode 0,
      // "Type-1" in the others, which read four more items instead of the TCD values.
      {"kind 2, debug mode 0, J5-Qov", 2, 0, name("J5-Qov"), TARGET_ERROR, {IDS_ILLEGAL_TARGET_ICE}, {"siceinf_rd 3F00"}},
      {"kind 2, debug mode 1, Type-1", 2, 1, name("Type-1"), TARGET_ERROR, {IDS_ILLEGAL_TARGET_ICE}, {"siceinf_rd 3F00"}},
      {"kind 2, debug mode 1, J5-Qov", 2, 1, name("J5-Qov"), TARGET_OK, {},
       {"siceinf_rd 3F00", "siceinf_rd 3F03", "siceinf_rd 3F02", "siceinf_rd 3F01", "siceinf_rd 3F04",
        "siceinf_rd 3F05", "siceinf_rd 3F06", "siceinf_rd 3F07"}},
      {"kind 6 only opens the device", 6, 0, [](TargetBench&) {}, TARGET_OK, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetBench b(c.kind);
    // The script must run before connectUsb, since the faults and names it sets are used up during
    // the set-up.
    c.script(b);
    b.connectUsb(c.kind, c.debugMode);
    EXPECT_EQ(b.connection->m_wStatus, c.status);
    std::vector<std::string> messages;
    for (UINT id : c.messages) messages.push_back(b.text(id));
    EXPECT_EQ(b.boxTexts(), messages);
    EXPECT_EQ(b.ice.trail(), c.trail);
    EXPECT_EQ(g_qwTargetId, c.targetId);
    // The block sizes are checked in the failing rows too, so they must be right even when the
    // name check ends the set-up. On-chip kinds read in blocks half the size of kind 2.
    EXPECT_EQ(g_dwWriteBlockSize, 1920u);
    EXPECT_EQ(g_dwReadBlockSize, c.kind == 2 ? 1920u : 960u);
    // TARGET_OK alone does not mean that data was read. The Update mode row stops after two
    // commands and kind 6 sends none, and both must leave the cache marks at 0.
    const bool complete = c.status == TARGET_OK && c.trail.size() > handshake.size();
    EXPECT_EQ(CacheMarkValues(), std::vector<BOOL>(8, complete ? 1 : 0));
    const std::vector<std::string>& events = b.f.ui.Events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("status open", 0) == 0; }),
              std::count(events.begin(), events.end(), "status closed"))
        << "every box the set-up showed is closed";
  }
}

// A USB connection has no rate to set and no serial link to find, so only two of the four status
// boxes appear.
TEST(Connection, PlainOnChipConnectionShowsItsStepsAndNamesTheEmulator) {
  TargetBench b(7);
  ASSERT_TRUE(b.connectUsb(7));
  EXPECT_EQ(b.f.ui.Events(), statusBoxes({"Initializing...", "Reading data from emulator..."}));
  EXPECT_EQ(g_astrIceInfo[0].str(), "Pv.J5ICE");
  EXPECT_EQ(g_astrIceInfo[2].str(), "1.10");
  EXPECT_EQ(g_astrIceInfo[3].str(), "2.00");
  EXPECT_EQ(g_astrIceInfo[7].str(), "DebugId");
  CString chip;
  *b.connection >> IceItem1TextManipulator(chip);
  EXPECT_EQ(chip.str(), "610");
  EXPECT_EQ(b.app().m_bTargetDisconnected, 0);
}

TEST(Connection, UsbDeviceThatDoesNotOpen) {
  TargetBench b(7);
  // The failure is set before connecting. One box with the exclamation icon is expected, and no
  // command at all reaches the emulator.
  b.ice.setUsbOpenFails(true);
  EXPECT_FALSE(b.connectUsb(7));
  EXPECT_EQ(b.connection->m_wStatus, TARGET_COMM_FAILED);
  ASSERT_EQ(b.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(b.f.ui.Boxes()[0].text, b.text(IDS_USB_OPEN_FAILED));
  EXPECT_EQ(b.f.ui.Boxes()[0].type, MB_ICONEXCLAMATION);
  EXPECT_TRUE(b.ice.trail().empty());
}

TEST(Connection, SimulatorIsOnlyNamed) {
  TargetBench b(4);
  b.connection = std::make_unique<CTargetConnection>(4, TRANSPORT_USB, 0, 1, 0);
  EXPECT_EQ(b.connection->m_wStatus, TARGET_OK);
  EXPECT_EQ(g_astrIceInfo[0].str(), "Simulator");
  // No emulator object is made for the simulator, unlike a serial connection that failed, which
  // keeps one. Code that uses g_pGamtel must therefore expect null here.
  EXPECT_EQ(g_pGamtel, nullptr);
  EXPECT_TRUE(b.f.ui.Events().empty());
  EXPECT_EQ(CacheMarkValues(), std::vector<BOOL>(8, 0));
}

TEST(Connection, BaudRatesAndPortsOfTheIndices) {
  // Index 0 has no rate of its own and gives -1, the value for a rate still to be found. Indices
  // outside 0 to 11 give 38400, the same as index 5.
  const int32_t rates[] = {-1, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 230400, 460800, 921600};
  for (int32_t index = 0; index < 12; ++index) EXPECT_EQ(CTargetConnection::BaudRateOf(index), rates[index]) << index;
  for (int32_t index : {-1, 12, 99}) EXPECT_EQ(CTargetConnection::BaudRateOf(index), 38400) << index;
  for (int32_t index = 2; index <= 9; ++index) EXPECT_EQ(CTargetConnection::PortOf(index), index);
  // Port index 1 is itself, and 0, negative values and anything from 10 up fall back to 1 as well.
  for (int32_t index : {-1, 0, 1, 10}) EXPECT_EQ(CTargetConnection::PortOf(index), 1) << index;
}
