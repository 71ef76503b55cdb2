// The small values by which the debugger names target locations: code, data and
// physical-segment (general) addresses, the program counter, the cached code byte, the
// data access record and the data range. All carry the status word of the layer and are
// passed by value.
//
// An address is a segment byte and a 32-bit offset; its linear value is segment x
// 0x10000 + offset (an offset above 0xFFFF is added in full). Stepping carries between
// offset 0xFFFF and the next segment (modulo 256 segments); order is by segment, then
// offset; the kind word tells which memory the value names, and the area checks
// overwrite it with the attribute of the map area that holds the address.
#pragma once

#include "target/TargetResult.h"

// Kind words of the three address types.
enum AddressKind : WORD { ADDRESS_KIND_CODE = 2, ADDRESS_KIND_DATA = 8, ADDRESS_KIND_GENERAL = 32 };

// The layout the three address types share.
class CAddressValue : public CTargetResult {
 public:
  // Copies segment, offset and kind; the status stays.
  CAddressValue& operator=(const CAddressValue& other) {
    m_nSegment = other.m_nSegment;
    m_dwOffset = other.m_dwOffset;
    m_wKind = other.m_wKind;
    return *this;
  }
  // Segment from bits 16 to 23, offset from bits 0 to 15; kind and status stay.
  CAddressValue& operator=(DWORD linear) {
    m_nSegment = static_cast<BYTE>(linear >> 16);
    m_dwOffset = linear & 0xFFFF;
    return *this;
  }

  DWORD GetLinear() const { return static_cast<DWORD>(m_nSegment) * 0x10000 + m_dwOffset; }
  bool operator>(DWORD linear) const { return GetLinear() > linear; }

  BYTE m_nSegment = 0;
  DWORD m_dwOffset = 0;
  WORD m_wKind = 0;

 protected:
  CAddressValue(BYTE segment, DWORD offset, WORD kind) : m_nSegment(segment), m_dwOffset(offset), m_wKind(kind) {}
  CAddressValue(const CAddressValue&) = default;

  void increment() {
    if (m_dwOffset == 0xFFFF) {
      ++m_nSegment;
      m_dwOffset = 0;
    } else {
      ++m_dwOffset;
    }
  }
  void decrement() {
    if (m_dwOffset == 0) {
      --m_nSegment;
      m_dwOffset = 0xFFFF;
    } else {
      --m_dwOffset;
    }
  }
  static BYTE segmentOf(DWORD linear) { return static_cast<BYTE>(linear >> 16); }
  static DWORD offsetOf(DWORD linear) { return linear & 0xFFFF; }
};

// The stepping, comparison and assignment every address type offers under its own type.
#define J5_ADDRESS_VALUE_OPERATIONS(Type)                                       \
  using CAddressValue::operator=;                                               \
  Type& operator=(const Type& other) {                                          \
    CAddressValue::operator=(other);                                            \
    return *this;                                                               \
  }                                                                             \
  Type& operator++() {                                                          \
    increment();                                                                \
    return *this;                                                               \
  }                                                                             \
  Type operator++(int) {                                                        \
    Type old(*this);                                                            \
    increment();                                                                \
    return old;                                                                 \
  }                                                                             \
  Type& operator--() {                                                          \
    decrement();                                                                \
    return *this;                                                               \
  }                                                                             \
  Type operator--(int) {                                                        \
    Type old(*this);                                                            \
    decrement();                                                                \
    return old;                                                                 \
  }                                                                             \
  friend bool operator==(const Type& a, const Type& b) {                        \
    return a.m_nSegment == b.m_nSegment && a.m_dwOffset == b.m_dwOffset;        \
  }                                                                             \
  friend bool operator<(const Type& a, const Type& b) {                         \
    return a.m_nSegment != b.m_nSegment ? a.m_nSegment < b.m_nSegment : a.m_dwOffset < b.m_dwOffset; \
  }                                                                             \
  friend bool operator!=(const Type& a, const Type& b) { return !(a == b); }    \
  friend bool operator>(const Type& a, const Type& b) { return b < a; }         \
  friend bool operator<=(const Type& a, const Type& b) { return !(b < a); }     \
  friend bool operator>=(const Type& a, const Type& b) { return !(a < b); }

