/*
 * Exercises the serial link against a FakeEmulator reached through a device path, covering
 * framing, reply checks, retries, rate selection and ports that cannot be used. The fixture stores
 * the emulator's path as COM3 and gives the link a QuietLinkClock tied to that emulator, so waits
 * can be checked to the millisecond. A test first calls configure or ini_ComTag, then ini_packet,
 * and only then exchanges packets. The results seen are 1 for success, -10 for an error reply, -20
 * for a damaged one, -30 for a time-out and -40 for no link.
 */
#include <gtest/gtest.h>

#include <termios.h>

#include <random>

#include "FakeEmulator.h"
#include "Holvet.h"
#include "QuietLinkClock.h"
#include "RsPort.h"
#include "TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The link's waits run on a clock that moves only when the fake emulator has nothing more
// to send, so a slow machine never turns a reply into a time-out; each wait that times out
// takes its time-out plus the one millisecond by which it is passed.
constexpr int32_t kFuncTimeout = 2000, kLinkCmdTimeout = 2000, kRequestTimeout = 2000;
// Kept short because the tests that use it expect silence.
constexpr int32_t kSilenceTimeout = 100;
constexpr int32_t kPort = 3;

// A reply that echoes the request behind a status word of 0.
Bytes echo(const FakeEmulator::Frame& f) {
  Bytes data = {0, 0};
  for (uint8_t b : f.data) data.push_back(b);
  return FakeEmulator::frame(f.sequence, 'F', data);
}

// The order of the members matters: the clock is built from the emulator, so the emulator must be
// declared before it.
struct SerialLinkTest : ::testing::Test {
  PrivateSettings settings;
  RecordingHost host;
  FakeEmulator emulator{9600};
  // The list of rates ends with 0.
  int32_t rates[3] = {9600, 19200, 0};
  CHolvet link{1, 1};
  std::shared_ptr<QuietLinkClock> clock = std::make_shared<QuietLinkClock>(emulator);

  void SetUp() override {
    ASSERT_FALSE(emulator.path().empty());
    settings.set("Software\\Vorne\\Holvet\\Ports", "COM3", emulator.path());
    link.SetClock(clock);
  }
  // Tests pass a fixed rate here; the automatic search is started by -1 in its own test.
  void configure(int32_t baud) {
    link.ini_ComTag(kFuncTimeout, kLinkCmdTimeout, kRequestTimeout, kPort, 27, baud, rates);
  }
  int exchange(const Bytes& request, uint8_t* reply, uint32_t capacity, uint16_t* length) {
    return link.packet(request.data(), static_cast<uint16_t>(request.size()), reply, capacity, length);
  }
};

}  // namespace

TEST(RsPort, ComNumberMapsToSettingOrDefaultPath) {
  PrivateSettings settings;
  // With no setting stored, the default path is one lower than the COM number.
  EXPECT_EQ(CRsPort::DevicePath(3), "/dev/ttyS2");
  settings.set("Software\\Vorne\\Holvet\\Ports", "COM3", "/dev/ttyUSB0");
  EXPECT_EQ(CRsPort::DevicePath(3), "/dev/ttyUSB0");
  EXPECT_EQ(CRsPort::DevicePath(1), "/dev/ttyS0");
}

