// The memory map of one simulated memory bank: up to 16 address ranges, each with an
// attribute byte that the map stores without interpreting.
#pragma once

#include <cstdint>

class CMapping {
 public:
  static constexpr uint32_t kEntries = 16;

  // One entry: 0 to 0xFFFF, attribute 0.
  CMapping();

  // A count outside 1 to 16 stores 0.
  void SetCount(uint32_t count);
  uint8_t GetCount() const { return m_count; }

  // -1 for an index above 15, else 0.
  int32_t SetFirst(uint32_t index, uint32_t first);
  int32_t GetFirst(uint32_t index, uint32_t& first) const;
  int32_t SetLast(uint32_t index, uint32_t last);
  int32_t GetLast(uint32_t index, uint32_t& last) const;
  int32_t SetAttribute(uint32_t index, uint8_t attribute);
  int32_t GetAttribute(uint32_t index, uint8_t& attribute) const;

 private:
  using Slots = uint32_t[kEntries];
  static int32_t store(Slots& slots, uint32_t index, uint32_t value);
  template <typename T>
  static int32_t load(const Slots& slots, uint32_t index, T& value);

  uint8_t m_count = 1;
  Slots m_first = {};
  Slots m_last = {0xFFFF};
  Slots m_attribute = {};  // one byte each, in a 32-bit slot
};
