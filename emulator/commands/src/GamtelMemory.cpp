// Memory maps, memory, real-time RAM and registers: the commands that carry counts and
// arrays. Writes send the caller's count and elements; reads take at most the requested
// count of elements, or, where nothing was requested, at most the caller's capacity.
#include "GamtelPacket.h"

using gamtel::Op;
using gamtel::Reply;
using gamtel::Request;

namespace {

constexpr uint32_t kAdrsinf2Size = 5, kWrdataSize = 6;

ADRSINF_2 readAdrsinf2(Reply& in) {
  ADRSINF_2 a;
  a.bySize = static_cast<uint8_t>(in.b1());
  a.dwAddress = in.b4();
  return a;
}

// The bytes of n elements of a size code and its value, starting at offset; 0 when short.
uint64_t sizedElementsBytes(const Reply& in, uint32_t offset, uint32_t n, uint32_t header) {
  uint64_t at = offset;
  for (uint32_t i = 0; i < n; ++i) {
    if (at + header > in.remaining()) return 0;
    uint32_t sizeCode = in.peek(static_cast<uint32_t>(at) + header - 1, 1);
    at += header + gamtel::sizeWidth(sizeCode);
  }
  return at <= in.remaining() ? at - offset : 0;
}

// A count and that many 16-bit numbers.
Request& numbers(Request& request, uint16_t count, const uint16_t* values) {
  request.b2(count);
  for (uint16_t i = 0; i < count; ++i) request.b2(values[i]);
  return request;
}

}  // namespace

int CGamtel::mapRead(Op op, uint16_t* status, uint16_t* count, MAPDATA* maps, uint16_t capacity) {
  return exchange(begin(op), status, {count}, [&](Reply& in) {
    uint32_t n = 0;
    if (!gamtel::readCounted(in, 2, Reply::kMapSize, capacity, true, &n,
                             [&](uint32_t i) { maps[i] = in.map(); }))
      return false;
    *count = static_cast<uint16_t>(n);
    return true;
  });
}

int CGamtel::mapWrite(Op op, uint16_t count, const MAPDATA* maps, uint16_t* status) {
  Request request = begin(op);
  request.b2(count);
  for (uint16_t i = 0; i < count; ++i) request.map(maps[i]);
  return exchange(request, status);
}

int CGamtel::miomap_rd(uint16_t* s, uint16_t* count, MAPDATA* maps, uint16_t capacity) {
  return mapRead(Op::miomap_rd, s, count, maps, capacity);
}
int CGamtel::miomap_wr(uint16_t count, const MAPDATA* maps, uint16_t* s) {
  return mapWrite(Op::miomap_wr, count, maps, s);
}
int CGamtel::piomap_rd(uint16_t* s, uint16_t* count, MAPDATA* maps, uint16_t capacity) {
  return mapRead(Op::piomap_rd, s, count, maps, capacity);
}
int CGamtel::piomap_wr(uint16_t count, const MAPDATA* maps, uint16_t* s) {
  return mapWrite(Op::piomap_wr, count, maps, s);
}
int CGamtel::giomap_rd(uint16_t* s, uint16_t* count, MAPDATA* maps, uint16_t capacity) {
  return mapRead(Op::giomap_rd, s, count, maps, capacity);
}
int CGamtel::giomap_wr(uint16_t count, const MAPDATA* maps, uint16_t* s) {
  return mapWrite(Op::giomap_wr, count, maps, s);
}
int CGamtel::eebit_wr(uint16_t count, const MAPDATA* maps, uint16_t* s) {
  return mapWrite(Op::eebit_wr, count, maps, s);
}

