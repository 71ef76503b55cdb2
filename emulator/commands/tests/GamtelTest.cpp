// The command object around the table: reading rules by status word and model, counts
// against the caller's arrays, requests too long for the buffer, link start and packet
// size, long commands' time-outs, and the break report of the USB interrupt channel.

#include "FakeUsbPipe.h"
#include "GamtelFixture.h"
#include "Holvet.h"
#include "UsbComm.h"

namespace {

// One row of a table test. The reply holds the data behind the framing, status word first, and
// expected lists the whole output vector, so an output that should have stayed untouched is
// compared as well.
struct Case {
  const char* name;
  std::function<Values(CGamtel&)> call;
  Bytes reply;
  Values expected;
};

// In the replies used here unit 2 takes one byte per value and unit 1 two, high byte first. The
// extra last element shows whether a call stores past the count it asked for.
Values memRead(CGamtel& g, uint16_t count, uint8_t unit) {
  std::vector<uint32_t> v(count + 1u, kMark32);  // one past what was asked: must stay marked
  Values out = run<uint16_t>([&](auto s, auto n) { return g.mem_rd(0x3011, 0x1000, count, unit, s, n, v.data()); });
  out.insert(out.end(), v.begin(), v.end());
  return out;
}

// capacity is what the call is told, while the real array has 8 bytes, so a small capacity can be
// tried without a short array. The first four bytes go into the result.
Values siceinf(CGamtel& g, uint16_t capacity) {
  char t[8];
  markAll(t, 8);
  Values v = run<uint16_t>([&](auto s, auto n) { return g.siceinf_rd(0x3F01, s, n, t, capacity); });
  // Read as uint8_t because char may be signed: a marker 0xEE would then enter the int64_t list as
  // -18 instead of 238.
  v.insert(v.end(), reinterpret_cast<uint8_t*>(t), reinterpret_cast<uint8_t*>(t) + 4);
  return v;
}

// The first list has room for 2 in each case; capacity2 limits the second one alone. The first
// element of each list is enough to show whether that list was written.
Values syncGet(CGamtel& g, uint16_t capacity2) {
  uint32_t a[2], b[2];
  markAll(a, 2);
  markAll(b, 2);
  uint16_t s = kMark16, n = kMark16, k = kMark16;
  int r = g.sync_get(&s, &n, a, 2, &k, b, capacity2);
  return {r, s, n, a[0], k, b[0]};
}

Values mapRead(CGamtel& g, uint16_t capacity) {
  MAPDATA m[2];
  markAll(m, 2);
  Values v = run<uint16_t>([&](auto s, auto n) { return g.miomap_rd(s, n, m, capacity); });
  v.insert(v.end(), {m[0].dwStart, m[1].dwStart});
  return v;
}

// Status 0, count 2, then two 9-byte records of two 32-bit numbers and a byte: 1, 2, 3 and 4, 5,
// 6. The dwStart values are therefore 1 and 4.
const Bytes kTwoMaps = {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 3, 0, 0, 0, 4, 0, 0, 0, 5, 6};

void runCases(SerialGamtel& t, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The responder stays in force until it is replaced, so it has to be set before each call.
    t.answer(c.reply);
    EXPECT_EQ(c.call(t.gamtel), c.expected);
  }
}

}  // namespace

// The result is 1 in every row because the exchange itself worked; the emulator's own verdict is
// the status word, as in bytes 60 01 giving 0x6001. G rows still read data behind status 1, Z rows
// do not.
TEST_F(SerialGamtel, StatusWordDecidesWhatIsRead) {
  runCases(*this, {
      {"G, status 1: read", [](CGamtel& g) { return memRead(g, 1, 2); }, {0, 1, 0, 1, 0x12}, {1, 1, 1, 0x12, kMark32}},
      {"G, status 2: count 0, no values", [](CGamtel& g) { return memRead(g, 1, 2); }, {0, 2, 0, 1, 0x12}, {1, 2, 0, kMark32, kMark32}},
      {"G, emulator error: length 0, text untouched", [](CGamtel& g) { return siceinf(g, 8); }, {0x60, 0x01, 1, 'X'},
       {1, 0x6001, 0, kMark8, kMark8, kMark8, kMark8}},
      {"G with two counts: both 0", [](CGamtel& g) { return syncGet(g, 2); }, {0, 2}, {1, 2, 0, kMark32, 0, kMark32}},
      {"G, realram_rd: value count untouched",
       [](CGamtel& g) {
         uint8_t bytes[2] = {kMark8, kMark8}, vc = kMark8;
         RTWCHRDDATA w[1];
         uint16_t s = kMark16, n = kMark16;
         int r = g.realram_rd(0, 2, 0, nullptr, &s, &n, bytes, &vc, w);
         // w is neither marked nor returned, so this row makes no statement about it.
         return Values{r, s, n, bytes[0], vc};
       },
       {0, 3, 0, 1, 0x55, 0}, {1, 3, 0, kMark8, kMark8}},
      {"Z, status 1: nothing read", [](CGamtel& g) { return run<uint16_t, uint16_t>([&](auto... o) { return g.trmode_get(o...); }); },
       {0, 1, 0, 1, 0, 2}, {1, 1, kMark16, kMark16}},
      {"Z with a count, status 1: count 0",
       [](CGamtel& g) {
         uint8_t b[12];
         return run<uint16_t, uint16_t>([&](auto s, auto f, auto n) { return g.lcd_data_rd(0, 1, s, f, n, b); });
       },
       {0, 1, 0, 9, 0, 1}, {1, 1, kMark16, 0}},
  });
}

