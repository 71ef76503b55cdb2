/*
 * Decides whether a macro command may use an address, and reports a refusal itself, so a caller
 * that gets false only has to stop. Linear addresses below 10000H are looked up in the code map,
 * higher ones in the physical-segment map. The range's attribute is then compared only where the
 * program counter is to run from. The functions keep no state, but need the application object and
 * its maps in place.
 */
#include "macrorun/MacroAddressChecks.h"

#include <initializer_list>

#include "macrorun/MacroLog.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AddressRanges.h"

namespace {

// Compares whole attribute values, not bits: an attribute that combines an accepted value with
// another bit does not match.
bool attributeIn(WORD attribute, std::initializer_list<DWORD> accepted) {
  for (DWORD a : accepted)
    if (attribute == a) return true;
  return false;
}

// Code of segment 0; code and code-and-data of the physical segments.
bool programCounterAttribute(DWORD linear, WORD attribute) {
  if (attributeIn(attribute, {MAP_SYSTEM_CODE, MAP_USER_CODE, MAP_SYSTEM_CODE_TABLE, MAP_USER_CODE_TABLE})) return true;
  return linear >= 0x10000 && attributeIn(attribute, {MAP_SYSTEM_CODE_DATA, MAP_USER_CODE_DATA});
}

}  // namespace

bool IsMacroProgramCounterArea(DWORD linear) {
  CNqBaseApp& a = *GetNqBaseApp();
  if (linear < 0x10000) {
    CCodeAddress code(linear);
    // The attribute is read from the same object the area check was given, and only once that
    // check succeeds, so the order of the && matters.
    return a.CheckCodeArea(&code) && programCounterAttribute(linear, code.m_wKind);
  }
  CGeneralAddress general(linear);
  return a.CheckGeneralArea(&general) && programCounterAttribute(linear, general.m_wKind);
}

// Bits 24 and up are dropped: 1012345H becomes segment 01H, offset 2345H.
CCodeAddress MacroCodeAddress(ULONGLONG value) { return CCodeAddress(static_cast<DWORD>(value) & 0xFFFFFF); }

bool CheckMacroGoAddress(CMainFrame& frame, ULONGLONG value) {
  CNqBaseApp& a = *GetNqBaseApp();
  const DWORD address = static_cast<DWORD>(value);
  // The 64-bit value is tested as well as the cut one; otherwise 100000010H would pass as 10H.
  if (value > 0xFFFFFFFF || address > g_dwCodeEnd) {
    MacroLogError(frame, platform::format("\r\n%04XH : ", address), IDS_ADDRESS_OUT_OF_RANGE);
    return false;
  }
  // For 12345H the echo reads "01H:2345H : ".
  const std::string segmentEcho = platform::format("\r\n%02XH:%04XH : ", address >> 16, address % 0x10000);
  if (address < 0x10000) {
    CCodeAddress code(address);
    if (!a.CheckCodeArea(&code)) {
      MacroLogError(frame, IDS_REGION_REFUSED);
      return false;
    }
    if (!programCounterAttribute(address, code.m_wKind)) {
      MacroLogError(frame, segmentEcho, IDS_REGION_REFUSED);
      return false;
    }
    return true;
  }
  CGeneralAddress general(address);
  if (!a.CheckGeneralArea(&general)) {
    MacroLogError(frame, platform::format("\r\n%05XH : ", address), IDS_REGION_REFUSED);
    return false;
  }
  if (!programCounterAttribute(address, general.m_wKind)) {
    MacroLogError(frame, segmentEcho, IDS_REGION_REFUSED);
    return false;
  }
  return true;
}

bool CheckMacroMappedCodeAddress(CMainFrame& frame, ULONGLONG value) {
  CNqBaseApp& a = *GetNqBaseApp();
  const CCodeAddress address = MacroCodeAddress(value);
  const DWORD linear = address.GetLinear();
  if (linear > g_dwCodeEnd) {
    MacroLogError(frame, IDS_ADDRESS_OUT_OF_RANGE);
    return false;
  }
  if (linear < 0x10000) {
    // The area check takes a non-const pointer, hence the copy. Any mapped range will do here, so
    // the attribute is not looked at.
    CCodeAddress code = address;
    if (!a.CheckCodeArea(&code)) {
      MacroLogError(frame, IDS_REGION_REFUSED);
      return false;
    }
  } else if (CGeneralAddress general(linear); !a.CheckGeneralArea(&general)) {
    MacroLogError(frame, platform::format("\r\n%05XH : ", static_cast<DWORD>(value)), IDS_REGION_REFUSED);
    return false;
  }
  return true;
}

bool CheckMacroAddressWithin(CMainFrame& frame, DWORD linear, DWORD lowest, DWORD highest) {
  if (linear >= lowest && linear <= highest) return true;
  MacroLogError(frame, platform::format("\r\n%04XH : ", linear), IDS_ADDRESS_OUT_OF_RANGE);
  return false;
}

// Equal addresses pass, as a range of one address.
bool CheckMacroRangeOrder(CMainFrame& frame, DWORD start, DWORD end) {
  if (start <= end) return true;
  MacroLogError(frame, IDS_START_ABOVE_END);
  return false;
}