TEST_F(SerialLinkTest, FramesRequestChecksReplyAndNumbersFrames) {
  configure(9600);
  uint32_t size = 0;
  ASSERT_EQ(link.ini_packet(&size), 1);
  EXPECT_EQ(size, 2048u);
  termios tio{};
  // The terminal settings are read back from the emulator's side, which shows what the link really
  // applied to the port.
  ASSERT_EQ(tcgetattr(emulator.slaveFd(), &tio), 0);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));  // format 27: 8 bits,
  EXPECT_FALSE(tio.c_cflag & PARENB);                          // no parity,
  EXPECT_TRUE(tio.c_cflag & CSTOPB);                           // two stop bits

  emulator.setResponder(echo);
  uint8_t reply[64];
  uint16_t length = 0;
  ASSERT_EQ(exchange({0x12, 0x34}, reply, sizeof reply, &length), 1);
  EXPECT_EQ(Bytes(reply, reply + length), (Bytes{0, 0, 0x12, 0x34}));
  FakeEmulator::Frame sent = emulator.commandFrames().at(0);
  uint8_t seq = sent.sequence;
  // The sum covers sequence, command and data, modulo 256, and the last byte is its negative, so
  // the two add up to 0. With sequence 0 the sum is 0x46 + 0x12 + 0x34 = 0x8C and the last byte
  // 0x74. The length field of 4 counts the sequence, the command and two data bytes.
  uint8_t sum = static_cast<uint8_t>(seq + 'F' + 0x12 + 0x34);
  EXPECT_EQ(sent.raw, (Bytes{'Z', 0, 4, seq, 'F', 0x12, 0x34, sum, static_cast<uint8_t>(-sum)}));

  // Frames longer than the output buffer and the receive ring go through whole.
  Bytes big(5000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> bigReply(6000);
  ASSERT_EQ(exchange(big, bigReply.data(), 6000, &length), 1);
  // The 5000 bytes come back behind the two status bytes, hence 5002 and the offset of 2 in the
  // comparison.
  ASSERT_EQ(length, 5002);
  EXPECT_TRUE(std::equal(big.begin(), big.end(), bigReply.begin() + 2));

  // Every frame takes the next number, 255 wrapping to 0.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(exchange({0x01}, reply, sizeof reply, &length), 1) << i;
  std::vector<FakeEmulator::Frame> all = emulator.commandFrames();
  // One short exchange, one big one and 256 in the loop make 258 frames. More would mean that a
  // frame had been sent again.
  ASSERT_EQ(all.size(), 258u);
  for (std::size_t i = 1; i < all.size(); ++i)
    ASSERT_EQ(all[i].sequence, static_cast<uint8_t>(all[i - 1].sequence + 1)) << i;
}

