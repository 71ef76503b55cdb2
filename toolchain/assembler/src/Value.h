// The expression value: a number or an address with its usage type, physical segment and
// relocation. A symbol's value is the same record, so a symbol is copied whole into an
// expression and back.
#pragma once

#include <cstdint>

namespace kasmo {

// Usage types with the values of the usage-type keywords; bit 0x10 marks a bit address.
enum Usage : std::uint32_t {
  U_Number = 0,
  U_None = 1,
  U_Code = 2,
  U_Data = 4,
  U_NvData = 6,
  U_Table = 8,
  U_Bit = 0x14,
  U_NvBit = 0x16,
  U_TBit = 0x18,
};

inline bool isBitUsage(std::uint32_t usage) { return (usage & 0x10) != 0; }

// Physical-segment state.
enum PhysState : std::uint32_t {
  PS_Undetermined = 0,  // relocatable: the linker places the segment
  PS_Known = 2,
  PS_Number = 3,        // not an address
};

// Symbol kinds, also the kind field of a value.
enum SymbolKind : std::uint32_t {
  SK_Undefined = 0,
  SK_Value = 1,
  SK_Segment = 2,
  SK_Communal = 3,
  SK_External = 4,
  SK_Macro = 5,
};

// Relocation operations the linker applies to a relocated value.
enum RelocOp : std::uint32_t {
  RO_Plain = 0,
  RO_ShiftRight = 1,
  RO_Byte1 = 2,
  RO_Byte2 = 3,
  RO_Byte3 = 4,
  RO_Byte4 = 5,
  RO_Seg = 6,
  RO_BitAddress = 7,
  RO_Bpos = 8,
  RO_Size = 9,
  RO_Word1 = 10,
  RO_Word2 = 11,
  RO_OvlAddress = 12,
  RO_OvlSeg = 13,
  RO_OvlOffset = 14,
};

// Flag bit 0: a bit address formed with "." on a relocatable byte address.
constexpr std::uint32_t VF_DotBit = 0x01;

struct ExprValue {
  std::uint32_t kind = SK_Value;
  std::uint32_t usage = U_Number;
  std::uint32_t physState = PS_Number;
  std::uint32_t flags = 0;
  std::uint32_t relocBase = 0;  // 16 bits: segment or external index, 0 = absolute
  std::uint32_t relocOp = RO_Plain;
  std::uint32_t physSeg = 0;    // 0..255
  std::uint32_t value = 0;

  static ExprValue number(std::uint32_t v) {
    ExprValue e;
    e.value = v;
    return e;
  }
  bool isAddress() const { return usage != U_Number; }
  bool isRelocatable() const { return relocBase != 0; }
  bool operator==(const ExprValue&) const = default;
};

}  // namespace kasmo
