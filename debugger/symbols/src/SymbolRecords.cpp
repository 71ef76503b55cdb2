#include "symbols/SymbolRecords.h"

#include <cstring>

#include "platform/Text.h"

const BYTE kListAttributeOrder[kSymbolAttributes] = {SYMATTR_NUMBER, SYMATTR_CODE,   SYMATTR_DATA,
                                                      SYMATTR_BIT,    SYMATTR_TABLE,  SYMATTR_TBIT,
                                                      SYMATTR_NVDATA, SYMATTR_NVBIT,  SYMATTR_NONE};
const BYTE kAddAttributeOrder[kSymbolAttributes] = {SYMATTR_NUMBER, SYMATTR_CODE,  SYMATTR_DATA,
                                                     SYMATTR_TABLE,  SYMATTR_NVDATA, SYMATTR_BIT,
                                                     SYMATTR_TBIT,   SYMATTR_NVBIT, SYMATTR_NONE};

DWORD SymbolKindClassBits(int kind) {
  switch (kind) {
    case SYMKIND_PUBLIC: return SYM_CLASS_PUBLIC | SYM_CLASS_USER;
    case SYMKIND_LOCAL: return SYM_CLASS_LOCAL;
    case SYMKIND_RESERVED: return SYM_CLASS_RESERVED;
    case SYMKIND_SEGMENT: return SYM_CLASS_SEGMENT;
    case SYMKIND_COMMUNAL: return SYM_CLASS_COMMON;
    default: return 0;
  }
}

int SymbolKindNumber(int kind) {
  static const int kNumbers[kSymbolListKinds] = {3, 4, 5, 1, 2};
  return kind >= 0 && kind < kSymbolListKinds ? kNumbers[kind] : 0;
}

DWORD SymbolAttributeBit(BYTE attribute) {
  switch (attribute) {
    case SYMATTR_CODE: return 0x1;
    case SYMATTR_DATA: return 0x2;
    case SYMATTR_BIT: return 0x4;
    case SYMATTR_NUMBER: return 0x20;
    case SYMATTR_NVDATA: return 0x400;
    case SYMATTR_NVBIT: return 0x800;
    case SYMATTR_TABLE: return 0x100;
    case SYMATTR_TBIT: return 0x200;
    case SYMATTR_NONE: return 0x1000;
    default: return 0;
  }
}

const char* SymbolAttributeName(BYTE attribute) {
  switch (attribute) {
    case SYMATTR_CODE: return "CODE";
    case SYMATTR_DATA: return "DATA";
    case SYMATTR_BIT: return "BIT";
    case SYMATTR_NUMBER: return "NUMBER";
    case SYMATTR_NVDATA: return "NVDATA";
    case SYMATTR_NVBIT: return "NVBIT";
    case SYMATTR_TABLE: return "TABLE";
    case SYMATTR_TBIT: return "TBIT";
    case SYMATTR_NONE: return "NONE";
    default: return "????";
  }
}

bool IsBitAttribute(BYTE attribute) {
  return attribute == SYMATTR_BIT || attribute == SYMATTR_NVBIT || attribute == SYMATTR_TBIT;
}

DWORD ComposedSymbolValue(const symInfo& symbol) {
  return symbol.segment * (IsBitAttribute(symbol.type) ? 0x80000u : 0x10000u) + symbol.value;
}

void StoreSymbolNumber(symInfo& symbol, DWORD number) {
  if (symbol.type == SYMATTR_NUMBER) {
    symbol.value = number;
    symbol.segment = 0;
  } else if (IsBitAttribute(symbol.type)) {
    symbol.value = number % 0x80000;
    symbol.segment = static_cast<BYTE>(number >> 19);
  } else {
    symbol.value = number % 0x10000;
    symbol.segment = static_cast<BYTE>(number >> 16);
  }
}

CString SymbolNumberText(BYTE attribute, DWORD composed, int format) {
  if (format == 0) return platform::format("%ld", static_cast<long>(static_cast<std::int32_t>(composed)));
  if (format != 1) return "????";
  if (IsBitAttribute(attribute))
    return platform::format("%02lX:%04lXH.%lX", static_cast<unsigned long>(composed >> 19),
                            static_cast<unsigned long>((composed & 0x7FFFF) >> 3),
                            static_cast<unsigned long>(composed & 7));
  if (attribute == SYMATTR_CODE || attribute == SYMATTR_DATA || attribute == SYMATTR_TABLE ||
      attribute == SYMATTR_NVDATA)
    return platform::format("%02lX:%04lXH", static_cast<unsigned long>(composed >> 16),
                            static_cast<unsigned long>(composed & 0xFFFF));
  return platform::format("%lXH", static_cast<unsigned long>(composed));
}

