// The application's address checks and address texts: an address a user typed is held
// against the device definition's limits, the SFR region, the memory maps, the ROM
// window, the EEPROM areas and the read-only areas before it reaches the target; an
// address shown as text is a symbol's name or segment and offset in hexadecimal.
//
// The area checks write the attribute of the map area that holds the address into its
// kind word, so that the caller's later access uses the right memory. A check quiet during
// a macro shows its message only when no macro runs; its result is the same either way.
#include <algorithm>
#include <cctype>

#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AreaLists.h"
#include "target/SfrMemoryAccess.h"
#include "target/TargetResources.h"

namespace {

constexpr UINT kStopBox = MB_SYSTEMMODAL | MB_ICONSTOP;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

// Symbol kinds of the debug information searched for an address's name.
constexpr DWORD kCodeSymbols = 0x260101;
constexpr DWORD kDataSymbols = 0x260402;
constexpr DWORD kGeneralSymbols = 0x260503;

bool codeCapable(DWORD a) {
  return a == MAP_SYSTEM_CODE || a == MAP_USER_CODE || a == MAP_SYSTEM_CODE_DATA || a == MAP_USER_CODE_DATA ||
         a == MAP_SYSTEM_CODE_TABLE || a == MAP_USER_CODE_TABLE || a == MAP_MASK_OPTION;
}
bool generalCapable(DWORD a) { return codeCapable(a) || a == MAP_SYSTEM_DATA || a == MAP_USER_DATA; }
bool executable(DWORD a) { return codeCapable(a) && a != MAP_MASK_OPTION; }
bool available(DWORD a) { return a != MAP_NA; }
bool dataRam(DWORD a) { return a == MAP_SYSTEM_DATA || a == MAP_USER_DATA; }
bool dataRamOrRomWindow(DWORD a) { return dataRam(a) || a == MAP_ROM_WINDOW; }

// Walks the map in list order: every area that holds the address writes its attribute
// into the kind word (when one is given) until one that accept takes.
template <class Map>
bool walkHolding(const Map* map, DWORD linear, WORD* kind, bool (*accept)(DWORD)) {
  for (POSITION pos = map ? map->GetHeadPosition() : nullptr; pos;) {
    const auto& area = map->GetNext(pos);
    if (!area.Contains(linear)) continue;
    if (kind) *kind = static_cast<WORD>(area.attribute);
    if (accept(area.attribute)) return true;
  }
  return false;
}

template <class Range>
bool holds(const Range& range, DWORD linear) {
  return range.start.GetLinear() <= linear && linear <= range.end.GetLinear();
}

}  // namespace

BOOL CNqBaseApp::CheckCodeAddress(CCodeAddress address) {
  if (address.GetLinear() <= DclLimits.codeEnd) return TRUE;
  ShowMessageId(IDS_ADDRESS_OUT_OF_RANGE, kStopBox, kNoHelp);
  return FALSE;
}

BOOL CNqBaseApp::CheckCodeArea(CCodeAddress* address) {
  return walkHolding(g_pCodeMemMap, address->GetLinear(), &address->m_wKind, codeCapable);
}

BOOL CNqBaseApp::CheckDataArea(CDataAddress* address) {
  if (address->GetLinear() > DclLimits.dataEnd) {
    if (!m_bMacroRunning) ShowMessageId(IDS_ADDRESS_OUT_OF_RANGE, kStopBox, kNoHelp);
    return FALSE;
  }
  if (walkHolding(g_pDataMemMap, address->GetLinear(), &address->m_wKind, available)) return TRUE;
  if (!m_bMacroRunning) ShowMessageId(IDS_REGION_REFUSED, kStopBox, kNoHelp);
  return FALSE;
}

BOOL CNqBaseApp::CheckDataWriteArea(CDataAddress* address) {
  const DWORD linear = address->GetLinear();
  UINT refusal = 0;
  if (linear > DclLimits.dataEnd)
    refusal = IDS_ADDRESS_OUT_OF_RANGE;
  else if (IsSfrAddress(*address))
    refusal = IDS_SFR_REGION_REFUSED;
  else if (m_nRomWinType != 0 && g_pRomWinList) {
    // A selected window is in place only while its selector SFR holds the window's value.
    CByteCell selector(0, 0);
    const bool selected =
        m_nRomWinType != 2 || (m_pSfrMem && m_pSfrMem->Seek(m_RomWinSelectorAddr).ReadByte(selector).IsOk());
    for (POSITION pos = g_pRomWinList->GetHeadPosition(); selected && pos && !refusal;) {
      const CRomWinNode& window = g_pRomWinList->GetNext(pos);
      if ((m_nRomWinType != 2 || selector.m_nValue == static_cast<BYTE>(window.m_dwValue)) && holds(window, linear))
        refusal = IDS_ROM_WINDOW_REGION;
    }
  }
  if (!refusal && walkHolding(g_pDataMemMap, linear, nullptr, dataRam)) return TRUE;
  if (!m_bMacroRunning) ShowMessageId(refusal ? refusal : IDS_REGION_REFUSED, kStopBox, kNoHelp);
  return FALSE;
}

BOOL CNqBaseApp::IsDataAreaMapped(CDataAddress address) {
  return walkHolding(g_pDataMemMap, address.GetLinear(), nullptr, available);
}

// The simulator reaches SFRs as data RAM; the emulators through the SFR object only.
BOOL CNqBaseApp::IsDataRamArea(CDataAddress* address) {
  if (IsSfrAddress(*address)) {
    address->m_wKind = MAP_SFR;
    return m_nIceType == 4;
  }
  return walkHolding(g_pDataMemMap, address->GetLinear(), &address->m_wKind, dataRamOrRomWindow);
}