// A surplus is dropped only where the caller named a count: asked for 4 and sent 6, mem_rd stores
// 4 but reports 6, so the reported count can exceed what was stored. The other misfits give -20
// with all outputs marked, even parts that would fit: the first list of sync_get, or the two
// values present when three are announced (10 bytes needed, 8 sent).
TEST_F(SerialGamtel, CountsAreCheckedAgainstTheCallersArrays) {
  runCases(*this, {
      {"more values than asked: at most the count asked, the reply's count out",
       [](CGamtel& g) { return memRead(g, 4, 1); }, {0, 0, 0, 6, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6},
       {1, 0, 6, 1, 2, 3, 4, kMark32}},
      {"more maps than the array holds", [](CGamtel& g) { return mapRead(g, 1); }, kTwoMaps,
       {-20, kMark16, kMark16, kMark32, kMark32}},
      {"maps that fit", [](CGamtel& g) { return mapRead(g, 2); }, kTwoMaps, {1, 0, 2, 1, 4}},
      {"second list longer than its array", [](CGamtel& g) { return syncGet(g, 1); },
       {0, 0, 0, 1, 0, 0, 0, 7, 0, 2, 0, 0, 0, 8, 0, 0, 0, 9}, {-20, kMark16, kMark16, kMark32, kMark16, kMark32}},
      {"text without room for its end byte", [](CGamtel& g) { return siceinf(g, 3); }, {0, 0, 3, 'A', 'B', 'C'},
       {-20, kMark16, kMark16, kMark8, kMark8, kMark8, kMark8}},
      {"count announced past the reply's end", [](CGamtel& g) { return memRead(g, 4, 1); }, {0, 0, 0, 3, 0, 1, 0, 2},
       {-20, kMark16, kMark16, kMark32, kMark32, kMark32, kMark32, kMark32}},
  });
}

// With a 2041-byte buffer, 2031 one-byte values behind the head make 2042 bytes and are refused;
// after pop_back 2030 values make exactly 2041 and go out.
TEST_F(SerialGamtel, RequestLongerThanTheBufferIsNotSent) {
  // Bytes behind an 11-byte head: one more than fills the buffer, then exactly full.
  std::vector<uint32_t> values(gamtel.GetBufferSize() - 10, 0x11);
  answer({0, 0});
  // Compared with the count after the call, so command frames sent earlier do not matter.
  std::size_t before = emulator.commandFrames().size();
  uint16_t status = kMark16;
  EXPECT_EQ(gamtel.mem_wr(0x3011, 0, 2, static_cast<uint16_t>(values.size()), values.data(), &status), -20);
  EXPECT_EQ(status, kMark16);
  EXPECT_EQ(emulator.commandFrames().size(), before);
  values.pop_back();
  EXPECT_EQ(gamtel.mem_wr(0x3011, 0, 2, static_cast<uint16_t>(values.size()), values.data(), &status), 1);
  EXPECT_EQ(lastRequest().size(), gamtel.GetBufferSize());
}

TEST_F(SerialGamtel, FailedExchangeWritesNothing) {
  // The data would be a valid reply (status 0, address 1); the kind 'E' alone turns it into -10.
  answer({0, 0, 0, 0, 0, 1}, 'E');
  EXPECT_EQ(run<uint32_t>([&](auto s, auto a) { return gamtel.pc_rd(s, a); }), (Values{-10, kMark16, kMark32}));
  answer({});  // a frame without data
  // Just the lack of success is required here, not a particular error code.
  EXPECT_NE(run<uint32_t>([&](auto s, auto a) { return gamtel.pc_rd(s, a); })[0], 1);
}