int CGamtel::eebit_rd(uint8_t selector, uint16_t* status, uint8_t* value, uint16_t* count,
                      MAPDATA* maps, uint16_t capacity) {
  return exchange(begin(Op::eebit_rd, {selector}), status, {count}, [&](Reply& in) {
    if (!in.fits(1)) return false;
    uint32_t n = in.peek(1, 2);
    if (n > capacity || !in.fits(3 + uint64_t{n} * Reply::kMapSize)) return false;
    *value = static_cast<uint8_t>(in.b1());
    gamtel::readCounted(in, 2, Reply::kMapSize, capacity, true, &n,
                        [&](uint32_t i) { maps[i] = in.map(); });
    *count = static_cast<uint16_t>(n);
    return true;
  });
}

int CGamtel::mem_wr(uint16_t kind, uint32_t address, uint8_t unit, uint16_t count,
                    const uint32_t* values, uint16_t* status) {
  Request request = begin(Op::mem_wr);
  request.b2(kind).b4(address).b1(unit).b2(count);
  uint32_t width = gamtel::unitWidth(unit);
  for (uint16_t i = 0; width && i < count; ++i) request.put(width, values[i]);
  return exchange(request, status);
}

int CGamtel::memfl_strt(uint16_t kind, uint32_t start, uint32_t end, uint16_t unit,
                        uint32_t pattern, uint16_t* status) {
  Request request = begin(Op::memfl_strt);
  request.b2(kind).b4(start).b4(end).b2(unit);
  if (uint32_t width = gamtel::unitWidth(unit)) request.put(width, pattern);
  return exchange(request, status);
}

int CGamtel::mem_rd(uint16_t kind, uint32_t address, uint16_t count, uint8_t unit, uint16_t* status,
                    uint16_t* countOut, uint32_t* values) {
  Request request = begin(Op::mem_rd);
  request.b2(kind).b4(address).b2(count).b1(unit);
  uint32_t width = gamtel::sizeWidth(unit);
  return exchange(request, status, {countOut}, [&](Reply& in) {
    uint32_t n = 0;
    if (!gamtel::readCounted(in, 2, width, count, false, &n, [&](uint32_t i) {
          if (width) values[i] = in.get(width);
        }))
      return false;
    *countOut = static_cast<uint16_t>(n);
    return true;
  });
}

int CGamtel::mem_rd_ie(uint32_t address, uint16_t count, uint16_t* status, uint16_t* countOut,
                       uint32_t* values) {
  return exchange(begin(Op::mem_rd_ie, {address, count}), status, {countOut}, [&](Reply& in) {
    uint32_t n = 0;
    if (!gamtel::readCounted(in, 4, 1, count, false, &n, [&](uint32_t i) { values[i] = in.b1(); }))
      return false;
    *countOut = static_cast<uint16_t>(n);
    return true;
  });
}

int CGamtel::sysram_wr(uint32_t address, uint16_t count, const uint8_t* bytes, uint16_t* status) {
  Request request = begin(Op::sysram_wr);
  request.b4(address).b2(count);
  for (uint16_t i = 0; i < count; ++i) request.b1(bytes[i]);
  return exchange(request, status);
}