class CCodeAddress : public CAddressValue {
 public:
  CCodeAddress() : CAddressValue(0, 0, ADDRESS_KIND_CODE) {}
  explicit CCodeAddress(DWORD linear) : CAddressValue(segmentOf(linear), offsetOf(linear), ADDRESS_KIND_CODE) {}
  CCodeAddress(BYTE segment, DWORD offset) : CAddressValue(segment, offset, ADDRESS_KIND_CODE) {}
  CCodeAddress(BYTE segment, DWORD offset, WORD kind) : CAddressValue(segment, offset, kind) {}
  CCodeAddress(const CCodeAddress&) = default;
  J5_ADDRESS_VALUE_OPERATIONS(CCodeAddress)
};

// A new code address with the first operand's segment and kind and the sum of both
// offsets; the segment does not change even when the sum exceeds 0xFFFF.
inline CCodeAddress operator+(const CCodeAddress& a, const CCodeAddress& b) {
  return CCodeAddress(a.m_nSegment, a.m_dwOffset + b.m_dwOffset, a.m_wKind);
}

class CDataAddress : public CAddressValue {
 public:
  CDataAddress() : CAddressValue(0, 0, ADDRESS_KIND_DATA) {}
  explicit CDataAddress(DWORD linear) : CAddressValue(segmentOf(linear), offsetOf(linear), ADDRESS_KIND_DATA) {}
  CDataAddress(BYTE segment, DWORD offset) : CAddressValue(segment, offset, ADDRESS_KIND_DATA) {}
  CDataAddress(const CDataAddress&) = default;
  J5_ADDRESS_VALUE_OPERATIONS(CDataAddress)

  operator DWORD() const { return GetLinear(); }
};

class CGeneralAddress : public CAddressValue {
 public:
  CGeneralAddress() : CAddressValue(0, 0, ADDRESS_KIND_GENERAL) {}
  explicit CGeneralAddress(DWORD linear) : CAddressValue(segmentOf(linear), offsetOf(linear), ADDRESS_KIND_GENERAL) {}
  // Segment, offset and kind of the data address: the kind stays 8.
  explicit CGeneralAddress(const CDataAddress& data) : CAddressValue(data.m_nSegment, data.m_dwOffset, data.m_wKind) {}
  CGeneralAddress(const CGeneralAddress&) = default;
  J5_ADDRESS_VALUE_OPERATIONS(CGeneralAddress)
};

#undef J5_ADDRESS_VALUE_OPERATIONS

// The program counter: built from (offset, segment), in that order.
class CPcAddress : public CCodeAddress {
 public:
  CPcAddress() = default;
  CPcAddress(DWORD offset, BYTE segment) : CCodeAddress(segment, offset) {}
  CPcAddress(const CPcAddress&) = default;
  CPcAddress& operator=(const CPcAddress&) = default;
  using CCodeAddress::operator=;
};

// One byte of code memory as the memory caches hold it.
class CCodeByteCell : public CTargetResult {
 public:
  CCodeByteCell() = default;
  CCodeByteCell(BYTE value, DWORD attribute) : m_nValue(value), m_dwAttribute(attribute) {}

  BYTE m_nValue = 0;
  DWORD m_dwAttribute = 0x20;  // memory-map attribute of the byte's address
};

// One byte of data or SFR memory with the map attribute of its address.
class CByteCell : public CTargetResult {
 public:
  CByteCell() = default;
  CByteCell(BYTE value, DWORD attribute) : m_nValue(value), m_dwAttribute(attribute) {}

  BYTE m_nValue = 0;
  DWORD m_dwAttribute = 0;
};

// One 16-bit value of code, SFR or general memory with the map attribute of its address.
class CMemWord : public CTargetResult {
 public:
  CMemWord() = default;
  CMemWord(WORD value, DWORD attribute) : m_wValue(value), m_dwAttribute(attribute) {}

  WORD m_wValue = 0;
  DWORD m_dwAttribute = 32;
};

// A data address with a value and two bytes whose meaning its user fixes.
class CDataAccessRecord : public CDataAddress {
 public:
  CDataAccessRecord() = default;
  CDataAccessRecord(const CDataAddress& address, WORD value, BYTE byte1, BYTE byte2)
      : CDataAddress(address), m_wValue(value), m_nByte1(byte1), m_nByte2(byte2) {}
  CDataAccessRecord(const CDataAccessRecord&) = default;
  CDataAccessRecord& operator=(const CDataAccessRecord&) = default;

  WORD m_wValue = 0;
  BYTE m_nByte1 = 0;
  BYTE m_nByte2 = 0;
};

// A range of data addresses, both ends inclusive. Assignment copies the two addresses and
// leaves all three status words as they were.
struct DATARANGE : public CTargetResult {
  DATARANGE() = default;
  DATARANGE(const CDataAddress& first, const CDataAddress& last) : start(first), end(last) {}

  CDataAddress start;
  CDataAddress end;
};
