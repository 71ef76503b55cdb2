// Emulator replies into the command library. Input: a command selector, a request count,
// then the reply packet (status word first) that a stand-in USB emulator returns. Every
// output array is exactly as large as the command's contract asks, so a write past a
// reply's bounds shows.
#include <cstdint>
#include <functional>
#include <vector>

#include "FakeUsbPipe.h"
#include "Gamtel.h"
#include "Holvet.h"
#include "TestSupport.h"
#include "UsbComm.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Call = std::function<void(CGamtel&, uint16_t m, uint16_t* s)>;

template <class T>
std::vector<T> room(std::size_t n) {
  return std::vector<T>(n ? n : 1);
}

const Call kCalls[] = {
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint16_t n; auto a = room<MAPDATA>(m); g.miomap_rd(s, &n, a.data(), m); },
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint16_t n; uint8_t b; auto a = room<MAPDATA>(m); g.eebit_rd(0, s, &b, &n, a.data(), m); },
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint16_t n; auto a = room<uint32_t>(m); g.mem_rd(0x3011, 0, m, static_cast<uint8_t>(m), s, &n, a.data()); },
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint16_t n; auto a = room<uint32_t>(m); g.mem_rd_ie(0, m, s, &n, a.data()); },
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint16_t n; auto a = room<uint8_t>(m + 1u); g.sysram_rd(0, m, s, &n, a.data()); },
    [](CGamtel& g, uint16_t m, uint16_t* s) {
      uint16_t n;
      auto in = room<uint16_t>(m);
      auto a = room<ADRSINF_2>(m);
      g.ramad_rd(m, in.data(), s, &n, a.data());
    },
    [](CGamtel& g, uint16_t m, uint16_t* s) {
      uint16_t n;
      auto in = room<uint16_t>(m);
      auto a = room<RTRDDATA>(m);
      g.ramdt_rd(m, in.data(), s, &n, a.data());
    },
    [](CGamtel& g, uint16_t m, uint16_t* s) {
      uint16_t n;
      uint8_t v;
      uint8_t c = static_cast<uint8_t>(m >> 4);
      auto watch = room<ADRSINF_2>(c);
      auto bytes = room<uint8_t>(m);
      auto values = room<RTWCHRDDATA>(c);
      g.realram_rd(0, m, c, watch.data(), s, &n, bytes.data(), &v, values.data());
    },
    [](CGamtel& g, uint16_t m, uint16_t* s) {
      uint16_t n;
      auto in = room<uint16_t>(m);
      auto a = room<WRDATA>(m);
      g.reg_rd(m, in.data(), s, &n, a.data());
    },
    [](CGamtel& g, uint16_t m, uint16_t* s) {
      uint16_t n;
      auto in = room<uint32_t>(m);
      auto a = room<uint16_t>(m);
      g.brk_set(m, in.data(), s, &n, a.data());
    },
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint16_t n; auto a = room<BRKNUM>(m); g.brknum_get(s, &n, a.data(), m); },
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint16_t n; auto a = room<EmuTraceRecord>(m); g.trmem_rd(0, m, s, &n, a.data()); },
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint16_t n; auto a = room<EmuTraceRecord>(m); g.trmem_rd_w27(0, m, s, &n, a.data()); },
    [](CGamtel& g, uint16_t m, uint16_t* s) {
      uint16_t n, k;
      auto a = room<uint32_t>(m & 0xFF), b = room<uint32_t>(m >> 8);
      g.sync_get(s, &n, a.data(), m & 0xFF, &k, b.data(), m >> 8);
    },
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint16_t n; auto t = room<char>(m); g.siceinf_rd(0, s, &n, t.data(), m); },
    [](CGamtel& g, uint16_t m, uint16_t* s) {
      uint16_t a, b;
      uint8_t n;
      auto t = room<char>(m);
      g.iceinf_rd(s, &a, &b, &n, t.data(), m);
    },
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint8_t n; auto t = room<uint8_t>(m); g.EEPROM_rd(0, 0, s, &n, t.data(), m); },
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint16_t f, n; auto t = room<uint8_t>(m + 11u); g.lcd_data_rd(0, m, s, &f, &n, t.data()); },
    [](CGamtel& g, uint16_t m, uint16_t* s) { uint16_t v; g.io_in(0, static_cast<uint8_t>(m), s, &v); },
    [](CGamtel& g, uint16_t, uint16_t* s) {
      uint8_t b;
      uint32_t v[4];
      uint16_t w[3];
      g.go_brkchk(s, &b, &v[0], &v[1], &v[2], &v[3], &w[0], &w[1], &w[2]);
      g.go_brkchk_int(s, &b, &v[0], &v[1], &v[2], &v[3], &w[0], &w[1], &w[2]);
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  RecordingHost host;  // keeps the USB layer's messages off the terminal
  auto dev = std::make_shared<FakePipe::State>();
  Bytes reply(data + 3, data + size);
  dev->respond = [reply](const Bytes&) { return reply; };
  dev->interrupts.push_back(FakePipe::replyFrame(0, reply));
  CGamtel gamtel(data[0] & 1 ? 5 : 7, 2,
                 std::make_unique<CHolvet>(7, std::make_unique<CUsbComm>(std::make_unique<FakePipe>(dev))));
  uint16_t status = 0;
  kCalls[(data[0] >> 1) % std::size(kCalls)](gamtel, static_cast<uint16_t>(data[1] << 8 | data[2]), &status);
  return 0;
}
