// A byte array with an address window, as the simulator's memories and marks keep them.
// The byte at address a lies at position a of the storage, not a - first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

class CJ5Memory {
 public:
  // Storage of its own, growing with the window up to `limit` bytes; starts with an
  // empty window (first 0x10000, last 0) over 0x10000 zero bytes.
  explicit CJ5Memory(std::size_t limit);
  // Storage outside (shared memory) of a fixed size; windows beyond it are refused.
  CJ5Memory(uint8_t* bytes, std::size_t size);

  // Stores the window; own storage becomes last + 1 bytes (new ones zero), or is released
  // when both are 0. 0, or -1 when the window does not fit the storage's limit.
  int32_t SetRange(uint32_t first, uint32_t last);
  void GetRange(uint32_t& first, uint32_t& last) const;

  // -1 when an address is outside the window or beyond the storage, else 0. Inline: the
  // simulated core reads and writes its data a byte at a time through these.
  int32_t SetByte(uint32_t address, uint8_t value) {
    if (!isAccessible(address)) return -1;
    bytes()[address] = value;
    return 0;
  }
  int32_t GetByte(uint32_t address, uint8_t& value) const {
    if (!isAccessible(address)) return -1;
    value = bytes()[address];
    return 0;
  }
  // Little-endian, low byte at the address; both bytes must be accessible.
  int32_t SetWord(uint32_t address, uint16_t value);
  int32_t GetWord(uint32_t address, uint16_t& value) const;
  // Writes the word's low byte at every even and its high byte at every odd address from
  // first to last; -1 without writing when any of them is inaccessible.
  int32_t FillWord(uint32_t first, uint32_t last, uint16_t value);

 private:
  bool isAccessible(uint32_t address) const { return address >= m_first && address <= m_last && address < m_size; }
  uint8_t* bytes() { return m_external ? m_external : m_own.get(); }
  const uint8_t* bytes() const { return m_external ? m_external : m_own.get(); }
  // Own storage of `size` zero bytes with the old bytes kept; false when none is left.
  bool resizeOwn(std::size_t size);

  struct FreeBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
  };
  // Zeroed pages from the system, touched only where written or read: a window of
  // megabytes costs nothing until used.
  std::unique_ptr<uint8_t[], FreeBytes> m_own;
  uint8_t* m_external = nullptr;
  bool m_fixed = false;     // the storage is outside and never changes size
  std::size_t m_size = 0;   // bytes of storage now
  std::size_t m_limit = 0;  // most bytes the storage may have
  uint32_t m_first = 0x10000;
  uint32_t m_last = 0;
};