TEST_F(SerialGamtel, RawPacketsAndTheLinkCheckPassThrough) {
  answer({0, 0, 0xAB});
  const uint8_t request[] = {0x12, 0x34};
  uint8_t reply[4];
  uint16_t length = 0;
  // Nothing is taken apart on this path: the two status bytes stay in the reply and count in its
  // length of 3.
  ASSERT_EQ(gamtel.packet(request, 2, reply, sizeof reply, &length), 1);
  EXPECT_EQ(Bytes(reply, reply + length), (Bytes{0, 0, 0xAB}));
  EXPECT_EQ(lastRequest(), (Bytes{0x12, 0x34}));
  EXPECT_EQ(gamtel.CheckLink(), 1);
  EXPECT_EQ(gamtel.GetBaudrate(), 9600);
  uint16_t status = kMark16;
  uint8_t state = 0;
  uint32_t v = 0;
  uint16_t w = 0;
  EXPECT_EQ(gamtel.go_brkchk_int(&status, &state, &v, &v, &v, &v, &w, &w, &w), -40);  // USB only
}

TEST_F(SerialGamtel, LinkStartTakesTheEmulatorsPacketSize) {
  // The framing takes 7 bytes: 'Z', two of length, sequence, kind and two of checksum.
  EXPECT_EQ(gamtel.GetBufferSize(), 2041u);  // 2048 less the serial framing
  uint8_t* tx = gamtel.GetTxBuf();
  gamtel.StopLink();
  ASSERT_EQ(gamtel.StartLink(3), 1);
  EXPECT_EQ(gamtel.GetTxBuf(), tx);  // same size: the buffers stay

  // This start follows a running link without StopLink, and the size still changes: 4096 - 7 =
  // 4089.
  emulator.setBufferSize(4096);
  ASSERT_EQ(gamtel.StartLink(3), 1);
  EXPECT_EQ(gamtel.GetBufferSize(), 4089u);
  // A reply of 4089 bytes is longer than the former 2041, so success shows that the receiving side
  // has grown too.
  answer(Bytes(4089, 0));
  uint16_t status = kMark16;
  std::vector<uint8_t> bytes(4090);
  uint16_t count = 0;
  EXPECT_EQ(gamtel.sysram_rd(0, 4087, &status, &count, bytes.data()), 1);

  emulator.setBufferSize(20);  // no room for a command
  // A refused size leaves the earlier one in force, as the next check shows.
  EXPECT_EQ(gamtel.StartLink(3), -20);
  EXPECT_EQ(gamtel.GetBufferSize(), 4089u);

  // Without this entry COM5 would map to /dev/ttyS4, which may exist on the machine running the
  // test.
  settings.set("Software\\Vorne\\Holvet\\Ports", "COM5", "/nonexistent/ttyS4");
  CGamtel other(2, 1);
  other.SetBaudrate(9600, rates);
  EXPECT_EQ(other.StartLink(5), -40);
}