TEST_F(SerialLinkTest, BadRepliesAreCommunicationErrorsNeverOverruns) {
  configure(9600);
  uint32_t size = 0;
  ASSERT_EQ(link.ini_packet(&size), 1);
  // Overwrites only the length field, high byte first, and leaves the data and checksum as they
  // were, so the field disagrees with the frame.
  auto withLength = [](Bytes frame, uint16_t length) {
    frame[1] = static_cast<uint8_t>(length >> 8);
    frame[2] = static_cast<uint8_t>(length);
    return frame;
  };
  struct Case {
    const char* name;
    std::function<Bytes(const FakeEmulator::Frame&)> reply;
    int expected;
  };
  const Case cases[] = {
      {"good", echo, 1},
      {"garbage before the start byte",
       [](const FakeEmulator::Frame& f) {
         Bytes out = {0x00, 0xFF, 0x13, 0x46};
         Bytes fr = echo(f);
         out.insert(out.end(), fr.begin(), fr.end());
         return out;
       },
       1},
      {"error reply", [](const FakeEmulator::Frame& f) { return FakeEmulator::frame(f.sequence, 'E', {0x60, 0x01}); }, -10},
      {"bad checksum", [](const FakeEmulator::Frame& f) { Bytes r = echo(f); r[r.size() - 2] ^= 1; return r; }, -20},
      {"bad complement", [](const FakeEmulator::Frame& f) { Bytes r = echo(f); r.back() ^= 1; return r; }, -20},
      {"other sequence", [](const FakeEmulator::Frame& f) { return FakeEmulator::frame(f.sequence + 1, 'F', {0, 0}); }, -20},
      {"length smaller than the data", [&](const FakeEmulator::Frame& f) { return withLength(echo(f), 4); }, -20},
      {"length larger than the data", [&](const FakeEmulator::Frame& f) { return withLength(echo(f), 9); }, -30},
      {"length without data", [&](const FakeEmulator::Frame& f) { return withLength(echo(f), 2); }, -20},
      {"length zero", [&](const FakeEmulator::Frame& f) { return withLength(echo(f), 0); }, -20},
      {"length past the buffer", [&](const FakeEmulator::Frame& f) { return withLength(echo(f), 0xFFFF); }, -20},
      {"silence", [](const FakeEmulator::Frame&) { return Bytes(); }, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emulator.setResponder(c.reply);
    // The link is told of 16 bytes only; the 8 behind them are guard bytes that must keep their
    // 0xEE.
    uint8_t reply[16 + 8];
    std::fill(std::begin(reply), std::end(reply), 0xEE);
    // Starts far above the capacity, so the check against 16 also shows that the link sets the
    // length when it fails.
    uint16_t length = 0xFFFF;
    const int64_t begin = clock->NowMs();
    EXPECT_EQ(exchange({0x21, 0x22, 0x23}, reply, 16, &length), c.expected);
    // A reply, whole or bad, ends a wait at once; a missing byte only by the time-out, in
    // each of the three tries.
    EXPECT_EQ(clock->NowMs() - begin, c.expected == -30 ? 3 * (kFuncTimeout + 1) : 0);
    EXPECT_LE(length, 16);
    for (int i = 16; i < 24; ++i) ASSERT_EQ(reply[i], 0xEE) << "written past the buffer";
    if (c.expected == 1) {
      EXPECT_EQ(Bytes(reply, reply + length), (Bytes{0, 0, 0x21, 0x22, 0x23}));
    }
    emulator.setResponder(echo);  // the link recovers for the next case
    // One good exchange shows that nothing left over from the bad reply disturbs the next one.
    ASSERT_EQ(exchange({0x01}, reply, 16, &length), 1);
  }
}

TEST_F(SerialLinkTest, FailedExchangeIsTriedTwiceMore) {
  configure(9600);
  uint32_t size = 0;
  ASSERT_EQ(link.ini_packet(&size), 1);
  constexpr int32_t kTryTimeout = 1000;  // every silent try waits it out
  link.changeFuncTimeout(kTryTimeout);
  struct Case {
    int silentFrames;
    int expected;
    std::size_t framesSent;
  };
  // Two silent frames leave the third try to succeed, after 2 * 1001 = 2002 ms; three use up all
  // the tries and end in -30 after 3003 ms. Three frames are sent either way.
  for (const Case& c : {Case{2, 1, 3}, Case{3, -30, 3}}) {
    SCOPED_TRACE(c.silentFrames);
    // The counter is shared so that it outlives this loop pass together with the responder that
    // holds it.
    auto silent = std::make_shared<std::atomic<int>>(c.silentFrames);
    emulator.setResponder([silent](const FakeEmulator::Frame& f) {
      return (*silent)-- > 0 ? Bytes() : echo(f);
    });
    // The emulator keeps the frames of earlier cases, so only the difference belongs to this one.
    std::size_t before = emulator.commandFrames().size();
    const int64_t begin = clock->NowMs();
    uint8_t reply[32];
    uint16_t length = 0;
    EXPECT_EQ(exchange({0x05}, reply, sizeof reply, &length), c.expected);
    EXPECT_EQ(emulator.commandFrames().size() - before, c.framesSent);
    EXPECT_EQ(clock->NowMs() - begin, c.silentFrames * (kTryTimeout + 1));
  }
  // A time-out of 0 still ends the wait.
  EXPECT_EQ(link.changeFuncTimeout(0), kTryTimeout);
  emulator.setResponder([](const FakeEmulator::Frame&) { return Bytes(); });
  uint8_t reply[32];
  uint16_t length = 0;
  const int64_t begin = clock->NowMs();
  EXPECT_EQ(exchange({0x05}, reply, sizeof reply, &length), -30);
  EXPECT_EQ(clock->NowMs() - begin, 3 * 2);  // taken as 1 ms, passed by 1 ms
}

TEST_F(SerialLinkTest, FailedLinkCheckLinksAgainBeforeTheRetry) {
  configure(19200);
  uint32_t size = 0;
  ASSERT_EQ(link.ini_packet(&size), 1);
  EXPECT_EQ(emulator.rate(), 19200u);
  // One silent frame makes the first try fail, and one ignored link check makes the link doubt the
  // connection. Together they force it to link again before the retry succeeds.
  auto silent = std::make_shared<std::atomic<int>>(1);
  emulator.setResponder([silent](const FakeEmulator::Frame& f) { return (*silent)-- > 0 ? Bytes() : echo(f); });
  emulator.ignoreLinkChecks(1);
  // Linking at 19200 has already caused rate switches, so the test compares against the count
  // taken here.
  std::size_t switches = emulator.switchesHeard().size();
  uint8_t reply[32];
  uint16_t length = 0;
  EXPECT_EQ(exchange({0x07}, reply, sizeof reply, &length), 1);
  EXPECT_GT(emulator.switchesHeard().size(), switches);  // 'R' went out again
}

TEST_F(SerialLinkTest, AutomaticLinkingTriesFromTheLastRateAndKeepsTheOneFound) {
  int32_t list[4] = {9600, 19200, 38400, 0};
  emulator.setSupportedRates({9600, 19200});  // cannot go to 38400
  // A rate of -1 asks the link to find one from the list itself. It begins with the last entry,
  // 38400, which this emulator refuses, and settles on 19200.
  link.ini_ComTag(kFuncTimeout, kLinkCmdTimeout, kRequestTimeout, kPort, 27, -1, list);
  uint32_t size = 0;
  ASSERT_EQ(link.ini_packet(&size), 1);
  EXPECT_EQ(link.GetBaudrate(), 19200);
  EXPECT_EQ(link.GetFoundBaud(), 19200);
  EXPECT_EQ(emulator.rate(), 19200u);
  // 38400 was asked for first: heard at 9600 only, where the emulator listened.
  std::vector<uint32_t> heard = emulator.switchesHeard();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), 38400u);
  EXPECT_EQ(heard.back(), 19200u);
  link.last_packet();  // back to the first rate of the list
  EXPECT_EQ(emulator.rate(), 9600u);
  link.last_packet();  // nothing open: nothing happens
}

