/*
 * Keeps the map as three parallel arrays reached through one bounds-checked store and load pair.
 * The count is independent of them: setting it clears no slot, and slots at or beyond it stay
 * readable and writable.
 */
#include "simulator/Mapping.h"

CMapping::CMapping() = default;

void CMapping::SetCount(uint32_t count) {
  m_count = count >= 1 && count <= kEntries ? static_cast<uint8_t>(count) : 0;
}

int32_t CMapping::store(Slots& slots, uint32_t index, uint32_t value) {
  if (index >= kEntries) return -1;
  slots[index] = value;
  return 0;
}

template <typename T>
int32_t CMapping::load(const Slots& slots, uint32_t index, T& value) {
  if (index >= kEntries) return -1;
  // Narrows the 32-bit slot to the caller's type, a byte for attributes; a refused index leaves
  // the caller's value untouched.
  value = static_cast<T>(slots[index]);
  return 0;
}

int32_t CMapping::SetFirst(uint32_t index, uint32_t first) { return store(m_first, index, first); }
int32_t CMapping::GetFirst(uint32_t index, uint32_t& first) const { return load(m_first, index, first); }
int32_t CMapping::SetLast(uint32_t index, uint32_t last) { return store(m_last, index, last); }
int32_t CMapping::GetLast(uint32_t index, uint32_t& last) const { return load(m_last, index, last); }

int32_t CMapping::SetAttribute(uint32_t index, uint8_t attribute) {
  return store(m_attribute, index, attribute);
}

int32_t CMapping::GetAttribute(uint32_t index, uint8_t& attribute) const {
  return load(m_attribute, index, attribute);
}
