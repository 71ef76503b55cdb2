// Big-endian fields in and out of the packet buffers, and the reading rules.
#include "GamtelPacket.h"

namespace gamtel {

uint32_t layoutSize(const char* layout) {
  uint32_t size = 0;
  for (const char* w = layout; *w; ++w) size += static_cast<uint32_t>(*w - '0');
  return size;
}

Request::Request(Op op, uint8_t* buffer, uint32_t capacity)
    : m_op(op), m_pBuf(buffer), m_dwCapacity(capacity) {
  b2(command(op).code);
}

Request& Request::put(uint32_t width, uint32_t value) {
  // The link takes at most 65535 bytes; the packet buffer is the tighter bound anyway.
  if (!m_bFits || width > m_dwCapacity - m_dwLength || m_dwLength + width > 0xFFFF) {
    m_bFits = false;
    return *this;
  }
  for (uint32_t i = width; i-- > 0;) m_pBuf[m_dwLength++] = static_cast<uint8_t>(value >> (8 * i));
  return *this;
}

uint32_t Reply::peek(uint32_t offset, uint32_t width) const {
  if (offset > remaining() || width > remaining() - offset) return 0;
  uint32_t value = 0;
  for (uint32_t i = 0; i < width; ++i) value = value << 8 | m_pData[m_dwPos + offset + i];
  return value;
}

uint32_t Reply::get(uint32_t width) {
  if (!fits(width)) {
    m_bSpoilt = true;
    return 0;
  }
  uint32_t value = peek(0, width);
  m_dwPos += width;
  return value;
}

MAPDATA Reply::map() {
  MAPDATA m;
  m.dwStart = b4();
  m.dwEnd = b4();
  m.byAttribute = static_cast<uint8_t>(b1());
  return m;
}

bool accepts(Rule rule, uint16_t statusWord, int32_t model) {
  switch (rule) {
    case Rule::kA:
      return true;
    case Rule::kG:
      // 1 (target disconnected) still carries the data, except from model 5.
      return statusWord == 0 || (statusWord == 1 && model != 5);
    case Rule::kZ:
      return statusWord == 0;
  }
  return false;
}

}  // namespace gamtel
