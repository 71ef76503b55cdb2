#include "simulator/J5Memory.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kInitialStorage = 0x10000;
constexpr unsigned kFillBits = 12;  // a page
constexpr std::size_t kFillBlock = std::size_t{1} << kFillBits;
constexpr uint32_t kFillMarked = 0x10000;

uint8_t fillByte(uint16_t value, std::size_t address) {
  return static_cast<uint8_t>((address & 1u) ? value >> 8 : value);
}

}  // namespace

CJ5Memory::CJ5Memory(std::size_t limit) : m_limit(limit) {
  resizeOwn(kInitialStorage < limit ? kInitialStorage : limit);
}

bool CJ5Memory::resizeOwn(std::size_t size) {
  if (size == m_size) return true;
  takeEveryFill();
  uint8_t* grown = size ? static_cast<uint8_t*>(std::calloc(size, 1)) : nullptr;
  if (size && !grown) return false;
  if (grown && m_own) std::memcpy(grown, m_own.get(), std::min(size, m_size));
  m_own.reset(grown);
  m_size = size;
  return true;
}

CJ5Memory::CJ5Memory(uint8_t* bytes, std::size_t size)
    : m_external(bytes), m_fixed(true), m_size(bytes ? size : 0), m_limit(m_size) {}

int32_t CJ5Memory::SetRange(uint32_t first, uint32_t last) {
  if ((m_fixed || first != 0 || last != 0) && last >= m_limit) return -1;
  if (!m_fixed && !resizeOwn(first != 0 || last != 0 ? std::size_t{last} + 1 : 0)) return -1;
  m_first = first;
  m_last = last;
  return 0;
}

void CJ5Memory::GetRange(uint32_t& first, uint32_t& last) const {
  first = m_first;
  last = m_last;
}

uint8_t CJ5Memory::filledByteAt(uint32_t address) const {
  const uint32_t fill = m_blockFill[address >> kFillBits];
  return fill ? fillByte(static_cast<uint16_t>(fill), address) : bytes()[address];
}

void CJ5Memory::takeFill(uint32_t address) {
  if (m_blockFill.empty()) return;
  uint32_t& fill = m_blockFill[address >> kFillBits];
  if (!fill) return;
  const std::size_t first = address & ~(kFillBlock - 1);
  fillBytes(first, std::min(first + kFillBlock, m_size), static_cast<uint16_t>(fill));
  fill = 0;
}

void CJ5Memory::takeEveryFill() {
  for (std::size_t block = 0; block < m_blockFill.size(); ++block)
    if (m_blockFill[block]) takeFill(static_cast<uint32_t>(block << kFillBits));
  m_blockFill.clear();
}

int32_t CJ5Memory::SetWord(uint32_t address, uint16_t value) {
  if (address == UINT32_MAX || !isAccessible(address) || !isAccessible(address + 1)) return -1;
  takeFill(address);
  takeFill(address + 1);
  bytes()[address] = static_cast<uint8_t>(value);
  bytes()[address + 1] = static_cast<uint8_t>(value >> 8);
  return 0;
}

int32_t CJ5Memory::GetWord(uint32_t address, uint16_t& value) const {
  if (address == UINT32_MAX || !isAccessible(address) || !isAccessible(address + 1)) return -1;
  uint8_t low = 0, high = 0;
  GetByte(address, low);
  GetByte(address + 1, high);
  value = static_cast<uint16_t>(low | high << 8);
  return 0;
}

// Bytes first to end - 1 of the storage, by their addresses' parity.
void CJ5Memory::fillBytes(std::size_t first, std::size_t end, uint16_t value) {
  if (first >= end) return;
  uint8_t* start = bytes() + first;
  uint8_t* stop = bytes() + end;
  uint8_t even = static_cast<uint8_t>(value), odd = static_cast<uint8_t>(value >> 8);
  if (first & 1u) *start++ = odd;
  // Both bytes equal (the usual 0xFFFF and 0x0000) is one memset.
  if (even == odd) {
    std::fill(start, stop, even);
    return;
  }
  for (; stop - start >= 2; start += 2) {
    start[0] = even;
    start[1] = odd;
  }
  if (start != stop) *start = even;
}

// The blocks the range covers whole are marked; only the parts of blocks at its ends are
// written at once, after their blocks took any earlier fill.
int32_t CJ5Memory::FillWord(uint32_t first, uint32_t last, uint16_t value) {
  if (last < first || !isAccessible(first) || !isAccessible(last)) return -1;
  const std::size_t end = std::size_t{last} + 1;
  const std::size_t wholeFirst = (first + kFillBlock - 1) & ~(kFillBlock - 1);
  const std::size_t wholeEnd = end & ~(kFillBlock - 1);
  if (wholeFirst >= wholeEnd) {
    takeFill(first);
    takeFill(last);
    fillBytes(first, end, value);
    return 0;
  }
  if (first < wholeFirst) {
    takeFill(first);
    fillBytes(first, wholeFirst, value);
  }
  if (wholeEnd < end) {
    takeFill(last);
    fillBytes(wholeEnd, end, value);
  }
  if (m_blockFill.empty()) m_blockFill.assign((m_size + kFillBlock - 1) >> kFillBits, 0);
  std::fill(m_blockFill.begin() + static_cast<std::ptrdiff_t>(wholeFirst >> kFillBits),
            m_blockFill.begin() + static_cast<std::ptrdiff_t>(wholeEnd >> kFillBits), kFillMarked | value);
  return 0;
}
