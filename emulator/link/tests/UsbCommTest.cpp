/*
 * Tests the USB transport CUsbComm, the CHolvet link on top of it and the table of known devices.
 * A transport test fills the queues of a FakePipe, calls the transport, then checks the result,
 * what the pipe recorded, and what the host was told through its messages and connection flag. The
 * sequence number runs through these tests: it starts at 0, goes out in byte 5 of a request, has
 * to come back in the bulk reply, and advances once that reply is accepted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "FakeUsbPipe.h"
#include "Holvet.h"
#include "TestSupport.h"
#include "UsbComm.h"
#include "UsbDevices.h"
#include "platform/ManualWaitClock.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes replyFrame(uint8_t sequence, const Bytes& packet, const char* magic = "CHPM") {
  return FakePipe::replyFrame(sequence, packet, magic);
}
Bytes withLength(Bytes frame, uint32_t n) { return FakePipe::withLength(std::move(frame), n); }

// The pipe moves into the transport, so its State is shared: a test can still queue replies and
// read the counts after open(). open() takes dev as it is at the call, which lets a test swap in a
// new State for its next device.
struct UsbTest : ::testing::Test {
  PrivateSettings settings;
  RecordingHost host;
  std::shared_ptr<FakePipe::State> dev = std::make_shared<FakePipe::State>();
  std::unique_ptr<CUsbComm> open() { return std::make_unique<CUsbComm>(std::make_unique<FakePipe>(dev)); }
};

}  // namespace

TEST_F(UsbTest, RequestFrameCarriesHeaderAndSequence) {
  host.SetIceType(7);
  auto usb = open();
  EXPECT_EQ(host.GetUsbComm(), usb.get());
  EXPECT_EQ(host.GetUsbConnected(), 1);
  const uint8_t packet[] = {0xAA, 0xBB, 0xCC};
  ASSERT_EQ(usb->bulkOut(3, packet), 1);
  // Byte 5 is the sequence, still 0. Bytes 12 to 15 hold the packet length, low byte first, here
  // 3, and the packet follows from byte 16.
  EXPECT_EQ(dev->writes.at(0), (Bytes{'C', 'H', 'R', 'M', 1, 0, 0, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0xAA, 0xBB, 0xCC}));
  dev->reads.push_back(replyFrame(0, {0, 0, 7}));
  uint8_t reply[8];
  uint32_t length = 0;
  ASSERT_EQ(usb->bulkIn(reply, sizeof reply, &length), 1);
  EXPECT_EQ(Bytes(reply, reply + length), (Bytes{0, 0, 7}));
  ASSERT_EQ(usb->bulkOut(3, packet), 1);
  EXPECT_EQ(dev->writes.at(1)[5], 1);  // advanced with the accepted reply
}

// Refused replies fall into two groups: a malformed frame or an empty read leaves the connection
// flag at 1, while a wrong sequence number or a failed read lowers it to 0.
TEST_F(UsbTest, BadRepliesShowTheirMessageAndFail) {
  struct Case {
    const char* name;
    std::function<void(FakePipe::State&)> arrange;
    const char* message;
    int connectedAfter;
  };
  // In the overflow case 0xFFFFFFF8 plus the 16 header bytes wraps to 8 in 32 bits. That is below
  // the 18 bytes received, so a check on the wrapped sum would let the length through.
  const Case cases[] = {
      {"wrong magic", [](FakePipe::State& d) { d.reads.push_back(replyFrame(0, {0, 0}, "CHRM")); },
       "Illegal data received : EP2 (BulkIn)", 1},
      {"previous sequence", [](FakePipe::State& d) { d.reads.push_back(replyFrame(0xFF, {0, 0})); },
       "USB : Failure to bulk in", 0},
      {"length larger than received", [](FakePipe::State& d) { d.reads.push_back(withLength(replyFrame(0, {0, 0}), 3)); },
       "Illegal data received : EP2 (BulkIn)", 1},
      {"length past the buffer", [](FakePipe::State& d) { d.reads.push_back(replyFrame(0, Bytes(9, 1))); },
       "Illegal data received : EP2 (BulkIn)", 1},
      {"length field overflowing", [](FakePipe::State& d) { d.reads.push_back(withLength(replyFrame(0, {0, 0}), 0xFFFFFFF8)); },
       "Illegal data received : EP2 (BulkIn)", 1},
      {"short header", [](FakePipe::State& d) { d.reads.push_back(Bytes{'C', 'H', 'P', 'M', 1}); },
       "Illegal data received : EP2 (BulkIn)", 1},
      {"nothing received", [](FakePipe::State&) {}, "USB : Failure to bulk in", 1},
      {"read fails", [](FakePipe::State& d) { d.failRead = true; }, "USB : Failure to bulk in", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new device and transport for each case: the expected number is 0 again, and opening raises
    // the flag that an earlier case may have lowered.
    dev = std::make_shared<FakePipe::State>();
    host.messages.clear();
    auto usb = open();
    c.arrange(*dev);
    // bulkIn() is told of 8 bytes; the 4 behind them are guards that must keep their 0xEE.
    uint8_t reply[8 + 4];
    std::fill(std::begin(reply), std::end(reply), 0xEE);
    uint32_t length = 0;
    EXPECT_EQ(usb->bulkIn(reply, 8, &length), 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(host.GetUsbConnected(), c.connectedAfter);
    for (int i = 8; i < 12; ++i) ASSERT_EQ(reply[i], 0xEE);
  }
}

TEST_F(UsbTest, LostConnectionMakesNextRequestResetAndReopen) {
  auto usb = open();
  // 0xFF is the number just before 0 in a byte, so this reply counts as stale and brings the
  // connection down.
  dev->reads.push_back(replyFrame(0xFF, {0, 0}));
  uint8_t reply[8];
  uint32_t length = 0;
  ASSERT_EQ(usb->bulkIn(reply, sizeof reply, &length), 0);
  // Taken after the failure, so the checks below count just what the next bulkOut() adds.
  int resets = dev->resets, opens = dev->bulkOpens;
  const uint8_t packet[] = {1};
  ASSERT_EQ(usb->bulkOut(1, packet), 1);
  EXPECT_EQ(dev->resets, resets + 1);
  EXPECT_EQ(dev->bulkOpens, opens + 1);
  EXPECT_EQ(dev->writes.back()[5], 0);  // the rejected reply did not advance the number
  EXPECT_EQ(host.GetUsbConnected(), 1);

  dev->failWrite = true;
  EXPECT_EQ(usb->bulkOut(1, packet), 0);
  EXPECT_EQ(host.messages.back(), "USB : Failure to bulk out");
  EXPECT_EQ(host.GetUsbConnected(), 0);
}

TEST_F(UsbTest, InterruptReportIsCheckedAgainstWhatArrived) {
  auto usb = open();
  // Number 9 passes although no request has gone out, where a bulk reply would have to match. The
  // second frame claims 40 bytes but carries 2.
  dev->interrupts.push_back(replyFrame(9, {0, 0, 0x55}));
  dev->interrupts.push_back(withLength(replyFrame(9, {0, 0}), 40));
  uint8_t report[64];
  // The length goes in as the buffer's size and comes out as the report's, so it is set again
  // before each call.
  uint32_t length = sizeof report;
  ASSERT_EQ(usb->interruptIn(report, &length), 1);
  EXPECT_EQ(Bytes(report, report + length), (Bytes{0, 0, 0x55}));
  length = sizeof report;
  EXPECT_EQ(usb->interruptIn(report, &length), 0);
  EXPECT_EQ(host.messages.back(), "Illegal data received : EP4 (InterruptIn)");
  length = sizeof report;
  EXPECT_EQ(usb->interruptIn(report, &length), 0);  // nothing arrived
  EXPECT_EQ(length, 0u);
}

TEST_F(UsbTest, DescriptorsGiveTextsAndEndpoints) {
  // Configuration with one interface of two endpoints, then a descriptor of length 0
  // that must not stop the walk from ending.
  dev->config = {9, 2, 32, 0, 1, 1, 0, 0x80, 50, 9, 4, 0, 0, 2, 0xFF, 0, 0, 0,
                 7, 5, 0x01, 2, 0, 2, 0, 7, 5, 0x82, 2, 0, 2, 0};
  // The four descriptors take 9 + 9 + 7 + 7 = 32 bytes, so byte 32 is a length of 0. A walk that
  // stepped on by that length would stay there for ever.
  dev->config.resize(40, 0);
  auto fixed = open();
  // This device has no strings and its string indexes are 0, so these texts cannot be read from
  // it. The version matches its bytes 12 and 13: 02 01, low byte first, is 0x0102.
  EXPECT_EQ(fixed->getVendor(), "Vorne Semiconductor Co.,Ltd.");
  EXPECT_EQ(fixed->getProduct(), "J5 Core Board");
  EXPECT_EQ(fixed->getType(), "Pv.");
  EXPECT_EQ(fixed->getVersion(), "1.02");
  ASSERT_EQ(fixed->getEndPointDscrpt().size(), 2u);
  EXPECT_EQ(fixed->getEndPointDscrpt()[1].bEndpointAddress, 0x82);
  EXPECT_EQ(fixed->getInterfaceDscrpt().bNumEndpoints, 2);

  dev = std::make_shared<FakePipe::State>();
  dev->device[8] = 0x0A, dev->device[9] = 0x07;      // the vendor whose devices name themselves
  // Bytes 14 and 15 are the indexes of the vendor and product strings. A string descriptor starts
  // with its length and type 3, then holds UTF-16, low byte first: 2 + 3 * 2 = 8 bytes for the
  // first name. Entry 0 is the language list.
  dev->device[14] = 1, dev->device[15] = 2;
  dev->strings = {{4, 3, 0x09, 0x04}, {8, 3, 'A', 0, 'c', 0, 'm', 0}, {6, 3, 'X', 0, '1', 0}};
  auto named = open();
  EXPECT_EQ(named->getVendor(), "Acm");
  EXPECT_EQ(named->getProduct(), "X1");
}

TEST_F(UsbTest, CommunicationLogListsEveryByte) {
  host.logOn = true;
  auto usb = open();
  const uint8_t packet[] = {0x01, 0xFE};
  ASSERT_EQ(usb->bulkOut(2, packet), 1);
  // The whole log is compared, so opening with the log on must not have written to it.
  EXPECT_EQ(host.comLog,
            "\r\nSndData: 0x43 0x48 0x52 0x4D 0x01 0x00 0x00 0x00 0x00 0x00 0x00 0x01 0x02 0x00 "
            "0x00 0x00 - 0x01 0xFE ");
}

TEST_F(UsbTest, LinkOverUsbGivesReplyAndDoesNotRetry) {
  CHolvet link(7, open());
  dev->reads.push_back(replyFrame(0, {0, 0, 0x42}));
  const uint8_t request[] = {0x30, 0x01};
  uint8_t reply[16];
  uint16_t length = 0;
  ASSERT_EQ(link.packet(request, 2, reply, sizeof reply, &length), 1);
  EXPECT_EQ(Bytes(reply, reply + length), (Bytes{0, 0, 0x42}));
  EXPECT_EQ(link.packet(request, 2, reply, sizeof reply, &length), 0);  // nothing comes back
  // Two writes for two requests: the unanswered one was not sent again.
  EXPECT_EQ(dev->writes.size(), 2u);
  uint32_t none = 8;
  CHolvet serial(1, 1);
  EXPECT_EQ(serial.interruptIn(reply, &none), -40);
}

TEST_F(UsbTest, WithoutADeviceTheConnectionFlagStaysDown) {
  host.SetIceType(7);
  // Raised beforehand, so the 0 below shows that building the link lowers it.
  host.SetUsbConnected(1);
  CHolvet link(7, 2);  // the libusb device of kind 7: none on this machine
  EXPECT_EQ(host.GetUsbConnected(), 0);
  const uint8_t request[] = {0x30, 0x01};
  uint8_t reply[16];
  uint16_t length = 0;
  EXPECT_EQ(link.packet(request, 2, reply, sizeof reply, &length), 0);
  EXPECT_EQ(host.messages.back(), "USB : Failure to open the device");
}

TEST_F(UsbTest, SecondHolderOfTheDeviceLockGetsNoDevice) {
  host.SetIceType(5);
  setenv("XDG_RUNTIME_DIR", settings.dir.c_str(), 1);
  auto first = open();
  EXPECT_EQ(host.GetUsbConnected(), 1);
  platform::ManualWaitClock clock;  // moved by the lock's polls alone
  auto second = std::make_unique<CUsbComm>(std::make_unique<FakePipe>(dev), clock);
  EXPECT_EQ(host.GetUsbConnected(), 0);
  EXPECT_EQ(clock.NowMs(), 3000);  // it waited its three seconds, then gave up
  second.reset();
  // The lock lasts as long as its holder: once the first transport is gone, a new one gets the
  // device.
  first.reset();
  auto again = open();
  EXPECT_EQ(host.GetUsbConnected(), 1);
  unsetenv("XDG_RUNTIME_DIR");
}

TEST(UsbDevices, TableTakesTheSettingsRows) {
  // Stands before the first table is read, so rows from the user's own settings cannot get in.
  PrivateSettings settings;
  EXPECT_TRUE(IsEmulatorDevice(UsbDeviceTable(), 7, 0x1234, 0x401B));
  EXPECT_FALSE(IsEmulatorDevice(UsbDeviceTable(), 7, 0x1234, 0x5678));
  // Numbers are hexadecimal with or without 0x. The two malformed entries must not cost the good
  // one between them.
  settings.set("Software\\Vorne\\Holvet\\UsbDevices", "Kind7", "1234:5678, bad, 0xABCD:0x0001, 1:");
  std::vector<UsbDeviceId> table = UsbDeviceTable();
  EXPECT_TRUE(IsEmulatorDevice(table, 7, 0x1234, 0x5678));
  EXPECT_TRUE(IsEmulatorDevice(table, 7, 0xABCD, 0x0001));
  EXPECT_FALSE(IsEmulatorDevice(table, 8, 0x1234, 0x5678));
  EXPECT_FALSE(IsEmulatorDevice(table, 4, 0x1234, 0x401B));  // the simulator has no device
  // 0x12345 does not fit the 16 bits of a USB vendor number, so the entry is dropped.
  EXPECT_EQ(ParseUsbDeviceList(5, "12345:1").size(), 0u);
}

// The seed is fixed, so a failing round comes back on the next run. A reply may be taken or
// refused; what counts is that a taken one fits 16 bytes and the guards stay whole.
TEST_F(UsbTest, RandomRepliesNeverWritePastTheBuffer) {
  std::mt19937 random(19);
  auto usb = open();
  for (int i = 0; i < 500; ++i) {
    Bytes frame = replyFrame(static_cast<uint8_t>(random() % 2 ? 0 : random()), {});
    // 0 to 47 bytes: under 16 the header itself is cut short.
    frame.resize(random() % 48);
    for (std::size_t b = 16; b < frame.size(); ++b) frame[b] = static_cast<uint8_t>(random());
    // Two times in three the length is 0 to 39, close to the real sizes; otherwise it can be any
    // 32-bit value.
    if (frame.size() >= 16) frame = withLength(frame, random() % 3 ? random() % 40 : static_cast<uint32_t>(random()));
    dev->reads.push_back(frame);
    uint8_t reply[16 + 4];
    std::fill(std::begin(reply), std::end(reply), 0xEE);
    uint32_t length = 0;
    int result = usb->bulkIn(reply, 16, &length);
    ASSERT_TRUE(result == 0 || result == 1);
    if (result == 1) {
      ASSERT_LE(length, 16u);
    }
    for (int g = 16; g < 20; ++g) ASSERT_EQ(reply[g], 0xEE) << i;
  }
}
