// Emulator and target information, flash protection and port input/output: texts of a
// counted length, the LCD picture and the commands whose fields depend on a width.
#include "GamtelPacket.h"

using gamtel::Op;
using gamtel::Reply;
using gamtel::Request;

namespace {

// A B1 length n, then n bytes into text followed by a 0 byte; n + 1 must fit capacity.
// False, with nothing stored, when the reply is short or the text too long.
bool readText(Reply& in, uint8_t* text, uint16_t capacity, uint32_t* length) {
  if (!in.fits(1)) return false;
  uint32_t n = in.peek(0, 1);
  if (n + 1 > capacity || !in.fits(1 + n)) return false;
  in.b1();
  for (uint32_t i = 0; i < n; ++i) text[i] = static_cast<uint8_t>(in.b1());
  text[n] = 0;
  *length = n;
  return true;
}

// A value sent or read with a port width: 0 two bytes, 1 one byte, else none.
uint32_t portWidth(uint8_t width) { return width == 0 ? 2 : width == 1 ? 1 : 0; }

}  // namespace

int CGamtel::siceinf_rd(uint16_t item, uint16_t* status, uint16_t* length, char* text,
                        uint16_t capacity) {
  return exchange(begin(Op::siceinf_rd, {item}), status, {length}, [&](Reply& in) {
    uint32_t n = 0;
    if (!readText(in, reinterpret_cast<uint8_t*>(text), capacity, &n)) return false;
    *length = static_cast<uint16_t>(n);
    return true;
  });
}

int CGamtel::iceinf_wr(uint16_t value, uint8_t count, const uint8_t* bytes, uint16_t* status) {
  Request request = begin(Op::iceinf_wr);
  request.b2(value).b1(count);
  for (uint8_t i = 0; i < count; ++i) request.b1(bytes[i]);
  return exchange(request, status);
}

int CGamtel::iceinf_rd(uint16_t* status, uint16_t* first, uint16_t* second, uint8_t* length,
                       char* text, uint16_t capacity) {
  return exchange(begin(Op::iceinf_rd), status, {length}, [&](Reply& in) {
    if (!in.fits(4)) return false;
    uint32_t a = in.b2(), b = in.b2(), n = 0;
    if (!readText(in, reinterpret_cast<uint8_t*>(text), capacity, &n)) return false;
    *first = static_cast<uint16_t>(a);
    *second = static_cast<uint16_t>(b);
    *length = static_cast<uint8_t>(n);
    return true;
  });
}

int CGamtel::EEPROM_rd(uint32_t value1, uint32_t value2, uint16_t* status, uint8_t* length,
                       uint8_t* bytes, uint16_t capacity) {
  return exchange(begin(Op::EEPROM_rd, {value1, value2}), status, {length}, [&](Reply& in) {
    uint32_t n = 0;
    if (!readText(in, bytes, capacity, &n)) return false;
    *length = static_cast<uint8_t>(n);
    return true;
  });
}

int CGamtel::lcd_data_rd(uint16_t value, uint16_t count, uint16_t* status, uint16_t* first,
                         uint16_t* countOut, uint8_t* bytes) {
  return exchange(begin(Op::lcd_data_rd, {value, count}), status, {countOut}, [&](Reply& in) {
    if (!in.fits(4)) return false;
    // The picture carries 11 bytes beyond its count.
    uint32_t n = in.peek(2, 2), taken = (n < count ? n : count) + 11;
    if (!in.fits(4 + taken)) return false;
    *first = static_cast<uint16_t>(in.b2());
    in.b2();
    for (uint32_t i = 0; i < taken; ++i) bytes[i] = static_cast<uint8_t>(in.b1());
    *countOut = static_cast<uint16_t>(n);
    return true;
  });
}

int CGamtel::vamro_secid_set(uint16_t count, const uint16_t* ids, uint16_t* status) {
  Request request = begin(Op::vamro_secid_set);
  for (uint16_t i = 0; i < count; ++i) request.b2(ids[i]);
  return exchange(request, status);
}

int CGamtel::io_in(uint32_t address, uint8_t width, uint16_t* status, uint16_t* value) {
  return exchange(begin(Op::io_in, {address, width}), status, {}, [&](Reply& in) {
    uint32_t bytes = portWidth(width);
    if (!in.fits(bytes)) return false;
    if (bytes) *value = static_cast<uint16_t>(in.get(bytes));
    return true;
  });
}

int CGamtel::ioOut(Op op, uint32_t address, uint8_t width, uint16_t count, const uint16_t* values,
                   uint16_t* status) {
  Request request = begin(op);
  request.b4(address).b1(width).b2(count);
  uint32_t bytes = portWidth(width);
  for (uint16_t i = 0; bytes && i < count; ++i)
    request.put(bytes, values[i] & (bytes == 1 ? 0xFF : 0xFFFF));
  return exchange(request, status);
}

int CGamtel::io_out1(uint32_t address, uint8_t width, uint16_t count, const uint16_t* values,
                     uint16_t* s) {
  return ioOut(Op::io_out1, address, width, count, values, s);
}
int CGamtel::io_out2(uint32_t address, uint8_t width, uint16_t count, const uint16_t* values,
                     uint16_t* s) {
  return ioOut(Op::io_out2, address, width, count, values, s);
}