TEST_F(SerialLinkTest, SilentEmulatorTimesOutAndMissingPortIsNoLink) {
  FakeEmulator deaf{4800};  // listens at a rate the list never uses
  settings.set("Software\\Vorne\\Holvet\\Ports", "COM4", deaf.path());
  settings.set("Software\\Vorne\\Holvet\\Ports", "COM5", "/nonexistent/ttyS4");
  uint32_t size = 0;
  // The clock must follow the emulator at the port in use; the fixture's clock watches the other
  // one.
  link.SetClock(std::make_shared<QuietLinkClock>(deaf));
  link.ini_ComTag(kSilenceTimeout, kSilenceTimeout, kSilenceTimeout, 4, 27, 9600, rates);
  // The port opens but nothing answers, which is a time-out; the port that cannot be opened below
  // gives -40 instead.
  EXPECT_EQ(link.ini_packet(&size), -30);
  link.last_packet();

  link.ini_ComTag(kSilenceTimeout, kSilenceTimeout, kSilenceTimeout, 5, 27, 9600, rates);
  EXPECT_EQ(link.ini_packet(&size), -40);
  uint8_t reply[8];
  uint16_t length = 0;
  // Without a link a packet fails with the same -40.
  EXPECT_EQ(link.packet(reply, 1, reply, sizeof reply, &length), -40);
}

TEST_F(SerialLinkTest, PortHeldByAnotherProgramIsNoLink) {
  platform::SerialPort other;
  // Holding the port open here is enough to make the link's own attempt to open it fail.
  ASSERT_TRUE(other.open(emulator.path()));
  configure(9600);
  uint32_t size = 0;
  EXPECT_EQ(link.ini_packet(&size), -40);
}

TEST_F(SerialLinkTest, RandomRepliesEndWithinTheTimeOutAndStayInTheBuffer) {
  configure(9600);
  uint32_t size = 0;
  ASSERT_EQ(link.ini_packet(&size), 1);
  link.changeFuncTimeout(60);
  // The fixed seed gives the same series of damaged replies on each run, so a failure can be
  // repeated.
  auto random = std::make_shared<std::mt19937>(5);
  emulator.setResponder([random](const FakeEmulator::Frame& f) {
    Bytes r = echo(f);
    std::mt19937& g = *random;
    switch (g() % 3) {
      case 0: r[1 + g() % 2] = static_cast<uint8_t>(g()); break;  // length field
      // The mask lies between 1 and 255, never 0, so the chosen byte always changes. Indexes start
      // at 5, behind the start byte, length, sequence and command.
      case 1: r[5 + g() % (r.size() - 5)] ^= static_cast<uint8_t>(1 + g() % 255); break;
      // The new size is always below the old one, from an empty reply to one that lacks only its
      // last byte.
      default: r.resize(g() % r.size()); break;
    }
    return r;
  });
  for (int i = 0; i < 12; ++i) {
    uint8_t reply[8 + 4];
    std::fill(std::begin(reply), std::end(reply), 0xEE);
    uint16_t length = 0;
    const int64_t begin = clock->NowMs();
    int result = exchange({0x31, 0x32, 0x33}, reply, 8, &length);
    // Damage may show as any of the three reply errors, depending on where it falls, but never as
    // a lost port.
    EXPECT_TRUE(result == 1 || result == -10 || result == -20 || result == -30) << result;
    // With a time-out of 60 ms, each try may pass it by one, which makes 183 ms the limit.
    EXPECT_LE(clock->NowMs() - begin, 3 * 61);  // three tries at most, each within the time-out
    EXPECT_LE(length, 8);
    for (int g = 8; g < 12; ++g) ASSERT_EQ(reply[g], 0xEE) << i;
  }
}