CString SymbolValueText(const symInfo& symbol, int kind, int format) {
  if (kind == SYMKIND_SEGMENT || kind == SYMKIND_COMMUNAL) {
    if (symbol.size == 0) return "Size 0";
    const DWORD start = symbol.segment * 0x10000u + symbol.value, end = start + symbol.size - 1;
    return platform::format("%02lX:%04lXH - %02lX:%04lXH", static_cast<unsigned long>(start >> 16),
                            static_cast<unsigned long>(start & 0xFFFF), static_cast<unsigned long>(end >> 16),
                            static_cast<unsigned long>(end & 0xFFFF));
  }
  return SymbolNumberText(symbol.type, ComposedSymbolValue(symbol), format);
}

namespace {
// A "0" before a hexadecimal text that starts with a letter, so that it reads as a number.
CString leadingZero(const std::string& text) {
  return !text.empty() && text[0] >= 'A' && text[0] <= 'F' ? CString(("0" + text).c_str()) : CString(text.c_str());
}
}  // namespace

CString SymbolChangeValueText(const symInfo& symbol) {
  const DWORD composed = ComposedSymbolValue(symbol);
  if (IsBitAttribute(symbol.type))
    return leadingZero(platform::format("%lXH.%lX", static_cast<unsigned long>(composed >> 3),
                                        static_cast<unsigned long>(composed % 8)));
  if (symbol.type == SYMATTR_CODE || symbol.type == SYMATTR_DATA || symbol.type == SYMATTR_TABLE ||
      symbol.type == SYMATTR_NVDATA) {
    const DWORD segment = composed >> 16, offset = composed & 0xFFFF;
    return platform::format(segment <= 0x9F ? "%02lXH:" : "%03lXH:", static_cast<unsigned long>(segment)) +
           platform::format(offset <= 0x9FFF ? "%04lXH" : "%05lXH", static_cast<unsigned long>(offset));
  }
  return leadingZero(platform::format("%lXH", static_cast<unsigned long>(composed)));
}

SymbolPlace SymbolJumpPlace(const symInfo& symbol) {
  const DWORD composed = ComposedSymbolValue(symbol);
  switch (symbol.type) {
    case SYMATTR_CODE:
    case SYMATTR_NUMBER:
    case SYMATTR_TABLE:
    case SYMATTR_NONE: return {SymbolWindow::Code, composed};
    case SYMATTR_TBIT: return {SymbolWindow::Code, composed >> 3};
    case SYMATTR_DATA:
    case SYMATTR_NVDATA: return {SymbolWindow::Data, composed};
    case SYMATTR_BIT:
    case SYMATTR_NVBIT: return {SymbolWindow::Data, composed >> 3};
    default: return {};
  }
}

CString SymbolRow::Text() const { return unit.IsEmpty() ? symbol.name : unit + "::" + symbol.name; }

namespace {
template <class T>
int threeWay(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

int CompareSymbolRows(const SymbolRow& a, const SymbolRow& b, int column, bool descending, bool local) {
  int order = 0;
  if (column == 0) {
    const CString left = local ? a.unit + "::" + a.symbol.name : a.symbol.name;
    const CString right = local ? b.unit + "::" + b.symbol.name : b.symbol.name;
    order = threeWay(std::strcmp(left.GetString(), right.GetString()), 0);
  } else if (column == 1) {
    order = threeWay(ComposedSymbolValue(a.symbol), ComposedSymbolValue(b.symbol));
  } else {
    order = threeWay(a.symbol.type, b.symbol.type);
  }
  return descending ? -order : order;
}

void SplitUnitName(const CString& text, CString* unit, CString* name) {
  const std::string s = text.str();
  const std::size_t at = s.find("::");
  if (at == std::string::npos) {
    *unit = "";
    *name = text;
    return;
  }
  *unit = s.substr(0, at).c_str();
  *name = s.substr(at + 2).c_str();
}