BOOL CNqBaseApp::IsSfrAddress(CDataAddress address) {
  const DWORD linear = address.GetLinear();
  return DclLimits.sfrStart <= linear && linear <= DclLimits.sfrEnd;
}

BOOL CNqBaseApp::CheckGeneralAddress(CGeneralAddress address) {
  const DWORD linear = address.GetLinear();
  if (DclLimits.generalStart <= linear && linear <= DclLimits.generalEnd) return TRUE;
  if (!m_bMacroRunning) ShowMessageId(IDS_ADDRESS_OUT_OF_RANGE, kStopBox, kNoHelp);
  return FALSE;
}

BOOL CNqBaseApp::CheckGeneralArea(CGeneralAddress* address) {
  return walkHolding(g_pGeneralMemMap, address->GetLinear(), &address->m_wKind, generalCapable);
}

BOOL CNqBaseApp::IsExecutableAddress(DWORD address) {
  return walkHolding(g_pCodeMemMap, address, nullptr, executable) ||
         walkHolding(g_pGeneralMemMap, address, nullptr, executable);
}

BOOL CNqBaseApp::IsEepromAddress(CGeneralAddress address) {
  for (POSITION pos = g_pEepromMap ? g_pEepromMap->GetHeadPosition() : nullptr; pos;)
    if (holds(g_pEepromMap->GetNext(pos), address.GetLinear())) return TRUE;
  return FALSE;
}

BOOL CNqBaseApp::IsEepromRange(CGeneralAddress start, CGeneralAddress end) {
  for (POSITION pos = g_pEepromMap ? g_pEepromMap->GetHeadPosition() : nullptr; pos;) {
    const CEepromMapNode& area = g_pEepromMap->GetNext(pos);
    if (holds(area, start.GetLinear()) && holds(area, end.GetLinear())) return TRUE;
  }
  return FALSE;
}

// The lowest address of [from, to] that some area holds, and the first area in list
// order that holds it: what a walk address by address finds, by overlap of intervals.
BOOL CNqBaseApp::FindReadonlyRange(DWORD from, DWORD to) {
  if (!m_pReadonlyRanges) return FALSE;
  if (to == 0) to = from;
  bool found = false;
  DWORD lowest = 0;
  for (POSITION pos = m_pReadonlyRanges->GetHeadPosition(); pos;) {
    const CReadonlyRangeNode& area = m_pReadonlyRanges->GetNext(pos);
    const DWORD first = std::max(from, area.start.GetLinear()), last = std::min(to, area.end.GetLinear());
    if (first <= last && (!found || first < lowest)) found = true, lowest = first;
  }
  for (POSITION pos = m_pReadonlyRanges->GetHeadPosition(); found && pos;) {
    const CReadonlyRangeNode& area = m_pReadonlyRanges->GetNext(pos);
    if (!holds(area, lowest)) continue;
    m_dwReadonlyStart = area.start.GetLinear(), m_dwReadonlyEnd = area.end.GetLinear();
    return TRUE;
  }
  return FALSE;
}

// A read-only area that holds neither bound stays inside the range: the flash rewrite
// keeps such areas itself.
BOOL CNqBaseApp::ClipRangeToWritable(DWORD* start, DWORD* end) {
  if (!m_pReadonlyRanges || m_pReadonlyRanges->IsEmpty()) return FALSE;
  bool moved = false;
  for (POSITION pos = m_pReadonlyRanges->GetHeadPosition(); pos;) {
    const CReadonlyRangeNode& area = m_pReadonlyRanges->GetNext(pos);
    const DWORD areaEnd = area.end.GetLinear();
    // An area ending on a segment's last byte would move the start into the next segment.
    if (holds(area, *start) && ((areaEnd + 1) >> 16) == (areaEnd >> 16)) {
      *start = areaEnd + 1, moved = true;
      break;
    }
  }
  for (POSITION pos = m_pReadonlyRanges->GetHeadPosition(); pos;) {
    const CReadonlyRangeNode& area = m_pReadonlyRanges->GetNext(pos);
    if (holds(area, *end) && area.start.GetLinear() != 0) {
      *end = area.start.GetLinear() - 1, moved = true;
      break;
    }
  }
  return moved && *start <= *end;
}

CString CNqBaseApp::PrefixHexZero(CString text) {
  if (text.IsEmpty() || !std::isxdigit(static_cast<unsigned char>(text[0])) ||
      std::isdigit(static_cast<unsigned char>(text[0])))
    return text;
  return CString("0") + text;
}

namespace {

// The symbol the debug information names the address with, else segment and offset.
CString addressText(CNqBaseApp& app, const CAddressValue& address, DWORD symbolKinds) {
  if (app.m_DbgInfo.findFirstSymValue(address.GetLinear(), symbolKinds)) return app.m_DbgInfo.getSymValueInfo().name;
  return app.FormatLinearAddress(address.GetLinear());
}

}  // namespace

// Offsets from 0A000H on take five digits, so that they begin with a digit.
CString CNqBaseApp::FormatLinearAddress(DWORD linear) {
  const unsigned segment = (linear >> 16) & 0xFF, offset = linear & 0xFFFF;
  return PrefixHexZero(CString(platform::format(offset <= 0x9FFF ? "%02XH:%04XH" : "%02XH:%05XH", segment, offset)));
}

CString CNqBaseApp::FormatCodeAddress(CCodeAddress address) { return addressText(*this, address, kCodeSymbols); }
CString CNqBaseApp::FormatDataAddress(CDataAddress address) { return addressText(*this, address, kDataSymbols); }
CString CNqBaseApp::FormatGeneralAddress(CGeneralAddress address) {
  return addressText(*this, address, kGeneralSymbols);
}
