// Run control, breaks, trace and synchronisation output: the commands of these groups
// whose layout depends on records, counts or the link's interrupt channel.
#include "GamtelPacket.h"

using gamtel::Op;
using gamtel::Reply;
using gamtel::Request;

namespace {

constexpr uint32_t kTraceSize = 14, kBrknumSize = 3;
constexpr uint32_t kBreakReportSize = 64;  // one interrupt frame of the USB device

// The break settings up to and including the second flag byte, as both runs send them.
Request& breakParam(Request& request, const EmuBreakParam& p) {
  request.b4(p.dwAddress).b2(p.wPassCount);
  for (const EmuBreakCondition& c : p.conditions) {
    request.b4(c.dwFirst).b4(c.dwSecond);
    for (uint8_t byte : c.abyCondition) request.b1(byte);
  }
  return request.b2(p.wDataPassCount).b1(p.byMode).b1(p.byEnables);
}

Request& addresses(Request& request, uint16_t count, const uint32_t* values) {
  request.b2(count);
  for (uint16_t i = 0; i < count; ++i) request.b4(values[i]);
  return request;
}

}  // namespace

int CGamtel::go(const EmuBreakParam& param, int32_t clearFlag, uint16_t* status) {
  Request request = begin(Op::go);
  breakParam(request, param).b2(param.wDataPassCount2).b1(clearFlag == 0 ? 1 : 0);
  return exchange(request, status);
}

int CGamtel::go_brk(uint16_t start, const EmuBreakParam& param, uint16_t* status) {
  Request request = begin(Op::go_brk);
  request.b2(start);
  return exchange(breakParam(request, param), status);
}

int CGamtel::go_brkchk_int(uint16_t* status, uint8_t* state, uint32_t* v1, uint32_t* v2,
                           uint32_t* v3, uint32_t* v4, uint16_t* w1, uint16_t* w2, uint16_t* w3) {
  if (!m_pLink) return kLinkNoPort;
  uint8_t report[kBreakReportSize];
  uint32_t length = sizeof report;
  int result = m_pLink->interruptIn(report, &length);
  if (result != kLinkOk) return result;
  // Laid out like the reply of the polled check.
  if (length < 2) return kLinkBadReply;
  Reply in(report, length);
  const Out outs[] = {state, v1, v2, v3, v4, w1, w2, w3};
  if (!readFields(in, gamtel::command(Op::go_brkchk).reply, outs)) return kLinkBadReply;
  *status = in.statusWord();
  return kLinkOk;
}

int CGamtel::brk_set(uint16_t count, const uint32_t* addressesIn, uint16_t* status,
                     uint16_t* countOut, uint16_t* numbers) {
  Request request = begin(Op::brk_set);
  return exchange(addresses(request, count, addressesIn), status, {countOut}, [&](Reply& in) {
    uint32_t n = 0;
    if (!gamtel::readCounted(in, 2, 2, count, false, &n,
                             [&](uint32_t i) { numbers[i] = static_cast<uint16_t>(in.b2()); }))
      return false;
    *countOut = static_cast<uint16_t>(n);
    return true;
  });
}

int CGamtel::brk_clr(uint16_t count, const BRKDATA* breaks, uint16_t* status) {
  Request request = begin(Op::brk_clr);
  request.b2(count);
  for (uint16_t i = 0; i < count; ++i) request.b4(breaks[i].dwAddress).b2(breaks[i].wNumber);
  return exchange(request, status);
}

int CGamtel::brknum_get(uint16_t* status, uint16_t* count, BRKNUM* breaks, uint16_t capacity) {
  return exchange(begin(Op::brknum_get), status, {count}, [&](Reply& in) {
    uint32_t n = 0;
    if (!gamtel::readCounted(in, 2, kBrknumSize, capacity, true, &n, [&](uint32_t i) {
          breaks[i].wNumber = static_cast<uint16_t>(in.b2());
          breaks[i].byKind = static_cast<uint8_t>(in.b1());
        }))
      return false;
    *count = static_cast<uint16_t>(n);
    return true;
  });
}

// Both trace reads: the same frame around elements of 14 bytes; the newer layout carries
// a word and a byte where the older one has its last three bytes.
int CGamtel::traceRead(Op op, uint32_t start, uint16_t count, uint16_t* status, uint16_t* countOut,
                       EmuTraceRecord* records) {
  bool w27 = op == Op::trmem_rd_w27;
  return exchange(begin(op, {start, count}), status, {countOut}, [&](Reply& in) {
    uint32_t n = 0;
    if (!gamtel::readCounted(in, 2, kTraceSize, count, false, &n, [&](uint32_t i) {
          EmuTraceRecord& r = records[i];
          r.dwAddress = in.b4();
          r.wData = static_cast<uint16_t>(in.b2());
          r.dwValue = in.b4();
          if (w27) {
            r.wWord = static_cast<uint16_t>(in.b2());
            r.abyBytes[0] = r.abyBytes[2] = r.abyBytes[3] = 0;
            r.abyBytes[1] = static_cast<uint8_t>(in.b1());
            r.byByte = static_cast<uint8_t>(in.b1());
          } else {
            for (uint8_t& byte : r.abyBytes) byte = static_cast<uint8_t>(in.b1());
          }
        }))
      return false;
    *countOut = static_cast<uint16_t>(n);
    return true;
  });
}

int CGamtel::trmem_rd(uint32_t start, uint16_t count, uint16_t* s, uint16_t* countOut,
                      EmuTraceRecord* records) {
  return traceRead(Op::trmem_rd, start, count, s, countOut, records);
}
int CGamtel::trmem_rd_w27(uint32_t start, uint16_t count, uint16_t* s, uint16_t* countOut,
                          EmuTraceRecord* records) {
  return traceRead(Op::trmem_rd_w27, start, count, s, countOut, records);
}

int CGamtel::sync_set(uint16_t count1, const uint32_t* addresses1, uint16_t count2,
                      const uint32_t* addresses2, uint16_t* status) {
  Request request = begin(Op::sync_set);
  addresses(addresses(request, count1, addresses1), count2, addresses2);
  return exchange(request, status);
}

int CGamtel::sync_get(uint16_t* status, uint16_t* count1, uint32_t* addresses1, uint16_t capacity1,
                      uint16_t* count2, uint32_t* addresses2, uint16_t capacity2) {
  return exchange(begin(Op::sync_get), status, {count1, count2}, [&](Reply& in) {
    if (!in.fits(2)) return false;
    uint32_t n = in.peek(0, 2);
    if (n > capacity1 || !in.fits(2 + 4 * uint64_t{n} + 2)) return false;
    uint32_t k = in.peek(2 + 4 * n, 2);
    if (k > capacity2 || !in.fits(4 + 4 * uint64_t{n} + 4 * uint64_t{k})) return false;
    auto list = [&](uint32_t* into) {
      uint32_t m = in.b2();
      for (uint32_t i = 0; i < m; ++i) into[i] = in.b4();
    };
    list(addresses1);
    list(addresses2);
    *count1 = static_cast<uint16_t>(n);
    *count2 = static_cast<uint16_t>(k);
    return true;
  });
}
