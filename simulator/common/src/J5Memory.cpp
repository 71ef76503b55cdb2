/*
 * Checks each access against both the address window and the storage size, and refuses it with -1
 * before touching a byte. SetRange sets the two together, so until it succeeds the initial window,
 * whose first lies above its last, refuses every address. Word and fill accesses test their end
 * addresses first, so a refused one writes nothing.
 */
#include "simulator/J5Memory.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kInitialStorage = 0x10000;
}

CJ5Memory::CJ5Memory(std::size_t limit) : m_limit(limit) {
  resizeOwn(kInitialStorage < limit ? kInitialStorage : limit);
}

bool CJ5Memory::resizeOwn(std::size_t size) {
  if (size == m_size) return true;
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
  // Only own storage may take 0 to 0 whatever its limit; outside storage of size 0 refuses even
  // that.
  if ((m_fixed || first != 0 || last != 0) && last >= m_limit) return -1;
  // Resizing comes before the window is stored, so a failed allocation leaves the old window and
  // bytes in force.
  if (!m_fixed && !resizeOwn(first != 0 || last != 0 ? std::size_t{last} + 1 : 0)) return -1;
  m_first = first;
  m_last = last;
  return 0;
}

void CJ5Memory::GetRange(uint32_t& first, uint32_t& last) const {
  first = m_first;
  last = m_last;
}

int32_t CJ5Memory::SetWord(uint32_t address, uint16_t value) {
  // At the top address, address + 1 would wrap to 0 and test the wrong byte.
  if (address == UINT32_MAX || !isAccessible(address) || !isAccessible(address + 1)) return -1;
  bytes()[address] = static_cast<uint8_t>(value);
  bytes()[address + 1] = static_cast<uint8_t>(value >> 8);
  return 0;
}

int32_t CJ5Memory::GetWord(uint32_t address, uint16_t& value) const {
  if (address == UINT32_MAX || !isAccessible(address) || !isAccessible(address + 1)) return -1;
  value = static_cast<uint16_t>(bytes()[address] | bytes()[address + 1] << 8);
  return 0;
}

int32_t CJ5Memory::FillWord(uint32_t first, uint32_t last, uint16_t value) {
  if (last < first || !isAccessible(first) || !isAccessible(last)) return -1;
  uint8_t* start = bytes() + first;
  uint8_t* end = bytes() + std::size_t{last} + 1;
  uint8_t even = static_cast<uint8_t>(value), odd = static_cast<uint8_t>(value >> 8);
  if (first & 1u) *start++ = odd;
  if (start == end) return 0;
  // Both bytes equal (the usual 0xFFFF and 0x0000) is one memset.
  if (even == odd) {
    std::fill(start, end, even);
    return 0;
  }
  for (; end - start >= 2; start += 2) {
    start[0] = even;
    start[1] = odd;
  }
  // The loop began at an even address, so a leftover byte is even too: 0x102 to 0x102 with 0x12AB
  // writes 0xAB.
  if (start != end) *start = even;
  return 0;
}
