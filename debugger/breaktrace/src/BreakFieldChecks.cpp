#include "breaktrace/BreakFieldChecks.h"

#include <cstdint>
#include <cstdio>

#include "memory/MemoryFieldChecks.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr DWORD kLargestMask = 0xFFFFFF;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The memory-map attributes under which a RAM channel may watch.
bool isWatchableAttribute(WORD attribute) {
  for (WORD a : {0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x1000, 0x2000})
    if (attribute == a) return true;
  return false;
}

BOOL refuse(RamFieldPart part, RamFieldPart* refused) {
  *refused = part;
  return FALSE;
}

// The range attribute of the address: data memory below 10000H, a physical segment above.
BOOL checkRamAddress(DWORD linear) {
  WORD attribute = 0;
  if (linear < 0x10000) {
    CDataAddress address(linear);
    if (!app().CheckDataArea(&address)) return FALSE;
    attribute = address.m_wKind;
  } else {
    CGeneralAddress address(linear);
    if (!app().CheckGeneralArea(&address)) return RefuseField(IDS_REGION_REFUSED);
    attribute = address.m_wKind;
  }
  return isWatchableAttribute(attribute) ? TRUE : RefuseField(IDS_REGION_REFUSED);
}

CString hexText(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "%lXH", static_cast<unsigned long>(value));
  return app().PrefixHexZero(text);
}

}  // namespace

BOOL ReadCountText(const CString& text, DWORD empty, DWORD lowest, DWORD largest, DWORD* value) {
  if (text.IsEmpty()) return *value = empty, TRUE;
  std::uint64_t number = 0;
  if (!ReadWideNumberField(text, ProgramCounterScope(), &number)) return FALSE;
  if (number < lowest || number > largest) return RefuseField(IDS_VALUE_OUT_OF_RANGE);
  *value = static_cast<DWORD>(number);
  return TRUE;
}

BOOL ReadCountValueText(const CString& text, DWORD* value) {
  if (text.IsEmpty()) return *value = 1, TRUE;
  return ReadNumberField(text, ProgramCounterScope(), value);
}

BOOL CheckRamMatchFields(const RamChannelFields& f, bool wordComparesEqual, CRamDataMatchBrkNode* node,
                         RamFieldPart* refused) {
  DWORD linear = 0;
  if (!ReadAddressField(f.address, ProgramCounterScope(), &linear)) return refuse(RamFieldPart::Address, refused);
  if (f.IsWord()) linear &= ~DWORD{1};
  if (!checkRamAddress(linear)) return refuse(RamFieldPart::Address, refused);
  DWORD mask = 0;
  if (!ReadCountText(f.addressMask, kLargestMask, 0, kLargestMask, &mask)) return refuse(RamFieldPart::Mask, refused);
  const DWORD access = f.access == 0 || f.access == 1 ? static_cast<DWORD>(f.access) : 2;
  if (!f.specifyData) {
    *node = CRamDataMatchBrkNode(CDataAddress(linear), mask, access, 0, 0, 0, 0, 1);
    return TRUE;
  }
  const DWORD largest = f.width == 1 ? 0xFFFF : 0xFF;
  if (f.data.IsEmpty()) return RefuseField(IDS_ITEM_NOT_OPTIONAL), refuse(RamFieldPart::Data, refused);
  DWORD data = 0, dataMask = 0;
  if (!ReadCountText(f.data, 0, 0, largest, &data)) return refuse(RamFieldPart::Data, refused);
  if (!ReadCountText(f.dataMask, largest, 0, largest, &dataMask)) return refuse(RamFieldPart::DataMask, refused);
  const DWORD equal = (wordComparesEqual && f.width == 1) || f.compare == 0 ? 1 : 0;
  *node = CRamDataMatchBrkNode(CDataAddress(linear), mask, access, 1, data, dataMask, f.width == 1 ? 1 : 0, equal);
  return TRUE;
}

CString DecimalText(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
  return text;
}

CString CountText(DWORD value) { return value == 0 ? CString("65536") : DecimalText(value); }

void ShowRamMatchRecord(const CRamDataMatchBrkNode& n, RamChannelFields* f) {
  f->address = app().FormatDataAddress(n.m_Address);
  f->addressMask = hexText(n.m_dwAddressMask);
  f->data = hexText(n.m_dwData);
  f->dataMask = hexText(n.m_dwDataMask);
  f->access = n.m_nAccessMethod <= 1 ? static_cast<int>(n.m_nAccessMethod) : 2;
  f->width = n.m_nDataWidth == 0 ? 0 : 1;
  f->compare = n.m_bEqual == 1 ? 0 : 1;
}
