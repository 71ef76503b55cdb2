// The address areas that the device definition and the target information file declare
// for the chip (the attribute choices of the map ranges, NVRAM, EEPROM, the SFR areas
// saved with the data memory, the read-only areas, the ROM windows), and the EEPROM
// ranges whose execution the emulator watches, which the list exchanges with it.
#pragma once

#include "platform/afx/CList.h"
#include "target/AddressRanges.h"
#include "target/TargetCommand.h"

// A map range with the attributes the settings page offers for it and the one it starts
// from.
template <class Range>
struct CMapAtrNode : public Range {
  CMapAtrNode() = default;
  CMapAtrNode(const Range& range, WORD selectable, WORD defaultAttribute)
      : Range(range.start, range.end), m_wSelectable(selectable), m_wDefault(defaultAttribute) {}
  WORD m_wSelectable = 0;  // a set of map attribute bits
  WORD m_wDefault = MAP_NA;
};

template <class Range>
class CMapAtrCollection : public CList<CMapAtrNode<Range>> {
 public:
  void AddRange(const Range& range, WORD selectable, WORD defaultAttribute) {
    this->AddTail(CMapAtrNode<Range>(range, selectable, defaultAttribute));
  }
};

using CCodeMemMapAtrNode = CMapAtrNode<CCodeAddressRange>;
using CDataMemMapAtrNode = CMapAtrNode<DATARANGE>;
using CGeneralMemMapAtrNode = CMapAtrNode<CGeneralAddressRange>;
class CCodeMemMapAtrCollection : public CMapAtrCollection<CCodeAddressRange> {};
class CDataMemMapAtrCollection : public CMapAtrCollection<DATARANGE> {};
class CGeneralMemMapAtrCollection : public CMapAtrCollection<CGeneralAddressRange> {};

// A plain list of ranges that its reader appends to.
template <class Range>
class CRangeCollection : public CList<Range> {
 public:
  void AddRange(const Range& range) { this->AddTail(range); }
};

using CNvramMapNode = DATARANGE;
using CEepromMapNode = CGeneralAddressRange;
using CEepromExeMapNode = CGeneralAddressRange;
using CSfrsavRangeNode = DATARANGE;
using CReadonlyRangeNode = CGeneralAddressRange;
class CNvramMapCollection : public CRangeCollection<CNvramMapNode> {};
class CEepromMapCollection : public CRangeCollection<CEepromMapNode> {};
class CSfrsavRangeCollection : public CRangeCollection<CSfrsavRangeNode> {};
class CReadonlyRangeCollection : public CRangeCollection<CReadonlyRangeNode> {};

struct CRomWinNode {
  CRomWinNode() = default;
  CRomWinNode(const CDataAddress& first, const CDataAddress& last, DWORD value) : start(first), end(last), m_dwValue(value) {}
  CDataAddress start;
  CDataAddress end;
  DWORD m_dwValue = 0;  // what the device definition gives with the window
};

class CRomWinCollection : public CList<CRomWinNode> {
 public:
  // Overwrites the window with the same start and end, else appends.
  void AddOrReplace(const CRomWinNode& window);
};

// The EEPROM ranges whose execution the emulator watches; the simulator has none.
class CEepromExeMapCollection : public CRangeCollection<CEepromExeMapNode> {
 public:
  // Rebuilds the list from the emulator, following its continuation replies; only ranges
  // of attribute code 1 are taken. A failed exchange keeps what was read before it.
  void ReadFromTarget();
  // Clears the emulator's ranges, then sends the list one range at a time, stopping at
  // the first failure.
  void WriteToTarget();
  CList<CEepromExeMapNode>& GetList() { return *this; }

  CTargetCommand m_Command;
};