int CGamtel::sysram_rd(uint32_t address, uint16_t count, uint16_t* status, uint16_t* countOut,
                       uint8_t* bytes) {
  return exchange(begin(Op::sysram_rd, {address, count}), status, {countOut}, [&](Reply& in) {
    if (!in.fits(count)) return false;  // no count of its own: the request's
    for (uint16_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(in.b1());
    bytes[count] = 0;
    *countOut = count;
    return true;
  });
}

int CGamtel::ramad_set(uint16_t count, const ADRSINF_1* addresses, uint16_t* status) {
  Request request = begin(Op::ramad_set);
  request.b2(count);
  for (uint16_t i = 0; i < count; ++i)
    request.b2(addresses[i].wNumber).b1(addresses[i].bySize).b4(addresses[i].dwAddress);
  return exchange(request, status);
}

int CGamtel::ramad_rd(uint16_t count, const uint16_t* numbersIn, uint16_t* status,
                      uint16_t* countOut, ADRSINF_2* addresses) {
  Request request = begin(Op::ramad_rd);
  return exchange(numbers(request, count, numbersIn), status, {countOut}, [&](Reply& in) {
    uint32_t n = 0;
    if (!gamtel::readCounted(in, 2, kAdrsinf2Size, count, false, &n,
                             [&](uint32_t i) { addresses[i] = readAdrsinf2(in); }))
      return false;
    *countOut = static_cast<uint16_t>(n);
    return true;
  });
}

int CGamtel::ramdt_rd(uint16_t count, const uint16_t* numbersIn, uint16_t* status,
                      uint16_t* countOut, RTRDDATA* values) {
  Request request = begin(Op::ramdt_rd);
  return exchange(numbers(request, count, numbersIn), status, {countOut}, [&](Reply& in) {
    if (!in.fits(2)) return false;
    uint32_t n = in.peek(0, 2), taken = n < count ? n : count;
    if (taken && !sizedElementsBytes(in, 2, taken, 2)) return false;
    in.b2();
    for (uint32_t i = 0; i < taken; ++i) {
      values[i].byNumber = static_cast<uint8_t>(in.b1());
      values[i].bySize = static_cast<uint8_t>(in.b1());
      values[i].dwValue = in.get(gamtel::sizeWidth(values[i].bySize));
    }
    *countOut = static_cast<uint16_t>(n);
    return true;
  });
}

int CGamtel::realram_rd(uint16_t value, uint16_t byteCount, uint8_t watchCount,
                        const ADRSINF_2* watch, uint16_t* status, uint16_t* countOut,
                        uint8_t* bytes, uint8_t* valueCount, RTWCHRDDATA* values) {
  Request request = begin(Op::realram_rd);
  request.b2(value).b2(byteCount).b1(watchCount);
  for (uint8_t i = 0; i < watchCount; ++i) request.b1(watch[i].bySize).b4(watch[i].dwAddress);
  return exchange(request, status, {countOut}, [&](Reply& in) {
    // The data bytes the reply carries precede its value count, whatever was asked.
    if (!in.fits(2)) return false;
    uint32_t n = in.peek(0, 2);
    if (!in.fits(2 + uint64_t{n} + 1)) return false;
    uint32_t v = in.peek(2 + n, 1), taken = v < watchCount ? v : watchCount;
    if (taken && !sizedElementsBytes(in, 3 + n, taken, 1)) return false;
    in.b2();
    for (uint32_t i = 0; i < n; ++i) {
      uint8_t byte = static_cast<uint8_t>(in.b1());
      if (i < byteCount) bytes[i] = byte;
    }
    in.b1();
    for (uint32_t i = 0; i < taken; ++i) {
      values[i].bySize = static_cast<uint8_t>(in.b1());
      values[i].dwValue = in.get(gamtel::sizeWidth(values[i].bySize));
    }
    *countOut = static_cast<uint16_t>(n);
    *valueCount = static_cast<uint8_t>(v);
    return true;
  });
}

int CGamtel::reg_wr(uint16_t count, const WRDATA* registers, uint16_t* status) {
  Request request = begin(Op::reg_wr);
  request.b2(count);
  for (uint16_t i = 0; i < count; ++i) request.b2(registers[i].wCode).b4(registers[i].dwValue);
  return exchange(request, status);
}

int CGamtel::reg_rd(uint16_t count, const uint16_t* codes, uint16_t* status, uint16_t* countOut,
                    WRDATA* registers) {
  Request request = begin(Op::reg_rd);
  return exchange(numbers(request, count, codes), status, {countOut}, [&](Reply& in) {
    uint32_t n = 0;
    if (!gamtel::readCounted(in, 2, kWrdataSize, count, false, &n, [&](uint32_t i) {
          registers[i].wCode = static_cast<uint16_t>(in.b2());
          registers[i].dwValue = in.b4();
        }))
      return false;
    *countOut = static_cast<uint16_t>(n);
    return true;
  });
}
