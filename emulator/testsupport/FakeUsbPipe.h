// An emulator's USB device for tests, behind the transport's pipe interface: what is
// written is kept, reads come from a queue (an empty queue reads nothing), and every
// reset, close and pipe opening is counted. With a responder set, each bulk write of a
// request frame queues the responder's packet as the reply frame of the same number.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "UsbPipe.h"

struct FakePipe : CUsbPipe {
  using Bytes = std::vector<uint8_t>;
  struct State {
    Bytes device = {18, 1, 0, 2, 0xFF, 0, 0, 64, 0x34, 0x12, 0x1B, 0x40, 0x02, 0x01, 0, 0, 0, 1};
    Bytes config;
    std::vector<Bytes> strings;  // index -> string descriptor
    std::vector<Bytes> writes;
    std::deque<Bytes> reads, interrupts;
    std::function<Bytes(const Bytes& packet)> respond;
    bool failRead = false, failWrite = false;
    int resets = 0, closes = 0, bulkOpens = 0, interruptCloses = 0;
  };
  std::shared_ptr<State> s;
  explicit FakePipe(std::shared_ptr<State> state) : s(std::move(state)) {}

  int Open() override { return 1; }
  int Close() override { return ++s->closes; }
  int GetConfigDescriptor(uint8_t* b, uint32_t size, uint32_t* n) override { return copy(s->config, b, size, n); }
  int GetDescriptor(uint8_t type, uint8_t index, uint16_t, uint8_t* b, uint32_t size, uint32_t* n) override {
    if (type == 1) return copy(s->device, b, size, n);
    return index < s->strings.size() ? copy(s->strings[index], b, size, n) : 0;
  }
  int ResetDevice() override { return ++s->resets; }
  int AbortPipe(int) override { return 1; }
  int ResetEndpoint(int) override { return 1; }
  int VendorRequest(int, int, int, uint8_t, uint16_t, uint16_t, uint16_t, uint8_t*) override { return 1; }
  int OpenBulkPipes() override { return ++s->bulkOpens; }
  int CloseBulkPipes() override { return 1; }
  int BulkWrite(const uint8_t* d, uint32_t n, uint32_t* done) override {
    if (s->failWrite) return *done = 0, 0;
    s->writes.emplace_back(d, d + n);
    *done = n;
    if (s->respond && n >= 16) s->reads.push_back(replyFrame(d[5], s->respond(Bytes(d + 16, d + n))));
    return 1;
  }
  int BulkRead(uint8_t* b, uint32_t max, uint32_t* done) override {
    if (s->failRead) return *done = 0, 0;
    return pop(s->reads, b, max, done);
  }
  int OpenInterruptPipe() override { return 1; }
  int CloseInterruptPipe() override { return ++s->interruptCloses; }
  int InterruptRead(uint8_t* b, uint32_t max, uint32_t* done) override { return pop(s->interrupts, b, max, done); }

  static int copy(const Bytes& from, uint8_t* b, uint32_t size, uint32_t* n) {
    *n = std::min<uint32_t>(static_cast<uint32_t>(from.size()), size);
    if (*n) std::memcpy(b, from.data(), *n);
    return from.empty() ? 0 : 1;
  }
  static int pop(std::deque<Bytes>& q, uint8_t* b, uint32_t max, uint32_t* done) {
    *done = 0;
    if (q.empty()) return 1;
    copy(q.front(), b, max, done);
    q.pop_front();
    return 1;
  }

  // A device frame: 16-byte header (magic, 1, sequence, length little-endian at 12), packet.
  static Bytes replyFrame(uint8_t sequence, const Bytes& packet, const char* magic = "CHPM") {
    Bytes f(16, 0);
    std::memcpy(f.data(), magic, 4);
    f[4] = 1;
    f[5] = sequence;
    for (uint8_t b : packet) f.push_back(b);
    return withLength(f, static_cast<uint32_t>(packet.size()));
  }
  static Bytes withLength(Bytes frame, uint32_t n) {
    for (int i = 0; i < 4; ++i) frame[12 + i] = static_cast<uint8_t>(n >> (8 * i));
    return frame;
  }
};