TEST(Gamtel, ModelAndTransportChooseLinkAndBufferSize) {
  PrivateSettings settings;
  // Has to exist before the model 3 object, whose constructor already reports the bridge it cannot
  // load.
  RecordingHost host;
  EXPECT_EQ(CGamtel(1, 1).GetBufferSize(), 2041u);
  EXPECT_EQ(CGamtel(3, 2).GetBufferSize(), 4089u);  // the bridge; missing here, and said so
  EXPECT_EQ(host.messages.size(), 1u);
  // This model gets no link object behind it, so calls end with -40 before any output is stored;
  // that is why null outputs will do below.
  CGamtel none(4, 1);
  uint16_t status = kMark16;
  uint32_t address = kMark32;
  EXPECT_EQ(none.StartLink(1), -40);
  EXPECT_EQ(none.CheckLink(), -40);
  EXPECT_EQ(none.pc_rd(&status, &address), -40);
  EXPECT_EQ(none.go_brkchk_int(&status, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -40);
  EXPECT_EQ(status, kMark16);
}

// A command whose reply comes late: the long commands wait for it, the others do not,
// and every command leaves the link's time-out as it found it.
TEST(Gamtel, LongCommandsWaitLongerAndRestoreTheTimeOut) {
  PrivateSettings settings;
  RecordingHost host;
  FakeEmulator emulator{9600};
  settings.set("Software\\Vorne\\Holvet\\Ports", "COM3", emulator.path());
  int32_t rates[2] = {9600, 0};
  auto clock = std::make_shared<QuietLinkClock>(emulator);
  auto owned = std::make_unique<CHolvet>(1, 1);
  owned->SetClock(clock);
  // Ownership moves into gamtel on the next line; this plain pointer stays usable only while
  // gamtel keeps the link.
  CHolvet* link = owned.get();
  CGamtel gamtel(1, 1, std::move(owned));
  gamtel.SetBaudrate(9600, rates);
  ASSERT_EQ(gamtel.StartLink(3), 1);
  // Installed after StartLink, so the start is not slowed. Each reply costs 400 ms on the test's
  // clock and carries status 0 plus four bytes, enough for the 32-bit result of trmem_srch.
  emulator.setResponder([clock](const FakeEmulator::Frame& f) {
    clock->TakeTime(400);
    return FakeEmulator::frame(f.sequence, 'F', {0, 0, 0, 0, 0, 0});
  });
  // Shorter than the 400 ms of a reply, so a command succeeds only if it raises the time-out
  // itself.
  link->changeFuncTimeout(100);
  uint16_t s = kMark16;
  uint32_t result = 0;
  const MAPDATA map{};
  const uint8_t byte = 0;
  const struct {
    const char* name;
    std::function<int()> call;
  } cases[] = {
      {"giomap_wr", [&] { return gamtel.giomap_wr(1, &map, &s); }},
      {"eebit_wr", [&] { return gamtel.eebit_wr(1, &map, &s); }},
      {"eebit_clr", [&] { return gamtel.eebit_clr(&s); }},
      {"reset", [&] { return gamtel.reset(&s); }},
      {"iceinf_wr", [&] { return gamtel.iceinf_wr(1, 1, &byte, &s); }},
      {"trmem_srch", [&] { return gamtel.trmem_srch(0, 0, 0, 0, 0, &s, &result); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), 1);
    // The call returns the value it replaces, so setting 100 again reads the current time-out
    // without changing it.
    EXPECT_EQ(link->changeFuncTimeout(100), 100);
  }
  EXPECT_NE(gamtel.pc_wr(0, &s), 1);  // the link's own 100 ms
}

struct UsbGamtel : ::testing::Test {
  PrivateSettings settings;
  RecordingHost host;
  // Shared with the pipe, which disappears into the link inside CGamtel; through it the test can
  // still set replies and look at the writes.
  std::shared_ptr<FakePipe::State> dev = std::make_shared<FakePipe::State>();
  CGamtel open(int32_t model) {
    return CGamtel(model, 2, std::make_unique<CHolvet>(model, std::make_unique<CUsbComm>(std::make_unique<FakePipe>(dev))));
  }
  void answer(const Bytes& reply) {
    dev->respond = [reply](const Bytes&) { return reply; };
  }
};

// Both models get the same reply with status 1: model 7 reads the value 0x12, model 5 reports
// count 0 and leaves the values marked.
TEST_F(UsbGamtel, ModelFiveReadsNothingBehindStatusOne) {
  const Bytes reply = {0, 1, 0, 1, 0x12};
  for (int32_t model : {7, 5}) {
    SCOPED_TRACE(model);
    CGamtel gamtel = open(model);
    answer(reply);
    Values expected = model == 5 ? Values{1, 1, 0, kMark32, kMark32} : Values{1, 1, 1, 0x12, kMark32};
    EXPECT_EQ(memRead(gamtel, 1, 2), expected);
    // Behind the 16 bytes skipped here the request is the same for both models: 05 10, 0x3011, the
    // address 0x1000 in four bytes, the count 1 in two, and unit 2.
    EXPECT_EQ(Bytes(dev->writes.back().begin() + 16, dev->writes.back().end()),
              (Bytes{0x05, 0x10, 0x30, 0x11, 0, 0, 0x10, 0, 0, 1, 2}));
  }
}

TEST_F(UsbGamtel, BreakReportComesFromTheInterruptChannel) {
  CGamtel gamtel = open(7);
  auto check = [&] {
    return run<uint8_t, uint32_t, uint32_t, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t>(
        [&](auto... o) { return gamtel.go_brkchk_int(o...); });
  };
  // 25 bytes: status, one state byte, four 32-bit and three 16-bit numbers, high byte first, in
  // the order of the outputs.
  dev->interrupts.push_back(FakePipe::replyFrame(
      0, {0, 0, 1, 0, 0, 0x10, 0, 0, 0, 0x10, 2, 0, 0, 0, 4, 0, 0, 0, 8, 0, 1, 0, 2, 0, 3}));
  EXPECT_EQ(check(), (Values{1, 0, 1, 0x1000, 0x1002, 4, 8, 1, 2, 3}));
  dev->interrupts.push_back(FakePipe::replyFrame(0, {0, 0, 1, 0, 0}));  // short
  // Status and state are present in the 5 bytes, yet they are not stored either: the length is
  // checked before the first output is written.
  EXPECT_EQ(check(), (Values{-20, kMark16, kMark8, kMark32, kMark32, kMark32, kMark32, kMark16, kMark16, kMark16}));
  EXPECT_EQ(check()[0], 0);  // nothing came: the USB layer has said so
  // The report arrives unasked, so none of the three checks may send a request.
  EXPECT_TRUE(dev->writes.empty());
}
