// The ranges of the memory maps and of the target's area lists: code and general address
// ranges with a map attribute, the data map's node (a data range with one), the
// memory-area attribute in its two forms (the single bit the debugger uses, the bit
// number the target exchanges) and the order tests of addresses.
#pragma once

#include "target/TargetAddress.h"

// The attribute groups the map's users test.
enum MemoryAreaAttribute : DWORD {
  MAP_NA = 0x1,
  MAP_SYSTEM_CODE = 0x2,
  MAP_USER_CODE = 0x4,
  MAP_SYSTEM_DATA = 0x8,
  MAP_USER_DATA = 0x10,
  MAP_SYSTEM_CODE_DATA = 0x20,
  MAP_USER_CODE_DATA = 0x40,
  MAP_SYSTEM_CODE_TABLE = 0x80,
  MAP_USER_CODE_TABLE = 0x100,
  MAP_CROM = 0x200,
  MAP_MASK_OPTION = 0x400,
  MAP_TEST = 0x800,
  MAP_SFR = 0x1000,
  MAP_ROM_WINDOW = 0x2000,
};
constexpr BYTE kMapAttributeCodes = 14;

// Code 0 to 13 gives its bit; any other code gives N/A.
constexpr DWORD MapAttributeFromCode(unsigned code) { return code < kMapAttributeCodes ? DWORD{1} << code : MAP_NA; }
// The bit number of a single-bit attribute; anything else travels as N/A (0).
BYTE MapAttributeCode(DWORD attribute);
// Code-executable: the attributes a breakpoint or a sync-out point may lie in.
constexpr bool IsCodeExecutableAttribute(DWORD attribute) {
  return (attribute & (MAP_SYSTEM_CODE | MAP_USER_CODE | MAP_SYSTEM_CODE_DATA | MAP_USER_CODE_DATA |
                       MAP_SYSTEM_CODE_TABLE | MAP_USER_CODE_TABLE)) != 0 &&
         (attribute & (attribute - 1)) == 0;
}

// TRUE when a's segment is above b's, or the segments are equal and a's offset is at
// least b's (for address values of any kind).
BOOL CompareAddressNotLess(const CAddressValue& a, const CAddressValue& b);
// The same test under the name the general memory search uses.
inline BOOL CompareMapAddressNotLess(const CAddressValue& a, const CAddressValue& b) {
  return CompareAddressNotLess(a, b);
}

struct CCodeAddressRange : public CTargetResult {
  CCodeAddressRange() = default;
  CCodeAddressRange(const CCodeAddress& first, const CCodeAddress& last) : start(first), end(last) {}
  CCodeAddress start;
  CCodeAddress end;
};

struct CGeneralAddressRange : public CTargetResult {
  CGeneralAddressRange() = default;
  CGeneralAddressRange(const CGeneralAddress& first, const CGeneralAddress& last) : start(first), end(last) {}
  CGeneralAddress start;
  CGeneralAddress end;
};

// A range with its map attribute; two are equal when start, end and attribute are.
template <class Range>
struct CMapRange : public Range {
  CMapRange() = default;
  CMapRange(const decltype(Range::start)& first, const decltype(Range::end)& last, DWORD attr)
      : Range(first, last), attribute(attr) {}
  bool Contains(DWORD linear) const { return this->start.GetLinear() <= linear && linear <= this->end.GetLinear(); }
  friend bool operator==(const CMapRange& a, const CMapRange& b) {
    return a.start == b.start && a.end == b.end && a.attribute == b.attribute;
  }
  DWORD attribute = MAP_NA;
};

using CODERANGE = CMapRange<CCodeAddressRange>;
using GENERALRANGE = CMapRange<CGeneralAddressRange>;
using CDataMemMapNode = CMapRange<DATARANGE>;
using CCodeMemMapNode = CODERANGE;
using CGeneralMemMapNode = GENERALRANGE;
